// SPDX-License-Identifier: GPL-2.0-or-later
// The recent ROMs (a context menu on Load Rom), a ROM dropped on the window,
// and the user's settings where the places are remembered.
#include "SorrelMainForm.h"

#include "CommandGuard.h"
#include "StartupRomChooser.h"
#include "rom/Messages.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace {
// The one local .gba file being dragged, or an empty text.
QString DraggedRom(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    return QFileInfo(path).suffix().compare(QLatin1String("gba"), Qt::CaseInsensitive) == 0 ? path
                                                                                            : QString();
}
} // namespace

void TSorrelMainForm::SetUserSettings(QSettings& settings)
{
    places.UseSettings(&settings);
}

void TSorrelMainForm::CreateRecentRomsMenu()
{
    Mnu_RecentRoms = new QMenu(QLatin1String(RecentRomsCaption), this);
    Mnu_RecentRoms->setObjectName(QStringLiteral("Mnu_RecentRoms"));
    // Right-click, the context menu key or Shift+F10 on Load Rom.
    Cmd_LoadRom->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Cmd_LoadRom, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { ShowRecentRoms(Cmd_LoadRom->mapToGlobal(at)); });
}

// Numbered, so that a ROM is one key away once the menu is open.
void TSorrelMainForm::ShowRecentRoms(const QPoint& at)
{
    Mnu_RecentRoms->clear();
    const QStringList roms = places.RecentRoms();
    for (qsizetype i = 0; i < roms.size(); ++i) {
        const QString path = roms.at(i);
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        const QString number = i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString();
        QAction* action = Mnu_RecentRoms->addAction(
            number + name + QLatin1Char('\t') + QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        action->setObjectName(QStringLiteral("Act_RecentRom%1").arg(i + 1));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] {
            RunGuarded(this, [this, &path] { OpenRomFile(path); });
            UpdateEditState();
        });
    }
    if (roms.isEmpty()) {
        Mnu_RecentRoms->addAction(QLatin1String(NoRecentRomsCaption))->setEnabled(false);
    } else {
        Mnu_RecentRoms->addSeparator();
        QAction* clear = Mnu_RecentRoms->addAction(QLatin1String(ClearRecentRomsCaption));
        clear->setObjectName(QStringLiteral("Act_ClearRecentRoms"));
        connect(clear, &QAction::triggered, this, [this] {
            for (const QString& path : places.RecentRoms())
                places.RemoveRecentRom(path);
        });
    }
    Mnu_RecentRoms->popup(at);
}

void TSorrelMainForm::OpenRomFile(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        places.RemoveRecentRom(path);
        ShowError(QStringLiteral("The ROM \"%1\" is not there any more; it was taken off the recent ROMs.")
                      .arg(QDir::toNativeSeparators(path)));
        return;
    }
    StartupRomChooser chosen;
    chosen.SetPendingPath(path);
    LoadRomWith(chosen);
}

void TSorrelMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedRom(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// Opened once the drop is over, so that the questions and messages of Load
// Rom do not hold up the program the file was dragged from.
void TSorrelMainForm::dropEvent(QDropEvent* event)
{
    const QString path = DraggedRom(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            RunGuarded(this, [this, &path] { OpenRomFile(path); });
            UpdateEditState();
        },
        Qt::QueuedConnection);
}
