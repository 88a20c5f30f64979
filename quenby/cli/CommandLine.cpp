// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CommandLine.h"

#include "cli/CliErrors.h"
#include "cli/CliSettings.h"
#include "doors/DoorText.h"
#include "gfx/BuiltInPalettes.h"

#include <QCommandLineParser>

namespace {
// Holds one option's names, help text and value name. ToOption turns it into a QCommandLineOption:
// an empty ValueName makes a switch, and any other makes an option that takes a value.
struct OptionText {
    QStringList Names;
    QString Description;
    QString ValueName; // empty for a switch
};

// The options below are referred to by address, from GlobalOptions and from each
// CommandSpec::Options. SetUpGeneral removes duplicates by comparing these pointers, so each
// option must exist as exactly one object.
const OptionText JsonOption { { QStringLiteral("json") },
    QStringLiteral("Machine-readable output: one JSON object on standard output."), {} };
const OptionText SettingsOption { { QStringLiteral("settings") },
    QStringLiteral("Read Settings.ini from folder DIR instead of the program's settings."),
    QStringLiteral("DIR") };
const OptionText HelpOption { { QStringLiteral("h"), QStringLiteral("help") },
    QStringLiteral("Show this help (after a command: the command's help)."), {} };
const OptionText VersionOption { { QStringLiteral("version") }, QStringLiteral("Show the version."), {} };
// ReadCommandArguments accepts 1 to BuiltInPaletteCount, or "game" in any letter case, which
// becomes GamePaletteRequest (0).
const OptionText PaletteOption { { QStringLiteral("palette") },
    QStringLiteral(
        "PNG sheet in built-in palette N (1-13), or in the game's own palette (game), instead of the "
        "chosen one."),
    QStringLiteral("N") };
const OptionText DryRunOption { { QStringLiteral("dry-run") },
    QStringLiteral("Print what would be written where, and write nothing (no backup either)."), {} };
const OptionText NoBackupOption { { QStringLiteral("no-backup") },
    QStringLiteral("Make no backup, even when the settings' AutoBackup is on."), {} };
const OptionText BackupOption { { QStringLiteral("backup") },
    QStringLiteral("Make the backup, even when the settings' AutoBackup is off."), {} };
// Resize needs exactly one of --at or --auto. ReadCommandArguments refuses both together, and
// refuses neither.
const OptionText AtOption { { QStringLiteral("at") },
    QStringLiteral("Put the table at hexadecimal OFFSET (checked as the window checks it)."),
    QStringLiteral("OFFSET") };
const OptionText AutoOption { { QStringLiteral("auto") },
    QStringLiteral("Put the table at the first free place (0xFF) of the needed size."), {} };
// --from given without --auto is a usage error, even though the parser accepts the option.
const OptionText FromOption { { QStringLiteral("from") },
    QStringLiteral("With --auto: search from hexadecimal OFFSET instead of the game's free space."),
    QStringLiteral("OFFSET") };
const OptionText ForceOption { { QStringLiteral("force") },
    QStringLiteral("With --at: overwrite bytes that are not free space (0xFF)."), {} };

// Describes one command. Arguments and ArgumentHelp are paired by index in ParseCommandLine, so
// both lists must have the same length. Name is matched against the first positional argument.
struct CommandSpec {
    QString Name;
    QStringList Arguments; // positional names after the command
    QStringList ArgumentHelp;
    QString Summary;
    QList<const OptionText*> Options;
};

// The list is a function-local static built on the first call. The pointers that FindCommand
// returns point into it and stay valid for the rest of the program.
const QList<CommandSpec>& Commands()
{
    // The general help lists the commands in this order.
    static const QList<CommandSpec> commands {
        { QStringLiteral("info"), { QStringLiteral("ROM") }, { QStringLiteral("The ROM file.") },
            QStringLiteral("Game, door table offset and door count."), {} },
        { QStringLiteral("list"), { QStringLiteral("ROM") }, { QStringLiteral("The ROM file.") },
            QStringLiteral("Every door's fields and palette numbers."), {} },
        { QStringLiteral("export"), { QStringLiteral("ROM"), QStringLiteral("DOOR"), QStringLiteral("OUT") },
            { QStringLiteral("The ROM file."), QStringLiteral("Door number, 1 for \"Door #01\"."),
                QStringLiteral("File to write: .bin (the door's block: 384, 768 or 1536 bytes by its "
                               "shape) or .png (door sheet of its three frames).") },
            QStringLiteral("Write a door's animation block to a file."), { &PaletteOption } },
        { QStringLiteral("import"), { QStringLiteral("ROM"), QStringLiteral("DOOR"), QStringLiteral("FILE") },
            { QStringLiteral("The ROM file."), QStringLiteral("Door number, 1 for \"Door #01\"."),
                QStringLiteral("File to read: .bin of the door's block size (or 768 bytes, of which "
                               "only what the block holds is written), or .png door sheet.") },
            QStringLiteral("Write a file over a door's animation."),
            { &DryRunOption, &NoBackupOption, &BackupOption } },
        { QStringLiteral("resize"), { QStringLiteral("ROM"), QStringLiteral("AMOUNT") },
            { QStringLiteral("The ROM file."), QStringLiteral("New number of doors, 0 to 999.") },
            QStringLiteral("Edit Door Amount: move the door table and change its number of doors."),
            { &AtOption, &AutoOption, &FromOption, &ForceOption, &DryRunOption, &NoBackupOption,
                &BackupOption } },
    };
    return commands;
}

// Compares names exactly, with case. It returns null for an unknown name and for the empty name of
// a missing command.
const CommandSpec* FindCommand(const QString& name)
{
    for (const CommandSpec& command : Commands())
        if (command.Name == name)
            return &command;
    return nullptr;
}

QCommandLineOption ToOption(const OptionText& option)
{
    return option.ValueName.isEmpty()
        ? QCommandLineOption(option.Names, option.Description)
        : QCommandLineOption(option.Names, option.Description, option.ValueName);
}

void AddOptions(QCommandLineParser& parser, const QList<const OptionText*>& options)
{
    for (const OptionText* option : options)
        parser.addOption(ToOption(*option));
}

// These options are accepted with every command, in both parsing passes.
const QList<const OptionText*> GlobalOptions { &JsonOption, &SettingsOption, &HelpOption, &VersionOption };

// Builds one entry per command from its spec, for example "  export ROM DOOR OUT" followed by the
// summary on an indented line. A new CommandSpec therefore shows up here without any other change.
QString GeneralDescription()
{
    QString text
        = QStringLiteral("Quenby's door table work from the command line, as safe as the window: "
                         "every write is all-or-nothing and backed up first (as set).\n\nCommands:\n");
    for (const CommandSpec& command : Commands())
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(command.Name, command.Arguments.join(QLatin1Char(' ')), command.Summary);
    text += QStringLiteral(
        "\n'quenby-cli COMMAND --help' shows a command's options.\n"
        "Exit status: 0 success, 1 refused or failed (the ROM is as it was), 2 usage error.");
    return text;
}

QString VersionText()
{
    // QStringLiteral needs a string literal, so QUENBY_VERSION must expand to one.
    return QStringLiteral("quenby-cli %1\n").arg(QStringLiteral(QUENBY_VERSION));
}

// The parser of the general help; withCommandOptions also knows every
// command's options, to find the command without refusing any of them.
void SetUpGeneral(QCommandLineParser& parser, bool withCommandOptions)
{
    parser.setApplicationDescription(GeneralDescription());
    AddOptions(parser, GlobalOptions);
    if (withCommandOptions) {
        QList<const OptionText*> options;
        for (const CommandSpec& command : Commands())
            for (const OptionText* option : command.Options)
                if (!options.contains(option))
                    options << option;
        AddOptions(parser, options);
    }
    parser.addPositionalArgument(QStringLiteral("COMMAND"),
        QStringLiteral("info, list, export, import or resize."), QStringLiteral("COMMAND [ARGUMENTS...]"));
}

// "0x3B0000", "3b0000" and "3B0000" are the same hexadecimal offset.
qint64 OffsetValue(const QString& option, const QString& text)
{
    QString digits = text;
    // Strips the prefix without regard to case, so "0X3B0000" is accepted as well.
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    const auto offset = ParseOffsetText(digits);
    // ParseOffsetText gives nothing for text it cannot read. The error names the option and quotes
    // the text exactly as given, prefix included.
    if (!offset)
        throw EUsageError(
            QStringLiteral("--%1 needs a hexadecimal offset (up to 8 digits 0-9, A-F), not \"%2\".")
                .arg(option, text));
    return *offset;
}

int DoorNumber(const QString& text)
{
    bool ok = false;
    // Reads in base 10, so "01" gives door 1. "0", "-3" and "0x1" are refused.
    const int door = text.toInt(&ok, 10);
    if (!ok || door < 1)
        throw EUsageError(
            QStringLiteral("DOOR must be a door number from 1 on (1 is \"Door #01\"), not \"%1\".")
                .arg(text));
    return door;
}

DoorFileFormat FileFormat(const QString& path)
{
    // The format is chosen from the path alone. A path it does not recognise is a usage error,
    // raised before any file is opened.
    const auto format = DoorFileFormatOf(path);
    if (!format)
        throw EUsageError(UnknownDoorFileText(path));
    return *format;
}

// Whether the option was given; asks only about the command's own options.
bool IsSet(const QCommandLineParser& parser, const CommandSpec& command, const QString& name)
{
    // In the second pass only the command's own options are registered, and QCommandLineParser
    // complains when asked about an undefined option. So the name is looked up in the spec first,
    // and any other option counts as not given.
    for (const OptionText* option : command.Options)
        if (option->Names.contains(name))
            return parser.isSet(name);
    return false;
}

void ReadCommandArguments(const QCommandLineParser& parser, const CommandSpec& command,
    const QStringList& positional, CliRequest& request)
{
    auto isSet = [&](const char* name) { return IsSet(parser, command, QString::fromLatin1(name)); };
    // Positional 0 is the command name. ParseCommandLine has already checked the count, so these
    // indexes exist.
    request.Rom = positional.value(1);
    if (request.Command == QLatin1String("export") || request.Command == QLatin1String("import")) {
        request.Door = DoorNumber(positional.value(2));
        request.File = positional.value(3);
        request.Format = FileFormat(request.File);
    }
    if (request.Command == QLatin1String("resize")) {
        // ParseDoorAmount gives nothing for text outside 0 to MaxDoorAmount, and the error quotes
        // that range.
        const auto amount = ParseDoorAmount(positional.value(2));
        if (!amount)
            throw EUsageError(QStringLiteral("AMOUNT must be a whole number of doors (0 to %1), not \"%2\".")
                                  .arg(MaxDoorAmount)
                                  .arg(positional.value(2)));
        request.Amount = *amount;
        request.Auto = isSet("auto");
        if (isSet("at"))
            request.At = OffsetValue(QStringLiteral("at"), parser.value(QStringLiteral("at")));
        // The two sides are equal when both placement options are given or neither is. For
        // example, "--auto --at 3B0000" gives true == true, and no option gives false == false.
        if (request.Auto == request.At.has_value())
            throw EUsageError(QStringLiteral("resize needs one of --at OFFSET or --auto."));
        if (isSet("from")) {
            if (!request.Auto)
                throw EUsageError(QStringLiteral("--from goes with --auto."));
            request.From = OffsetValue(QStringLiteral("from"), parser.value(QStringLiteral("from")));
        }
        request.Force = isSet("force");
    }
    // Only export lists --palette, so for every other command this stays unset. "game" is compared
    // before the number, and toInt has already failed on it.
    if (isSet("palette")) {
        const QString text = parser.value(QStringLiteral("palette"));
        bool ok = false;
        const int palette = text.toInt(&ok, 10);
        if (text.compare(QLatin1String("game"), Qt::CaseInsensitive) == 0)
            request.Palette = GamePaletteRequest;
        else if (!ok || palette < 1 || palette > BuiltInPaletteCount)
            throw EUsageError(
                QStringLiteral("--palette needs a built-in palette number from 1 to %1, or \"game\".")
                    .arg(BuiltInPaletteCount));
        else
            request.Palette = palette;
    }
    // For commands that do not list these options, IsSet gives false. The result is then no dry
    // run and a backup as the settings say.
    request.DryRun = isSet("dry-run");
    const bool backup = isSet("backup");
    const bool noBackup = isSet("no-backup");
    if (backup && noBackup)
        throw EUsageError(QStringLiteral("--backup and --no-backup contradict each other."));
    request.BackupChoice = backup ? CliRequest::Backup::Always
        : noBackup                ? CliRequest::Backup::Never
                                  : CliRequest::Backup::AsSettings;
}

// The help as QCommandLineParser writes it, with the program's name in place of the path it was started by.
ParsedCommandLine Help(const QCommandLineParser& parser, const QStringList& arguments)
{
    QString text = parser.helpText();
    // The usage line starts with the path the program was run by, which is arguments[0]. Replacing
    // it keeps the help the same however the program was started.
    if (!arguments.isEmpty())
        text.replace(QStringLiteral("Usage: ") + arguments.first(), QStringLiteral("Usage: quenby-cli"));
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return { ParsedCommandLine::Outcome::Help, {}, text };
}

ParsedCommandLine Usage(const QString& message)
{
    return { ParsedCommandLine::Outcome::UsageError, {}, message };
}
} // namespace

