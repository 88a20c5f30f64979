// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/ProgramInfo.h"

#include <QFile>
#include <QVersionNumber>
#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitResources()
{
    Q_INIT_RESOURCE(quenby);
}

void EnsureQuenbyResources()
{
    // call_once makes the resource registration run a single time, even when several threads ask
    // at once.
    static std::once_flag once;
    std::call_once(once, InitResources);
}

QString VersionLabelText(const QString& version)
{
    // Parts missing from the string read as 0: "2" gives "Version 2.0.0".
    const QVersionNumber number = QVersionNumber::fromString(version);
    return QStringLiteral("Version %1.%2.%3")
        .arg(number.majorVersion())
        .arg(number.minorVersion())
        .arg(number.microVersion());
}

QString VersionLabelText()
{
    return VersionLabelText(QStringLiteral(QUENBY_VERSION));
}

QIcon ResourceIcon(const QString& name)
{
    if (name != QLatin1String("AAA"))
        return {};
    EnsureQuenbyResources();
    QIcon icon;
    // One file per size under ":/quenby/AAA/", so Qt can pick the closest size for each use.
    for (int size : { 16, 32, 64 })
        icon.addFile(QStringLiteral(":/quenby/AAA/%1").arg(size), QSize(size, size));
    return icon;
}

QIcon ProgramIcon()
{
    return ResourceIcon(QStringLiteral("AAA"));
}

QString UserGuideText()
{
    EnsureQuenbyResources();
    QFile guide(QStringLiteral(":/quenby/README"));
    // A guide missing from the resources gives an empty text rather than an error.
    if (!guide.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(guide.readAll());
}
