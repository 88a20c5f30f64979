// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/ReadmeWindow.h"

#include "support/ProgramInfo.h"
#include "ui/FormHelpers.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ReadmeWindow::ReadmeWindow(QWidget* owner)
    : QDialog(owner, Qt::Window)
{
    setObjectName(QStringLiteral("ReadmeWindow"));
    setWindowTitle(QStringLiteral("Readme"));
    SetFormIcon(this, QStringLiteral("AAA"), false);

    auto* txtReadme = new QPlainTextEdit(this);
    txtReadme->setObjectName(QStringLiteral("txtReadme"));
    txtReadme->setReadOnly(true);
    txtReadme->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtReadme->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A fixed-pitch font keeps the guide's column-aligned text lined up.
    txtReadme->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    txtReadme->setPlainText(UserGuideText());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button emits rejected, so the window closes through reject().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtReadme);
    layout->addWidget(buttons);
    resize(700, 540);
}

ReadmeWindow* ShowUserGuide(QWidget* owner)
{
    auto* window = new ReadmeWindow(owner);
    // With WA_DeleteOnClose, the returned pointer stays valid only until the user closes the
    // window, so a caller must not keep it beyond that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // show() returns at once, unlike exec(), so the owner stays usable while the guide is open.
    window->show();
    return window;
}
