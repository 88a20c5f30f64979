// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliContext.h"

#include "CliErrors.h"

#include "anim/AnimSaving.h"
#include "anim/TilesetRepair.h"
#include "config/Configuration.h"
#include "config/ProgramFiles.h"
#include "freespace/NumberText.h"
#include "rom/Errors.h"
#include "rom/Messages.h"
#include "rom/RomBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSettings>
#include <algorithm>
#include <cstdio>

namespace {
// A GBA ROM is at most 32 MiB; TRom refuses images above 128 MiB. A larger
// file is refused before it is read into memory.
constexpr qint64 MaxImageSize = 0x08000000;

// Save's closing message would claim a save that a dry run does not make.
QString DryRunText(const QString& text)
{
    if (text == QLatin1String(TAnimSaving::SavedMessage))
        return QStringLiteral("The changes would be saved; the writes are listed under \"would write\". "
                              "Nothing was saved.");
    return text;
}

QJsonObject MessageObject(const QString& kind, const QString& text)
{
    return QJsonObject { { QStringLiteral("kind"), kind }, { QStringLiteral("text"), text } };
}
} // namespace

QString Hex(qint64 offset)
{
    return OffsetText(qint32(offset));
}

TCliContext::TCliContext(const TCliOptions& options)
    : Options(options)
    , out(stdout)
    , err(stderr)
{
    previousSink = SetMessageSink([this](MessageKind kind, const QString& original) {
        const bool info = kind == MessageKind::Info;
        // In a dry run the core's closing messages speak of writes that were taken back.
        const QString text = Options.DryRun && info ? DryRunText(original) : original;
        const QString prefix = !info ? QStringLiteral("error: ")
            : Options.DryRun         ? QStringLiteral("dry run: ")
                                     : QString();
        err << prefix << text << Qt::endl;
        messages.append(MessageObject(info ? QStringLiteral("info") : QStringLiteral("error"), text));
    });
    // Nobody is there to answer: every question gets No, the answer that
    // changes nothing (no overwriting of bytes that may be the game's, no
    // change without a backup).
    previousQuestions = SetQuestionSink([this](const QString& text, bool) {
        err << "question: " << text << Qt::endl << "answered: No" << Qt::endl;
        messages.append(MessageObject(QStringLiteral("question"), text));
        return false;
    });
}

TCliContext::~TCliContext()
{
    SetMessageSink(previousSink);
    SetQuestionSink(previousQuestions);
}

void TCliContext::Print(const QString& line)
{
    if (!Options.Json)
        out << line << Qt::endl;
}

QString TCliContext::ProgramDir() const
{
    if (!Options.SettingsDir.isEmpty())
        return QDir(Options.SettingsDir).absolutePath() + QLatin1Char('/');
    return FindDataFolder(QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/'));
}

void TCliContext::OpenForReading(const QString& path)
{
    Open(path, true);
}

void TCliContext::OpenForWriting(const QString& path)
{
    Open(path, Options.DryRun);
}

void TCliContext::Open(const QString& path, bool inMemory)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw EInOutError(QStringLiteral("\"%1\" is no ROM file.").arg(path));
    if (info.size() > MaxImageSize)
        throw EInOutError(QStringLiteral("\"%1\" is %2 bytes long, more than a GBA ROM can be.")
                              .arg(path)
                              .arg(info.size()));
    if (inMemory) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
        const QByteArray bytes = file.readAll();
        if (bytes.size() != info.size())
            throw EInOutError(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
        Rom.OpenInMemory(bytes, path);
    } else {
        Rom.FileName = path;
        Rom.OpenFile();
        if (!Rom.Opened)
            throw EInOutError(QStringLiteral("Cannot open \"%1\".").arg(path));
    }
    LoadConfiguration();
}

void TCliContext::LoadConfiguration()
{
    const QString settings = SettingsFilePath(ProgramDir());
    if (!QFileInfo(settings).isFile()) {
        const QString text
            = QStringLiteral("The settings file \"%1\" is missing.").arg(QDir::toNativeSeparators(settings));
        if (!Options.SettingsDir.isEmpty())
            throw EUsageError(text);
        throw EInOutError(text);
    }
    Config = std::make_unique<TConfiguration>(Rom, ProgramDir());
    Config->LoadConfiguration();
    // As Load Rom: a header added after Insert Routine is named every time.
    if (const QList<TUnconvertedTileset> found = UnconvertedTilesets(Rom, *Config); !found.isEmpty())
        ShowInfo(UnconvertedText(found)
            + (found.size() == 1 ? QStringLiteral(" \"sorrel-cli repair\" converts it.")
                                 : QStringLiteral(" \"sorrel-cli repair\" converts them.")));
}

