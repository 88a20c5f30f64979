// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "document/SorrelDocument.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>

class TConfiguration;

// Options every subcommand understands.
struct TCliOptions {
    bool Json = false;
    QString SettingsDir; // the folder holding "Ini/Sorrel.ini"; empty: the program's own
    bool DryRun = false;
    bool NoBackup = false;
};

// What one run of sorrel-cli works with: the options, the ROM and its
// configuration, and the output. Core messages go to standard error (and
// into --json's "messages"); every question gets its safe answer, No.
class TCliContext {
public:
    explicit TCliContext(const TCliOptions& options);
    ~TCliContext();
    TCliContext(const TCliContext&) = delete;
    TCliContext& operator=(const TCliContext&) = delete;

    const TCliOptions Options;
    TRom Rom;
    // Runs the writing commands on Rom.
    TSorrelDocument Document { Rom };
    std::unique_ptr<TConfiguration> Config;
    // The --json object; commands add their fields.
    QJsonObject Result;

    // Text output on standard output; nothing with --json.
    void Print(const QString& line);
    QTextStream& Err() { return err; }

    // Opens the ROM file and loads the configuration. Reading works on a
    // copy in memory, so the file is never opened for writing; so does
    // writing with --dry-run.
    void OpenForReading(const QString& path);
    void OpenForWriting(const QString& path);

    // Runs a writing command in one transaction: command returns false when
    // it was refused or cancelled, and then nothing stays written. Makes the
    // backup as the window does, unless --no-backup or --dry-run. Returns the
    // writes made (with --dry-run: the writes that would be made; the ROM
    // file is not touched). Adds "dryRun", "writes" and "backup" to Result.
    std::optional<TRomChange> RunWriting(const std::function<bool()>& command);

    // The program's folder, or --settings.
    QString ProgramDir() const;

    // Prints the --json object with "ok" and the messages (nothing in text mode).
    // False when the JSON result could not be written (then a short failure document is).
    bool Finish(bool ok, const QString& error = QString());

private:
    void Open(const QString& path, bool inMemory);
    void LoadConfiguration();
    void ReportChange(const TRomChange& change);

    QTextStream out;
    QTextStream err;
    QJsonArray messages;
    MessageSink previousSink;
    QuestionSink previousQuestions;
};

// "$6B0000", as the window shows offsets.
QString Hex(qint64 offset);
