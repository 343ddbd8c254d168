// What a sheet draws through PageClamp reaches the page unchanged as long as
// it stays within a page of the paper; further out, lines are cut at the
// page's edge and texts moved onto the page whole, their text as given.
#include <gtest/gtest.h>

#include <QStringList>
#include <cmath>
#include <limits>

#include "common/page_clamp.h"
#include "common/recording_surface.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

constexpr double kW = 11906, kH = 16838;  // A4, the recording surface's page

// The numbers of one transcript line after its tag ("L x1 y1 x2 y2 w1").
std::vector<double> Numbers(const QString& line) {
    std::vector<double> out;
    const QStringList parts = line.split(' ');
    for (qsizetype i = 1; i < parts.size() && i < 5; ++i) out.push_back(parts[i].toDouble());
    return out;
}

struct LineCase {
    const char* name;
    double x1, y1, x2, y2;
    double want[4];  // NaN: no line drawn
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class PageClampLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(PageClampLines, DrawnAsThePageHoldsThem) {
    const LineCase& c = GetParam();
    RecordingSurface page;
    {
        PageClamp s(page);
        s.Line(c.x1, c.y1, c.x2, c.y2);
    }
    if (std::isnan(c.want[0])) {
        EXPECT_TRUE(page.lines().isEmpty()) << page.transcript().toStdString();
        return;
    }
    ASSERT_EQ(page.lines().size(), 1);
    const std::vector<double> got = Numbers(page.lines()[0]);
    ASSERT_EQ(got.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-3) << page.lines()[0].toStdString();
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Sketches, PageClampLines,
    ::testing::Values(
        LineCase{"OnThePage", 8600, 1500, 10267, 3167, {8600, 1500, 10267, 3167}},
        // Off the paper but within a page of it: as given (printers clip it).
        LineCase{"JustOffThePage", 11000, 16000, 20000, 30000, {11000, 16000, 20000, 30000}},
        LineCase{"NegativeWithinAPage", -500, 100, 300, 100, {-500, 100, 300, 100}},
        // A 123456789 m side drawn from x 8600: cut where it leaves the page.
        LineCase{"DimensionLineRunningOffToTheRight", 8600, 2900, 8600 + 4.1e10, 2900, {8600, 2900, kW, 2900}},
        LineCase{"DiagonalKeepsItsSlopeToTheEdge", 0, 10000, 2e7, 0, {0, 10000, kW, 10000 - 10000 * kW / 2e7}},
        LineCase{"FromFarAboveIntoThePage", 5000, -1e9, 5000, 8000, {5000, 0, 5000, 8000}},
        // A line that misses the page lies on its nearest edge.
        LineCase{"FarOffToTheRight", 4.1e10, 1500, 4.1e10, 3000, {kW, 1500, kW, 3000}},
        LineCase{"FarBelowAndRight", 1e12, 1e12, 2e12, 3e12, {kW, kH, kW, kH}},
        LineCase{"InfiniteEnd", 100, 100, kInf, 100, {100, 100, kW, 100}},
        LineCase{"NotANumberIsNotDrawn", 100, 100, kNaN, 100, {kNaN, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageClampTexts, FarOffTextIsPrintedWholeOnThePageAsGiven) {
    RecordingSurface page;
    {
        PageClamp s(page);
        s.SetFontSize(9);
        s.SetCurrentX(2.06e10);  // the dimension number beside a 123456789 m side
        s.SetCurrentY(3000);
        s.PrintText(u("123,456,789,000"));
        s.SetCurrentX(600);  // nearer than a page: as given
        s.SetCurrentY(kH + 1000);
        s.PrintText(u("N"));
        s.SetFontSize(11);
        s.SetCurrentX(-3e9);
        s.SetCurrentY(1e15);
        s.PrintText(u("Ｔ"));
        s.PrintText(u("next"));  // goes on below the clamped line, as on paper
        s.SetCurrentX(kNaN);
        s.SetCurrentY(-1e300);
        s.PrintText(u("x"));
    }
    EXPECT_EQ(page.transcript().toStdString(),
              u("T 10556 3000 9 0 |123,456,789,000|\n"  // 15 half-width characters of 90 twips
                "T 600 17838 9 0 |N|\n"
                "T 0 16618 11 0 |Ｔ|\n"
                "T 0 16838 11 0 |next|\n"
                "T 0 0 11 0 |x|\n")
                  .toStdString());
}

// Latin-1 signs (× ± °) take half an em like ASCII, full-width characters a
// whole one: a far-off text with them ends at the page's right edge.
TEST(PageClampTexts, LatinOneSignsAreAsWideAsAscii) {
    const struct {
        const char* text;
        double ems;
    } cases[] = {{"abc", 1.5}, {"2×3", 1.5}, {"±0.5", 2}, {"30°", 1.5}, {"×±°", 1.5},
                 {"ｱｲ", 1},    {"Ｌ1", 1.5}, {"→", 1},     {"", 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(EstimatedTextWidth(u(c.text), 10), c.ems * 200) << c.text;

    RecordingSurface page;
    {
        PageClamp s(page);
        s.SetFontSize(10);
        s.SetCurrentX(1e9);
        s.PrintText(u("2×3"));
        s.SetCurrentX(1e9);
        s.SetCurrentY(400);
        s.PrintText(u("２×３"));
    }
    EXPECT_EQ(page.transcript().toStdString(), u("T 11606 0 10 0 |2×3|\nT 11406 400 10 0 |２×３|\n").toStdString());
}

TEST(PageClampTexts, AWideTextFarOffStartsAtTheLeftEdge) {
    RecordingSurface page;
    {
        PageClamp s(page);
        s.SetCurrentX(1e9);
        s.PrintText(QString(200, u'■'));  // wider than the page
    }
    ASSERT_EQ(page.lines().size(), 1);
    EXPECT_TRUE(page.lines()[0].startsWith(u("T 0 0 11 0 |"))) << page.lines()[0].toStdString();
}

// A surface that knows its paper: the printable area of a printer.
class SmallPage : public RecordingSurface {
public:
    PageSize pageSize() const override { return {5000, 8000}; }
};

TEST(PageClampTexts, ClampsToThePageOfItsSurface) {
    SmallPage page;
    {
        PageClamp s(page);
        EXPECT_EQ(s.pageSize().width, 5000);
        s.Line(100, 100, 1e9, 100);
        s.SetCurrentY(1e9);
        s.PrintText(u("a"));
    }
    EXPECT_EQ(page.transcript().toStdString(), u("L 100 100 5000 100 w1\nT 0 7780 11 0 |a|\n").toStdString());
}

// A printer that reports no printable area: the page without a printer.
class NoPage : public RecordingSurface {
public:
    PageSize pageSize() const override { return {0, 0}; }
};

TEST(PageClampTexts, ASurfaceWithoutAPageClampsToA4) {
    NoPage page;
    {
        PageClamp s(page);
        s.Line(100, 100, 1e9, 100);
    }
    EXPECT_EQ(page.transcript().toStdString(), u("L 100 100 11906 100 w1\n").toStdString());
}

TEST(PageClampTexts, EverythingElseReachesThePageInTurn) {
    RecordingSurface page;
    {
        PageClamp s(page);
        s.SetForeColor(13);
        s.SetDrawWidth(2);
        s.SetFontName(u("ＭＳ 明朝"));
        s.SetCurrentX(300);
        s.SetCurrentY(700);
        s.NewPage();  // the position set before the new page does not survive it
        s.PrintText(u("a"));
        s.Line(1, 2, 3, 4);
        s.SetCurrentX(1200);
        s.SetCurrentY(2400);  // set last, never printed: still the page's position
    }
    EXPECT_EQ(page.transcript().toStdString(), u("NEWPAGE\nT 0 0 11 13 |a|\nL 1 2 3 4 w2\n").toStdString());
    EXPECT_EQ(page.currentX(), 1200);
    EXPECT_EQ(page.currentY(), 2400);
    EXPECT_EQ(page.fontName(), u("ＭＳ 明朝"));
}

TEST(PageClampTexts, AFailedPageStaysFailed) {
    RecordingSurface page;
    page.failAt(1);
    PageClamp s(page);
    s.PrintText(u("a"));
    EXPECT_FALSE(s.ok());
    s.Abort();
    EXPECT_EQ(page.lines().last(), u("ABORT"));
}

}  // namespace
