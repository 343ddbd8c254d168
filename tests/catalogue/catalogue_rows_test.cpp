// What every row of the fifteen family tables must satisfy. The figures are
// rounded catalogue values, so a relation holds when the figure and the value
// computed from the row's other figures overlap within half a unit of their
// last digits. A row typed wrong breaks one of these.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>
#include <tuple>

#include "catalogue_test_helpers.h"

namespace {

using F = SectionField;
using SF = SectionFamily;

// The ten families whose rows are checked for dimensions, text layout and section relations below.
constexpr SF kStructural[] = {SF::i,  SF::m,   SF::h,   SF::y1, SF::y2,
                              SF::rm, SF::rm1, SF::rm2, SF::k1, SF::k2};

// Prefix of every failure message, naming family code and row number.
QString Where(SF family, int row) { return FamilyCode(family) + QStringLiteral(" row %1").arg(row); }

// Half a unit of the last digit the figure is written with ("4.14" -> 0.005,
// "2170" -> 5, "130000" -> 5000).
double HalfUnit(double v) {
    // Printed with up to fifteen significant digits. With a point, the number of decimals sets the
    // unit ("7.5" -> 0.05); without one, trailing zeros count as not significant ("180" -> 5,
    // "491000" -> 500), though at least one digit is kept, so "0" gives 0.5.
    const QString s = QString::number(v, 'g', 15);
    const int point = s.indexOf(u'.');
    if (point >= 0) return 0.5 * std::pow(10.0, -(s.size() - point - 1));
    int zeros = 0;
    while (zeros < s.size() - 1 && s[s.size() - 1 - zeros] == u'0') ++zeros;
    return 0.5 * std::pow(10.0, zeros);
}

// Rounds to n significant figures, halves up.
double Significant(double v, int n) {
    // k is how far to shift the point so that n figures stand before it: 16.437 to 4 figures has
    // floor(log10) = 1, k = 2, round(1643.7) / 100 = 16.44. Zero input has no logarithm, so v must
    // be non-zero.
    const int k = n - 1 - static_cast<int>(std::floor(std::log10(std::fabs(v))));
    if (k >= 0) {
        const double scale = std::pow(10.0, k);
        return std::round(v * scale) / scale;
    }
    // For k < 0 the value is divided by an exact power of ten instead: 4913.4 to 3 figures has k =
    // -1, round(491.34) * 10 = 4910.
    const double scale = std::pow(10.0, -k);
    return std::round(v / scale) * scale;
}

// Range that a derived value can take when the figures it comes from move within their rounding.
struct Interval {
    double lo;
    double hi;
};

Interval RadiusOf(double I, double A) {
    const double hI = HalfUnit(I);
    const double hA = HalfUnit(A);
    return {std::sqrt((I - hI) / (A + hA)), std::sqrt((I + hI) / (A - hA))};
}

// Elastic modulus of a section symmetric about the axis, depth D exact.
Interval ModulusOf(double I, double D) {
    // With I = 281 and D = 10 the modulus 2I / D spans [56.1, 56.3].
    const double hI = HalfUnit(I);
    return {2 * (I - hI) / D, 2 * (I + hI) / D};
}

// Catalogue figures that miss their own relation by more than rounding and
// are kept as published: the H-section's stated 0.6 %, pairs built from the
// single channel's rounded figures, and a few single-channel radii.
struct Deviation {
    SF family;
    int row;
    // Matched against the relation names the tests pass to ExpectRelation ("ix", "iy", "Zx", "Zy",
    // "Iy pair").
    std::string_view relation;
    // Largest allowed miss as a fraction of the figure.
    double relative;
};
constexpr Deviation kPublishedDeviations[] = {
    {SF::h, 8, "iy", 0.006},       {SF::h, 8, "Zy", 0.006},        {SF::rm, 14, "ix", 0.013},
    {SF::rm, 14, "iy", 0.013},     {SF::rm, 41, "ix", 0.013},      {SF::rm, 43, "ix", 0.013},
    {SF::rm1, 0, "Zx", 0.006},     {SF::rm2, 0, "Zx", 0.006},      {SF::rm1, 5, "Zx", 0.006},
    {SF::rm2, 5, "Zx", 0.006},     {SF::rm1, 9, "iy", 0.006},      {SF::rm1, 12, "ix", 0.013},
    {SF::rm2, 12, "ix", 0.013},    {SF::rm1, 12, "Iy pair", 0.012},
};

// A listed deviation replaces the rounding check by a relative one against mid and returns.
// Otherwise the figure is widened by its own half unit, plus a 1e-9 relative slack for binary
// rounding, and that interval must overlap from: 4.14 becomes [4.135, 4.145], which meets [4.131,
// 4.140].
void ExpectRelation(SF family, int row, std::string_view relation, double figure, Interval from, double mid) {
    for (const Deviation& d : kPublishedDeviations) {
        if (d.family == family && d.row == row && d.relation == relation) {
            EXPECT_LE(std::fabs(mid - figure), d.relative * figure)
                << qPrintable(Where(family, row)) << " " << relation << " " << figure << " vs " << mid;
            return;
        }
    }
    const double h = HalfUnit(figure) + 1e-9 * std::fabs(figure);
    EXPECT_TRUE(figure + h >= from.lo && figure - h <= from.hi)
        << qPrintable(Where(family, row)) << " " << relation << " " << figure << " not in [" << from.lo << ", "
        << from.hi << "]";
}

// The full-width digit groups of a one-text designation (" ＦＢ－６×１２５" -> 6, 125).
QList<int> FullWidthNumbers(const QString& text) {
    // current is -1 between runs; any character outside U+FF10 to U+FF19 ends a run, so a decimal
    // point splits a number into two.
    QList<int> out;
    int current = -1;
    for (QChar c : text) {
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) {
            current = (current < 0 ? 0 : current * 10) + (c.unicode() - 0xFF10);
        } else if (current >= 0) {
            out << current;
            current = -1;
        }
    }
    // A run that reaches the end of the text is kept too.
    if (current >= 0) out << current;
    return out;
}

