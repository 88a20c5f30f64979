// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/DialogFileChooser.h"
#include "MainWindowFixture.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace {

// Answers the file dialog once it is open, as a user would.
void WhenDialogOpens(std::function<void(QFileDialog*)> answer)
{
    // The file dialog runs its own modal loop inside the chooser call, which blocks the test. A
    // timer firing every 10 ms in that loop finds the dialog and answers it. The timer has no
    // parent and deletes itself through deleteLater once it has found the dialog.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        // qobject_cast gives null for any other modal widget, such as a message box, so polling
        // goes on until a file dialog is on top.
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            // The timer is stopped before the answer runs, so no later timeout can answer the same
            // dialog twice while accept processes events.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

// Each test gets a fresh temporary folder and a chooser with no parent widget.
class DialogChooser : public ::testing::Test {
protected:
    // Without a valid folder, every path built by Path would point nowhere.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QString Path(const char* name) const { return folder.path() + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir folder;
    DialogFileChooser chooser { nullptr };
};

TEST_F(DialogChooser, TheSaveDialogReportsTheFileAndTheSelectedFilter)
{
    QStringList filters;
    WhenDialogOpens([&](QFileDialog* dialog) {
        filters = dialog->nameFilters();
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->viewMode(), QFileDialog::Detail);
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("bmp"));
        dialog->selectNameFilter(dialog->nameFilters().at(2));
        dialog->selectFile(Path("frame"));
        // Calling accept by name acts like pressing the dialog's OK button.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const auto choice = chooser.ChooseFileToSave({ QLatin1String(TSorrelMainForm::SaveImageFilter),
        QStringLiteral(".bmp"), Path("Tileset0_Anim0_Step0") });
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->FilterIndex, 3);
    EXPECT_EQ(choice->FileName, Path("frame.bmp"));
    // The save filter gives six entries, and the last two are checked by their text.
    EXPECT_EQ(filters.size(), 6);
    EXPECT_EQ(filters.value(4), QStringLiteral("Alle Dateien (*.*)"));
    EXPECT_EQ(filters.value(5), QStringLiteral("Indexed PNG, 16 colours (*.png)"));
}

TEST_F(DialogChooser, TheOpenDialogReportsTheFileAndTheSelectedFilterOrTheCancel)
{
    WriteWholeFile(Path("frame.jpg"), QByteArray("x"));
    WhenDialogOpens([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        dialog->selectNameFilter(dialog->nameFilters().at(3));
        dialog->selectFile(Path("frame.jpg"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const TFileDialogRequest request { QLatin1String(TSorrelMainForm::LoadImageFilter),
        QStringLiteral("*.bmp"), Path("Tileset0_Anim0_Step0") };
    const auto choice = chooser.ChooseFileAndFilterToOpen(request);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->FilterIndex, 4);
    EXPECT_EQ(choice->FileName, Path("frame.jpg"));

    // A rejected dialog gives no value.
    WhenDialogOpens([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_FALSE(chooser.ChooseFileAndFilterToOpen(request).has_value());
}

// Exporting and then importing under the offered name: the open dialog adds
// its default extension to a name typed without one, as the save dialog does.
TEST_F(DialogChooser, TheOpenDialogAddsTheDefaultExtensionToTheOfferedName)
{
    // Only the .bmp file exists, so accepting the offered name without an extension succeeds only
    // if the dialog adds the default extension.
    WriteWholeFile(Path("Tileset0_Anim0_Step0.bmp"), QByteArray("x"));
    QStringList complaints;
    WhenDialogOpens([&](QFileDialog* dialog) {
        // Enter on the offered name; a "file not found" box is closed and the dialog given up.
        QTimer::singleShot(0, dialog, [dialog, &complaints] {
            // A second timer runs while accept is working. It records and closes any message box
            // the dialog shows, so accept cannot block on it.
            auto* watch = new QTimer;
            QObject::connect(watch, &QTimer::timeout, [watch, &complaints] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    complaints << box->text();
                    box->reject();
                }
            });
            watch->start(10);
            QMetaObject::invokeMethod(dialog, "accept");
            // Once accept has returned, no further boxes need watching.
            delete watch;
            // If accept was refused, the dialog is rejected so the chooser returns, and the
            // assertions below fail instead of the test waiting for ever.
            if (dialog->isVisible())
                dialog->reject();
        });
    });
    const auto choice = chooser.ChooseFileAndFilterToOpen({ QLatin1String(TSorrelMainForm::LoadImageFilter),
        QStringLiteral("*.bmp"), Path("Tileset0_Anim0_Step0") });
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->FileName, Path("Tileset0_Anim0_Step0.bmp"));
    // The request set no SelectedFilter, and the choice comes back with filter 1.
    EXPECT_EQ(choice->FilterIndex, 1);
}

// The format chosen last is the one selected when the dialog opens.
TEST_F(DialogChooser, TheDialogStartsWithTheRequestedFilter)
{
    // The loop tries the first filter and the indexed PNG filter. Each time the dialog is only
    // inspected and then rejected.
    for (const int selected : { 1, TSorrelMainForm::IndexedPngFilterIndex }) {
        QString shown;
        WhenDialogOpens([&](QFileDialog* dialog) {
            shown = dialog->selectedNameFilter();
            dialog->reject();
        });
        TFileDialogRequest request { QLatin1String(TSorrelMainForm::LoadImageFilter), QStringLiteral("*.bmp"),
            Path("Tileset0_Anim0_Step0") };
        request.SelectedFilter = selected;
        EXPECT_FALSE(chooser.ChooseFileAndFilterToOpen(request).has_value());
        EXPECT_EQ(shown,
            selected == 1 ? QStringLiteral("Bitmap (*.bmp)")
                          : QStringLiteral("Indexed PNG, 16 colours (*.png)"));
    }
}

} // namespace
