/*
 * Draws the printed purlin pages onto a DrawingSurface: a main page for the span and an eaves page
 * for the cantilever end. Inputs come from numbered fields of the case record and computed values
 * from a PurlinResults. The helpers convert units and choose which candidate line or allowable
 * stress to show. One record field selects the normal or heavy-snow form of the load block.
 * SectionAndBending returns the allowable shear stress that ShearLines needs, so the two run in
 * that order, and every failing check goes through Failing.
 */
#include "items/purlin/purlin_sheet.h"

#include <cmath>
#include <vector>

#include "common/numfmt.h"
#include "common/palette.h"
#include "common/ui_seam.h"

namespace {

// Field numbers of the purlin case record (1-based, as in the item file).
enum Field {
    // The gaps in the numbering (1, 13, 25, 27, 28 and 30 to 35) are fields this sheet does not
    // read.
    kPlace = 2,
    kSpan = 3,
    kPitch = 4,
    kRoofLoad = 5,
    kSnowLoad = 6,
    kWindPressure = 7,
    kWindSuction = 8,
    kEavesLength = 9,
    kEavesSuction = 10,
    kSlopeValue = 11,
    kEavesOn = 12,
    kSlopeRatio = 14,
    kSlopeDegrees = 15,
    kSimple = 16,
    kTwoSpans = 17,
    kThreeSpans = 18,
    kLippedChannel = 19,
    kEqualAngle = 20,
    kUnequalAngle = 21,
    kChannel = 22,
    kSquareTube = 23,
    kRectTube = 24,
    kDeflectionLimit = 26,
    kHeavySnow = 29,
    kSectionName = 36,
    kIx = 37,
    kIy = 38,
    kZx = 39,
    kZy = 40,
    kDepth = 41,
    kWidth = 42,
    kLip = 43,
    kWebT = 44,
    kFlangeT = 45,
    kShearAreaX = 46,
    kShearAreaY = 47,
};

// A short or malformed record reads as empty fields rather than failing.
const FieldValue& At(const CaseRecord& rec, int field) {
    // Any number below 1 or past rec.size() returns this shared empty value; otherwise field n
    // reads rec[n-1].
    static const FieldValue empty;
    return field >= 1 && static_cast<size_t>(field) <= rec.size() ? rec[field - 1] : empty;
}
double Num(const CaseRecord& rec, int field) { return FieldNumber(At(rec, field)); }
bool On(const CaseRecord& rec, int field) { return FieldBool(At(rec, field)); }
QString Text(const CaseRecord& rec, int field) { return FieldText(At(rec, field)); }

// Printed digits follow the mask and may be rounded, while the verdicts compare the raw doubles.
QString F(double v, const char* mask) { return Format(v, QString::fromLatin1(mask)); }

void Line(DrawingSurface& s, const QString& text) { s.PrintText(text); }
void Empty(DrawingSurface& s) { s.Print(); }

// Indents named by their count of spaces, which line the formula text up in columns.
const QString kIn15 = QStringLiteral("               ");
const QString kIn16 = QStringLiteral("                ");
const QString kIn19 = QStringLiteral("                   ");
const QString kIn28 = QStringLiteral("                            ");
const QString kIn30 = QStringLiteral("                              ");

// A failing check: its lines in the failure colour, one beep, black again.
void Failing(DrawingSurface& s, const std::vector<QString>& lines) {
    // The colour goes back to kColorOk afterwards, so only these lines are coloured; the beep
    // sounds once per check, not once per line.
    s.SetForeColor(kColorNg);
    for (const auto& l : lines) Line(s, l);
    Ui().beep();
    s.SetForeColor(kColorOk);
}

// A ratio check: heading and value line, O.K up to 1, NG above. Verdicts
// compare the unrounded sum, so a sum just above 1 shows "1.000 > 1 ∴NG";
// a sum that compares neither way prints neither.
void RatioCheck(DrawingSurface& s, const QString& head, const QString& value, double ratio) {
    if (ratio <= 1) {
        Line(s, head);
        Line(s, value + " < 1 ∴O.K");
    } else if (ratio > 1) {
        Failing(s, {head, value + " > 1 ∴NG"});
    }
    // The empty line follows in every case, so the spacing below holds even when no verdict was
    // printed.
    Empty(s);
}

// δ against L/n, L in cm; n 0 draws no verdict.
void DeflectionVerdict(DrawingSurface& s, double lengthCm, int n, double delta) {
    if (n == 0) return;
    // Example: a 5.0 m span is 500 cm, and n 200 gives 2.500 cm, so δ 2.480 prints O.K and δ 2.520
    // prints NG.
    const double limit = lengthCm / n;
    const QString tail = F(lengthCm, "0.0#") + QStringLiteral("/%1=").arg(n) + F(limit, "0.000");
    if (delta <= limit)
        Line(s, kIn19 + QStringLiteral("< L/%1=").arg(n) + tail + "cm ∴O.K");
    else if (delta > limit)
        Failing(s, {kIn19 + QStringLiteral("> L/%1=").arg(n) + tail + "cm ∴NG"});
}

// Span limit by the row of the limit list (1/300 .. 1/150).
int SpanLimitDivisor(const CaseRecord& rec) {
    // Rows 0 to 3 give 300, 250, 200 and 150; any other value gives 0, and then no verdict line is
    // drawn.
    const double row = Num(rec, kDeflectionLimit);
    if (row == 0) return 300;
    if (row == 1) return 250;
    if (row == 2) return 200;
    if (row == 3) return 150;
    return 0;
}

// The eaves has no 1/300: its first row checks L/250 as the second does.
int EavesLimitDivisor(const CaseRecord& rec) {
    const double row = Num(rec, kDeflectionLimit);
    // Example: row 0 on a 1.2 m eaves gives 120/250 = 0.480 cm, the same limit as row 1.
    if (row == 0 || row == 1) return 250;
    if (row == 2) return 200;
    if (row == 3) return 150;
    return 0;
}

// Allowable stresses: long term exactly when the design load is ①.
bool LongTermGoverns(double designX, double load1X) { return designX == load1X; }

// The sentence naming the governing combination: ① long term, ② snow and the
// wind case compared (③ against ④ on the span, ③ against ⑤ at the eaves) by
// magnitude, ties to the earlier line, as the calculation decides.
QString GoverningSentence(double l1x, double l2x, double first, double second, const QString& a,
                          const QString& b) {
    // ① is scaled by 1.5, the wind cases are compared by magnitude and ② is compared as signed.
    // Example: ① 100, ② 200, ③ 300 and ④ -100 give 150 for the long term; ③ wins with 300, and
    // since 300 beats 150 and 200, the wind-pressure sentence is returned.
    const double longTerm = 1.5 * l1x;
    // The wind case named first in the sentence is the one compared.
    const bool firstWins = std::fabs(first) >= std::fabs(second);
    const double w = firstWins ? std::fabs(first) : std::fabs(second);
    const QString win = firstWins ? a : b;
    const QString other = firstWins ? b : a;
    // For any real inputs one of the three branches returns. The empty string comes only when
    // every comparison fails, as with NaN, and callers then print no sentence.
    if (longTerm >= l2x && longTerm >= w)
        return kIn16 + "②＜ ①×1.5 ＞ " + win + " ＞ " + other + "より (長期) にて決定する。";
    if (l2x >= w && l2x > longTerm)
        return kIn16 + "①×1.5 ＜ ② ＞ " + win + " ＞ " + other + "より(積雪時)にて決定する。";
    if (w > longTerm && w > l2x)
        return kIn16 + "①×1.5 ＜ " + win + " ＞ ② ＞ " + other + "より(風圧時)にて決定する。";
    return {};
}

// Support layout of the span sketch.
struct SpanSketch {
    // right is the x of the beam's right end and supports holds each support's x. lastHatch is the
    // index of the last hatch line; the lines are spaced 50 apart from x 2000. loadLabelX places
    // the w label, and spanLabelX holds one x per span label.
    double right;
    std::vector<double> supports;
    int lastHatch;
    double loadLabelX;
    std::vector<double> spanLabelX;
};

const SpanSketch* SketchFor(PurlinSupport support) {
    // lastHatch reaches the right end in each layout: 2000 + 50×40 = 4000, 2000 + 50×60 = 5000 and
    // 2000 + 50×75 = 5750. Span labels stand 200 left of each span's middle, except the one noted
    // below.
    static const SpanSketch simple{4000, {2000, 4000}, 40, 2900, {2800}};
    // The second label of two spans stands at 3950, 300 left of its middle.
    static const SpanSketch two{5000, {2000, 3500, 5000}, 60, 3400, {2550, 3950}};
    static const SpanSketch three{5750, {2000, 3250, 4500, 5750}, 75, 3775, {2425, 3675, 4925}};
    switch (support) {
    case PurlinSupport::Simple: return &simple;
    case PurlinSupport::TwoSpans: return &two;
    case PurlinSupport::ThreeSpans: return &three;
    case PurlinSupport::None: break;
    }
    return nullptr;
}

void DrawSpanSketch(DrawingSurface& s, const CaseRecord& rec, PurlinSupport support) {
    const SpanSketch* k = SketchFor(support);
    if (k) {
        // The beam is drawn at y 2200 in width 2. Each support is a triangle with its apex on the
        // beam and its base from x-75 to x+75 at y 2350.
        s.SetDrawWidth(2);
        s.Line(2000, 2200, k->right, 2200);
        s.SetDrawWidth(1);
        for (double x : k->supports) {
            s.Line(x, 2200, x - 75, 2350);
            s.Line(x - 75, 2350, x + 75, 2350);
            s.Line(x + 75, 2350, x, 2200);
        }
        // The load band spans y 2000 to 2200. The dimension line at y 2800 has a tick from 2500 at
        // each support.
        s.Line(2000, 2000, k->right, 2000);
        for (int i = 0; i <= k->lastHatch; ++i) s.Line(2000 + 50 * i, 2000, 2000 + 50 * i, 2200);
        s.Line(2000, 2800, k->right, 2800);
        for (double x : k->supports) s.Line(x, 2500, x, 2800);
        s.SetCurrentX(k->loadLabelX);
        s.SetCurrentY(1750);
    }
    // The load label keeps the text size the page started with.
    Line(s, QStringLiteral("ｗ"));
    s.SetFontSize(9);
    // Without a sketch, the w label still prints where the cursor stands and the span labels are
    // skipped.
    if (k) {
        // The span is stored in metres and labelled in millimetres, so 4.5 m prints from 4500;
        // every span label shows this one value.
        const QString span = F(1000 * Num(rec, kSpan), "0,000");
        for (double x : k->spanLabelX) {
            s.SetCurrentX(x);
            s.SetCurrentY(2600);
            Line(s, span);
        }
    }
    s.SetFontSize(11);
    // Font 11 and the cursor at (0, 3000) put the input lines below the sketch, whether or not one
    // was drawn.
    s.SetCurrentX(0);
    s.SetCurrentY(3000);
}

// Loads of the normal region: ①, ② and the wind cases, each block closed by
// an empty line, then the eaves case.
void NormalLoadLines(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r, bool eaves) {
    const QString theta = F(r.PurlinSlopeAngle, "0.00");
    const QString cos4 = F(r.PurlinSlopeCos, "0.0000"), sin4 = F(r.PurlinSlopeSin, "0.0000");
    const QString gp = F(Num(rec, kRoofLoad), "0"), snow = F(Num(rec, kSnowLoad), "0");
    const QString B = F(Num(rec, kPitch), "0.000");
    const QString l1 = F(r.PurlinLoad1, "0.00"), l1x = F(r.PurlinLoad1X, "0.00");
    const QString l2 = F(r.PurlinLoad2, "0.00");

    // ① prints w over the results' horizontal pitch, while ② prints cosθ·B computed here from the
    // record pitch. Example: B 1.0 m with cosθ 0.9950 shows 0.995.
    Line(s, "                     (長期)　w=(G+P)･B=" + gp + "×" + F(r.PurlinPitchHorizontal, "0.000") + "="
                + l1 + "N/m");
    Line(s, kIn28 + "wx=w･cos" + theta + "ﾟ=" + l1 + "×" + cos4 + "=" + l1x + "N/m　　　　　 ―――①");
    Line(s, kIn28 + "wy=w･sin" + theta + "ﾟ=" + l1 + "×" + sin4 + "=" + F(r.PurlinLoad1Y, "0.00") + "N/m");
    Empty(s);
    Line(s, "                   (積雪時)　w=((G+P)+S)･B=(" + gp + "＋" + snow + ")×"
                + F(r.PurlinSlopeCos * Num(rec, kPitch), "0.000") + "=" + l2 + "N/m");
    Line(s, kIn28 + "wx=w･cos" + theta + "ﾟ=" + l2 + "×" + cos4 + "=" + F(r.PurlinLoad2X, "0.00")
                + "N/m　　　　　 ―――②");
    Line(s, kIn28 + "wy=w･sin" + theta + "ﾟ=" + l2 + "×" + sin4 + "=" + F(r.PurlinLoad2Y, "0.00") + "N/m");
    Empty(s);
    // ③ and ④ print ①'s wx plus or minus the wind load times B; one wy line serves both wind
    // cases.
    Line(s, "               (風圧時)正圧 wx=(G+P)+(W1･B)=" + l1x + "＋(" + F(Num(rec, kWindPressure), "0") + "×"
                + B + ")= " + F(r.PurlinLoad3X, "0.00") + "N/m       ―――③");
    Line(s, "                       負圧 wx=(G+P)-(W2･B)=" + l1x + "－(" + F(Num(rec, kWindSuction), "0") + "×"
                + B + ")=" + F(r.PurlinLoad4X, "0.00") + "N/m       ―――④");
    Line(s, kIn28 + "wy=" + F(r.PurlinWindLoadY, "0.00") + "N/m");
    Empty(s);
    // ⑤ prints only when the eaves option is on; it builds on ①'s wx with the eaves suction W3.
    if (eaves) {
        Line(s, kIn15 + "軒先部");
        Line(s, "               (風圧時)負圧 wx=(G+P)-(W3･B)=" + l1x + "－(" + F(Num(rec, kEavesSuction), "0")
                    + "×" + B + ")=" + F(r.PurlinLoad5X, "0.00") + "N/m       ―――⑤");
        Line(s, kIn28 + "wy=" + F(r.PurlinLoad5Y, "0.00") + "N/m");
    }
}

// Loads of the heavy-snow region, with no empty lines between the blocks.
// Each wind line shows the larger of its candidates without snow and with
// 0.35S; no-snow wins ties.
void HeavySnowLoadLines(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r, bool eaves) {
    const QString theta = F(r.PurlinSlopeAngle, "0.00");
    const QString cos4 = F(r.PurlinSlopeCos, "0.0000"), sin4 = F(r.PurlinSlopeSin, "0.0000");
    const QString gp = F(Num(rec, kRoofLoad), "0"), snow = F(Num(rec, kSnowLoad), "0");
    const QString B = F(Num(rec, kPitch), "0.000");
    const QString bh = F(r.PurlinPitchHorizontal, "0.000");
    const QString cosB = F(r.PurlinSlopeCos * Num(rec, kPitch), "0.000");
    const QString l1 = F(r.PurlinLoad1, "0.00"), l2 = F(r.PurlinLoad2, "0.00");
    // These four fragments are the right-hand sides shared by the wind lines: one set without
    // snow, one with 0.35S added to G+P.
    const QString noSnowX = "=" + gp + "×" + bh + "×" + cos4;
    const QString snowX = "=(" + gp + "＋0.35×" + snow + ")×" + bh + "×" + cos4;
    const QString noSnowY = "ﾟ=" + gp + "×" + cosB + "×" + sin4 + "=";
    const QString snowY = "ﾟ=(" + gp + "＋0.35×" + snow + ")×" + cosB + "×" + sin4 + "=";

    // Here ① adds 0.7S and uses cosθ·B, while ② uses the results' horizontal pitch, which is the
    // reverse of the normal block.
    Line(s, "                     (長期)　w=((G+P)+0.7S)･B=(" + gp + "＋0.7×" + snow + ")×" + cosB + "=" + l1
                + "N/m");
    Line(s, kIn28 + "wx=w･cos" + theta + "ﾟ=" + l1 + "×" + cos4 + "=" + F(r.PurlinLoad1X, "0.00")
                + "N/m　　　　　 ―――①");
    Line(s, kIn28 + "wy=w･sin" + theta + "ﾟ=" + l1 + "×" + sin4 + "=" + F(r.PurlinLoad1Y, "0.00") + "N/m");
    Line(s, "                   (積雪時)　w=((G+P)+S)･B=(" + gp + "＋" + snow + ")×" + bh + "=" + l2 + "N/m");
    Line(s, kIn28 + "wx=w･cos" + theta + "ﾟ=" + l2 + "×" + cos4 + "=" + F(r.PurlinLoad2X, "0.00")
                + "N/m　　　　　 ―――②");
    Line(s, kIn28 + "wy=w･sin" + theta + "ﾟ=" + l2 + "×" + sin4 + "=" + F(r.PurlinLoad2Y, "0.00") + "N/m");

    const QString w1 = "＋" + F(Num(rec, kWindPressure), "0") + "×" + B + "=";
    // Each wind case picks its formula by magnitude. Example: no-snow -150 against snow 120 shows
    // the no-snow line, since 150 ≥ 120.
    if (std::fabs(r.PurlinWindPressureXNoSnow) >= std::fabs(r.PurlinWindPressureXSnow)) {
        Line(s, "               (風圧時)正圧 wx=(G+P)･B･cos" + theta + "ﾟ" + "+W1･B");
        Line(s, kIn30 + noSnowX + w1 + F(r.PurlinWindPressureXNoSnow, "0.00") + "N/m   ―――③");
    } else {
        Line(s, "               (風圧時)正圧 wx=((G+P)+0.35S)･B･cos" + theta + "ﾟ" + "+W1･B");
        Line(s, kIn30 + snowX + w1 + F(r.PurlinWindPressureXSnow, "0.00") + "N/m   ―――③");
    }
    const QString w2 = "－" + F(Num(rec, kWindSuction), "0") + "×" + B + "=";
    if (std::fabs(r.PurlinWindSuctionXNoSnow) >= std::fabs(r.PurlinWindSuctionXSnow)) {
        Line(s, "                       負圧 wx=(G+P)･B･cos" + theta + "ﾟ" + "-W2･B");
        Line(s, kIn30 + noSnowX + w2 + F(r.PurlinWindSuctionXNoSnow, "0.00") + "N/m   ―――④");
    } else {
        Line(s, "                       負圧 wx=((G+P)+0.35S)･B･cos" + theta + "ﾟ" + "-W2･B");
        Line(s, kIn30 + snowX + w2 + F(r.PurlinWindSuctionXSnow, "0.00") + "N/m   ―――④");
    }
    // wy follows the wind case that the span compares (③ or ④).
    if (std::fabs(r.PurlinLoad3X) >= std::fabs(r.PurlinLoad4X))
        Line(s, kIn28 + "wy=(G+P)･sin" + theta + noSnowY + F(r.PurlinWindYNoSnow, "0.00") + "N/m");
    else
        Line(s, kIn28 + "wy=((G+P)+0.35S)･sin" + theta + snowY + F(r.PurlinWindYSnow, "0.00") + "N/m");

    if (eaves) {
        Line(s, kIn15 + "軒先部");
        const QString w3 = "－" + F(Num(rec, kEavesSuction), "0") + "×" + B + "=";
        // At the eaves the wx choice also picks the wy line, so both lines always show the same
        // load case.
        if (std::fabs(r.PurlinEavesXNoSnow) >= std::fabs(r.PurlinEavesXSnow)) {
            Line(s, "               (風圧時)負圧 wx=(G+P)･B･cos" + theta + "ﾟ" + "-W3･B");
            Line(s, kIn30 + noSnowX + w3 + F(r.PurlinEavesXNoSnow, "0.00") + "N/m  ―――⑤");
            Line(s, kIn28 + "wy=(G+P)･B･sin" + theta + noSnowY + F(r.PurlinEavesYNoSnow, "0.00") + "N/m");
        } else {
            Line(s, "               (風圧時)負圧 wx=((G+P)+0.35S)･B･cos" + theta + "ﾟ" + "-W3･B");
            Line(s, kIn30 + snowX + w3 + F(r.PurlinEavesXSnow, "0.00") + "N/m  ―――⑤");
            Line(s, kIn28 + "wy=((G+P)+0.35S)･B･sin" + theta + snowY + F(r.PurlinEavesYSnow, "0.00") + "N/m");
        }
    }
}

void ShearAreaLines(DrawingSurface& s, const CaseRecord& rec, PurlinFamily family, double awx, double awy) {
    // The formula text uses the section dimensions stored in the record, while Awx and Awy are the
    // caller's values; None prints nothing.
    const QString H = F(Num(rec, kDepth), "0.0#");
    const QString B = F(Num(rec, kWidth), "0.0#");
    const QString C = F(Num(rec, kLip), "0.0");
    const QString t1 = F(Num(rec, kWebT), "0.0#");
    const QString t2 = F(Num(rec, kFlangeT), "0.0#");
    const QString Awx = F(awx, "0.000");
    const QString Awy = F(awy, "0.000");
    switch (family) {
    case PurlinFamily::LippedChannel:
        Line(s, kIn16 + "Awx=[{(" + H + "－" + t2 + "×2)＋(" + C + "＋" + C + "－" + t2 + "×2)}×" + t1
                    + "]×0.75=" + Awx + "cm2 (欠損率 25％)");
        Line(s, kIn16 + "Awy={(" + B + "－" + t1 + "×2)" + "×" + t2 + "}×2=" + Awy + "cm2");
        break;
    case PurlinFamily::Channel:
        Line(s, kIn16 + "Awx=(" + H + "－" + t2 + "×2)×" + t1 + "×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        Line(s, kIn16 + "Awy=(" + B + "－" + t1 + ")×" + t2 + "×2=" + Awy + "cm2");
        break;
    case PurlinFamily::SquareTube:
    case PurlinFamily::RectangularTube:
        Line(s, kIn16 + "Awx={(" + H + "－" + t2 + "×2}×" + t1 + "×2×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        Line(s, kIn16 + "Awy={(" + B + "－" + t1 + "×2}×" + t2 + "×2=" + Awy + "cm2");
        break;
    case PurlinFamily::EqualAngle:
    case PurlinFamily::UnequalAngle:
        Line(s, kIn16 + "Awx={(" + H + "－" + t2 + ")×" + t1 + "}×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        Line(s, kIn16 + "Awy=(" + B + "－" + t1 + ")×" + t2 + "=" + Awy + "cm2");
        break;
    case PurlinFamily::None:
        break;
    }
}

// Section name, Ix..Zy, fb, the bending stresses and the bending check; the
// same on both pages. Returns fs for the shear check.
double SectionAndBending(DrawingSurface& s, const CaseRecord& rec, bool longTerm, double mx, double my,
                         double sigmaX, double sigmaY, double ratio) {
    // Zx and Zy come from the record for both the property line and the stress lines, so both show
    // the same digits.
    const QString Zx = F(Num(rec, kZx), "0.0#"), Zy = F(Num(rec, kZy), "0.0#");
    Line(s, kIn16 + "使用材料 " + Text(rec, kSectionName));
    Line(s, kIn16 + "――――――――――――――――――――――――");
    Line(s, kIn16 + "Ix=" + F(Num(rec, kIx), "0.0") + "cm4  Iy=" + F(Num(rec, kIy), "0.0") + "cm4  Zx=" + Zx
                + "cm3  Zy=" + Zy + "cm3");
    Empty(s);
    // longTerm picks both this fb and the returned fs, so bending and shear are checked against
    // allowables of the same term.
    const double fbValue = longTerm ? PurlinFbLongTerm : PurlinFbShortTerm;
    const QString fb = F(fbValue, "0");
    Line(s, kIn16 + "fb=" + fb + (longTerm ? "N/cm2 (長期)(軽微な構造材の為)" : "N/cm2 (短期)(軽微な構造材の為)"));
    const QString sbx = F(sigmaX, "0"), sby = F(sigmaY, "0");
    // 100·Mx turns Nm into N·cm, so stresses are in N/cm2. Example: Mx 450 Nm over Zx 9.5 shows
    // 45000/9.5.
    Line(s, kIn16 + "σbx=Mx/Zx=" + F(100 * mx, "0") + "/" + Zx + "=" + sbx + "N/cm2");
    Line(s, kIn16 + "σby=My/Zy=" + F(100 * my, "0") + "/" + Zy + "=" + sby + "N/cm2");
    RatioCheck(s, kIn16 + "σb/fb=σbx/fb＋σby/fb",
               QStringLiteral("                      =") + sbx + "/" + fb + "＋" + sby + "/" + fb + "="
                   + F(ratio, "0.000"),
               ratio);
    return longTerm ? PurlinFsLongTerm : PurlinFsShortTerm;
}

// τ lines (their unit literal is "N") and the shear check.
void ShearLines(DrawingSurface& s, double qx, double qy, double awx, double awy, double tauX, double tauY,
                double fsValue, double ratio) {
    const QString tx = F(tauX, "0"), ty = F(tauY, "0");
    const QString fs = F(fsValue, "0");
    Line(s, kIn16 + "τx=Qx/Awx=" + F(qx, "0.00") + "/" + F(awx, "0.000") + "=" + tx + "N");
    Line(s, kIn16 + "τy=Qy/Awy=" + F(qy, "0.00") + "/" + F(awy, "0.000") + "=" + ty + "N");
    RatioCheck(s, kIn16 + "τ/fs=τx/fs＋τy/fs",
               QStringLiteral("                     =") + tx + "/" + fs + "＋" + ty + "/" + fs + "="
                   + F(ratio, "0.000"),
               ratio);
}

QString TotalDeflectionLine(double dx, double dy, double d) {
    // Used by both pages. The formula gives 0.5 for 0.3 and 0.4, and the value printed is d as
    // passed in.
    return QStringLiteral("                 δ=SQR(δx^2＋δy^2)=SQR(") + F(dx, "0.000") + "^2＋" + F(dy, "0.000")
           + "^2)=" + F(d, "0.000") + "cm";
}

}  // namespace

PurlinInputs PurlinInputsFromRecord(const CaseRecord& rec) {
    // Every member comes straight from one record field, and each option group becomes one enum
    // value. heavySnow is set only when field 29 reads exactly 1.
    PurlinInputs in;
    in.slopeMode = PurlinSlopeModeFromOptions(On(rec, kSlopeRatio), On(rec, kSlopeDegrees));
    in.support = PurlinSupportFromOptions(On(rec, kSimple), On(rec, kTwoSpans), On(rec, kThreeSpans));
    in.family = PurlinFamilyFromOptions(On(rec, kLippedChannel), On(rec, kEqualAngle), On(rec, kUnequalAngle),
                                        On(rec, kChannel), On(rec, kSquareTube), On(rec, kRectTube));
    in.eaves = On(rec, kEavesOn);
    in.heavySnow = Num(rec, kHeavySnow) == 1;
    in.PurlinSpan = Num(rec, kSpan);
    in.PurlinPitch = Num(rec, kPitch);
    in.PurlinRoofLoad = Num(rec, kRoofLoad);
    in.PurlinSnowLoad = Num(rec, kSnowLoad);
    in.PurlinWindPressure = Num(rec, kWindPressure);
    in.PurlinWindSuction = Num(rec, kWindSuction);
    in.PurlinEavesLength = Num(rec, kEavesLength);
    in.PurlinEavesWindSuction = Num(rec, kEavesSuction);
    in.PurlinSlopeValue = Num(rec, kSlopeValue);
    in.SectionIx = Num(rec, kIx);
    in.SectionIy = Num(rec, kIy);
    in.SectionZx = Num(rec, kZx);
    in.SectionZy = Num(rec, kZy);
    in.SectionDepth = Num(rec, kDepth);
    in.SectionWidth = Num(rec, kWidth);
    in.SectionLip = Num(rec, kLip);
    in.SectionWebThickness = Num(rec, kWebT);
    in.SectionFlangeThickness = Num(rec, kFlangeT);
    in.SectionShearAreaX = Num(rec, kShearAreaX);
    in.SectionShearAreaY = Num(rec, kShearAreaY);
    return in;
}

void DrawPurlinMainPage(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r) {
    const PurlinInputs in = PurlinInputsFromRecord(rec);

    Line(s, "             ◇ " + Text(rec, kPlace));
    DrawSpanSketch(s, rec, in.support);

    // Results that could not be calculated (no slope mode or support, a zero
    // section value) would print zeros with O.K verdicts: the page keeps only
    // the inputs read from the record, without θ and B·cosθ.
    if (r.valid) {
        Line(s, "            　　屋 根 勾 配 ････････････････ θ=" + F(r.PurlinSlopeAngle, "0.00") + "°");
        Line(s, "            　　母屋ピッチ ･････････････････ B=" + F(Num(rec, kPitch), "0.000") + "m (水平"
                    + F(r.PurlinSlopeCos * Num(rec, kPitch), "0.000") + "m)");
    }
    Line(s, "                水平面屋根荷重(固定+積載) ･･ G+P=" + F(Num(rec, kRoofLoad), "0") + "N/m2");
    Line(s, "                積 雪 荷 重 ････････････････ S=" + F(Num(rec, kSnowLoad), "0") + "N/m2");
    Line(s, "                風  圧  力 (正圧)･･･････････ W1=＋" + F(Num(rec, kWindPressure), "0") + "N/m2");
    Line(s, "                           (負圧)･･･････････ W2=－" + F(Num(rec, kWindSuction), "0") + "N/m2");
    if (in.eaves)
        Line(s, "                軒先部風圧力(負圧)･･････････ W3=－" + F(Num(rec, kEavesSuction), "0") + "N/m2");
    Empty(s);
    if (!r.valid) return;

    // Values other than 0 and 1 print no load block, though the empty line still follows;
    // PurlinInputsFromRecord treats such values as the normal region.
    const double heavySnow = Num(rec, kHeavySnow);
    if (heavySnow == 0)
        NormalLoadLines(s, rec, r, in.eaves);
    else if (heavySnow == 1)
        HeavySnowLoadLines(s, rec, r, in.eaves);
    Empty(s);

    // On the span the sentence compares ③ with ④; the eaves page compares ③ with ⑤.
    const QString sentence = GoverningSentence(r.PurlinLoad1X, r.PurlinLoad2X, r.PurlinLoad3X, r.PurlinLoad4X,
                                               QStringLiteral("③"), QStringLiteral("④"));
    if (!sentence.isEmpty()) Line(s, sentence);
    Line(s, kIn16 + "―――――――――――――――――――――――――");
    Empty(s);

    const QString wx = F(r.PurlinDesignLoadX, "0.00"), wy = F(r.PurlinDesignLoadY, "0.00");
    const QString L1 = F(in.PurlinSpan, "0.000");
    const QString Mx = F(r.PurlinMomentX, "0.00"), My = F(r.PurlinMomentY, "0.00");
    const QString Qx = F(r.PurlinShearX, "0.00"), Qy = F(r.PurlinShearY, "0.00");
    // The coefficients printed for each support are text only; Mx to Qy are the results' values.
    // None prints neither heading nor formulas.
    switch (in.support) {
    case PurlinSupport::Simple:
        Line(s, kIn16 + "単純梁として");
        Line(s, kIn16 + "Mx=wx･L1^2/8=" + wx + "×" + L1 + "^2/8=" + Mx + "Nm");
        Line(s, kIn16 + "My=wy･L1^2/8=" + wy + "×" + L1 + "^2/8=" + My + "Nm");
        Line(s, kIn16 + "Qx=wx･L1/2=" + wx + "×" + L1 + "/2=" + Qx + "N");
        Line(s, kIn16 + "Qy=wy･L1/2=" + wy + "×" + L1 + "/2=" + Qy + "N");
        break;
    case PurlinSupport::TwoSpans:
        Line(s, kIn16 + "２連続梁として");
        Line(s, kIn16 + "Mx=wx･L1^2/8=" + wx + "×" + L1 + "^2/8=" + Mx + "Nm");
        Line(s, kIn16 + "My=wy･L1^2/8=" + wy + "×" + L1 + "^2/8=" + My + "Nm");
        Line(s, kIn16 + "Qx=5wx･L1/8=5×" + wx + "×" + L1 + "/8=" + Qx + "N");
        Line(s, kIn16 + "Qy=5wy･L1/8=5×" + wy + "×" + L1 + "/8=" + Qy + "N");
        break;
    case PurlinSupport::ThreeSpans:
        Line(s, kIn16 + "３連続梁として");
        Line(s, kIn16 + "Mx=wx･L1^2/10=" + wx + "×" + L1 + "^2/10=" + Mx + "Nm");
        Line(s, kIn16 + "My=wy･L1^2/10=" + wy + "×" + L1 + "^2/10=" + My + "Nm");
        Line(s, kIn16 + "Qx=3wx･L1/5=3×" + wx + "×" + L1 + "/5=" + Qx + "N");
        Line(s, kIn16 + "Qy=3wy･L1/5=3×" + wy + "×" + L1 + "/5=" + Qy + "N");
        break;
    case PurlinSupport::None:
        break;
    }
    Empty(s);

    // Only the x design load is compared to pick the term; the y load plays no part.
    const bool longTerm = LongTermGoverns(r.PurlinDesignLoadX, r.PurlinLoad1X);
    const double fs =
        SectionAndBending(s, rec, longTerm, r.PurlinMomentX, r.PurlinMomentY, r.PurlinBendingStressX,
                          r.PurlinBendingStressY, r.PurlinBendingRatioX + r.PurlinBendingRatioY);

    // After the recomputation the record's shear areas are the ones used.
    ShearAreaLines(s, rec, in.family, r.SectionShearAreaX, r.SectionShearAreaY);
    ShearLines(s, r.PurlinShearX, r.PurlinShearY, r.SectionShearAreaX, r.SectionShearAreaY, r.PurlinShearStressX,
               r.PurlinShearStressY, fs, r.PurlinShearRatioX + r.PurlinShearRatioY);

    // Multiplying by 0.01 turns N/m into N/cm and 100 turns the span from m into cm, so δ is in cm
    // with E printed as 2.05×10^7. Example: wx 850 N/m prints 8.5000.
    const QString wxc = F(0.01 * r.PurlinDesignLoadX, "0.0000"), wyc = F(0.01 * r.PurlinDesignLoadY, "0.0000");
    const double lengthCm = 100 * in.PurlinSpan;
    const QString L = F(lengthCm, "0.0#");
    const QString Ix = F(in.SectionIx, "0.0"), Iy = F(in.SectionIy, "0.0");
    const QString dx = F(r.PurlinDeflectionX, "0.000"), dy = F(r.PurlinDeflectionY, "0.000");
    // None prints no δx or δy lines, yet the total line and the verdict below still print.
    switch (in.support) {
    case PurlinSupport::Simple:
        Line(s, kIn16 + "δx=5Wx･L^4/384E･Ix");
        Line(s, kIn19 + "=(5×" + wxc + "×" + L + "^4)/(384×2.05×10^7×" + Ix + ")=" + dx + "cm");
        Line(s, kIn16 + "δy=5Wy･L^4/384E･Iy");
        Line(s, kIn19 + "=(5×" + wyc + "×" + L + "^4)/(384×2.05×10^7×" + Iy + ")=" + dy + "cm");
        break;
    case PurlinSupport::TwoSpans:
        Line(s, kIn16 + "δx=Wx･L^4/185E･Ix");
        Line(s, kIn19 + "=(" + wxc + "×" + L + "^4)/(185×2.05×10^7×" + Ix + ")=" + dx + "cm");
        Line(s, kIn16 + "δy=Wy･L^4/185E･Iy");
        Line(s, kIn19 + "=(" + wyc + "×" + L + "^4)/(185×2.05×10^7×" + Iy + ")=" + dy + "cm");
        break;
    case PurlinSupport::ThreeSpans:
        Line(s, kIn16 + "δx=Wx･L^4/145E･Ix");
        Line(s, kIn19 + "=(" + wxc + "×" + L + "^4)/(145×2.05×10^7×" + Ix + ")=" + dx + "cm");
        Line(s, kIn16 + "δy=Wy･L^4/145E･Iy");
        Line(s, kIn19 + "=(" + wyc + "×" + L + "^4)/(145×2.05×10^7×" + Iy + ")=" + dy + "cm");
        break;
    case PurlinSupport::None:
        break;
    }
    Line(s, TotalDeflectionLine(r.PurlinDeflectionX, r.PurlinDeflectionY, r.PurlinDeflection));
    // The span check uses the full row table, from L/300 to L/150.
    DeflectionVerdict(s, lengthCm, SpanLimitDivisor(rec), r.PurlinDeflection);
}

void DrawPurlinEavesPage(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r) {
    const PurlinInputs in = PurlinInputsFromRecord(rec);
    const double L2 = in.PurlinEavesLength;

    // Five empty lines push this page's text down before its heading.
    for (int i = 0; i < 5; ++i) Empty(s);
    Line(s, kIn16 + "・軒先部");

    // The sketch is a cantilever: a beam at y 2000 from x 2500 to 3500 and a fixed end drawn as a
    // heavy stroke at x 2500. It also has a load band from 1800 to 2000 with 21 hatch lines (2500
    // + 50×20 = 3500) and a dimension line at 2600 with end ticks from 2300.
    s.SetDrawWidth(2);
    s.Line(2500, 2000, 3500, 2000);
    s.Line(2500, 1750, 2500, 2250);
    s.SetDrawWidth(1);
    s.Line(2500, 1800, 3500, 1800);
    for (int i = 0; i <= 20; ++i) s.Line(2500 + 50 * i, 1800, 2500 + 50 * i, 2000);
    s.Line(2500, 2600, 3500, 2600);
    s.Line(2500, 2300, 2500, 2600);
    s.Line(3500, 2300, 3500, 2600);
    s.SetCurrentX(2900);
    s.SetCurrentY(1550);
    // The load label keeps the text size the page started with.
    Line(s, QStringLiteral("ｗ"));
    s.SetFontSize(9);
    s.SetCurrentX(2800);
    s.SetCurrentY(2400);
    // Lengths under 1 m use the mask "0" instead of "0,000"; for example, 0.6 m is labelled from
    // 600.
    Line(s, F(1000 * L2, L2 < 1 ? "0" : "0,000"));
    s.SetFontSize(11);
    s.SetCurrentX(0);
    // Font 11 and the cursor at (0, 3200) start the text below the sketch.
    s.SetCurrentY(3200);

    // Without eaves results (a case that could not be calculated, or one
    // stored without the eaves check) the page would show zeros passing every
    // check: it keeps only its title and sketch.
    if (!r.valid || !in.eaves) return;

    const QString sentence = GoverningSentence(r.PurlinLoad1X, r.PurlinLoad2X, r.PurlinLoad3X, r.PurlinLoad5X,
                                               QStringLiteral("③"), QStringLiteral("⑤"));
    if (!sentence.isEmpty()) Line(s, sentence);
    Line(s, kIn16 + "――――――――――――――――――――――――――");
    Empty(s);

    // The blocks below use the eaves results throughout, except for the shear areas, which are the
    // section's values shared with the main page.
    const QString wx = F(r.PurlinEavesDesignLoadX, "0.00"), wy = F(r.PurlinEavesDesignLoadY, "0.00");
    const QString l2 = F(L2, "0.000");
    Line(s, kIn16 + "片持梁として");
    // The cantilever moment is wL^2/2 and the shear is wL. Example: wx 300 N/m on 1.2 m gives
    // 300×1.44/2 = 216 Nm by the formula; the printed value is the result's own.
    Line(s, kIn16 + "Mx=wx･L2^2/2=" + wx + "×" + l2 + "^ 2/2=" + F(r.PurlinEavesMomentX, "0.00") + "Nm");
    Line(s, kIn16 + "My=wy･L2^2/2=" + wy + "×" + l2 + "^ 2/2=" + F(r.PurlinEavesMomentY, "0.00") + "Nm");
    Line(s, kIn16 + "Qx=wx･L2=" + wx + "×" + l2 + "=" + F(r.PurlinEavesShearX, "0.00") + "N");
    Line(s, kIn16 + "Qy=wy･L2=" + wy + "×" + l2 + "=" + F(r.PurlinEavesShearY, "0.00") + "N");
    Empty(s);

    // The term is set by the eaves design wx, so this page can use long-term allowables while the
    // main page uses short-term ones, or the reverse.
    const bool longTerm = LongTermGoverns(r.PurlinEavesDesignLoadX, r.PurlinLoad1X);
    const double fs = SectionAndBending(s, rec, longTerm, r.PurlinEavesMomentX, r.PurlinEavesMomentY,
                                        r.PurlinEavesBendingStressX, r.PurlinEavesBendingStressY,
                                        r.PurlinEavesBendingRatioX + r.PurlinEavesBendingRatioY);
    ShearLines(s, r.PurlinEavesShearX, r.PurlinEavesShearY, r.SectionShearAreaX, r.SectionShearAreaY,
               r.PurlinEavesShearStressX, r.PurlinEavesShearStressY, fs,
               r.PurlinEavesShearRatioX + r.PurlinEavesShearRatioY);

    const QString wxc = F(0.01 * r.PurlinEavesDesignLoadX, "0.0000");
    const QString wyc = F(0.01 * r.PurlinEavesDesignLoadY, "0.0000");
    const double lengthCm = 100 * L2;
    const QString L = F(lengthCm, "0.0#");
    const QString dx = F(r.PurlinEavesDeflectionX, "0.000"), dy = F(r.PurlinEavesDeflectionY, "0.000");
    // The cantilever coefficient 1/8 applies whatever the span's support, and the verdict uses
    // EavesLimitDivisor, which has no L/300.
    Line(s, kIn16 + "δx=wx･L^4/8E･Ix");
    Line(s, kIn19 + "=(" + wxc + "×" + L + "^4)/(8×2.05×10^7×" + F(in.SectionIx, "0.0") + ")=" + dx + "cm");
    Line(s, kIn16 + "δy=wy･L^4/8E･Iy");
    Line(s, kIn19 + "=(" + wyc + "×" + L + "^4)/(8×2.05×10^7×" + F(in.SectionIy, "0.0") + ")=" + dy + "cm");
    Line(s, TotalDeflectionLine(r.PurlinEavesDeflectionX, r.PurlinEavesDeflectionY, r.PurlinEavesDeflection));
    DeflectionVerdict(s, lengthCm, EavesLimitDivisor(rec), r.PurlinEavesDeflection);
}