// Millimetre text of a centimetre figure: 0.55 -> "5.5", 10 -> "100".
QString Mm(double cm) { return QString::number(std::round(cm * 100) / 10, 'g', 6); }
// Always one decimal: 0.16 -> "1.6", 1.2 -> "12.0".
QString MmOneDecimal(double cm) { return QString::number(std::round(cm * 100) / 10, 'f', 1); }
// Pads on the left with ASCII spaces up to width; longer text is left as it is.
QString Right(const QString& s, int width) { return s.rightJustified(width, u' '); }
// Three columns of the I-section and channel lists: one ASCII space for two
// characters, one ideographic space for one.
QString Col3(const QString& s) {
    // Three or more characters pass unchanged, such as "7.5" or "100".
    if (s.size() == 1) return QChar(0x3000) + s;
    if (s.size() == 2) return QChar(u' ') + s;
    return s;
}

// Rebuilds a row's list text from its centimetre figures alone; families outside kStructural yield
// an empty text.
QString ExpectedListText(SF family, const SectionRow& row) {
    const double H = Value(family, row, F::Depth);
    const double B = Value(family, row, F::Width);
    const double t1 = Value(family, row, F::WebThickness);
    const double t2 = Value(family, row, F::FlangeThickness);
    const QString x = QStringLiteral("×");
    switch (family) {
    case SF::i:
    case SF::m: {
        const QString web = Mm(t1);
        // A four-character web such as "12.5" leaves the flange unpadded; otherwise the flange
        // gets the same column padding: "Ｉ－600×190× 16× 35".
        return (family == SF::i ? QStringLiteral("Ｉ－") : QStringLiteral("[－")) + Col3(Mm(H)) + x + Col3(Mm(B)) + x +
               Col3(web) + x + (web.size() == 4 ? Mm(t2) : Col3(Mm(t2)));
    }
    case SF::h: {
        const QString web = Mm(t1);
        // The leading series character is copied from the row itself rather than derived; a web
        // with a decimal leaves the flange unpadded, giving texts like "細Ｈ－100× 50× 5× 7".
        return Text(row.listText).left(1) + QStringLiteral("Ｈ－") + Right(Mm(H), 3) + x + Right(Mm(B), 3) + x +
               Right(web, 2) + x + (web.contains(u'.') ? Mm(t2) : Right(Mm(t2), 2));
    }
    case SF::y1:
    case SF::y2:
        return QStringLiteral("Ｌ－") + Right(Mm(H), 3) + x + Right(Mm(B), 3) + x + Right(Mm(t1), 2);
    case SF::rm:
    case SF::rm1:
    case SF::rm2: {
        // A doubled row's Width is twice one channel's flange, so its text shows B / 2 after a
        // leading "２"; only the depth is padded, as in "Ｃ－ 60×30×10×1.6".
        const double flange = family == SF::rm ? B : B / 2;
        return (family == SF::rm ? QString() : QStringLiteral("２")) + QStringLiteral("Ｃ－") + Right(Mm(H), 3) + x +
               Mm(flange) + x + Mm(Value(family, row, F::Lip)) + x + MmOneDecimal(t1);
    }
    case SF::k1:
    case SF::k2:
        // The thickness always has one decimal and is padded to four characters: "□－ 40× 40× 1.6".
        return QStringLiteral("□－") + Right(Mm(H), 3) + x + Right(Mm(B), 3) + x + Right(MmOneDecimal(t1), 4);
    default:
        return {};
    }
}

