// SPDX-License-Identifier: GPL-2.0-or-later
// info ROM: what the program knows about a ROM once it is loaded.
#include "CliAnimations.h"
#include "CliContext.h"
#include "Commands.h"

#include "anim/ExactRoutine.h"
#include "anim/RoutineBytes.h"
#include "anim/RoutineInstall.h"
#include "config/Configuration.h"
#include "config/OffsetEntries.h"
#include "rom/Errors.h"
#include "rom/Messages.h"

#include <QJsonArray>
#include <QStringList>

namespace {
// Name points to a string literal and Offset holds the resolved value, with 0 meaning unresolved.
struct TEntryValue {
    const char* Name;
    qint32 Offset;
};

// The offset entries in the order the settings file lists them, with the
// values the configuration resolved (0: unresolved, and the reason was shown).
QList<TEntryValue> EntryValues(const TConfiguration& config)
{
    // The pointer site of MapBankHeader is not kept by the configuration; it
    // is resolved again without repeating the messages of the first time.
    const MessageSink before = SetMessageSink([](MessageKind, const QString&) {});
    // The value stays 0, and so is reported as unresolved, when resolution throws. Every exception
    // is swallowed so the sink is always restored.
    qint32 mapBankHeader = 0;
    try {
        mapBankHeader = config.OffsetEntries().ResolvePointerSite(QStringLiteral("MapBankHeader"));
    } catch (...) {
    }
    // The previous sink comes back before returning, so later messages are shown again.
    SetMessageSink(before);
    // All seven entries except MapBankHeader come straight from the configuration's fields.
    return { { "animate_tiles", config.animate_tiles }, { "AddAnimStack", config.AddAnimStack },
        { "AnimationsRoutine_Tileset_Part1", config.AnimationsRoutine_Tileset_Part1 },
        { "AnimationsRoutine_Tileset_Part2", config.AnimationsRoutine_Tileset_Part2 },
        { "MapHeaderRAM", config.MapHeaderRAM }, { "MOD_R0_R1", config.MOD_R0_R1 },
        { "MapBankHeader", mapBankHeader } };
}
} // namespace