std::optional<TRomChange> TCliContext::RunWriting(const std::function<bool()>& command)
{
    // The user's settings of the window: a backup turned off there stays off.
    std::unique_ptr<QSettings> userSettings;
    std::unique_ptr<TRomBackup> backup;
    if (!Options.DryRun && !Options.NoBackup) {
        userSettings = std::make_unique<QSettings>();
        backup = std::make_unique<TRomBackup>(
            *userSettings, [](const QString& question) { return AskYesNo(question, false); });
        Document.SetRomBackup(backup.get());
    }
    const auto forgetBackup = qScopeGuard([this] { Document.SetRomBackup(nullptr); });
    const QStringList backupsBefore = TRomBackup::BackupsOf(Rom.FileName);
    using TEnd = TSorrelDocument::TCommandEnd;
    const std::optional<TRomChange> change
        = Document.RunWriting([&command] { return command() ? TEnd::Done : TEnd::Cancelled; },
            Options.DryRun ? TSorrelDocument::TWriteMode::DryRun : TSorrelDocument::TWriteMode::Write);
    if (!change)
        return std::nullopt;

    QString copy;
    const QStringList backupsAfter = TRomBackup::BackupsOf(Rom.FileName);
    for (const QString& path : backupsAfter)
        if (!backupsBefore.contains(path))
            copy = path;
    Result[QStringLiteral("dryRun")] = Options.DryRun;
    Result[QStringLiteral("backup")] = copy.isEmpty() ? QJsonValue() : QJsonValue(copy);
    ReportChange(*change);
    if (Options.DryRun)
        Print(QStringLiteral("dry run: nothing was written."));
    else if (!change->isEmpty())
        Print(QStringLiteral("backup: %1").arg(copy.isEmpty() ? QStringLiteral("none") : copy));
    return change;
}

void TCliContext::ReportChange(const TRomChange& change)
{
    QJsonArray writes;
    for (const TRomWrite& w : change)
        writes.append(
            QJsonObject { { QStringLiteral("offset"), w.Pos }, { QStringLiteral("size"), w.New.size() } });
    Result[QStringLiteral("writes")] = writes;
    Print(Options.DryRun ? QStringLiteral("would write:") : QStringLiteral("written:"));
    if (change.isEmpty())
        Print(QStringLiteral("  nothing"));
    // A row of equal writes at a regular distance (the animation pointer of
    // every tileset) is one line.
    for (qsizetype i = 0; i < change.size();) {
        const TRomWrite& w = change[i];
        const qint64 stride = i + 1 < change.size() ? qint64(change[i + 1].Pos) - w.Pos : 0;
        qsizetype end = i + 1;
        while (stride > w.New.size() && end < change.size() && change[end].New.size() == w.New.size()
            && qint64(change[end].Pos) - change[end - 1].Pos == stride)
            ++end;
        if (end - i >= 3) {
            Print(QStringLiteral("  %1 to %2  %3 bytes each, %4 writes %5 bytes apart")
                      .arg(Hex(w.Pos), Hex(change[end - 1].Pos))
                      .arg(w.New.size())
                      .arg(end - i)
                      .arg(stride));
            i = end;
        } else {
            Print(QStringLiteral("  %1  %2 bytes").arg(Hex(w.Pos)).arg(w.New.size()));
            ++i;
        }
    }
}

bool TCliContext::Finish(bool ok, const QString& error)
{
    if (!Options.Json)
        return true;
    // A result too large to write out (memory) still ends with a document a script can read.
    try {
        QJsonObject object = Result;
        object[QStringLiteral("ok")] = ok;
        if (!ok)
            object[QStringLiteral("error")] = error;
        object[QStringLiteral("messages")] = messages;
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
        out.flush();
        return true;
    } catch (const std::exception&) {
        Result = QJsonObject();
        messages = QJsonArray();
        out << "{\n    \"error\": \"The result could not be written out.\",\n    \"ok\": false\n}\n";
        out.flush();
        return false;
    }
}
