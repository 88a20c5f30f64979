// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/ScrollBoxContent.h"
#include "MainWindowFixture.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The content widget takes the size of the bounding box of its shown children. An image at (1, 1)
// resized to 512 x 256 makes it 513 x 257.
TEST(ScrollBoxContent, GrowsAndShrinksWithItsShownChildren)
{
    QScrollArea box;
    box.resize(301, 192);
    auto* content = new TScrollBoxContent;
    box.setWidget(content);
    auto* image = new QLabel(content);
    image->setGeometry(1, 1, 8, 8);
    auto* outline = new QWidget(content);
    outline->setGeometry(0, 0, 10, 10);
    box.show();
    EXPECT_EQ(content->size(), QSize(10, 10));

    image->resize(4 * 8 * 16, 4 * 8 * 8); // a 16 x 8 tile frame at four times its size
    EXPECT_EQ(content->size(), QSize(1 + 512, 1 + 256));
    EXPECT_GT(box.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(box.verticalScrollBar()->maximum(), 0);

    // The outline at x 600 with width 10 stretches the content to 610. Hiding it drops the width
    // back to the image's right edge, 1 + 512 = 513.
    outline->move(600, 20);
    EXPECT_EQ(content->width(), 610);
    outline->hide();
    EXPECT_EQ(content->width(), 513);
    image->resize(16, 16);
    EXPECT_EQ(content->size(), QSize(17, 17));
}

} // namespace
