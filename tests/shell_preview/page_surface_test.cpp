#include <gtest/gtest.h>

#include "common/palette.h"
#include "common/twips.h"
#include "shell/page_surface.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Bounding box of the pixels that are not white, inside a band of rows.
struct Ink {
    int count = 0, left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    int magenta = 0;
};

Ink inkIn(const QImage& img, QRect area) {
    Ink ink;
    area = area.intersected(img.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            QRgb p = img.pixel(x, y);
            if (p == qRgb(255, 255, 255)) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            if (qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 120) ++ink.magenta;
        }
    return ink;
}

void printHeading(DrawingSurface& s) {
    for (int i = 0; i < 5; ++i) s.Print();
    s.PrintText(u("            §1.母屋の設計"));
    s.Print();
}

TEST(PageSurface, HeadingLandsOnItsLineAndNowhereElse) {
    PageSurface page(A4PageMetrics());
    ASSERT_EQ(page.image().size(), QSize(794, 1123));  // 11906 x 16838 twips
    page.SetFontSize(11);
    printHeading(page);

    const QImage& img = page.image();
    Ink all = inkIn(img, img.rect());
    ASSERT_GT(all.count, 50);
    // Five empty lines of 220 twips: the text top is at 1100 twips = 73 px,
    // and it stays within its 220-twip line.
    EXPECT_GE(all.top, 73);
    EXPECT_LE(all.top, 73 + 4);
    EXPECT_LE(all.bottom, Twips(1320));
    // Twelve half-width spaces at 11 pt (about 88 px) come before the "§".
    EXPECT_GE(all.left, 80);
    EXPECT_LE(all.left, 100);
    EXPECT_EQ(all.magenta, 0);
}

TEST(PageSurface, FailingLineIsMagentaAndLinesUseThePenWidth) {
    PageSurface page(A4PageMetrics());
    page.SetForeColor(13);
    page.SetCurrentY(3000);
    page.PrintText(u("σb/ｆb＝ 1.500   > 1 ∴NG"));
    page.SetForeColor(0);
    page.PrintText(u("τ/ｆs＝ 0.100   < 1 ∴O.K"));
    page.SetDrawWidth(2);
    page.Line(1500, 6000, 4500, 6000);
    page.SetDrawWidth(1);
    page.Line(1500, 7500, 1500, 9000);

    const QImage& img = page.image();
    Ink ng = inkIn(img, QRect(0, Twips(3000), img.width(), Twips(220)));
    Ink ok = inkIn(img, QRect(0, Twips(3220), img.width(), Twips(220)));
    EXPECT_GT(ng.magenta, 20);
    EXPECT_GT(ok.count, 20);
    EXPECT_EQ(ok.magenta, 0);

    Ink thick = inkIn(img, QRect(Twips(2000), Twips(6000) - 5, 1, 10));
    Ink thin = inkIn(img, QRect(Twips(1500) - 5, Twips(8000), 10, 1));
    EXPECT_EQ(thick.count, 2);
    EXPECT_EQ(thin.count, 1);
    EXPECT_EQ(img.pixel(Twips(2000), Twips(6000)), qRgb(0, 0, 0));
}

TEST(PageSurface, ClearErasesAndStartsAtTopKeepingTheSettings) {
    PageSurface page(A4PageMetrics());
    page.SetFontSize(9);
    page.SetForeColor(13);
    page.SetCurrentY(9000);
    page.PrintText(u("消える行"));
    page.Clear();
    EXPECT_EQ(inkIn(page.image(), page.image().rect()).count, 0);
    page.PrintText(u("ＡＢＣ"));
    page.PrintText(u("ＤＥＦ"));
    Ink first = inkIn(page.image(), QRect(0, 0, 794, Twips(180)));
    Ink second = inkIn(page.image(), QRect(0, Twips(180), 794, Twips(180)));
    EXPECT_GT(first.magenta, 10);
    EXPECT_GT(second.magenta, 10);
    EXPECT_EQ(inkIn(page.image(), QRect(0, Twips(360), 794, 1123)).count, 0);
}

TEST(PageSurface, PrintableAreaIsStretchedOverThePaper) {
    // Paper 12000 x 18000 twips, printable 10000 x 15000: every position is
    // stretched by 1.2 in both directions.
    PageSurface page(PageMetrics{12000, 18000, 10000, 15000});
    ASSERT_EQ(page.image().size(), QSize(800, 1200));
    page.Line(9000, 1000, 9000, 14000);
    page.Line(1000, 14000, 9000, 14000);
    const QImage& img = page.image();
    EXPECT_EQ(img.pixel(720, 600), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(400, 1120), qRgb(0, 0, 0));
    // Where the lines would be without the stretch.
    EXPECT_EQ(img.pixel(600, 600), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(400, 933), qRgb(255, 255, 255));
}

