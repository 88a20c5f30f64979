// SPDX-License-Identifier: GPL-2.0-or-later
#include "doors/GameInfo.h"

#include "doors/RomFile.h"

#include <optional>

namespace {
// Each Ruby, Sapphire and Emerald list has 6 sites and each FireRed and LeafGreen list 5, the
// counts PointerSiteCount gives for their families.
const QList<qint32> RubyRev0Sites { 0x586B0, 0x586DC, 0x58708, 0x58734, 0x5876C, 0x587A8 };
const QList<qint32> RubyRev1Sites { 0x586D0, 0x586FC, 0x58728, 0x58754, 0x5878C, 0x587C8 };
const QList<qint32> SapphireRev0Sites { 0x586B4, 0x586E0, 0x5870C, 0x58738, 0x58770, 0x587AC };
const QList<qint32> SapphireRev1Sites { 0x586D4, 0x58700, 0x5872C, 0x58758, 0x58790, 0x587CC };
const QList<qint32> FrlgRev0Sites { 0x5B298, 0x5B2CC, 0x5B300, 0x5B340, 0x5B37C };
const QList<qint32> FrlgRev1Sites { 0x5B2AC, 0x5B2E0, 0x5B314, 0x5B354, 0x5B390 };
const QList<qint32> EmeraldSites { 0x8A850, 0x8A87C, 0x8A8A8, 0x8A8D4, 0x8A90C, 0x8A950 };

// FireRed and LeafGreen keep 0x72C000, which lies inside every revision's free
// space; Ruby and Sapphire start at their measured free space, rounded up to 16.
constexpr qint64 FrlgFreeSpace = 0x72C000;
constexpr qint64 EmeraldFreeSpace = 0xE3D000;

struct GameTitle {
    const char* prefix;
    const char* name;
    GameFamily family;
};
// The prefixes are distinct, so at most one title matches a code, whatever letter follows.
constexpr GameTitle Titles[] {
    { "AXV", "Pokémon Ruby", GameFamily::RubySapphire },
    { "AXP", "Pokémon Sapphire", GameFamily::RubySapphire },
    { "BPR", "Pokémon Fire Red", GameFamily::FireRedLeafGreen },
    { "BPG", "Pokémon Leaf Green", GameFamily::FireRedLeafGreen },
    { "BPE", "Pokémon Emerald", GameFamily::Emerald },
};

// The one place a game code decides the game and its family: by its first
// three letters, whatever its language letter. nullptr for other games.
const GameTitle* TitleOf(const QString& gameCode)
{
    for (const GameTitle& title : Titles)
        if (gameCode.startsWith(QLatin1String(title.prefix)))
            return &title;
    return nullptr;
}

// TitleOf's result is used unchecked, so only codes whose prefix is in Titles may be passed: true
// of the list rows and of UnlistedVersion, which calls TitleOf first. The braces fill GameCode,
// Name, PointerSites and FreeSpaceStart in field order.
GameInfo Row(const char* code, int revision, QList<qint32> sites, qint64 table, int doors, qint64 freeSpace)
{
    const GameTitle& title = *TitleOf(QString::fromLatin1(code));
    GameInfo game { QString::fromLatin1(code), QString::fromUtf8(title.name), std::move(sites), freeSpace };
    game.Revision = revision;
    game.Family = title.family;
    game.ListedDoorTable = table;
    game.ListedDoorCount = doors;
    return game;
}
} // namespace

const QList<GameInfo>& SupportedGames()
{
    // Built once, on the first call; FindGame returns pointers into it that stay valid for the
    // rest of the program. Revisions 1 and 2 of Ruby, and of Sapphire, share the same sites and
    // table offset.
    static const QList<GameInfo> games {
        Row("AXVE", 0, RubyRev0Sites, 0x30F9B4, 34, 0x6B0A00),
        Row("AXVE", 1, RubyRev1Sites, 0x30F9CC, 34, 0x6B0A10),
        Row("AXVE", 2, RubyRev1Sites, 0x30F9CC, 34, 0x6B0A10),
        Row("AXPE", 0, SapphireRev0Sites, 0x30F944, 34, 0x6B0A60),
        Row("AXPE", 1, SapphireRev1Sites, 0x30F95C, 34, 0x6B0A70),
        Row("AXPE", 2, SapphireRev1Sites, 0x30F95C, 34, 0x6B0A70),
        Row("BPRE", 0, FrlgRev0Sites, 0x35B5D8, 32, FrlgFreeSpace),
        Row("BPRE", 1, FrlgRev1Sites, 0x35B648, 32, FrlgFreeSpace),
        Row("BPGE", 0, FrlgRev0Sites, 0x35B5B8, 32, FrlgFreeSpace),
        Row("BPGE", 1, FrlgRev1Sites, 0x35B628, 32, FrlgFreeSpace),
        Row("BPEE", 0, EmeraldSites, 0x497174, 53, EmeraldFreeSpace),
    };
    return games;
}

const GameInfo* FindGame(const QString& gameCode, int revision)
{
    // Each code and revision pair appears once in the list, so the first match is the only one.
    for (const GameInfo& game : SupportedGames())
        if (game.GameCode == gameCode && game.Revision == revision)
            return &game;
    return nullptr;
}

std::optional<GameInfo> UnlistedVersion(const QString& gameCode, int revision)
{
    // Exactly four characters are required, so Language can read the last one as the language
    // letter.
    if (gameCode.size() != 4)
        return std::nullopt;
    const GameTitle* title = TitleOf(gameCode);
    if (!title)
        return std::nullopt;
    // Unlisted Ruby and Sapphire versions take 0x6B0A70, the highest free-space start among their
    // listed rows.
    const qint64 freeSpace = title->family == GameFamily::FireRedLeafGreen ? FrlgFreeSpace
        : title->family == GameFamily::Emerald                             ? EmeraldFreeSpace
                                                                           : 0x6B0A70;
    // No sites, table or door count: these stay empty until LocateDoorTable's search supplies
    // sites, which is why SitesFound is set.
    GameInfo game = Row(gameCode.toLatin1().constData(), revision, {}, 0, 0, freeSpace);
    game.SitesFound = true;
    return game;
}

int PointerSiteCount(GameFamily family)
{
    return family == GameFamily::FireRedLeafGreen ? 5 : 6;
}

int ReadRevision(const RomFile& rom)
{
    return rom.ReadByte(RevisionOffset);
}

QString GameInfo::Language() const
{
    // A code of any other length switches on '\0' and falls through to unknown language.
    switch (GameCode.size() == 4 ? GameCode[3].toLatin1() : '\0') {
    case 'E':
        return QStringLiteral("English");
    case 'J':
        return QStringLiteral("Japanese");
    case 'D':
        return QStringLiteral("German");
    case 'F':
        return QStringLiteral("French");
    case 'I':
        return QStringLiteral("Italian");
    case 'S':
        return QStringLiteral("Spanish");
    default:
        return QStringLiteral("unknown language");
    }
}

QString GameInfo::VersionText() const
{
    // The two-string arg fills %1 and %2 in one pass; the later calls fill %3 and then %4, giving
    // for example "Pokémon Ruby (AXVE), revision 1, English".
    return QStringLiteral("%1 (%2), revision %3, %4").arg(Name, GameCode).arg(Revision).arg(Language());
}
