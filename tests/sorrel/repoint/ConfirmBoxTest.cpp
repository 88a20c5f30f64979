// SPDX-License-Identifier: GPL-2.0-or-later
// The question before a new block goes over data, as the program asks it.
#include "rom/Messages.h"
#include "ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class ConfirmBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both sinks are set empty, and the previous ones kept for TearDown to restore, before the
        // message boxes are installed.
        previousMessages = SetMessageSink({});
        previousQuestions = SetQuestionSink({});
        InstallMessageBoxes();
    }
    void TearDown() override
    {
        SetMessageSink(previousMessages);
        SetQuestionSink(previousQuestions);
    }

    // Asks; user runs on the box while it is open, and the box is closed
    // afterwards in any case.
    bool Ask(bool defaultYes, const std::function<void(QMessageBox&)>& user)
    {
        // A zero-delay timer fires only once AskYesNo's modal box runs its own event loop, so the
        // box is the active modal widget then; capturing by reference holds because Ask does not
        // return before the box closes.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            user(*box);
            // Closing the box when user did not makes AskYesNo return, so a failing check cannot
            // leave the test waiting.
            if (box->isVisible())
                box->reject();
        });
        return AskYesNo(QStringLiteral("Overwrite them?"), defaultYes);
    }

    QString caption, text, defaultButton;
    MessageSink previousMessages;
    QuestionSink previousQuestions;
};

TEST_F(ConfirmBox, EnterTakesTheDefaultAndEscapeSaysNo)
{
    const auto enter = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); };
    // With No as default, Enter answers false; the title, text and default button are checked from
    // this first call.
    EXPECT_FALSE(Ask(false, enter));
    EXPECT_EQ(caption, QStringLiteral("Confirm"));
    EXPECT_EQ(text, QStringLiteral("Overwrite them?"));
    EXPECT_EQ(defaultButton, QStringLiteral("&No"));

    EXPECT_TRUE(Ask(true, enter));
    EXPECT_FALSE(Ask(true, [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }));
    EXPECT_TRUE(Ask(false, [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }));
}

} // namespace
