// SPDX-License-Identifier: GPL-2.0-or-later
// The Help menu: the guide that ships inside the program, and the about box.
#include "GuideForm.h"
#include "SorrelMainForm.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

void TSorrelMainForm::CreateHelpMenu()
{
    QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Mnu_Help"));
    QAction* guide = help->addAction(QStringLiteral("Sorrel &Guide"));
    guide->setObjectName(QStringLiteral("Act_Guide"));
    // QKeySequence::HelpContents is the platform's own help key, which is F1 on most systems and
    // is the key the about text names.
    guide->setShortcut(QKeySequence::HelpContents);
    connect(guide, &QAction::triggered, this, [this] { ShowGuide(); });
    QAction* about = help->addAction(QStringLiteral("&About Sorrel"));
    about->setObjectName(QStringLiteral("Act_About"));
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, QStringLiteral("About Sorrel"),
            QStringLiteral("%1\n\nEdits the tileset animations of Pokémon Ruby, Sapphire, Emerald, FireRed and "
                           "LeafGreen ROM images.\n\nHelp > %2 (F1) walks from Load Rom to a new animation.")
                .arg(QLatin1String(Caption), QLatin1String(TGuideForm::Caption)));
    });
}

void TSorrelMainForm::ShowGuide()
{
    // The guide form is built on first use only, with the main window as its parent; later calls
    // reuse the same form.
    if (!guideForm)
        guideForm = new TGuideForm(this);
    // Show, raise and activate together, so that a guide that is already open but hidden behind
    // the main window comes to the front and takes the keyboard.
    guideForm->show();
    guideForm->raise();
    guideForm->activateWindow();
}

QWidget* TSorrelMainForm::Guide() const
{
    // Null until the guide has been opened once.
    return guideForm.data();
}