// The ROM is only read; the Result and the printed lines carry the same facts in the same order.
void InfoCommand(TCliContext& c, const QString& romPath)
{
    c.OpenForReading(romPath);
    const TRom& rom = c.Rom;
    const TConfiguration& config = *c.Config;
    c.Result[QStringLiteral("file")] = romPath;
    c.Result[QStringLiteral("gameCode")] = rom.GameCode;
    // The title is trimmed in both the Result and the printout.
    c.Result[QStringLiteral("title")] = rom.Title.trimmed();
    c.Result[QStringLiteral("version")] = rom.Version;
    c.Result[QStringLiteral("languageCode")] = rom.LanguageCode;
    c.Result[QStringLiteral("fileLength")] = rom.FileLength;
    c.Print(QStringLiteral("file: %1").arg(romPath));
    c.Print(QStringLiteral("game code: %1 (language %2)").arg(rom.GameCode, rom.LanguageCode));
    c.Print(QStringLiteral("title: %1").arg(rom.Title.trimmed()));
    c.Print(QStringLiteral("version: %1").arg(rom.Version));
    c.Print(QStringLiteral("size: %1 bytes").arg(rom.FileLength));

    c.Print(QStringLiteral("offset entries:"));
    QJsonArray entries;
    for (const TEntryValue& e : EntryValues(config)) {
        const QString name = QLatin1String(e.Name);
        // The section is null in JSON when empty. In text it is shown in brackets only when it
        // differs from the entry's own name.
        const QString section = config.OffsetEntries().ResolveEntryName(name);
        entries.append(QJsonObject { { QStringLiteral("name"), name },
            { QStringLiteral("section"), section.isEmpty() ? QJsonValue() : QJsonValue(section) },
            { QStringLiteral("offset"), e.Offset == 0 ? QJsonValue() : QJsonValue(e.Offset) } });
        // A field width of -33 left-aligns "name:" in 33 characters so the offsets line up in one
        // column.
        c.Print(QStringLiteral("  %1 %2%3")
                    .arg(name + QLatin1Char(':'), -33)
                    .arg(e.Offset == 0 ? QStringLiteral("unresolved") : Hex(e.Offset))
                    .arg(section.isEmpty() || section == name ? QString()
                                                              : QStringLiteral("  [%1]").arg(section)));
    }
    c.Result[QStringLiteral("offsetEntries")] = entries;
    c.Result[QStringLiteral("mapBankTable")] = config.MapBankTable;
    c.Result[QStringLiteral("firstTilesetHeader")] = config.FirstTilesetHeader;
    c.Print(QStringLiteral("MapBankTable: %1").arg(Hex(config.MapBankTable)));
    c.Print(QStringLiteral("FirstTilesetHeader: %1").arg(Hex(config.FirstTilesetHeader)));
    // The headers map editors added: numbered after the table, by offset.
    QJsonArray added;
    QStringList addedText;
    // Added headers get the numbers after the table's tilesets. For example, 70 tilesets with 2
    // added headers gives tilesets 68 and 69.
    const qint32 firstAdded = config.TilesetCount() - qint32(config.AddedTilesetHeaders.size());
    for (qsizetype k = 0; k < config.AddedTilesetHeaders.size(); ++k) {
        const qint32 header = config.AddedTilesetHeaders[k];
        added.append(QJsonObject {
            { QStringLiteral("tileset"), firstAdded + qint32(k) }, { QStringLiteral("header"), header } });
        addedText << QStringLiteral("%1 at %2").arg(firstAdded + qint32(k)).arg(Hex(header));
    }
    c.Result[QStringLiteral("addedTilesetHeaders")] = added;
    c.Print(QStringLiteral("tileset headers outside the table: %1")
                .arg(addedText.isEmpty() ? QStringLiteral("none") : addedText.join(QStringLiteral(", "))));

    // Unlike the other three version integers, this one is not a configuration field; it is read
    // here with 512 as the second argument.
    const qint32 part1Blocks = config.ReadVersionInteger(QStringLiteral("Teil1Bloecke"), 512);
    c.Result[QStringLiteral("versionIntegers")] = QJsonObject {
        { QStringLiteral("SuchByte"), config.SuchByte }, { QStringLiteral("SuchBeginn"), config.SuchBeginn },
        { QStringLiteral("AnzTilesets"), config.AnzTilesets }, { QStringLiteral("Teil1Bloecke"), part1Blocks }
    };
    // The heading names the section as "Version:" followed by the game code.
    c.Print(QStringLiteral("version integers [Version:%1]:").arg(rom.GameCode));
    c.Print(QStringLiteral("  SuchByte: %1").arg(config.SuchByte));
    c.Print(QStringLiteral("  SuchBeginn: %1").arg(Hex(config.SuchBeginn)));
    c.Print(QStringLiteral("  AnzTilesets: %1").arg(config.AnzTilesets));
    c.Print(QStringLiteral("  Teil1Bloecke: %1").arg(part1Blocks));

    // A failed read leaves the signature empty, shows the error, and lets the command finish.
    QString signature;
    try {
        signature = ReadRoutineSignature(c.Rom, config.animate_tiles);
    } catch (const EVarkoError& e) {
        ShowError(e.Message());
    }
    // The installed table and exact signatures both count as installed, and own means the game's
    // routine. Anything else is unknown code, printed as "unreadable" when empty.
    const bool table = signature == QLatin1String(TableRoutine::InstalledRoutineSignature);
    const bool exact = signature == QLatin1String(ExactRoutine::InstalledRoutineSignature);
    const bool own = signature == QLatin1String(TableRoutine::OwnRoutineSignature);
    c.Result[QStringLiteral("routineInstalled")] = table || exact;
    c.Result[QStringLiteral("routineTiming")] = table ? QJsonValue(QStringLiteral("table"))
        : exact                                       ? QJsonValue(QStringLiteral("exact"))
                                                      : QJsonValue();
    c.Result[QStringLiteral("routineSignature")] = signature.isEmpty() ? QJsonValue() : QJsonValue(signature);
    c.Print(QStringLiteral("table-driven routine: %1")
                .arg(table      ? QStringLiteral("installed")
                        : exact ? QStringLiteral("installed, extended for exact game timing")
                        : own   ? QStringLiteral("not installed (the game's own routine)")
                                : QStringLiteral("not installed (unknown code at animate_tiles: %1)")
                                    .arg(signature.isEmpty() ? QStringLiteral("unreadable") : signature)));
}
