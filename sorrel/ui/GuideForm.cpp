// SPDX-License-Identifier: GPL-2.0-or-later
#include "GuideForm.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace; the guide lives in a static library.
static void LoadGuideResources()
{
    Q_INIT_RESOURCE(sorrel_guide);
}

TGuideForm::TGuideForm(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    LoadGuideResources();
    setObjectName(QStringLiteral("GuideForm"));
    setWindowTitle(QLatin1String(Caption));
    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("Txt_Guide"));
    // Links out of the guide open in the system's browser; its own pages stay here.
    browser->setOpenLinks(false);
    connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("qrc") || url.isRelative())
            browser->setSource(url);
        else
            QDesktopServices::openUrl(url);
    });
    browser->setSource(QUrl(QLatin1String(GuideUrl)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    resize(720, 640);
}