// Hollow rectangle H x B, wall t, outer corners rounded to 2t, inner to t.
struct TubeOutline {
    double A, Ix, Iy;
};
// A solid rectangle with its four corners rounded to r; second moment about
// the axis parallel to B.
std::pair<double, double> RoundedRectangle(double H, double B, double r) {
    // Each corner removes r² - πr²/4. Measured from the arc's centre at distance c from the axis,
    // a corner adds c²·corner, twice c times its first moment (c·r³/3) and its own r⁴(1/3 - π/16);
    // all four are taken off the full rectangle's BH³/12.
    const double pi = std::numbers::pi;
    const double corner = r * r * (1 - pi / 4);  // square minus quarter disc
    const double c = H / 2 - r;
    const double A = H * B - 4 * corner;
    const double I = B * H * H * H / 12 - 4 * (c * c * corner + c * r * r * r / 3 + r * r * r * r * (1.0 / 3 - pi / 16));
    return {A, I};
}
// Outer outline rounded at 2t less the inner one rounded at t; swapping H and B gives the moment
// about the other axis.
TubeOutline Tube(double H, double B, double t) {
    const auto [Ao, Ixo] = RoundedRectangle(H, B, 2 * t);
    const auto [Ai, Ixi] = RoundedRectangle(H - 2 * t, B - 2 * t, t);
    const double Iyo = RoundedRectangle(B, H, 2 * t).second;
    const double Iyi = RoundedRectangle(B - 2 * t, H - 2 * t, t).second;
    return {Ao - Ai, Ixo - Ixi, Iyo - Iyi};
}

// Positions in the single family of the two channels of each doubled row.
constexpr int kSingleOfDoubled[] = {0, 2, 7, 11, 13, 15, 19, 20, 23, 26, 27, 30, 41};

}  // namespace

