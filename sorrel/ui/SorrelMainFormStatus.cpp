// SPDX-License-Identifier: GPL-2.0-or-later
// The status line below the client area, which tells what the last command
// wrote and where, and the window title with the open ROM's name.
#include "SorrelMainForm.h"

#include "WriteSummary.h"
#include "anim/AnimModel.h"
#include "anim/RoutineBytes.h"
#include "anim/TilesetHeader.h"
#include "config/Configuration.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

void TSorrelMainForm::CreateStatusLine()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    // The window has a fixed size: nothing to drag.
    StatusBar->setSizeGripEnabled(false);
    // A label rather than the bar's own message, which hovering a menu clears.
    Lbl_Status = new QLabel(StatusBar);
    Lbl_Status->setObjectName(QStringLiteral("Lbl_Status"));
    // A long text must not widen the window: the label takes the width it is given.
    Lbl_Status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Lbl_Status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StatusBar->addWidget(Lbl_Status, 1);
}

void TSorrelMainForm::ShowStatus(const QString& text)
{
    statusText = text;
    const int room = std::max(ClientWidth - 16, 40);
    Lbl_Status->setText(Lbl_Status->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    Lbl_Status->setToolTip(text);
}

void TSorrelMainForm::UpdateWindowTitle()
{
    QString title = QLatin1String(Caption);
    if (rom.Opened && !rom.FileName.isEmpty()) {
        QString name = QFileInfo(rom.FileName).fileName();
        // "[*]" is the modified mark's place; doubled it stands for itself.
        name.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
        title += QStringLiteral(" - ") + name;
    }
    setWindowTitle(title + QLatin1String("[*]"));
}

QString TSorrelMainForm::LanguageText(const char* key, const char* defaultText) const
{
    return configuration.LanguageText(QLatin1String(key), QString::fromUtf8(defaultText));
}

// Read back from what was just written: where part 1 calls part 2, and the
// tilesets whose animation pointer now leads into the header block.
QString TSorrelMainForm::InstalledStatus() const
{
    const QString animations = CountOf(state.Last + 1, "animation", "animations");
    try {
        return InstalledPlaceStatus(animations);
    } catch (const std::runtime_error&) {
        // The routine is in; a report that cannot be read back must not look like a failure.
        return QStringLiteral("Routine installed: ") + animations;
    }
}

QString TSorrelMainForm::InstalledPlaceStatus(const QString& animations) const
{
    const qint32 part2 = rom.ReadPointer(configuration.animate_tiles + TableRoutine::Part2EntryWord) & ~1;
    const qint32 field = AnimPtrPosition(rom.RomType);
    int tilesets = 0;
    for (qint32 n = 0; n < configuration.TilesetCount(); ++n) {
        const qint64 site = qint64(configuration.TilesetHeaderAt(n)) + field;
        if (site <= 0 || site + 4 > rom.FileLength)
            continue;
        if (rom.ReadWord(qint32(site)) != 0)
            ++tilesets;
    }
    return QStringLiteral("Routine installed at $%1: %2 of %3")
        .arg(HexForMessage(quint32(part2)), animations, CountOf(tilesets, "tileset", "tilesets"));
}
