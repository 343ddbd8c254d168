/*
 * Checks that the recording surface writes each text, line, page break and job end as one
 * transcript entry, with position, font size and colour, and that each print moves to the next
 * line at x 0.
 */
#include <gtest/gtest.h>

#include "common/recording_surface.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Five empty prints step y by 220 at size 11, putting the heading at 1100; at size 9 a line is
// 180.
TEST(RecordingSurface, HeadingAndBodyFollowPrintRules) {
    RecordingSurface s;
    s.SetFontSize(11);
    for (int i = 0; i < 5; ++i) s.Print();
    s.Print({u("            §"), u("1"), u(".母屋の設計")});
    s.Print();
    s.SetCurrentX(600);
    s.SetCurrentY(3000);
    // A non-negative number gets a leading space and every number a trailing one, so 0.25 shows as
    // " .25 " and 12.0 as " 12 ".
    s.Print({u("L ="), 3.5, u("m  w ="), -0.5, u("kN  k ="), 0.25, u("  n ="), 12.0});
    s.Print({u("σb/ｆb＝"), 1.0004});
    s.SetForeColor(13);
    s.Print({u("   > 1 ∴NG")});
    s.SetForeColor(0);
    s.Print({u("   δ ="), 0.0});
    s.SetFontSize(9);
    s.SetCurrentX(1200);
    s.SetCurrentY(4000);
    s.PrintText(u("L1"));
    s.PrintText(u("L2"));
    s.SetDrawWidth(2);
    s.Line(100, 200, 5000, 200.5);
    s.NewPage();
    s.Print({-1234567.25});
    s.EndDoc();

    EXPECT_EQ(s.transcript().toStdString(),
              u("T 0 0 11 0 ||\n"
                "T 0 220 11 0 ||\n"
                "T 0 440 11 0 ||\n"
                "T 0 660 11 0 ||\n"
                "T 0 880 11 0 ||\n"
                "T 0 1100 11 0 |            §1.母屋の設計|\n"
                "T 0 1320 11 0 ||\n"
                "T 600 3000 11 0 |L = 3.5 m  w =-.5 kN  k = .25   n = 12 |\n"
                "T 0 3220 11 0 |σb/ｆb＝ 1.0004 |\n"
                "T 0 3440 11 13 |   > 1 ∴NG|\n"
                "T 0 3660 11 0 |   δ = 0 |\n"
                "T 1200 4000 9 0 |L1|\n"
                "T 0 4180 9 0 |L2|\n"
                "L 100 200 5000 200.5 w2\n"
                "NEWPAGE\n"
                "T 0 0 9 0 |-1234567.25 |\n"
                "ENDDOC\n")
                  .toStdString());
    EXPECT_EQ(s.lines().size(), 17);
    EXPECT_EQ(s.currentX(), 0);
    // The last print at y 0 with size 9 leaves y at 180.
    EXPECT_EQ(s.currentY(), 180);
}

TEST(RecordingSurface, FailingPrinterDrawsNothingMoreButRecordsHowTheJobEnds) {
    RecordingSurface s;
    // From the third page call on, text and lines are dropped, yet Abort is still recorded.
    s.failAt(3);
    s.PrintText(u("一"));
    s.PrintText(u("二"));
    EXPECT_TRUE(s.ok());
    s.NewPage();  // the third page call fails
    EXPECT_FALSE(s.ok());
    s.PrintText(u("三"));
    s.Line(0, 0, 10, 10);
    s.Abort();
    EXPECT_EQ(s.transcript(), u("T 0 0 11 0 |一|\nT 0 220 11 0 |二|\nABORT\n"));
}

}  // namespace
