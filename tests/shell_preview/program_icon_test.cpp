#include <gtest/gtest.h>

#include <QImage>

#include "common/fonts.h"
#include "shell/program_icon.h"

namespace {

// The icon is drawn at the size asked for: a green frame at the edge and the
// green "V" inside, on white, with rounded corners transparent outside the
// frame; the window system is offered only small sizes.
TEST(ProgramIcon, DrawnAtTheSizeAskedFor) {
    InstallFontSubstitutions();
    const QIcon icon = ProgramIcon();
    for (const QSize& s : icon.availableSizes()) EXPECT_LE(s.width(), 48);
    for (int side : {16, 20, 32, 64}) {
        const QImage img = icon.pixmap(QSize(side, side)).toImage();
        ASSERT_EQ(img.size(), QSize(side, side)) << side;
        EXPECT_EQ(img.pixelColor(0, side / 2), QColor(0, 128, 0)) << side;
        EXPECT_EQ(img.pixelColor(side / 2, 0), QColor(0, 128, 0)) << side;
        int green = 0;
        for (int y = side / 4; y < side * 3 / 4; ++y)
            for (int x = side / 4; x < side * 3 / 4; ++x) green += img.pixelColor(x, y).green() > img.pixelColor(x, y).red() + 40;
        EXPECT_GT(green, side / 2) << side;
        // A panel of any colour shows through the corners, not white.
        EXPECT_TRUE(img.hasAlphaChannel()) << side;
        for (const QPoint corner : {QPoint(0, 0), QPoint(side - 1, 0), QPoint(0, side - 1), QPoint(side - 1, side - 1)})
            EXPECT_EQ(img.pixelColor(corner).alpha(), 0) << side;
        EXPECT_EQ(img.pixelColor(side / 4, side * 3 / 4), QColor(Qt::white)) << side;
        // The same image as the version box's mark.
        EXPECT_EQ(img, ProgramIconPixmap(side).toImage()) << side;
    }
}

}  // namespace