// Each code must map both ways, the row counts must add up to 379, and only SF::bo may use the
// bolt list; a code in the wrong case or an empty one maps to no family.
TEST(CatalogueRows, EveryFamilyHasItsCodeListAndRowCount) {
    struct Expect {
        SF family;
        const char* code;
        int rows;
    };
    const Expect table[] = {{SF::i, "i", 20},    {SF::m, "m", 16},    {SF::h, "h", 62},   {SF::y1, "y1", 40},
                            {SF::y2, "y2", 13},  {SF::rm, "rm", 45},  {SF::rm1, "rm1", 13}, {SF::rm2, "rm2", 13},
                            {SF::k1, "k1", 53},  {SF::k2, "k2", 59},  {SF::dp, "dp", 19}, {SF::t, "t", 8},
                            {SF::y, "y", 6},     {SF::s, "s", 7},     {SF::bo, "bo", 5}};
    std::size_t total = 0;
    for (const Expect& e : table) {
        SCOPED_TRACE(e.code);
        EXPECT_EQ(FamilyCode(e.family), QLatin1String(e.code));
        EXPECT_EQ(FamilyFromCode(QLatin1String(e.code)), e.family);
        EXPECT_EQ(FamilyRows(e.family).size(), static_cast<std::size_t>(e.rows));
        EXPECT_EQ(UsesBoltList(e.family), e.family == SF::bo);
        total += FamilyRows(e.family).size();
    }
    EXPECT_EQ(total, 379u);
    EXPECT_EQ(FamilyFromCode(QStringLiteral("I")), std::nullopt);
    EXPECT_EQ(FamilyFromCode(QString()), std::nullopt);
}

// Structural families store a name derived from the list text; the other families use one text for
// both.
TEST(CatalogueRows, StoredNameFollowsFromListText) {
    for (SF family : kSectionFamilies) {
        const auto rows = FamilyRows(family);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(qPrintable(Where(family, int(k))));
            const QString list = Text(rows[k].listText);
            const QString stored = Text(rows[k].storedName);
            if (IsStructural(family)) {
                EXPECT_EQ(stored, StoredNameOf(family, list));
            } else {
                // One text for both: a leading ASCII space, then full-width only.
                EXPECT_EQ(stored, list);
                ASSERT_GE(list.size(), 2);
                EXPECT_EQ(list[0], u' ');
                EXPECT_FALSE(list.mid(1).contains(u' '));
                EXPECT_FALSE(list.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))));
            }
        }
    }
}

// Checks every list text against the layout ExpectedListText rebuilds.
TEST(CatalogueRows, ListTextsLineUpInColumns) {
    for (SF family : kStructural) {
        const auto rows = FamilyRows(family);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(qPrintable(Where(family, int(k))));
            EXPECT_EQ(Text(rows[k].listText), ExpectedListText(family, rows[k]));
        }
    }
    // The one H-section text that is a character longer than the rest.
    for (std::size_t k = 0; k < FamilyRows(SF::h).size(); ++k)
        EXPECT_EQ(Text(FamilyRows(SF::h)[k].listText).size(), k == 8 ? 17 : 16) << k;
}

// DesignationOf reads the millimetre numbers of a list text; each dimension must be that number
// over ten, so row 0 of SF::i, 100 x 75 x 5 x 8, holds 10, 7.5, 0.5 and 0.8.
TEST(CatalogueRows, DimensionsAreTheDesignationInCentimetres) {
    for (SF family : kStructural) {
        const auto rows = FamilyRows(family);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(qPrintable(Where(family, int(k))));
            const SectionRow& row = rows[k];
            const QList<double> mm = DesignationOf(Text(row.listText));
            auto expectCm = [&](F field, double millimetres) {
                EXPECT_NEAR(Value(family, row, field), millimetres / 10, 1e-9);
            };
            switch (family) {
            case SF::i:
            case SF::m:
            case SF::h:
                ASSERT_EQ(mm.size(), 4);
                expectCm(F::Depth, mm[0]);
                expectCm(F::Width, mm[1]);
                expectCm(F::WebThickness, mm[2]);
                expectCm(F::FlangeThickness, mm[3]);
                break;
            case SF::rm:
            case SF::rm1:
            case SF::rm2:
                ASSERT_EQ(mm.size(), 4);
                expectCm(F::Depth, mm[0]);
                // A doubled row's width is twice the designated flange, matching the B / 2 in its
                // list text.
                expectCm(F::Width, family == SF::rm ? mm[1] : 2 * mm[1]);
                expectCm(F::Lip, mm[2]);
                expectCm(F::WebThickness, mm[3]);
                // Lipped channels and the three-number families have one thickness, stored as both
                // web and flange.
                expectCm(F::FlangeThickness, mm[3]);
                break;
            default:  // angles and tubes: a x b x t
                ASSERT_EQ(mm.size(), 3);
                expectCm(F::Depth, mm[0]);
                expectCm(F::Width, mm[1]);
                expectCm(F::WebThickness, mm[2]);
                expectCm(F::FlangeThickness, mm[2]);
                break;
            }
        }
    }
}

