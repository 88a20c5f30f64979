// SPDX-License-Identifier: GPL-2.0-or-later
#include "RomBackup.h"

#include "Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>

namespace {
// Every field is zero-padded and runs from year down to second, so comparing two stamps as strings
// orders them by time, which BackupsOf relies on.
constexpr const char* TimeFormat = "yyyy-MM-dd_HH-mm-ss";

// Gives the key for the handled set, so one file reached through a relative path or a link counts
// once; a path that does not resolve falls back to its absolute form.
QString CanonicalPath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// name_2026-12-15_07-30-12.gba, or with _2, _3... when copies share a second.
QRegularExpression BackupNamePattern(const QFileInfo& rom)
{
    // Both parts are escaped so a dot or bracket in the ROM's name matches only itself; with no
    // suffix the name must end right after the stamp, as Write names such copies.
    const QString suffix = rom.suffix().isEmpty()
        ? QString()
        : QStringLiteral("\\.") + QRegularExpression::escape(rom.suffix());
    return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(rom.completeBaseName())
        + QStringLiteral("_(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2})(?:_(\\d+))?") + suffix
        + QStringLiteral("$"));
}
} // namespace

TRomBackup::TRomBackup(QSettings& settings, TAskYesNo askYesNo)
    : settings(settings)
    , askYesNo(std::move(askYesNo))
{
}

bool TRomBackup::Enabled() const
{
    return settings.value(QLatin1String(EnabledKey), true).toBool();
}

void TRomBackup::SetEnabled(bool enabled)
{
    settings.setValue(QLatin1String(EnabledKey), enabled);
    // sync writes the choice out at once instead of waiting for QSettings to flush on its own.
    settings.sync();
}

QString TRomBackup::FolderOf(const QString& romPath)
{
    return QFileInfo(romPath).absoluteDir().filePath(QLatin1String(FolderName));
}

QStringList TRomBackup::BackupsOf(const QString& romPath)
{
    const QRegularExpression pattern = BackupNamePattern(QFileInfo(romPath));
    struct TCopy {
        QString Time;
        int Number;
        QString Path;
    };
    QList<TCopy> copies;
    const QDir folder(FolderOf(romPath));
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        // An unnumbered copy counts as 1, so it sorts before the "_2" copy of the same second.
        if (m.hasMatch())
            copies.append({ m.captured(1), m.captured(2).isEmpty() ? 1 : m.captured(2).toInt(),
                folder.filePath(name) });
    }
    // Number is compared as an integer, so "_10" follows "_2"; Time compares as text, which
    // TimeFormat keeps in time order.
    std::sort(copies.begin(), copies.end(), [](const TCopy& a, const TCopy& b) {
        return std::tie(a.Time, a.Number) < std::tie(b.Time, b.Number);
    });
    QStringList paths;
    for (const TCopy& c : copies)
        paths << c.Path;
    return paths;
}

void TRomBackup::BeforeFirstWrite(const QString& romPath)
{
    // A disabled run leaves handled untouched, so turning backups on later in the same run still
    // copies the ROM before its next write.
    const QString key = CanonicalPath(romPath);
    // An image opened in memory has no file to copy.
    if (!Enabled() || handled.contains(key) || !QFileInfo(romPath).isFile())
        return;
    QString copy;
    try {
        copy = Write(romPath);
    } catch (const EInOutError& e) {
        const QString question = QStringLiteral("The ROM could not be backed up before it is changed:\n%1\n\n"
                                                "Change the ROM without a backup?")
                                     .arg(e.Message());
        // With no asker set, the answer counts as no; declining leaves the ROM out of handled, so
        // the next write tries the copy again.
        if (!askYesNo || !askYesNo(question))
            throw EBackupDeclined(QStringLiteral("Nothing was written: the ROM could not be backed up."));
        // Yes marks the ROM handled, so later writes in this run go ahead with no new attempt or
        // question; nothing is pruned since no copy was made.
        handled.insert(key);
        return;
    }
    handled.insert(key);
    Prune(romPath, copy);
    // told belongs to this object, so the message appears once per run, for whichever ROM is
    // copied first.
    if (!told) {
        told = true;
        ShowInfo(QStringLiteral("Before its first change, a copy of the ROM was saved as\n%1\n\n"
                                "Sorrel keeps the newest %2 copies of each ROM there. Automatic backups "
                                "can be turned off in the Options menu.")
                     .arg(QDir::toNativeSeparators(copy))
                     .arg(KeptPerRom));
    }
}

QString TRomBackup::Write(const QString& romPath) const
{
    const QFileInfo rom(romPath);
    const QString folder = FolderOf(romPath);
    if (!QDir().mkpath(folder))
        throw EInOutError(
            QStringLiteral("The folder \"%1\" could not be created.").arg(QDir::toNativeSeparators(folder)));
    const QString stamp
        = rom.completeBaseName() + QLatin1Char('_') + Now().toString(QLatin1String(TimeFormat));
    const QString suffix = rom.suffix().isEmpty() ? QString() : QLatin1Char('.') + rom.suffix();
    // A copy is never written over another one.
    QString path = QDir(folder).filePath(stamp + suffix);
    // Example: if "rom_T.gba" exists, "rom_T_2.gba" is tried, then "rom_T_3.gba", until a free
    // name is found; BackupsOf reads these numbers back.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(stamp + QStringLiteral("_%1").arg(n) + suffix);
    QFile source(romPath);
    if (!source.copy(path)) {
        const QString reason = source.errorString();
        // The partial file is removed so BackupsOf cannot list it among the copies.
        QFile::remove(path);
        throw EInOutError(
            QStringLiteral("\"%1\" could not be written: %2").arg(QDir::toNativeSeparators(path), reason));
    }
    // A copy whose size differs from the ROM's is removed as well, so only whole copies stay in
    // the folder.
    if (QFileInfo(path).size() != rom.size()) {
        QFile::remove(path);
        throw EInOutError(
            QStringLiteral("\"%1\" could not be written whole.").arg(QDir::toNativeSeparators(path)));
    }
    return path;
}

// The copy just made is never removed, so at least one copy always stays.
void TRomBackup::Prune(const QString& romPath, const QString& newest)
{
    QStringList copies = BackupsOf(romPath);
    copies.removeAll(newest);
    // Example: with the new copy and six older ones, KeptPerRom - 1 = 4 older ones may stay, so
    // the two oldest are removed, leaving five.
    while (copies.size() > KeptPerRom - 1)
        QFile::remove(copies.takeFirst());
}