// What the preview shows of a page, whole or any part of it, is the page
// itself, pixel for pixel.
TEST(PageSurface, TheWindowShowsExactlyThePage) {
    PageSurface page(A4PageMetrics());
    printHeading(page);
    for (double size : {9.0, 11.0, 14.0}) {
        page.SetFontSize(size);
        page.SetForeColor(size == 11 ? kColorNg : kColorOk);
        page.SetCurrentX(1234.5);
        page.PrintText(u("σb/fb＋σc/fc＝0.186 ＜ 1 ∴O.K"));
    }
    page.SetForeColor(kColorOk);
    for (int width : {1, 2, 3}) {
        page.SetDrawWidth(width);
        page.Line(700, 4000 + 300 * width, 11000, 4000 + 300 * width);
    }
    page.SetDrawWidth(1);
    page.Line(6000, 900, 6100, 16000);
    page.Line(300.5, 1000, 300.5, 9000);
    page.SetDrawWidth(2);
    page.Line(8000, 3700, 9500, 4100);
    page.Line(11000, 15000, 13000, 17500);  // off the page
    page.Line(20, 12000, 900, 11000);       // at its edge
    const QImage whole = page.image();
    ASSERT_GT(inkIn(whole, whole.rect()).count, 500);
    for (const QRect& part : {whole.rect(), QRect(0, 0, 794, 430), QRect(37, 61, 300, 211), QRect(100, 70, 5, 600),
                              QRect(390, 60, 404, 1063)}) {
        const QImage shown = page.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shown == whole.copy(part)) << part.x() << "," << part.y() << " " << part.width() << "x" << part.height();
    }
}

// Text drawn after other sizes, colours and lines looks exactly as on a page
// that drew nothing before it.
TEST(PageSurface, ATextLooksTheSameWhateverWasDrawnBeforeIt) {
    auto drawAt = [](PageSurface& page, double size) {
        page.SetFontSize(size);
        page.SetCurrentY(3000);
        page.PrintText(u("  σ＝ 12.345 N/mm2"));
    };
    PageSurface fresh(A4PageMetrics());
    drawAt(fresh, 14);

    PageSurface used(A4PageMetrics());
    for (double size : {9.0, 14.0, 11.0, 9.0}) {
        used.SetFontSize(size);
        used.SetForeColor(size == 14 ? kColorNg : kColorOk);
        used.PrintText(u("§1.母屋の設計"));
    }
    used.Line(0, 2500, 5000, 2500);
    used.SetForeColor(kColorOk);
    drawAt(used, 14);

    const QRect line(0, Twips(3000), fresh.image().width(), Twips(14 * 20.0));
    ASSERT_GT(inkIn(fresh.image(), line).count, 50);
    EXPECT_EQ(used.image().copy(line), fresh.image().copy(line));
}

// A page made after another page closed starts white, whatever the closed one
// held, and has its own paper's size.
TEST(PageSurface, ANewPageIsWhiteAfterAnotherClosed) {
    {
        PageSurface old(A4PageMetrics());
        printHeading(old);
        old.Line(0, 0, 11906, 16838);
        ASSERT_GT(inkIn(old.image(), old.image().rect()).count, 100);
    }
    PageSurface page(A4PageMetrics());
    EXPECT_EQ(inkIn(page.image(), page.image().rect()).count, 0);
    printHeading(page);
    page.Clear();
    EXPECT_EQ(inkIn(page.image(), page.image().rect()).count, 0);

    // A kept page of another paper is not taken.
    const PageMetrics b5{10319, 14571, 10319, 14571};
    PageSurface other(b5);
    EXPECT_EQ(other.image().size(), QSize(Twips(10319), Twips(14571)));
    EXPECT_EQ(inkIn(other.image(), other.image().rect()).count, 0);
}

// A page of the paper the printer system answered with, asked beside the
// window's thread, has that paper's size and starts white, the first and
// every later one.
TEST(PageSurface, APageOfTheDefaultPaperIsWhite) {
    AwaitPrinterSystem();
    const PageMetrics m = DefaultPageMetrics();
    for (int i = 0; i < 2; ++i) {
        PageSurface page(m);
        EXPECT_EQ(page.image().size(), QSize(Twips(m.paperWidth), Twips(m.paperHeight)));
        EXPECT_EQ(inkIn(page.image(), page.image().rect()).count, 0);
        printHeading(page);
    }
}

}  // namespace
