// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/CommonDialog.h"
#include "ui/QtFileDialogChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// The real dialog opens in the folder and with the filter it is asked for.
TEST(QtDialogPlaces, TheDialogStartsInTheGivenFolderWithTheGivenFilter)
{
    QTemporaryDir folder;
    // SelectedFilter counts from 1 into the Qt filter list joined by ";;", so filter 2 must show
    // the PNG entry.
    for (int filter : { 1, 2 }) {
        FileDialogRequest request;
        request.DialogKind = FileDialogRequest::Open;
        request.Title = QStringLiteral("Open");
        request.InitDir = folder.path();
        request.Filter = QStringLiteral("Binary Files (*.bin)|*.bin|Indexed PNG, 16 colours (*.png)|*.png");
        request.QtFilter = FilterToQtForm(request.Filter);
        request.SelectedFilter = filter;
        QString shownFolder;
        QString shownFilter;
        QTimer poll;
        // Choose blocks inside the dialog, so this timer reads the shown folder and filter, then
        // rejects the dialog to let Choose return.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                shownFolder = dialog->directory().absolutePath();
                shownFilter = dialog->selectedNameFilter();
                dialog->reject();
            }
        });
        poll.start(10);
        QtFileDialogChooser chooser;
        // A rejected dialog yields no choice.
        EXPECT_FALSE(chooser.Choose(request).has_value());
        EXPECT_EQ(shownFolder, QDir(folder.path()).absolutePath());
        EXPECT_EQ(shownFilter, request.QtFilter.split(QStringLiteral(";;")).at(filter - 1));
    }
}