// Parses in two passes. The first knows every option of every command, only to find the command
// name. The second knows only the global options and that command's own, so an option of another
// command is refused.
ParsedCommandLine ParseCommandLine(const QStringList& arguments)
{
    // First pass: which command.
    QCommandLineParser general;
    // Without every command's options, parsing "import ROM 1 f.bin --dry-run" would fail here
    // before the command is known.
    SetUpGeneral(general, true);
    if (!general.parse(arguments))
        return Usage(general.errorText());
    const QString name = general.positionalArguments().value(0);
    const CommandSpec* command = FindCommand(name);
    if (!command) {
        // --help with no known command shows the general help. It uses a parser without the
        // command options, so only the global ones are listed.
        if (general.isSet(QStringLiteral("help"))) {
            QCommandLineParser help;
            SetUpGeneral(help, false);
            return Help(help, arguments);
        }
        if (general.isSet(QStringLiteral("version")))
            return { ParsedCommandLine::Outcome::Version, {}, VersionText() };
        // An empty name means only options were given. An unknown name is quoted back.
        return Usage(name.isEmpty() ? QStringLiteral("No command given.")
                                    : QStringLiteral("Unknown command \"%1\".").arg(name));
    }

    // Second pass: only the command's own options are accepted.
    QCommandLineParser parser;
    parser.setApplicationDescription(command->Summary);
    AddOptions(parser, GlobalOptions);
    AddOptions(parser, command->Options);
    // The command name is registered as the first positional so that the command's help shows it
    // before the arguments.
    parser.addPositionalArgument(command->Name, QStringLiteral("The command."));
    for (qsizetype i = 0; i < command->Arguments.size(); ++i)
        parser.addPositionalArgument(command->Arguments[i], command->ArgumentHelp[i]);
    // Here an option of another command fails. For example, "info ROM --dry-run" reports an
    // unknown option.
    if (!parser.parse(arguments))
        return Usage(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        return Help(parser, arguments);
    if (parser.isSet(QStringLiteral("version")))
        return { ParsedCommandLine::Outcome::Version, {}, VersionText() };
    const QStringList positional = parser.positionalArguments();
    // Counts the command name as well. For example, "export a.gba 3" gives 3 positionals against
    // the 4 needed, and reports "export takes ROM DOOR OUT, given 2 argument(s)."
    if (positional.size() != command->Arguments.size() + 1)
        return Usage(QStringLiteral("%1 takes %2, given %3 argument(s).")
                         .arg(command->Name, command->Arguments.join(QLatin1Char(' ')))
                         .arg(positional.size() - 1));

    ParsedCommandLine parsed { ParsedCommandLine::Outcome::Run, {}, {} };
    CliRequest& request = parsed.Request;
    request.Command = command->Name;
    request.Json = parser.isSet(QStringLiteral("json"));
    // This is empty when --settings is not given.
    request.SettingsFolder = parser.value(QStringLiteral("settings"));
    // Errors in the values, such as the door number, offsets, amount or palette, come back as a
    // UsageError outcome rather than as an exception.
    try {
        ReadCommandArguments(parser, *command, positional, request);
    } catch (const EUsageError& e) {
        return Usage(QString::fromStdString(e.what()));
    }
    return parsed;
}