// No SCOPED_TRACE is needed here: ExpectRelation puts Where into its own messages.
TEST(CatalogueRows, RadiiOfGyrationMatchAreaAndInertia) {
    for (SF family : kStructural) {
        const auto rows = FamilyRows(family);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const SectionRow& row = rows[k];
            const double A = Value(family, row, F::Area);
            const double Ix = Value(family, row, F::Ix);
            const double Iy = Value(family, row, F::Iy);
            ExpectRelation(family, int(k), "ix", Value(family, row, F::RadiusX), RadiusOf(Ix, A), std::sqrt(Ix / A));
            ExpectRelation(family, int(k), "iy", Value(family, row, F::RadiusY), RadiusOf(Iy, A), std::sqrt(Iy / A));
        }
    }
}

TEST(CatalogueRows, SectionModuliMatchInertiaAndDepth) {
    // Families whose Zy must follow 2Iy / B like Zx; SF::m gets only bounds, and the angle
    // families are handled apart.
    auto symmetricAboutY = [](SF f) {
        return f == SF::i || f == SF::h || f == SF::rm1 || f == SF::rm2 || f == SF::k1 || f == SF::k2;
    };
    for (SF family : kStructural) {
        const auto rows = FamilyRows(family);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(qPrintable(Where(family, int(k))));
            const SectionRow& row = rows[k];
            const double Ix = Value(family, row, F::Ix);
            const double Iy = Value(family, row, F::Iy);
            const double Zx = Value(family, row, F::Zx);
            const double Zy = Value(family, row, F::Zy);
            const double H = Value(family, row, F::Depth);
            const double B = Value(family, row, F::Width);
            const bool angle = family == SF::y1 || family == SF::y2;
            if (angle) {
                // Taken at the tip of the leg: the centroid lies between the heel
                // and the middle of the leg.
                EXPECT_GT(Zx, Ix / H);
                EXPECT_LT(Zx, 2 * Ix / H);
                EXPECT_GT(Zy, Iy / B);
                EXPECT_LT(Zy, 2 * Iy / B);
                continue;
            }
            // Zx is checked this way for every family that reaches here, channels included.
            ExpectRelation(family, int(k), "Zx", Zx, ModulusOf(Ix, H), 2 * Ix / H);
            if (symmetricAboutY(family)) {
                ExpectRelation(family, int(k), "Zy", Zy, ModulusOf(Iy, B), 2 * Iy / B);
            } else {
                // A single channel: at the flange tips, no less than Iy/B and no
                // more than Iy/(B/2).
                EXPECT_GE(Zy, Iy / B);
                EXPECT_LE(Zy, 2 * Iy / B);
            }
        }
    }
}

// For SF::y1 and SF::k1 the figures about the two axes must be exactly equal, not merely within
// rounding.
TEST(CatalogueRows, SymmetryAndStrongAxis) {
    for (SF family : kStructural) {
        const auto rows = FamilyRows(family);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(qPrintable(Where(family, int(k))));
            const SectionRow& row = rows[k];
            auto v = [&](F f) { return Value(family, row, f); };
            switch (family) {
            case SF::y1:
            case SF::k1:
                EXPECT_EQ(v(F::Iy), v(F::Ix));
                EXPECT_EQ(v(F::RadiusY), v(F::RadiusX));
                EXPECT_EQ(v(F::Zy), v(F::Zx));
                EXPECT_EQ(v(F::Width), v(F::Depth));
                break;
            case SF::y2:
                EXPECT_GT(v(F::Depth), v(F::Width));
                EXPECT_GT(v(F::Ix), v(F::Iy));
                break;
            case SF::k2:
                // Equal sides are allowed here, unlike SF::y2, where depth must exceed width.
                EXPECT_GE(v(F::Depth), v(F::Width));
                break;
            case SF::i:
            case SF::m:
                EXPECT_GT(v(F::Ix), v(F::Iy));
                break;
            default:
                break;
            }
        }
    }
}

