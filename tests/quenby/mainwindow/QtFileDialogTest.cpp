// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "ui/QtFileDialogChooser.h"

#include <QFileDialog>
#include <QTimer>
#include <functional>

using namespace quenby_test;

namespace {
// Answers the file dialog once it is open, as a user would.
void WhenDialogOpens(std::function<void(QFileDialog*)> answer)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start(10);
}

// Exports the selected door through the real file dialog, typing name.
QString ExportAs(
    QuenbyWindowTest& test, QTemporaryDir& folder, const QString& name, const std::function<void()>& trigger)
{
    QtFileDialogChooser qtDialogs;
    IFileDialogChooser* scripted = FileDialogChooser();
    SetFileDialogChooser(&qtDialogs);
    WhenDialogOpens([&](QFileDialog* dialog) {
        dialog->setDirectory(folder.path());
        dialog->selectFile(folder.filePath(name));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    trigger();
    SetFileDialogChooser(scripted);
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    return files.size() == 1 ? files.first() : files.join(QLatin1Char('|'));
}

class ExportDialog : public QuenbyWindowTest {
protected:
    std::string Export(const QString& typed)
    {
        QTemporaryDir folder;
        return ExportAs(*this, folder, typed, [this] { Trigger("mnuExport"); }).toStdString();
    }
};
} // namespace

// The export is offered for import again: a name typed without extension gets
// the filter's ".bin", which the import dialog lists.
TEST_F(ExportDialog, ANameWithoutExtensionGetsTheFiltersExtension)
{
    OpenRom(DoorRom("BPRE", 3));
    EXPECT_EQ(Export("Door 1"), "Door 1.bin");
    // A name of no door file format is refused: nothing is written.
    const std::string raw = Export("door.raw");
    EXPECT_EQ(raw, "");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.contains("must end in .bin")) << boxes[0].Text.toStdString();
}
