// SPDX-License-Identifier: GPL-2.0-or-later
#include "edits/RomBackup.h"

#include "support/FileErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace {
// Year first and fixed width, so comparing stamps as strings orders backups by time.
const QString StampFormat = QStringLiteral("yyyy-MM-dd_HHmmss");

// "pokemon.gba" gives ".gba", a name with no suffix gives nothing (no lone dot), so
// completeBaseName plus this rebuilds the name.
QString Extension(const QFileInfo& rom)
{
    return rom.suffix().isEmpty() ? QString() : QLatin1Char('.') + rom.suffix();
}

// "<name>.<stamp>[-<n>]<extension>": n tells apart backups made in the same second.
QRegularExpression BackupPattern(const QFileInfo& rom)
{
    // Both parts are escaped so the ROM's dots match only dots; the optional number allows up to
    // four digits, more than FreeName ever makes.
    return QRegularExpression(QStringLiteral("^%1\\.(\\d{4}-\\d{2}-\\d{2}_\\d{6})(?:-(\\d{1,4}))?%2$")
                                  .arg(QRegularExpression::escape(rom.completeBaseName()),
                                      QRegularExpression::escape(Extension(rom))));
}

// Number is 0 for the first backup of a second, as an absent capture converts to 0.
struct Backup {
    QString Stamp;
    int Number;
    QString Path;
};

QList<Backup> ListBackups(const QString& romPath)
{
    const QFileInfo rom(romPath);
    const QRegularExpression pattern = BackupPattern(rom);
    QList<Backup> backups;
    const QDir folder(BackupFolder(romPath));
    // Files of other ROMs in the same folder do not match the pattern and are left out.
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            backups.append({ match.captured(1), match.captured(2).toInt(), folder.filePath(name) });
    }
    // Stamp is compared as text and Number as an int, so "-10" sorts after "-9" within one second.
    std::sort(backups.begin(), backups.end(), [](const Backup& a, const Backup& b) {
        return std::tie(a.Stamp, a.Number) < std::tie(b.Stamp, b.Number);
    });
    return backups;
}

QString FreeName(const QString& romPath, const QDateTime& when)
{
    const QFileInfo rom(romPath);
    const QDir folder(BackupFolder(romPath));
    const QString stamp = rom.completeBaseName() + QLatin1Char('.') + when.toString(StampFormat);
    // The first try has no number, then "-1" to "-999": 1000 names per second before giving up.
    for (int n = 0; n < 1000; ++n) {
        const QString name = stamp + (n == 0 ? QString() : QStringLiteral("-%1").arg(n)) + Extension(rom);
        if (!QFileInfo::exists(folder.filePath(name)))
            return folder.filePath(name);
    }
    throw EQuenbyFileError(QStringLiteral("Too many backups were made in one second."));
}
} // namespace

QString BackupFolder(const QString& romPath)
{
    return QFileInfo(romPath).absoluteDir().filePath(QStringLiteral("backups"));
}

// Gives the n = 0 name, the first one FreeName tries.
QString BackupFileName(const QString& romPath, const QDateTime& when)
{
    const QFileInfo rom(romPath);
    return rom.completeBaseName() + QLatin1Char('.') + when.toString(StampFormat) + Extension(rom);
}

QStringList BackupsOf(const QString& romPath)
{
    QStringList paths;
    for (const Backup& backup : ListBackups(romPath))
        paths << backup.Path;
    return paths;
}

QString WriteBackup(const QString& romPath, const QByteArray& bytes, const QDateTime& when, int keep)
{
    const QString folder = BackupFolder(romPath);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw EQuenbyFileError(QStringLiteral("The folder \"%1\" cannot be created.").arg(folder));
    const QString path = FreeName(romPath, when);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it on commit, so the backup appears whole
    // or not at all.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EQuenbyFileError(QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString()));

    const QList<Backup> backups = ListBackups(romPath);
    // Removes the oldest while more than keep (at least 1) would remain; with 7 backups and keep
    // 5, entries 0 and 1 go. The new backup is skipped even if it sorts among the oldest.
    for (qsizetype i = 0; i + std::max(keep, 1) < backups.size(); ++i)
        if (backups[i].Path != path)
            QFile::remove(backups[i].Path);
    return path;
}