// Each tube figure must equal its outline value rounded to four significant figures for the area
// and three for the rest, within a 1e-9 relative slack; the moduli are taken at half the depth and
// half the width.
TEST(CatalogueRows, TubesAreTheirRoundedCornerOutline) {
    for (SF family : {SF::k1, SF::k2}) {
        const auto rows = FamilyRows(family);
        for (std::size_t k = 0; k < rows.size(); ++k) {
            SCOPED_TRACE(qPrintable(Where(family, int(k))));
            const SectionRow& row = rows[k];
            const double H = Value(family, row, F::Depth);
            const double B = Value(family, row, F::Width);
            const TubeOutline o = Tube(H, B, Value(family, row, F::WebThickness));
            auto expectFigure = [&](F field, double exact, int figures) {
                const double want = Significant(exact, figures);
                EXPECT_NEAR(Value(family, row, field), want, 1e-9 * want) << static_cast<int>(field);
            };
            expectFigure(F::Area, o.A, 4);
            expectFigure(F::Ix, o.Ix, 3);
            expectFigure(F::Iy, o.Iy, 3);
            expectFigure(F::RadiusX, std::sqrt(o.Ix / o.A), 3);
            expectFigure(F::RadiusY, std::sqrt(o.Iy / o.A), 3);
            expectFigure(F::Zx, o.Ix / (H / 2), 3);
            expectFigure(F::Zy, o.Iy / (B / 2), 3);
        }
    }
}

// Row k of SF::rm1 and of SF::rm2 is built from the single channel at kSingleOfDoubled[k]: the
// same texts with "２" in front, area and x-axis figures from twice the single ones, and the
// dimensions carried over.
TEST(CatalogueRows, DoubledLippedChannelsAreTwoSingleChannels) {
    const auto single = FamilyRows(SF::rm);
    const auto pairI = FamilyRows(SF::rm1);
    const auto pairBox = FamilyRows(SF::rm2);
    ASSERT_EQ(pairI.size(), std::size(kSingleOfDoubled));
    ASSERT_EQ(pairBox.size(), std::size(kSingleOfDoubled));
    for (std::size_t k = 0; k < pairI.size(); ++k) {
        SCOPED_TRACE(k);
        const SectionRow& one = single[kSingleOfDoubled[k]];
        auto s = [&](F f) { return Value(SF::rm, one, f); };
        EXPECT_EQ(Text(pairI[k].listText), QChar(u'２') + Text(one.listText));
        EXPECT_EQ(Text(pairBox[k].listText), Text(pairI[k].listText));
        EXPECT_EQ(Text(pairBox[k].storedName), Text(pairI[k].storedName));
        for (SF family : {SF::rm1, SF::rm2}) {
            const SectionRow& two = FamilyRows(family)[k];
            auto d = [&](F f) { return Value(family, two, f); };
            EXPECT_DOUBLE_EQ(d(F::Area), Significant(2 * s(F::Area), 4));
            EXPECT_DOUBLE_EQ(d(F::Ix), Significant(2 * s(F::Ix), 3));
            EXPECT_DOUBLE_EQ(d(F::Zx), Significant(2 * s(F::Zx), 3));
            // Doubling A and Ix together leaves the x radius unchanged, so it must equal the
            // single figure exactly.
            EXPECT_EQ(d(F::RadiusX), s(F::RadiusX));
            EXPECT_EQ(d(F::Depth), s(F::Depth));
            EXPECT_EQ(d(F::Width), 2 * s(F::Width));
            EXPECT_EQ(d(F::Lip), s(F::Lip));
            EXPECT_EQ(d(F::WebThickness), s(F::WebThickness));
            EXPECT_EQ(d(F::FlangeThickness), s(F::FlangeThickness));

            // Back to back the webs lie on the pair's axis; in the box the flange
            // edges meet on it. c is the single channel's centroid from the back
            // of its web; evaluated over the rounding of A0, Iy0 and Zy0.
            auto pairIy = [&](double A0, double Iy0, double Zy0) {
                // Zy0 is taken at the flange tips, Zy0 = Iy0 / (B - c), hence c = B - Iy0 / Zy0;
                // the parallel-axis rule then gives 2(Iy0 + A0·arm²), with arm c back to back and
                // B - c in the box.
                const double c = s(F::Width) - Iy0 / Zy0;
                const double arm = family == SF::rm1 ? c : s(F::Width) - c;
                return 2 * (Iy0 + A0 * arm * arm);
            };
            // Starts inverted so that the first of the eight half-unit corners sets both ends.
            Interval from{1e300, -1e300};
            for (int a : {-1, 1})
                for (int b : {-1, 1})
                    for (int z : {-1, 1}) {
                        const double v = pairIy(s(F::Area) + a * HalfUnit(s(F::Area)), s(F::Iy) + b * HalfUnit(s(F::Iy)),
                                                s(F::Zy) + z * HalfUnit(s(F::Zy)));
                        from.lo = std::min(from.lo, v);
                        from.hi = std::max(from.hi, v);
                    }
            ExpectRelation(family, int(k), "Iy pair", d(F::Iy), from, pairIy(s(F::Area), s(F::Iy), s(F::Zy)));
        }
        // The two pairs differ only about the axis parallel to the webs.
        EXPECT_GT(Value(SF::rm2, pairBox[k], F::Iy), Value(SF::rm1, pairI[k], F::Iy));
    }
}

