// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliApp.h"

#include "CliContext.h"
#include "CliErrors.h"
#include "Commands.h"

#include "anim/AnimSpeed.h"
#include "freespace/NumberText.h"
#include "rom/Errors.h"
#include "rom/RomBackup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <array>
#include <cstdio>
#include <functional>

namespace {

struct TSubcommand {
    const char* Name;
    const char* Arguments;
    const char* Description;
    QStringList Options; // the options it takes besides --json and --settings
    qsizetype ArgumentCount;
};

const QStringList WritingOptions { QStringLiteral("dry-run"), QStringLiteral("no-backup"),
    QStringLiteral("at"), QStringLiteral("auto") };

const QList<TSubcommand>& Subcommands()
{
    static const QList<TSubcommand> list {
        { "info", "ROM",
            "Game code, title, version, every resolved offset entry, MapBankTable, FirstTilesetHeader, the "
            "tileset headers outside the table, the version integers, and whether the table-driven routine "
            "is installed.",
            {}, 1 },
        { "install", "ROM (--at OFFSET | --auto) [--timing table|exact]",
            "Insert Routine: converts the game's animation routines into header tables and installs the "
            "table-driven routine (--timing table, the default) or the extended routine that keeps the "
            "game's own timing (--timing exact); prints where everything went.",
            WritingOptions + QStringList { QStringLiteral("timing") }, 1 },
        { "repair", "ROM (--at OFFSET | --auto)",
            "After Insert Routine: gives each tileset whose animation field still holds a start-up routine "
            "(a header a map editor added later) a table of its own, converted as Insert Routine converts; "
            "all of them or none.",
            WritingOptions, 1 },
        { "list", "ROM TILESET",
            "The tileset's animation headers: every field, the step count, the frame pointers.", {}, 2 },
        { "export", "ROM TILESET ANIM [--step N | --sheet | --gif [--zoom N]] [--palette N] OUT",
            "Writes a step's frame (.png: indexed PNG; .bmp, .dib, .jpg, .jpeg: picture with a .pal file "
            "beside it), all steps as an indexed PNG sheet (--sheet), or an animated GIF (--gif or .gif).",
            { QStringLiteral("step"), QStringLiteral("sheet"), QStringLiteral("gif"), QStringLiteral("zoom"),
                QStringLiteral("palette") },
            4 },
        { "import", "ROM TILESET ANIM FILE [--step N | --sheet | --frames [--palette N]] [--at OFFSET | --auto]",
            "Reads a step's frame, a whole sheet, or a whole animation (--frames: a strip or grid of steps, "
            "an animated GIF, or a folder of numbered pictures 0.png, 1.png, ...; the step count follows "
            "it) into the animation and saves the animations, in one transaction.",
            WritingOptions
                + QStringList { QStringLiteral("step"), QStringLiteral("sheet"), QStringLiteral("frames"),
                    QStringLiteral("palette") },
            4 },
        { "add",
            "ROM TILESET --start TILE --tiles N (--frames PATH | --copy-current [--steps N]) [--speed FRAMES] "
            "[--slot N] [--palette N] [--at OFFSET | --auto]",
            "Makes a new animation of the tileset on tiles TILE to TILE + N - 1: its steps from a strip or grid, "
            "a GIF or a folder of numbered pictures (--frames), or copies of the tiles as they are "
            "(--copy-current); a step lasts FRAMES frames (a power of two, default 16). Saves it, all or "
            "nothing.",
            WritingOptions
                + QStringList { QStringLiteral("start"), QStringLiteral("tiles"), QStringLiteral("frames-path"),
                    QStringLiteral("copy-current"), QStringLiteral("steps"), QStringLiteral("speed"),
                    QStringLiteral("slot"), QStringLiteral("palette") },
            2 },
        { "maps", "ROM",
            "Every map: group.number, name, width x height, the two tileset headers with their numbers, "
            "the connections (notes on a damaged map table on standard error).",
            {}, 1 },
        { "map", "ROM GROUP.NUM OUT [--frame N] [--frames K] [--border N] [--connections] [--zoom Z]",
            "Draws a map as the game composes it: OUT.png at frame N (default 0: the tilesets as loaded), "
            "OUT.gif over K frames (default one whole cycle, from frame N or else one cycle in; at most 4096 "
            "frames), with N metatiles of border around it (--connections: the connected maps' edges there).",
            { QStringLiteral("frame"), QStringLiteral("frames-count"), QStringLiteral("border"),
                QStringLiteral("connections"), QStringLiteral("zoom") },
            3 },
    };
    return list;
}

const TSubcommand* FindSubcommand(const QString& name)
{
    for (const TSubcommand& s : Subcommands())
        if (name == QLatin1String(s.Name))
            return &s;
    return nullptr;
}

void AddOptions(QCommandLineParser& parser)
{
    // add's --frames PATH and map's --frames K (WithValuedFrames).
    QCommandLineOption framesPath(QStringLiteral("frames-path"), QStringLiteral("add --frames PATH."),
        QStringLiteral("PATH"));
    framesPath.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(framesPath);
    QCommandLineOption framesCount(QStringLiteral("frames-count"), QStringLiteral("map --frames K."),
        QStringLiteral("K"));
    framesCount.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(framesCount);
    parser.addOptions({
        { { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Shows this help and exits.") },
        { { QStringLiteral("v"), QStringLiteral("version") },
            QStringLiteral("Shows the version and exits.") },
        { QStringLiteral("json"),
            QStringLiteral("Machine-readable output on standard output: one JSON object.") },
        { QStringLiteral("settings"),
            QStringLiteral("Reads DIR/Ini/Sorrel.ini in place of the program's own Ini/Sorrel.ini."),
            QStringLiteral("DIR") },
        { QStringLiteral("dry-run"),
            QStringLiteral("Prints what would be written where; writes nothing, makes no backup.") },
        { QStringLiteral("no-backup"), QStringLiteral("Writes without the backup copy the window makes.") },
        { QStringLiteral("at"),
            QStringLiteral("Puts new data at OFFSET (decimal, $hex or 0xhex), checked as a repoint answer."),
            QStringLiteral("OFFSET") },
        { QStringLiteral("auto"), QStringLiteral("Puts new data at the first free place from SuchBeginn.") },
        { QStringLiteral("timing"),
            QStringLiteral("install: \"table\" (standard, the default) or \"exact\" (extended routine)."),
            QStringLiteral("table|exact") },
        { QStringLiteral("step"), QStringLiteral("The step of the animation (default 0)."),
            QStringLiteral("N") },
        { QStringLiteral("sheet"), QStringLiteral("All steps as one indexed PNG sheet.") },
        { QStringLiteral("gif"), QStringLiteral("All steps as an animated GIF.") },
        { QStringLiteral("frames"),
            QStringLiteral("import: a whole animation from a strip or grid, a GIF, or a folder of numbered "
                           "pictures (add: --frames PATH; map: --frames K, the frames an animated GIF covers, "
                           "1 to 4096).") },
        { QStringLiteral("start"), QStringLiteral("add: the first tile of the new animation."),
            QStringLiteral("TILE") },
        { QStringLiteral("tiles"), QStringLiteral("add: how many tiles it replaces."), QStringLiteral("N") },
        { QStringLiteral("copy-current"),
            QStringLiteral("add: every step a copy of the tiles as the tileset has them.") },
        { QStringLiteral("steps"), QStringLiteral("add --copy-current: the number of steps (default 1)."),
            QStringLiteral("N") },
        { QStringLiteral("speed"),
            QStringLiteral("add: frames a step lasts, 1, 2, 4, ... 256 (default 16)."), QStringLiteral("FRAMES") },
        { QStringLiteral("slot"), QStringLiteral("add: the frame of each step's period it changes on (default 0)."),
            QStringLiteral("N") },
        { QStringLiteral("zoom"),
            QStringLiteral("GIF enlargement: 1, 2, 3, 4, 6 or 8 (default 1); map: 1 to 8."),
            QStringLiteral("N") },
        { QStringLiteral("frame"), QStringLiteral("map: the game frame drawn, or the GIF's first."),
            QStringLiteral("N") },
        { QStringLiteral("border"),
            QStringLiteral(
                "map: metatiles of border drawn around the map, 0 to 64 (default 0; 7 with --connections)."),
            QStringLiteral("N") },
        { QStringLiteral("connections"), QStringLiteral("map: the connected maps' edges in the border.") },
        { QStringLiteral("palette"),
            QStringLiteral("Palette 0 to 15 to draw with (default: the slot the tileset's metatiles use most "
                           "for the animation, else 0)."),
            QStringLiteral("N") },
    });
}

QString HelpText(const QCommandLineParser& parser, const TSubcommand* only)
{
    QString text;
    QTextStream s(&text);
    if (only) {
        s << "Usage: sorrel-cli " << only->Name << ' ' << only->Arguments << " [--json] [--settings DIR]";
        if (only->Options.contains(QStringLiteral("dry-run")))
            s << " [--dry-run] [--no-backup]";
        s << "\n\n" << only->Description << "\n";
        return text;
    }
    s << "Usage: sorrel-cli [options] COMMAND ARGUMENTS\n\n"
         "Sorrel's map-tileset animation operations for scripts. Writing commands change the ROM all or "
         "nothing, back it up first as the window does, and answer every question No.\n\nCommands:\n";
    for (const TSubcommand& c : Subcommands())
        s << "  " << c.Name << ' ' << c.Arguments << "\n      " << c.Description << "\n";
    const QString options = parser.helpText();
    s << "\n" << options.mid(options.indexOf(QLatin1String("Options:")));
    s << "\nExit status: 0 success, 1 refused or failed (the ROM is unchanged), 2 usage error.\n";
    return text;
}

// Decimal, "$" hexadecimal as the window takes it, or "0x" hexadecimal.
qint32 Number(const QString& text, const QString& what, qint64 lowest, qint64 highest)
{
    qint64 value = -1;
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        value = text.mid(2).toLongLong(&ok, 16);
    } else {
        try {
            value = NumberFromText(text);
            ok = true;
        } catch (const ENumberTextError&) {
        }
    }
    if (!ok || value < lowest || value > highest)
        throw EUsageError(QStringLiteral("%1 must be a number from %2 to %3; \"%4\" is not.")
                              .arg(what)
                              .arg(lowest)
                              .arg(highest)
                              .arg(text));
    return qint32(value);
}

std::optional<qint32> OptionalNumber(
    const QCommandLineParser& p, const char* name, const QString& what, qint64 lowest, qint64 highest)
{
    if (!p.isSet(QLatin1String(name)))
        return std::nullopt;
    return Number(p.value(QLatin1String(name)), what, lowest, highest);
}

// A tileset number or the offset of a tileset header (CliAnimations' TilesetNamed).
constexpr qint64 MaxTileset = 0x7FFFFFFF;
constexpr qint64 MaxAnim = 254;
constexpr qint64 MaxStep = 0xFFFF;
constexpr qint64 MaxOffset = 0x7FFFFFFF;

TPlacementArgs Placement(const QCommandLineParser& p, bool required)
{
    TPlacementArgs placement;
    placement.At = OptionalNumber(p, "at", QStringLiteral("--at"), 0, MaxOffset);
    placement.Auto = p.isSet(QStringLiteral("auto"));
    if (placement.At && placement.Auto)
        throw EUsageError(QStringLiteral("--at and --auto do not go together."));
    if (required && !placement.At && !placement.Auto)
        throw EUsageError(QStringLiteral("Name the place for the new data: --at OFFSET or --auto."));
    return placement;
}

TGameTiming Timing(const QCommandLineParser& p)
{
    const QString value = p.value(QStringLiteral("timing"));
    if (value.isEmpty() || value == QLatin1String("table"))
        return TGameTiming::Table;
    if (value == QLatin1String("exact"))
        return TGameTiming::Exact;
    throw EUsageError(QStringLiteral("--timing must be \"table\" or \"exact\"."));
}

TMapArgs MapArguments(const QCommandLineParser& p, const QStringList& a)
{
    TMapArgs args;
    const QStringList id = a[1].split(QLatin1Char('.'));
    if (id.size() != 2)
        throw EUsageError(
            QStringLiteral("GROUP.NUM names a map as group and number, e.g. 3.0; \"%1\" does not.")
                .arg(a[1]));
    args.Group = Number(id[0], QStringLiteral("GROUP"), 0, 255);
    args.Number = Number(id[1], QStringLiteral("NUM"), 0, 1023);
    args.Frame = OptionalNumber(p, "frame", QStringLiteral("--frame"), 0, MaxOffset);
    args.Frames = OptionalNumber(p, "frames-count", QStringLiteral("--frames"), 1, 4096);
    args.Connections = p.isSet(QStringLiteral("connections"));
    // The game keeps 7 metatiles around the map: what --connections alone shows.
    args.Border
        = OptionalNumber(p, "border", QStringLiteral("--border"), 0, 64).value_or(args.Connections ? 7 : 0);
    args.Zoom = OptionalNumber(p, "zoom", QStringLiteral("--zoom"), 1, 8).value_or(1);
    args.Out = a[2];
    const bool gif = args.Out.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
    if (!gif && !args.Out.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        throw EUsageError(QStringLiteral("OUT must end in .png or .gif."));
    if (args.Frames && !gif)
        throw EUsageError(QStringLiteral("--frames is for GIFs."));
    return args;
}

TAddArgs AddArgs(const QCommandLineParser& p, qint32 tileset)
{
    TAddArgs args;
    args.Tileset = tileset;
    if (!p.isSet(QStringLiteral("start")) || !p.isSet(QStringLiteral("tiles")))
        throw EUsageError(QStringLiteral("add needs --start TILE and --tiles N."));
    args.StartTile = Number(p.value(QStringLiteral("start")), QStringLiteral("--start"), 0, 1023);
    args.TileAmount = Number(p.value(QStringLiteral("tiles")), QStringLiteral("--tiles"), 1, 100);
    const bool frames = p.isSet(QStringLiteral("frames-path"));
    const bool copy = p.isSet(QStringLiteral("copy-current"));
    if (frames == copy)
        throw EUsageError(QStringLiteral("add needs one of --frames PATH and --copy-current."));
    if (frames) {
        // --frames is a switch for import; add takes the path as the next argument.
        args.Frames = p.value(QStringLiteral("frames-path"));
        if (args.Frames.isEmpty())
            throw EUsageError(QStringLiteral("--frames needs a PATH: a picture of steps, a GIF or a folder."));
    }
    if (p.isSet(QStringLiteral("steps"))) {
        if (!copy)
            throw EUsageError(QStringLiteral("--steps goes with --copy-current; with --frames the pictures count."));
        args.Steps = Number(p.value(QStringLiteral("steps")), QStringLiteral("--steps"), 1, 0xFFFF);
    }
    if (p.isSet(QStringLiteral("speed"))) {
        const qint32 frameCount = Number(p.value(QStringLiteral("speed")), QStringLiteral("--speed"), 1, 65535);
        const std::optional<quint8> speed = SpeedOfFrames(frameCount);
        if (!speed)
            throw EUsageError(QStringLiteral("--speed %1: %2").arg(frameCount).arg(FramesProblem(frameCount)));
        args.Speed = *speed;
    }
    args.Slot = quint8(OptionalNumber(p, "slot", QStringLiteral("--slot"), 0, 255).value_or(0));
    args.Palette = OptionalNumber(p, "palette", QStringLiteral("--palette"), 0, 15);
    args.Placement = Placement(p, false);
    return args;
}

void Run(TCliContext& c, const TSubcommand& command, const QCommandLineParser& p, const QStringList& a)
{
    const QString name = QLatin1String(command.Name);
    if (name == QLatin1String("info"))
        return InfoCommand(c, a[0]);
    if (name == QLatin1String("install"))
        return InstallCommand(c, a[0], Placement(p, true), Timing(p));
    if (name == QLatin1String("repair"))
        return RepairCommand(c, a[0], Placement(p, true));
    if (name == QLatin1String("list"))
        return ListCommand(c, a[0], Number(a[1], QStringLiteral("TILESET"), 0, MaxTileset));
    if (name == QLatin1String("maps"))
        return MapsCommand(c, a[0]);
    if (name == QLatin1String("map"))
        return MapCommand(c, a[0], MapArguments(p, a));
    const qint32 tileset = Number(a[1], QStringLiteral("TILESET"), 0, MaxTileset);
    if (name == QLatin1String("add"))
        return AddCommand(c, a[0], AddArgs(p, tileset));
    const qint32 anim = Number(a[2], QStringLiteral("ANIM"), 0, MaxAnim);
    const std::optional<qint32> step = OptionalNumber(p, "step", QStringLiteral("--step"), 0, MaxStep);
    const bool sheet = p.isSet(QStringLiteral("sheet"));
    if (name == QLatin1String("export")) {
        TExportArgs args;
        args.Tileset = tileset;
        args.Anim = anim;
        args.Step = step;
        args.Sheet = sheet;
        args.Gif = p.isSet(QStringLiteral("gif"));
        args.Palette = OptionalNumber(p, "palette", QStringLiteral("--palette"), 0, 15);
        args.Zoom = OptionalNumber(p, "zoom", QStringLiteral("--zoom"), 1, 8).value_or(1);
        if (args.Zoom == 5 || args.Zoom == 7)
            throw EUsageError(QStringLiteral("--zoom must be 1, 2, 3, 4, 6 or 8."));
        args.Out = a[3];
        if (int(step.has_value()) + int(sheet) + int(args.Gif) > 1)
            throw EUsageError(QStringLiteral("Choose one of --step, --sheet and --gif."));
        if (p.isSet(QStringLiteral("zoom")) && !args.Gif
            && !args.Out.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            throw EUsageError(QStringLiteral("--zoom is for GIFs."));
        return ExportCommand(c, a[0], args);
    }
    TImportArgs args;
    args.Tileset = tileset;
    args.Anim = anim;
    args.Step = step;
    args.Sheet = sheet;
    args.Frames = p.isSet(QStringLiteral("frames"));
    args.Palette = OptionalNumber(p, "palette", QStringLiteral("--palette"), 0, 15);
    args.File = a[3];
    args.Placement = Placement(p, false);
    if (args.Frames && (step || sheet))
        throw EUsageError(QStringLiteral("--frames reads every step: --step and --sheet do not go with it."));
    if (args.Palette && !args.Frames)
        throw EUsageError(QStringLiteral("import takes --palette with --frames only."));
    return ImportCommand(c, a[0], args);
}

// add takes "--frames PATH" and map "--frames K" where import has the switch
// "--frames": for those two it becomes a hidden valued option before parsing.
QStringList WithValuedFrames(QStringList arguments)
{
    static const QStringList valued { QStringLiteral("--settings"), QStringLiteral("--at"),
        QStringLiteral("--timing"), QStringLiteral("--step"), QStringLiteral("--zoom"),
        QStringLiteral("--palette"), QStringLiteral("--start"), QStringLiteral("--tiles"),
        QStringLiteral("--steps"), QStringLiteral("--speed"), QStringLiteral("--slot"),
        QStringLiteral("--frame"), QStringLiteral("--border") };
    QString command;
    for (qsizetype i = 1; i < arguments.size() && command.isEmpty(); ++i) {
        const QString& a = arguments[i];
        if (valued.contains(a))
            ++i;
        else if (!a.startsWith(QLatin1Char('-')))
            command = a;
    }
    QString option;
    if (command == QLatin1String("add"))
        option = QStringLiteral("--frames-path");
    else if (command == QLatin1String("map"))
        option = QStringLiteral("--frames-count");
    else
        return arguments;
    for (QString& a : arguments) {
        if (a == QLatin1String("--frames"))
            a = option;
        else if (a.startsWith(QLatin1String("--frames=")))
            a = option + QLatin1Char('=') + a.mid(9);
    }
    return arguments;
}

// The options given that the subcommand does not take.
QStringList Unexpected(const QCommandLineParser& p, const TSubcommand& command)
{
    static const QStringList common { QStringLiteral("json"), QStringLiteral("settings"),
        QStringLiteral("help"), QStringLiteral("h"), QStringLiteral("version"), QStringLiteral("v") };
    QStringList wrong;
    for (const QString& option : p.optionNames())
        if (!common.contains(option) && !command.Options.contains(option) && !wrong.contains(option))
            wrong << option;
    return wrong;
}
} // namespace

int RunSorrelCli(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    AddOptions(parser);
    const auto usage = [&err](const QString& text) {
        err << "sorrel-cli: " << text << Qt::endl << "Try \"sorrel-cli --help\"." << Qt::endl;
        return int(ExitUsage);
    };
    if (!parser.parse(WithValuedFrames(arguments)))
        return usage(parser.errorText());
    QStringList positional = parser.positionalArguments();
    const TSubcommand* command = positional.isEmpty() ? nullptr : FindSubcommand(positional.first());
    if (parser.isSet(QStringLiteral("version"))) {
        out << "sorrel-cli " << QCoreApplication::applicationVersion() << Qt::endl;
        return ExitSuccess;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << HelpText(parser, command);
        return ExitSuccess;
    }
    if (positional.isEmpty())
        return usage(QStringLiteral("No command given."));
    if (!command)
        return usage(QStringLiteral("Unknown command \"%1\".").arg(positional.first()));
    positional.removeFirst();
    if (positional.size() != command->ArgumentCount)
        return usage(QStringLiteral("\"%1\" takes %2 arguments: %3")
                         .arg(QLatin1String(command->Name))
                         .arg(command->ArgumentCount)
                         .arg(QLatin1String(command->Arguments)));
    if (const QStringList wrong = Unexpected(parser, *command); !wrong.isEmpty())
        return usage(QStringLiteral("\"%1\" does not take --%2.")
                         .arg(QLatin1String(command->Name), wrong.join(QStringLiteral(", --"))));

    TCliOptions options;
    options.Json = parser.isSet(QStringLiteral("json"));
    options.SettingsDir = parser.value(QStringLiteral("settings"));
    options.DryRun = parser.isSet(QStringLiteral("dry-run"));
    options.NoBackup = parser.isSet(QStringLiteral("no-backup"));
    TCliContext context(options);
    const auto failed = [&context](const QString& text, bool show) {
        if (show)
            context.Err() << "error: " << text << Qt::endl;
        context.Finish(false, text);
        return int(ExitFailed);
    };
    try {
        Run(context, *command, parser, positional);
    } catch (const EUsageError& e) {
        return usage(e.Message());
    } catch (const ECommandRefused& e) {
        return failed(e.Message(), false);
    } catch (const EBackupDeclined& e) {
        return failed(e.Message(), true);
    } catch (const EVarkoError& e) {
        return failed(e.Message(), true);
    } catch (const EInOutError& e) {
        return failed(e.Message(), true);
    } catch (const std::exception& e) {
        return failed(QString::fromLocal8Bit(e.what()), true);
    }
    return context.Finish(true) ? int(ExitSuccess) : int(ExitFailed);
}
