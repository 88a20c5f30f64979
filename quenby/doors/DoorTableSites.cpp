// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/DoorTableSites.h"

#include "doors/DoorRecord.h"
#include "doors/DoorTable.h"
#include "doors/DoorTableFinder.h"
#include "doors/DoorText.h"
#include "doors/RomFile.h"

namespace {
// The cartridge header holds no table.
constexpr qint64 SiteFirstTablePlace = 0x100;

QString SiteHex(qint64 value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

// A stored word is padded to all 8 digits, so 0x1234 shows as 0x00001234, unlike the unpadded
// offsets SiteHex gives.
QString SiteWord(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

// Reads and writes of what an entry points to check their own sizes.
bool EmptyOrInside(const RomFile& rom, quint32 pointer)
{
    return pointer == EmptyPointer || rom.Contains(PointerToOffset(pointer), 1);
}

// What the version's sites say, when they all hold the same pointer; else why not.
QString CommonPointer(const RomFile& rom, const GameInfo& game, quint32* pointer)
{
    // This check must come first: FirstPointerSite, used below, takes the front of the list, which
    // an empty list does not have.
    if (game.PointerSites.isEmpty())
        return QStringLiteral("%1: no word of the game's code is known to hold the door table pointer.")
            .arg(game.VersionText());
    // Every site is range-checked before any word is read, so the reads in the loop below stay
    // inside the file; the first site out of range ends the check.
    for (qint32 site : game.PointerSites)
        if (!rom.Contains(site, 4))
            return QStringLiteral("%1: the door table pointer at %2 lies outside the ROM file (%3 bytes).")
                .arg(game.VersionText(), SiteHex(site))
                .arg(rom.Size());
    // The first site's word is the reference every site is compared with; pointer is written only
    // once every site has passed the range check.
    const qint32 first = game.FirstPointerSite();
    *pointer = rom.ReadWord(first);
    for (qint32 site : game.PointerSites)
        if (rom.ReadWord(site) != *pointer)
            return QStringLiteral("%1: the word at %2, where this version keeps the door table pointer, holds "
                                  "%3, but the one at %4 holds %5; these are not the door table's pointers.")
                .arg(game.VersionText(), SiteHex(site), SiteWord(rom.ReadWord(site)), SiteHex(first), SiteWord(*pointer));
    return {};
}
} // namespace

QString DoorTableShapeProblem(const RomFile& rom, qint64 table)
{
    // A place in the cartridge header, or one with no room for a single record, is refused before
    // any entry is read.
    if (table < SiteFirstTablePlace || !rom.Contains(table, DoorRecordSize))
        return QStringLiteral("%1 is not a place in the ROM file where a table can lie").arg(SiteHex(table));
    // Each counted door must have its graphics and palette pointers either empty or leading to a
    // byte in the file; the first door that fails names the refusal, numbered from 1.
    const int count = CountDoors(rom, table);
    for (int i = 0; i < count; ++i) {
        const DoorRecord door = ReadDoor(rom, table, i);
        if (!EmptyOrInside(rom, door.GraphicsPointer) || !EmptyOrInside(rom, door.PaletteDataPointer))
            return QStringLiteral("door %1 there points outside the ROM file").arg(DoorNumberText(i + 1));
    }
    // A count of zero passes only when the end entry lies right at table, so a place with neither
    // doors nor an end entry is not taken for an empty table.
    if (count == 0 && !HasEndEntry(rom, table, 0))
        return QStringLiteral("no door entry and no end entry begin there");
    return {};
}

QString CheckPointerSites(const RomFile& rom, const GameInfo& game, qint64* table)
{
    quint32 pointer = 0;
    // pointer is used only when CommonPointer returns empty, that is when every site lies in the
    // file and all hold the same word.
    if (QString problem = CommonPointer(rom, game, &pointer); !problem.isEmpty())
        return problem;
    const qint64 offset = PointerToOffset(pointer);
    if (const QString shape = DoorTableShapeProblem(rom, offset); !shape.isEmpty())
        return QStringLiteral("%1: the door table pointer at %2 holds %3, which leads to no door table (%4).")
            .arg(game.VersionText(), SiteHex(game.FirstPointerSite()), SiteWord(pointer), shape);
    // table is optional and written only on success, so after a refusal the caller's value is left
    // as it was.
    if (table)
        *table = offset;
    return {};
}

void RequireConfirmedSites(const RomFile& rom, const GameInfo& game, qint64 expectedTable)
{
    // Starting at -1 does no harm: table is compared only when CheckPointerSites succeeded and so
    // wrote it.
    qint64 table = -1;
    QString problem = CheckPointerSites(rom, game, &table);
    // Sites that agree and lead to a door table are still refused when that table is not the one
    // the caller expects.
    if (problem.isEmpty() && table != expectedTable)
        problem = QStringLiteral("%1: the door table pointer at %2 now leads to %3, not to the table at %4.")
                      .arg(game.VersionText(), SiteHex(game.FirstPointerSite()), SiteHex(table), SiteHex(expectedTable));
    // Raised before the caller writes anything, which is why the message can add that nothing was
    // written.
    if (!problem.isEmpty())
        throw EDoorTableNotConfirmed(problem + QStringLiteral(" Nothing was written."));
}

namespace {
DoorTableLocation Confirmed(const RomFile& rom, GameInfo game, qint64 table)
{
    // The braces follow the struct's field order; HasEndEntry starts false and is set next,
    // because it needs the door count the braces have just computed.
    DoorTableLocation location { std::move(game), true, {}, table, CountDoors(rom, table), false };
    location.HasEndEntry = HasEndEntry(rom, table, location.DoorCount);
    return location;
}

// Read-only: the doors the first site leads to when every site agrees, else none.
DoorTableLocation Unconfirmed(const RomFile& rom, GameInfo game, const QString& problem)
{
    // Only agreement of the sites is needed before the doors are read; when they disagree,
    // DoorTable stays -1 and DoorCount 0.
    DoorTableLocation location { std::move(game), false, problem, -1, 0, false };
    quint32 pointer = 0;
    if (CommonPointer(rom, location.Game, &pointer).isEmpty()) {
        location.DoorTable = PointerToOffset(pointer);
        location.DoorCount = CountDoors(rom, location.DoorTable);
        location.HasEndEntry = HasEndEntry(rom, location.DoorTable, location.DoorCount);
    }
    return location;
}

// The sites of another revision of the same game: an image whose header
// names one revision and whose code is another's is not taken at its word.
bool AnotherRevisionsSites(const GameInfo& game, const QList<qint32>& sites)
{
    // The lists must match in full and in order; the image's own revision is skipped, so its own
    // listed sites never count against it.
    for (const GameInfo& other : SupportedGames())
        if (other.GameCode == game.GameCode && other.Revision != game.Revision && other.PointerSites == sites)
            return true;
    return false;
}
} // namespace

std::optional<DoorTableLocation> LocateDoorTable(const RomFile& rom)
{
    const QString code = ReadGameCode(rom);
    const int revision = ReadRevision(rom);
    QString listedProblem;
    GameInfo game;
    // An exact code and revision match is used outright when its sites check out; otherwise its
    // refusal is kept for the message and the search below still runs.
    if (const GameInfo* listed = FindGame(code, revision)) {
        qint64 table = -1;
        listedProblem = CheckPointerSites(rom, *listed, &table);
        if (listedProblem.isEmpty())
            return Confirmed(rom, *listed, table);
        game = *listed;
    } else if (std::optional<GameInfo> unlisted = UnlistedVersion(code, revision)) {
        game = *unlisted;
    } else {
        return std::nullopt;
    }

    const FoundDoorTable found = FindDoorTable(rom, game.Family);
    // A table found through sites that another revision of the same game lists is not accepted for
    // this header.
    if (found.Table >= 0 && !AnotherRevisionsSites(game, found.PointerSites)) {
        GameInfo searched = game;
        searched.PointerSites = found.PointerSites;
        searched.SitesFound = true;
        qint64 table = -1;
        // The found sites are checked like listed ones, and must lead exactly to the table the
        // search found.
        if (CheckPointerSites(rom, searched, &table).isEmpty() && table == found.Table)
            return Confirmed(rom, searched, table);
    }
    // A listed version's own refusal is reported rather than the search's, as its text names the
    // failing site and the word it holds.
    if (!listedProblem.isEmpty())
        return Unconfirmed(rom, game, listedProblem);
    return Unconfirmed(rom, game,
        QStringLiteral("%1: this version's door table pointer sites are not known, and searching the ROM found "
                       "no single door table: %2.")
            .arg(game.VersionText(),
                found.Problem.isEmpty() ? QStringLiteral("its sites are where another revision keeps them")
                                        : found.Problem));
}