// Flat bars: area is thickness times width over 100, 6 x 125 mm giving 7.5.
TEST(CatalogueRows, BraceMembersAndBoltsFollowTheirDesignation) {
    for (const SectionRow& row : FamilyRows(SF::t)) {
        const QList<int> tb = FullWidthNumbers(Text(row.listText));
        ASSERT_EQ(tb.size(), 2) << qPrintable(Text(row.listText));
        EXPECT_TRUE(Text(row.listText).startsWith(QStringLiteral(" ＦＢ－")));
        EXPECT_DOUBLE_EQ(Value(SF::t, row, F::Area), tb[0] * tb[1] / 100.0) << qPrintable(Text(row.listText));
    }
    // π·d²/400 in square centimetres, rounded to three decimals: d = 12 gives 1.131, d = 24 gives
    // 4.524.
    auto shank = [](int d) { return std::round(std::numbers::pi * d * d / 400 * 1000) / 1000; };
    for (const SectionRow& row : FamilyRows(SF::s)) {
        const QList<int> d = FullWidthNumbers(Text(row.listText));
        ASSERT_EQ(d.size(), 1);
        EXPECT_TRUE(Text(row.listText).startsWith(QStringLiteral(" φ")));
        EXPECT_DOUBLE_EQ(Value(SF::s, row, F::Area), shank(d[0])) << d[0];
    }
    for (const SectionRow& bolt : FamilyRows(SF::bo)) {
        const QList<int> d = FullWidthNumbers(Text(bolt.listText));
        ASSERT_EQ(d.size(), 1);
        EXPECT_TRUE(Text(bolt.listText).startsWith(QStringLiteral(" Ｍ")));
        EXPECT_DOUBLE_EQ(Value(SF::bo, bolt, F::BoltArea), shank(d[0])) << d[0];
        // Each bolt must have a round bar of the same diameter with the same area.
        const auto bars = FamilyRows(SF::s);
        const auto bar = std::find_if(bars.begin(), bars.end(),
                                      [&](const SectionRow& r) { return FullWidthNumbers(Text(r.listText)) == d; });
        ASSERT_NE(bar, bars.end()) << d[0];
        EXPECT_EQ(Value(SF::s, *bar, F::Area), Value(SF::bo, bolt, F::BoltArea));
    }
    // Dropping the leading space of each SF::y text must give the stored name of an SF::y1 row,
    // and the two rows must share the area.
    for (const SectionRow& row : FamilyRows(SF::y)) {
        const QString name = Text(row.listText).mid(1);
        const auto angles = FamilyRows(SF::y1);
        const auto same = std::find_if(angles.begin(), angles.end(),
                                       [&](const SectionRow& r) { return Text(r.storedName) == name; });
        ASSERT_NE(same, angles.end()) << qPrintable(name);
        EXPECT_EQ(Value(SF::y, row, F::Area), Value(SF::y1, *same, F::Area)) << qPrintable(name);
    }
}

