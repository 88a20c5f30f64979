// SPDX-License-Identifier: GPL-2.0-or-later
#include <QApplication>
#include <gtest/gtest.h>

// Widget tests need one application object for the whole run. They draw
// offscreen unless a platform is asked for, so they run (and the build can
// list them) without a display.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
