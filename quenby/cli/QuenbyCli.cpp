// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/QuenbyCli.h"

#include "cli/CliErrors.h"
#include "cli/CliOutput.h"
#include "cli/CliSettings.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "support/CommandCancelled.h"
#include "support/FileErrors.h"

#include <cstdio>

namespace {
using Command = void (*)(const CliRequest&, CliOutput&);

Command CommandNamed(const QString& name)
{
    if (name == QLatin1String("info"))
        return RunInfo;
    if (name == QLatin1String("list"))
        return RunList;
    if (name == QLatin1String("export"))
        return RunExport;
    if (name == QLatin1String("import"))
        return RunImport;
    return RunResize;
}

// Writes the UTF-8 bytes of text as they are, with no newline added, so every caller ends its own
// text with "\n".
void Print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}
} // namespace

int RunQuenbyCli(const QStringList& arguments)
{
    // Help and Version print the parser's text to stdout with ExitSuccess, and a usage error goes
    // to stderr with a hint line and ExitUsage. Only Run goes on to a command.
    const ParsedCommandLine parsed = ParseCommandLine(arguments);
    switch (parsed.Result) {
    case ParsedCommandLine::Outcome::Help:
    case ParsedCommandLine::Outcome::Version:
        Print(stdout, parsed.Text);
        return ExitSuccess;
    case ParsedCommandLine::Outcome::UsageError:
        Print(stderr, QStringLiteral("quenby-cli: %1\nTry 'quenby-cli --help'.\n").arg(parsed.Text));
        return ExitUsage;
    case ParsedCommandLine::Outcome::Run:
        break;
    }
    const CliRequest& request = parsed.Request;
    CliOutput out(request.Json);
    try {
        // The settings folder is set first, so the command reads its settings from the folder the
        // request names.
        UseSettingsFolder(request.SettingsFolder);
        // Any command name other than info, list, export or import runs RunResize. Each caught
        // error becomes a single out.Fail message and ExitFailed.
        CommandNamed(request.Command)(request, out);
    } catch (const ERefused& e) {
        out.Fail(QString::fromStdString(e.what()));
        return ExitFailed;
    } catch (const EQuenbyFileError& e) {
        out.Fail(e.Message());
        return ExitFailed;
    } catch (const ECommandCancelled&) {
        // A cancellation has its own fixed text here, since it carries no message of its own.
        out.Fail(QStringLiteral("The command was cancelled. Nothing was changed."));
        return ExitFailed;
    } catch (const std::exception& e) {
        out.Fail(QString::fromUtf8(e.what()));
        return ExitFailed;
    }
    // Reached only when the command returned without throwing; a failure ends in Fail instead of
    // Finish.
    out.Finish();
    return ExitSuccess;
}