TEST(CatalogueRows, DeckPlatesGrowWithinALetterGroup) {
    // A leading ASCII space, three full-width capital letters, then two full-width digits.
    const QRegularExpression designation(QStringLiteral("^ [Ａ-Ｚ]{3}[０-９]{2}$"));
    QString group;
    int lastNumber = 0;
    double lastIx = 0, lastZx = 0;
    for (const SectionRow& row : FamilyRows(SF::dp)) {
        const QString text = Text(row.listText);
        SCOPED_TRACE(qPrintable(text));
        EXPECT_TRUE(designation.match(text).hasMatch());
        // value(0) gives 0 when the text holds no digits.
        const int number = FullWidthNumbers(text).value(0);
        const double Ix = Value(SF::dp, row, F::Ix);
        const double Zx = Value(SF::dp, row, F::Zx);
        // Only consecutive rows with the same letters are compared; group starts empty, so the
        // first row and each new group begin fresh.
        if (text.mid(1, 3) == group) {
            EXPECT_GT(number, lastNumber);
            EXPECT_GT(Ix, lastIx);
            EXPECT_GT(Zx, lastZx);
        }
        group = text.mid(1, 3);
        lastNumber = number;
        lastIx = Ix;
        lastZx = Zx;
    }
}

TEST(CatalogueRows, RowsStandInTheirListedOrder) {
    // Angles by leg a, leg b, thickness; lipped channels by depth, flange, lip,
    // thickness; square tubes by side, thickness.
    for (SF family : {SF::y1, SF::y2, SF::rm, SF::rm1, SF::rm2, SF::k1}) {
        const auto rows = FamilyRows(family);
        // Missing fields count as 0, and tuples compare field by field, so a strict rise forbids
        // two rows with the same key.
        auto key = [&](const SectionRow& r) {
            auto v = [&](F f) { return RowValue(family, r, f).value_or(0); };
            return std::tuple(v(F::Depth), v(F::Width), v(F::Lip), v(F::WebThickness));
        };
        for (std::size_t k = 1; k < rows.size(); ++k)
            EXPECT_LT(key(rows[k - 1]), key(rows[k])) << qPrintable(Where(family, int(k)));
    }
    // H-sections: by nominal size, narrow before medium before wide, and by
    // area within one series of one size.
    const int groupStarts[] = {0, 2, 4, 7, 9, 14, 19, 25, 30, 41, 44, 49, 55, 57, 59, 62};
    const QString series = QStringLiteral("細中広");
    const auto rows = FamilyRows(SF::h);
    for (std::size_t g = 0; g + 1 < std::size(groupStarts); ++g) {
        for (int k = groupStarts[g] + 1; k < groupStarts[g + 1]; ++k) {
            // The series is the row's position in the three-character string; a character not in
            // it fails the assertions below.
            const qsizetype before = series.indexOf(Text(rows[k - 1].listText).left(1));
            const qsizetype here = series.indexOf(Text(rows[k].listText).left(1));
            ASSERT_GE(before, 0);
            ASSERT_GE(here, 0);
            EXPECT_LE(before, here) << k;
            // Within one series of one size the area must rise row by row.
            if (before == here) {
                EXPECT_LT(Value(SF::h, rows[k - 1], F::Area), Value(SF::h, rows[k], F::Area)) << k;
            }
        }
    }
}
