// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/frmAbout.h"

#include "support/ProgramInfo.h"
#include "ui/FormHelpers.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {
QFont SmallFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(6.75);
    return font;
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}
}

// The fixed-size hint together with only the title and close hints leaves out the minimise and
// maximise buttons.
frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    // Every control is placed at fixed coordinates inside these 304×200 pixels.
    setFixedSize(304, 200);
    BuildControls();
    // LocalizeForm runs after BuildControls so the controls exist. Without a table it changes
    // nothing.
    LocalizeForm(this);
    // findChild would return null if the label were missing; BuildControls always creates
    // lblVersion, so this line must stay after that call. Setting the text after LocalizeForm
    // keeps the version from being replaced by a table string.
    findChild<QLabel*>(QStringLiteral("lblVersion"))->setText(VersionLabelText());
}

void frmAbout::BuildControls()
{
    auto* shpBanner = new QFrame(this);
    shpBanner->setObjectName(QStringLiteral("shpBanner"));
    // At 209 pixels the banner is taller than the 200-pixel dialog; the part below the edge is
    // clipped.
    shpBanner->setGeometry(0, 0, 65, 209);
    shpBanner->setStyleSheet(
        QStringLiteral("#shpBanner { background: #2a4d8f; border: 2px solid #142850; }"));

    // The icon starts at IconTop, the same place the timer sends it back to.
    imgIcon = AddLabel(this, "imgIcon", {}, QRect(16, IconTop, 32, 32));
    imgIcon->setPixmap(ProgramIcon().pixmap(32, 32));

    QLabel* lblTitle = AddLabel(this, "lblTitle", QString::fromLatin1(ProgramName), QRect(72, 8, 150, 24));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(12);
    lblTitle->setFont(bold);

    // The text stays empty here; the constructor fills it in.
    QLabel* lblVersion = AddLabel(this, "lblVersion", {}, QRect(232, 8, 70, 16));
    lblVersion->setFont(SmallFont(font()));

    QLabel* lblComments = AddLabel(this, "lblComments",
        QStringLiteral("Quenby manages the door animations of Pokémon Ruby, FireRed and Emerald: "
                       "their table, their palette numbers and their tiles. The zoomed tile editor "
                       "is the GBATileEditor control; thanks to its author for it."),
        QRect(72, 40, 225, 81));
    lblComments->setWordWrap(true);
    lblComments->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* linSeparator = new QFrame(this);
    linSeparator->setObjectName(QStringLiteral("linSeparator"));
    linSeparator->setFrameShape(QFrame::HLine);
    linSeparator->setFrameShadow(QFrame::Sunken);
    // The separator and lblCredits sit below the OK button, near the bottom edge.
    linSeparator->setGeometry(72, 191, 88, 2);

    QLabel* lblCredits
        = AddLabel(this, "lblCredits", QStringLiteral("Thanks to all testers"), QRect(168, 184, 132, 14));
    lblCredits->setFont(SmallFont(font()));

    auto* cmdOkay = new QPushButton(QStringLiteral("OK"), this);
    cmdOkay->setObjectName(QStringLiteral("cmdOkay"));
    cmdOkay->setGeometry(224, 144, 73, 25);
    // As the default button, OK answers Enter.
    cmdOkay->setDefault(true);
    connect(cmdOkay, &QPushButton::clicked, this, &QDialog::accept);

    tmrEffects = new QTimer(this);
    tmrEffects->setObjectName(QStringLiteral("tmrEffects"));
    // The timer moves the icon one step each second.
    tmrEffects->setInterval(1000);
    connect(tmrEffects, &QTimer::timeout, this, &frmAbout::tmrEffectsTimer);
    // The timer starts at construction and is a child of the dialog, so it stops and is destroyed
    // along with it.
    tmrEffects->start();
}

void frmAbout::tmrEffectsTimer()
{
    // From y 151 the next top is 152, which reaches IconBottom, so the icon jumps back to 16. It
    // never rests at 152; it moves through y 16 to 151, and a full cycle takes 136 ticks.
    const int top = imgIcon->y() + 1;
    imgIcon->move(imgIcon->x(), top >= IconBottom ? IconTop : top);
}
