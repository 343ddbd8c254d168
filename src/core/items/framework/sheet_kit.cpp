/*
 * Helpers that the items' sheets share. They read record values, format numbers, and print check
 * lines with their verdict words, putting NG checks in the NG colour. They also print the bending,
 * shear, buckling, span-force, deflection and load lines, and draw the beam, cantilever and column
 * sketches. Formula lines print the formula, then the same formula with the formatted values, then
 * the result. The span helpers take their factors from SpanCoefficientsFor, the table the
 * calculations use, and print nothing for a span count other than 1, 2 or 3.
 */
#include "items/framework/sheet_kit.h"

#include <cmath>

#include "common/numfmt.h"
#include "common/palette.h"

namespace sheet {

double Num(const CaseRecord& rec, int field) { return RecordNumber(rec, field); }
bool On(const CaseRecord& rec, int field) { return RecordOn(rec, field); }
QString Text(const CaseRecord& rec, int field) { return FieldText(RecordField(rec, field)); }

// The mask is read as Latin-1 text and handed to Format unchanged.
QString F(double v, const char* mask) { return Format(v, QString::fromLatin1(mask)); }

void PrintLine(DrawingSurface& s, const QString& text) { s.PrintText(text); }
void Empty(DrawingSurface& s) { s.Print(); }

// Failing lines are printed in kColorNg and the failing check is reported to the surface. The
// colour is then set to kColorOk, whatever it was before the call.
void Failing(DrawingSurface& s, const std::vector<QString>& lines) {
    s.SetForeColor(kColorNg);
    for (const auto& l : lines) PrintLine(s, l);
    s.ReportFailingCheck();
    s.SetForeColor(kColorOk);
}

void CheckLines(DrawingSurface& s, std::vector<QString> lines, calc::Verdict verdict, const QString& limit,
                const VerdictSpelling& spelling) {
    // With no verdict, lines that are blank or only spaces are left out and no verdict words are
    // added.
    if (verdict == calc::Verdict::None) {
        for (const auto& l : lines)
            if (!l.trimmed().isEmpty()) PrintLine(s, l);
        return;
    }
    // The verdict words go on the last line, so the caller must pass at least one line whenever
    // there is a verdict.
    lines.back() += VerdictWords(verdict, limit, spelling);
    if (verdict == calc::Verdict::Ng) {
        Failing(s, lines);
        return;
    }
    for (const auto& l : lines) PrintLine(s, l);
}

// The head line is optional, the limit text is always "1", and one blank line follows the check.
void RatioCheck(DrawingSurface& s, const QString& head, const QString& value, calc::Verdict verdict) {
    std::vector<QString> lines;
    if (!head.isEmpty()) lines.push_back(head);
    lines.push_back(value);
    CheckLines(s, lines, verdict, QStringLiteral("1"));
    Empty(s);
}

void BendingCheck(DrawingSurface& s, double mx, double my, double zx, double zy, double sigmaX, double sigmaY,
                  double fb, double ratio, calc::Verdict verdict) {
    const QString Zx = F(zx, "0.0#"), Zy = F(zy, "0.0#");
    const QString sbx = F(sigmaX, "0"), sby = F(sigmaY, "0"), fbText = F(fb, "0");
    // Moments are printed multiplied by 100, so a moment of 250 becomes "25000"; the σ values are
    // printed as passed in, not recomputed from these texts.
    PrintLine(s, Indent(16) + "σbx=Mx/Zx=" + F(100 * mx, "0") + "/" + Zx + "=" + sbx + "N/cm2");
    PrintLine(s, Indent(16) + "σby=My/Zy=" + F(100 * my, "0") + "/" + Zy + "=" + sby + "N/cm2");
    RatioCheck(s, Indent(16) + "σb/fb=σbx/fb＋σby/fb",
               Indent(22) + "=" + sbx + "/" + fbText + "＋" + sby + "/" + fbText + "=" + F(ratio, "0.000"), verdict);
}

void ShearCheck(DrawingSurface& s, double qx, double qy, double awx, double awy, double tauX, double tauY,
                double fs, double ratio, calc::Verdict verdict) {
    const QString tx = F(tauX, "0"), ty = F(tauY, "0"), fsText = F(fs, "0");
    // Shear forces and areas are printed as passed in, with two and three decimals; the τ values
    // come from the caller.
    PrintLine(s, Indent(16) + "τx=Qx/Awx=" + F(qx, "0.00") + "/" + F(awx, "0.000") + "=" + tx + "N");
    PrintLine(s, Indent(16) + "τy=Qy/Awy=" + F(qy, "0.00") + "/" + F(awy, "0.000") + "=" + ty + "N");
    RatioCheck(s, Indent(16) + "τ/fs=τx/fs＋τy/fs",
               Indent(21) + "=" + tx + "/" + fsText + "＋" + ty + "/" + fsText + "=" + F(ratio, "0.000"), verdict);
}

void DeflectionVerdict(DrawingSurface& s, double lengthCm, const calc::DeflectionCheck& check,
                       const char* lengthMask) {
    // With divisor 200, a length of 600 printed under mask "0" and a limit of 3, the limit text
    // reads "L/200=600/200=3.000cm".
    const int n = check.divisor;
    const QString limit = QStringLiteral("L/%1=").arg(n) + F(lengthCm, lengthMask) + QStringLiteral("/%1=").arg(n) +
                          F(check.limit, "0.000") + "cm";
    // The verdict goes on one line holding only the indent, spelled the kOwnLine way.
    CheckLines(s, {Indent(19)}, check.verdict, limit, kOwnLine);
}

// Every coordinate of the column sketch is shifted down by dy, so a lower block on a two-a-page
// sheet draws its sketch with its own block.
void ColumnSketch(DrawingSurface& s, double dy) {
    s.SetDrawWidth(2);
    s.Line(9200, 1800 + dy, 9200, 3300 + dy);
    s.SetDrawWidth(1);
    for (double y : {1800.0 + dy, 3300.0 + dy}) {
        s.Line(9200, y, 9350, y - 75);
        s.Line(9350, y - 75, 9350, y + 75);
        s.Line(9350, y + 75, 9200, y);
    }
    s.Line(9000, 1800 + dy, 9000, 3300 + dy);
    // Thirty-one hatch lines, 50 apart, cover exactly the member's 1500 height, from 1800 to 3300.
    for (int i = 0; i <= 30; ++i) s.Line(9000, 1800 + dy + 50 * i, 9200, 1800 + dy + 50 * i);
    s.Line(9400, 2300 + dy, 9400, 2800 + dy);
    s.Line(9400, 2800 + dy, 9325, 2650 + dy);
    s.Line(9800, 1800 + dy, 9800, 3300 + dy);
    s.Line(9500, 1800 + dy, 9800, 1800 + dy);
    s.Line(9500, 3300 + dy, 9800, 3300 + dy);
    const struct {
        double x, y;
        const char* text;
    } labels[] = {{9900, 2450, "H"}, {8750, 2400, "ｗ"}, {9450, 2450, "N"}};
    // The labels H, ｗ and N are placed at fixed x positions, with their y shifted by dy like the
    // lines.
    for (const auto& l : labels) {
        s.SetCurrentX(l.x);
        s.SetCurrentY(l.y + dy);
        PrintLine(s, QString::fromUtf8(l.text));
    }
}

void BucklingLines(DrawingSurface& s, double lkCm, double ix, double iy, double lambdaX, double lambdaY,
                   double lambda, double fc) {
    const QString in16 = Indent(16);
    const QString lk = F(lkCm, "0.0"), lam = F(lambda, "0.00"), fcText = F(fc, "0");
    PrintLine(s, in16 + "λx=Lk/ix" + "=" + lk + "/" + F(ix, "0.0#") + "=" + F(lambdaX, "0.00"));
    PrintLine(s, in16 + "λy=Lk/iy" + "=" + lk + "/" + F(iy, "0.0#") + "=" + F(lambdaY, "0.00") + "    ∴λ=" + lam);
    // The bound 120 and the constants 120 and 23500 in the printed texts equal
    // kBucklingLambdaLimit and kBucklingStrength. λ = 120 prints the first formula, the same
    // choice AllowableCompressiveStress makes.
    if (lambda <= 120) {
        PrintLine(s, in16 + "fc=[{1-0.4(λ/Λ)^2}F]/ν");
        PrintLine(s, Indent(18) + "=[{1-0.4×(" + lam + "/120)^2}×23500" + "]/{3/2＋(2/3×" + lam + "/120)^2}=" + fcText
                    + "N/cm2");
    } else {
        PrintLine(s, in16 + "fc=0.277F/(λ/Λ)^2=0.277×23500/(" + lam + "/120)^2=" + fcText + "N/cm2");
    }
}

namespace {

// The headings are indexed by span count − 1, in the order of the coefficient table.
const QString kSpanHeadings[] = {QStringLiteral("単純梁として"), QStringLiteral("２連続梁として"),
                                 QStringLiteral("３連続梁として")};

QString Coefficient(double v) { return QString::number(v); }
// A factor of 1 is not written: "wx･L/2", but "5wx･L/8" and "5×".
QString FactorPrefix(double v, const QString& times = {}) { return v == 1 ? QString() : Coefficient(v) + times; }

}  // namespace

// Formulas join symbols with ･ and the value lines join numbers with ×. A simple beam prints
// "wx･L^2/8" and then, for example, "0.50×6.000^2/8".
QString MomentFormula(const SpanCoefficients& k, const QString& w, const QString& L) {
    return w + "･" + L + "^2/" + Coefficient(k.moment);
}
QString MomentValues(const SpanCoefficients& k, const QString& w, const QString& L) {
    return w + "×" + L + "^2/" + Coefficient(k.moment);
}
// A two-span beam prints "5wx･L/8" and "5×0.50×6.000/8"; a simple beam, whose factor is 1, prints
// "wx･L/2".
QString ShearFormula(const SpanCoefficients& k, const QString& w, const QString& L) {
    return FactorPrefix(k.shear) + w + "･" + L + "/" + Coefficient(k.shearOver);
}
QString ShearValues(const SpanCoefficients& k, const QString& w, const QString& L) {
    return FactorPrefix(k.shear, QStringLiteral("×")) + w + "×" + L + "/" + Coefficient(k.shearOver);
}
// A simple beam prints "5wx･L^4/384E･Ix"; for a factor of 1 only the divisor stands before E.
QString DeflectionFormula(const SpanCoefficients& k, const QString& w, const QString& L, const QString& I) {
    return FactorPrefix(k.deflection) + w + "･" + L + "^4/" + Coefficient(k.deflectionOver) + "E･" + I;
}
// E is the fixed text "2.05×10^7", the factors DeflectionConstant multiplies
// in that order; it is never formatted from a computed value.
QString DeflectionValues(const SpanCoefficients& k, const QString& w, const QString& L, const QString& I) {
    return "(" + FactorPrefix(k.deflection, QStringLiteral("×")) + w + "×" + L + "^4)/(" +
           Coefficient(k.deflectionOver) + "×2.05×10^7×" + I + ")";
}

void SpanForceLines(DrawingSurface& s, int spans, const QString& symbol, double loadX, double loadY, double length,
                    double momentX, double momentY, double shearX, double shearY) {
    const SpanCoefficients* k = SpanCoefficientsFor(spans);
    // An unknown span count prints nothing, not even the heading.
    if (!k) return;
    PrintLine(s, Indent(16) + kSpanHeadings[spans - 1]);
    SpanForceLinesWithoutHeading(s, *k, symbol, loadX, loadY, length, momentX, momentY, shearX, shearY);
}

void SpanForceLinesWithoutHeading(DrawingSurface& s, const SpanCoefficients& k, const QString& symbol, double loadX,
                                  double loadY, double length, double momentX, double momentY, double shearX,
                                  double shearY) {
    const QString in16 = Indent(16);
    // Loads are printed with two decimals and the length with three, in the value part of all four
    // lines.
    const QString wx = F(loadX, "0.00"), wy = F(loadY, "0.00"), span = F(length, "0.000");
    const QString WX = QStringLiteral("wx"), WY = QStringLiteral("wy");
    PrintLine(s, in16 + "Mx=" + MomentFormula(k, WX, symbol) + "=" + MomentValues(k, wx, span) + "=" + F(momentX, "0.00") + "Nm");
    PrintLine(s, in16 + "My=" + MomentFormula(k, WY, symbol) + "=" + MomentValues(k, wy, span) + "=" + F(momentY, "0.00") + "Nm");
    PrintLine(s, in16 + "Qx=" + ShearFormula(k, WX, symbol) + "=" + ShearValues(k, wx, span) + "=" + F(shearX, "0.00") + "N");
    PrintLine(s, in16 + "Qy=" + ShearFormula(k, WY, symbol) + "=" + ShearValues(k, wy, span) + "=" + F(shearY, "0.00") + "N");
}

// Gives an empty string for any span count other than 1, 2 or 3.
QString SpanHeading(int spans) { return spans >= 1 && spans <= 3 ? kSpanHeadings[spans - 1] : QString(); }

void SpanMomentLine(DrawingSurface& s, int spans, const QString& head, const QString& values, const QString& moment,
                    const char* unit) {
    const SpanCoefficients* k = SpanCoefficientsFor(spans);
    if (!k) return;
    const QString m = Coefficient(k->moment);
    PrintLine(s, Indent(16) + SpanHeading(spans));
    // head and values stop at the base of the square, and this line adds "^2/m" to both. With head
    // "M=w･L", values "0.50×6.000" and m = 8, it prints "M=w･L^2/8=0.50×6.000^2/8=" followed by
    // the moment and the unit.
    PrintLine(s, Indent(16) + head + "^2/" + m + "=" + values + "^2/" + m + "=" + moment + QString::fromUtf8(unit));
}

void SpanDeflectionFormula(DrawingSurface& s, int spans, const QString& indent, const QString& bodyIndent,
                           const QString& symbol, const QString& load, const QString& length, const QString& ix,
                           const QString& delta, const QString& lengthSymbol) {
    const SpanCoefficients* k = SpanCoefficientsFor(spans);
    if (!k) return;
    const QString I = QStringLiteral("Ix");
    PrintLine(s, indent + "δ=" + DeflectionFormula(*k, symbol, lengthSymbol, I));
    PrintLine(s, bodyIndent + "=" + DeflectionValues(*k, load, length, ix) + "=" + delta + "cm");
}

void SpanDeflectionAxisLines(DrawingSurface& s, const SpanCoefficients& k, const char* axis, const QString& w,
                             const QString& lengthCm, const QString& i, const QString& delta) {
    const QString a = QString::fromLatin1(axis);
    // Per axis the symbols are "Wx" or "Wy", "L", and "Ix" or "Iy"; the two axes share the same
    // length text.
    PrintLine(s, Indent(16) + "δ" + a + "=" + DeflectionFormula(k, "W" + a, QStringLiteral("L"), "I" + a));
    PrintLine(s, Indent(19) + "=" + DeflectionValues(k, w, lengthCm, i) + "=" + delta + "cm");
}

void SpanDeflectionLines(DrawingSurface& s, int spans, double wx, double wy, double lengthCm, double ix, double iy,
                         double dx, double dy) {
    const SpanCoefficients* k = SpanCoefficientsFor(spans);
    if (!k) return;
    // The length uses mask "0.0#", loads four decimals, moments of inertia one decimal and
    // deflections three.
    const QString L = F(lengthCm, "0.0#");
    SpanDeflectionAxisLines(s, *k, "x", F(wx, "0.0000"), L, F(ix, "0.0"), F(dx, "0.000"));
    SpanDeflectionAxisLines(s, *k, "y", F(wy, "0.0000"), L, F(iy, "0.0"), F(dy, "0.000"));
}

void RoofLoadLines(DrawingSurface& s, double roof, double snow, double pressure, double suction,
                   std::optional<double> eavesSuction) {
    PrintLine(s, "                水平面屋根荷重(固定+積載) ･･ G+P=" + F(roof, "0") + "N/m2");
    PrintLine(s, "                積 雪 荷 重 ････････････････ S=" + F(snow, "0") + "N/m2");
    PrintLine(s, "                風  圧  力 (正圧)･･･････････ W1=＋" + F(pressure, "0") + "N/m2");
    PrintLine(s, "                           (負圧)･･･････････ W2=－" + F(suction, "0") + "N/m2");
    // The W3 line is printed only when an eaves suction is given.
    if (eavesSuction)
        PrintLine(s, "                軒先部風圧力(負圧)･･････････ W3=－" + F(*eavesSuction, "0") + "N/m2");
}

void DeflectionSumLine(DrawingSurface& s, double dx, double dy, double d) {
    // d is printed as passed in; this line does not compute the square root.
    PrintLine(s, Indent(17) + "δ=SQR(δx^2＋δy^2)=SQR(" + F(dx, "0.000") + "^2＋" + F(dy, "0.000") + "^2)="
                + F(d, "0.000") + "cm");
}

namespace {

// Support layout of the beam sketch by the number of spans.
struct BeamLayout {
    double right;
    std::vector<double> supports;
    int lastHatch;
    double loadLabelX;
    std::vector<double> spanLabelX;
};

// Each layout's hatch lines, 50 apart from x = 2000, end exactly at its right end: 40 × 50 reaches
// 4000, 60 × 50 reaches 5000 and 75 × 50 reaches 5750.
const BeamLayout* LayoutFor(int spans) {
    static const BeamLayout simple{4000, {2000, 4000}, 40, 2900, {2800}};
    // The second label of two spans stands at 3950, 300 left of its middle.
    static const BeamLayout two{5000, {2000, 3500, 5000}, 60, 3400, {2550, 3950}};
    static const BeamLayout three{5750, {2000, 3250, 4500, 5750}, 75, 3775, {2425, 3675, 4925}};
    switch (spans) {
    case 1: return &simple;
    case 2: return &two;
    case 3: return &three;
    }
    return nullptr;
}

}  // namespace

void BeamSketch(DrawingSurface& s, double top, int spans, double length) {
    const BeamLayout* k = LayoutFor(spans);
    // The beam stands 200 below top, and the hatched load band lies between top and the beam. The
    // dimension line is at top + 800, with ticks at each support rising from top + 500.
    const double beam = top + 200;
    if (k) {
        s.SetDrawWidth(2);
        s.Line(2000, beam, k->right, beam);
        s.SetDrawWidth(1);
        for (double x : k->supports) {
            s.Line(x, beam, x - 75, beam + 150);
            s.Line(x - 75, beam + 150, x + 75, beam + 150);
            s.Line(x + 75, beam + 150, x, beam);
        }
        s.Line(2000, top, k->right, top);
        for (int i = 0; i <= k->lastHatch; ++i) s.Line(2000 + 50 * i, top, 2000 + 50 * i, beam);
        s.Line(2000, top + 800, k->right, top + 800);
        for (double x : k->supports) s.Line(x, top + 500, x, top + 800);
        // The load label's position is set only for a known span count; otherwise ｗ prints
        // wherever the current position is.
        s.SetCurrentX(k->loadLabelX);
        s.SetCurrentY(top - 250);
    }
    // The load label keeps the text size the page started with.
    PrintLine(s, QStringLiteral("ｗ"));
    // The span labels use size 9, and size 11 is set afterwards, the size PrintJob::begin gives
    // the printer.
    s.SetFontSize(9);
    if (k) {
        // Every span label prints the same value, length × 1000, because the spans are equal.
        const QString span = F(1000 * length, "0,000");
        for (double x : k->spanLabelX) {
            s.SetCurrentX(x);
            s.SetCurrentY(top + 600);
            PrintLine(s, span);
        }
    }
    s.SetFontSize(11);
}

void CantileverSketch(DrawingSurface& s, double left, double beam, double length) {
    // The cantilever is 1000 wide, with a 500-tall fixed end at left. Twenty-one hatch lines cover
    // its 200-high load band, and a dimension line runs 600 below the beam.
    const double right = left + 1000;
    s.SetDrawWidth(2);
    s.Line(left, beam, right, beam);
    s.Line(left, beam - 250, left, beam + 250);
    s.SetDrawWidth(1);
    s.Line(left, beam - 200, right, beam - 200);
    for (int i = 0; i <= 20; ++i) s.Line(left + 50 * i, beam - 200, left + 50 * i, beam);
    s.Line(left, beam + 600, right, beam + 600);
    s.Line(left, beam + 300, left, beam + 600);
    s.Line(right, beam + 300, right, beam + 600);
    s.SetCurrentX(left + 400);
    s.SetCurrentY(beam - 450);
    // The load label keeps the text size the page started with.
    PrintLine(s, QStringLiteral("ｗ"));
    s.SetFontSize(9);
    s.SetCurrentX(left + 300);
    s.SetCurrentY(beam + 400);
    // A length below 1 is printed under mask "0" instead of "0,000".
    PrintLine(s, F(1000 * length, length < 1 ? "0" : "0,000"));
    s.SetFontSize(11);
}

QString GoverningSentence(LoadGoverning governing, bool firstWins, const QString& a, const QString& b) {
    // The wind combination named first in the sentence is the one compared.
    const QString win = firstWins ? a : b;
    const QString other = firstWins ? b : a;
    const QString in16 = Indent(16);
    // None gives an empty string; every other case names the winning wind text before the other
    // one.
    switch (governing) {
    case LoadGoverning::LongTerm: return in16 + "②＜ ①×1.5 ＞ " + win + " ＞ " + other + "より (長期) にて決定する。";
    case LoadGoverning::Snow: return in16 + "①×1.5 ＜ ② ＞ " + win + " ＞ " + other + "より(積雪時)にて決定する。";
    case LoadGoverning::Wind: return in16 + "①×1.5 ＜ " + win + " ＞ ② ＞ " + other + "より(風圧時)にて決定する。";
    case LoadGoverning::None: break;
    }
    return {};
}

void ShearAreaLines(DrawingSurface& s, const QString& indent, ShearShape shape, double depth, double width,
                    double lip, double web, double flange, double awx, double awy) {
    const QString H = F(depth, "0.0#"), B = F(width, "0.0#"), C = F(lip, "0.0");
    const QString t1 = F(web, "0.0#"), t2 = F(flange, "0.0#");
    const QString Awx = F(awx, "0.000"), Awy = F(awy, "0.000");
    // The area values awx and awy are printed as passed in; the formula text depends only on the
    // shape, and None prints nothing.
    switch (shape) {
    case ShearShape::LippedChannel:
        PrintLine(s, indent + "Awx=[{(" + H + "－" + t2 + "×2)＋(" + C + "＋" + C + "－" + t2 + "×2)}×" + t1
                    + "]×0.75=" + Awx + "cm2 (欠損率 25％)");
        PrintLine(s, indent + "Awy={(" + B + "－" + t1 + "×2)" + "×" + t2 + "}×2=" + Awy + "cm2");
        break;
    case ShearShape::Channel:
        PrintLine(s, indent + "Awx=(" + H + "－" + t2 + "×2)×" + t1 + "×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        PrintLine(s, indent + "Awy=(" + B + "－" + t1 + ")×" + t2 + "×2=" + Awy + "cm2");
        break;
    case ShearShape::Tube:
        PrintLine(s, indent + "Awx={(" + H + "－" + t2 + "×2}×" + t1 + "×2×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        PrintLine(s, indent + "Awy={(" + B + "－" + t1 + "×2}×" + t2 + "×2=" + Awy + "cm2");
        break;
    case ShearShape::Angle:
        PrintLine(s, indent + "Awx={(" + H + "－" + t2 + ")×" + t1 + "}×0.75=" + Awx + "cm2 (仕口ウェブの欠損率 25％)");
        PrintLine(s, indent + "Awy=(" + B + "－" + t1 + ")×" + t2 + "=" + Awy + "cm2");
        break;
    case ShearShape::None:
        break;
    }
}

}  // namespace sheet

// Square and rectangular tubes share one shear shape, and so do equal and unequal angles; None
// maps to None, for which ShearAreaLines prints nothing.
sheet::ShearShape sheet::ShearShapeOf(MemberFamily family) {
    switch (family) {
    case MemberFamily::LippedChannel: return ShearShape::LippedChannel;
    case MemberFamily::Channel: return ShearShape::Channel;
    case MemberFamily::SquareTube:
    case MemberFamily::RectangularTube: return ShearShape::Tube;
    case MemberFamily::EqualAngle:
    case MemberFamily::UnequalAngle: return ShearShape::Angle;
    case MemberFamily::None: break;
    }
    return ShearShape::None;
}
