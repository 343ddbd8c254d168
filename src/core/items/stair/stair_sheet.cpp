/*
 * Draws one stored stair case on the sheet: the place title, a sketch of the stringer, the load
 * derivation, the length formula, M and Q, the plate's section values, the bending and deflection
 * checks and the bolt count. The layout is chosen by a Variant read from the stored lengths, so
 * the sketch labels and the length formula follow which landings exist. Every value comes from the
 * record and from results passed in, which StairSheet obtains by running CalculateStair on
 * InputsFromRecord. An invalid result stops the block after the loads.
 */
#include "items/stair/stair_sheet.h"

#include "items/framework/sheet_kit.h"
#include "items/stair/stair_record.h"
#include "items/framework/result_arrays.h"

using namespace sheet;
using namespace stair;

namespace {

// Which landings the stored lengths give; no sketch and no length formula
// without a flight.
enum class Variant { NoFlight, Both, LowerOnly, UpperOnly, FlightOnly };

// A length counts as present when it is nonzero; a missing flight (L2 = 0) wins over any landing,
// e.g. L1 = 1, L2 = 0, L3 = 1 gives NoFlight.
Variant VariantOf(const CaseRecord& rec) {
    const bool l1 = Num(rec, F_L1) != 0, l2 = Num(rec, F_L2) != 0, l3 = Num(rec, F_L3) != 0;
    if (!l2) return Variant::NoFlight;
    if (l1) return l3 ? Variant::Both : Variant::LowerOnly;
    return l3 ? Variant::UpperOnly : Variant::FlightOnly;
}

// Places text at an absolute position; callers add the block's offset to y themselves.
void Label(DrawingSurface& s, double x, double y, const QString& text) {
    s.SetCurrentX(x);
    s.SetCurrentY(y);
    PrintLine(s, text);
}

// The stringer over its landings with supports, load, hatching and
// dimensions, then its labels.
void Sketch(DrawingSurface& s, Variant v, double dy) {
    // The sketch is fixed-size: the flight always runs from (8750, 3500) to (10250, 2500) and each
    // landing adds 750 on its side; xa and xb are the support positions at the outer ends.
    const bool lower = v == Variant::Both || v == Variant::LowerOnly;
    const bool upper = v == Variant::Both || v == Variant::UpperOnly;
    auto line = [&](double x1, double y1, double x2, double y2) { s.Line(x1, y1 + dy, x2, y2 + dy); };
    const double xa = lower ? 8000 : 8750, xb = upper ? 11000 : 10250;

    s.SetDrawWidth(2);
    if (lower) line(8000, 3500, 8750, 3500);
    line(8750, 3500, 10250, 2500);
    if (upper) line(10250, 2500, 11000, 2500);
    s.SetDrawWidth(1);

    // A small triangle under each end of the drawn stringer marks the supports.
    for (auto [x, y] : {std::pair{xa, 3500.0}, std::pair{xb, 2500.0}}) {
        line(x, y, x - 75, y + 150);
        line(x - 75, y + 150, x + 75, y + 150);
        line(x + 75, y + 150, x, y);
    }

    // A second outline 200 below the first gives the stringer its depth.
    if (lower) line(8000, 3300, 8750, 3300);
    line(8750, 3300, 10250, 2300);
    if (upper) line(10250, 2300, 11000, 2300);

    // Hatching every 50 across the depth; the lower landing's 16 lines end at x = 8750, so the
    // flight starts at i = 1 to avoid a duplicate there, and with an upper landing it stops at i =
    // 29 because that landing's first line is at 10250 = 8750 + 50 × 30.
    if (lower)
        for (int i = 0; i <= 15; ++i) line(8000 + 50 * i, 3500, 8000 + 50 * i, 3300);
    for (int i = lower ? 1 : 0; i <= (upper ? 29 : 30); ++i)
        line(8750 + 50 * i, 3500 - 34 * i, 8750 + 50 * i, 3300 - 34 * i);
    if (upper)
        for (int i = 0; i <= 15; ++i) line(10250 + 50 * i, 2500, 10250 + 50 * i, 2300);

    // The span dimension runs between the supports, with ticks only at ends that exist; 8000 and
    // 11000 are landing ends.
    line(xa, 4100, xb, 4100);
    for (double x : {8000.0, 8750.0, 10250.0, 11000.0})
        if ((x != 8000 || lower) && (x != 11000 || upper)) line(x, 4100, x, 3800);

    // The height dimension sits left of the lower support, further left when there is a lower
    // landing.
    const double xh = lower ? 7500 : 8150;
    line(xh, 3500, xh, 2500);
    line(xh, 3500, xh + 300, 3500);
    line(xh, 2500, xh + 300, 2500);

    // The load label w sits at x = 9400, over the middle of the flight.
    Label(s, 19000 / 2 - 100, 2500 + dy, QStringLiteral("ｗ"));
    s.SetFontSize(9);
    const double ly = 3900 + dy;
    // With only an upper landing the flight is labelled L1 and the landing L2; with no landing the
    // flight is just L.
    switch (v) {
    case Variant::Both:
        Label(s, 8300, ly, "L1");
        Label(s, 9400, ly, "L2");
        Label(s, 10550, ly, "L3");
        break;
    case Variant::LowerOnly:
        Label(s, 8300, ly, "L1");
        Label(s, 9400, ly, "L2");
        break;
    case Variant::UpperOnly:
        Label(s, 9400, ly, "L1");
        Label(s, 10550, ly, "L2");
        break;
    case Variant::FlightOnly: Label(s, 9400, ly, "L"); break;
    case Variant::NoFlight: break;
    }
    // The H label follows the height dimension line drawn above.
    Label(s, lower ? 7350 : 8000, 2900 + dy, QStringLiteral("H"));
}

// Prints the loads in kN/m2 (stored N/m2 × 1e-3, so 3000 becomes 3.000) and then, for a valid
// result, the line-load formulas; the snow load line appears only with snow.
void LoadLines(DrawingSurface& s, const StairInputs& in, const StairResults& r) {
    const QString GP = F(1e-3 * in.StairFloorLoad, "0.000");
    const QString S = F(1e-3 * in.StairSnowLoad, "0.000");
    const QString B = F(in.StairWidth, "0.000");
    const QString w1 = F(r.StairLoadLong, "0.000"), w2 = F(r.StairLoadSnow, "0.000");
    const bool snow = in.snow == StairSnow::Snow || in.snow == StairSnow::HeavySnow;

    PrintLine(s, Indent(16) + "荷重（固定＋積載）･･･ G+P=" + GP + "kN/m2");
    if (snow) PrintLine(s, Indent(16) + "積 雪 荷 重 ･････････････ S=" + S + "kN/m2");
    Empty(s);
    if (!r.valid) return;
    // Without snow there is one load, w1, and no governing choice to print.
    if (in.snow == StairSnow::None) {
        PrintLine(s, Indent(16) + "w=(G+P)･B/2=" + GP + "×" + B + "/2=" + w1 + "kN/m");
        return;
    }
    if (in.snow == StairSnow::Snow) {
        PrintLine(s, Indent(17) + "(長期)　w=(G+P)･B/2=" + GP + "×" + B + "/2=" + w1 + "kN/m　          ―――①");
        PrintLine(s, Indent(15) + "(積雪時)　w=((G+P)＋S)･B/2=(" + GP + "＋" + S + ")×" + B + "/2=" + w2 +
                         "kN/m   ―――②");
    } else {
        PrintLine(s, Indent(17) + "(長期)　w=((G+P)＋0.7S)･B/2=(" + GP + "＋0.7×" + S + ")×" + B + "/2=" + w1 +
                         "kN/m    ―――①");
        PrintLine(s, Indent(15) + "(積雪時)　w=((G+P)＋S)･B/2=(" + GP + "＋" + S + ")×" + B + "/2=" + w2 +
                         "kN/m         ―――②");
    }
    // The governing case is read from r.longTerm, not recomputed here, so the sentence always
    // agrees with the fb used below.
    if (r.longTerm)
        PrintLine(s, Indent(16) + "①×1.5 ＞ ② より (長期) にて決定する。");
    else
        PrintLine(s, Indent(16) + "② ＞ ①×1.5 より(積雪時)にて決定する。");
    PrintLine(s, Indent(16) + QString(21, QChar(0x2015)));
}

// Prints L in the sketch's naming; in UpperOnly the names read L1 and L2 while the values are the
// stored L2 (flight) and L3 (landing).
void LengthLines(DrawingSurface& s, Variant v, const StairInputs& in, const StairResults& r) {
    const QString L1 = F(in.StairLengthL1, "0.000"), L2 = F(in.StairLengthL2, "0.000");
    const QString L3 = F(in.StairLengthL3, "0.000"), H = F(in.StairHeight, "0.000");
    const QString L = F(r.StairTotalLength, "0.000");
    const QString flight = "Sqr(" + L2 + "^2＋" + H + "^2)";
    switch (v) {
    case Variant::Both:
        PrintLine(s, Indent(16) + "L=L1＋sqr(L2^2＋H^2)＋L3");
        PrintLine(s, Indent(17) + "=" + L1 + "＋" + flight + "＋" + L3 + "=" + L + "m");
        break;
    case Variant::LowerOnly:
        PrintLine(s, Indent(16) + "L=L1＋sqr(L2^2＋H^2)");
        PrintLine(s, Indent(17) + "=" + L1 + "＋" + flight + "=" + L + "m");
        break;
    case Variant::UpperOnly:
        PrintLine(s, Indent(16) + "L=Sqr(L1^2＋H^2)＋L2");
        PrintLine(s, Indent(17) + "=" + flight + "＋" + L3 + "=" + L + "m");
        break;
    case Variant::FlightOnly:
        PrintLine(s, Indent(16) + "L=sqr(L^2＋H^2)");
        PrintLine(s, Indent(17) + "=" + flight + "=" + L + "m");
        break;
    case Variant::NoFlight: break;
    }
}

}  // namespace

// offsetY lowers the sketch and the body but not the title, which prints at the current position.
void DrawStairBlock(DrawingSurface& s, const CaseRecord& rec, const StairResults& r, double offsetY) {
    const StairInputs in = InputsFromRecord(rec);
    const Variant v = VariantOf(rec);
    const QString in16 = Indent(16);

    PrintLine(s, "             ◇ " + Text(rec, F_Place));
    // NoFlight draws no sketch, and LengthLines prints nothing for it either.
    if (v != Variant::NoFlight) Sketch(s, v, offsetY);

    s.SetFontSize(11);
    s.SetCurrentX(0);
    // The body starts at a fixed y of 1800 within the block, to the left of the sketch.
    s.SetCurrentY(1800 + offsetY);
    LoadLines(s, in, r);
    // A stored case that cannot be calculated (no snow choice, a zero plate)
    // shows its loads and no results, so no verdict.
    if (!r.valid) return;
    LengthLines(s, v, in, r);
    Empty(s);

    // M and Q lines print the simple-beam formula, then the values substituted, then the stored
    // result.
    const QString w = F(r.StairLoadDesign, "0.000"), L = F(r.StairTotalLength, "0.000");
    const SpanCoefficients& k = SimpleBeam();
    const QString ws = QStringLiteral("w"), Ls = QStringLiteral("L");
    PrintLine(s, in16 + "M=" + MomentFormula(k, ws, Ls) + "=" + MomentValues(k, w, L) + "=" + F(r.StairMoment, "0.0000") + "kNm");
    PrintLine(s, in16 + "Q=" + ShearFormula(k, ws, Ls) + "=" + ShearValues(k, w, L) + "=" + F(r.StairShear, "0.0000") + "kN");
    Empty(s);

    // The plate size is printed as the raw stored t and h in mm.
    s.Print({in16 + "使用材料 PL －", in.StairPlateThickness, QStringLiteral("×"), in.StairPlateDepth});
    PrintLine(s, in16 + QString(12, QChar(0x2015)));
    const QString t = F(0.1 * in.StairPlateThickness, "0.0"), h = F(0.1 * in.StairPlateDepth, "0.0");
    const QString Z = F(r.StairPlateModulus, "0");
    PrintLine(s, in16 + "Z=" + t + "×" + h + "^2/6=" + Z + "cm3");
    PrintLine(s, in16 + "I=" + t + "×" + h + "^3/12=" + F(r.StairPlateInertia, "0") + "cm4");
    Empty(s);

    const QString fb = F(r.fb(), "0.0");
    PrintLine(s, in16 + "fb=" + fb + (r.longTerm ? "kN/cm2 (長期)" : "kN/cm2 (短期)"));
    const QString sb = F(r.StairBendingStress, "0.00");
    // M in kNm × 100 gives kNcm, so dividing by Z in cm3 yields kN/cm2.
    PrintLine(s, in16 + "σb=M/Z=" + F(100 * r.StairMoment, "0.00") + "/" + Z + "=" + sb + "kN/cm2");
    CheckLines(s, {in16 + "σb/fb=" + sb + "/" + fb + "=" + F(r.StairBendingRatio, "0.000")}, r.BendingVerdict(),
               QStringLiteral("1"));
    Empty(s);

    const QString span = F(100 * r.StairTotalLength, "0.0");
    SpanDeflectionFormula(s, 1, in16, Indent(18), ws, F(10 * r.StairLoadDesign, "0.00"), span,
                          F(r.StairPlateInertia, "0"), F(r.StairDeflection, "0.000"));
    const calc::DeflectionCheck check = r.Deflection();
    // The limit is taken from the same check as the verdict, e.g. L = 5 m prints
    // L/300=500.0/300=1.667cm.
    CheckLines(s, {Indent(18)}, check.verdict, "L/300=" + span + "/300=" + F(check.limit, "0.000") + "cm", kOwnLine);
    Empty(s);

    PrintLine(s, in16 + "接合部仕口 HTB M16 による一面摩擦仕口とする");
    // BoltsRequired is the whole part of n plus one, so n = 1.234 and n = 2.000 print HTB 2-M16
    // and HTB 3-M16.
    PrintLine(s, in16 + "n=Q/bA･fso=" + F(r.StairShear, "0.00") + "/(2.01×" + F(r.fso(), "0.0") + ")=" +
                     F(r.StairBoltCount, "0.000") + "  -----> HTB " + QString::number(r.BoltsRequired()) + "-M16");
}

// One results array per job, indexed by case slot as the header describes.
ResultArrays<StairResults, stair::kCaseSlots>& StairResultArrays() { return JobResultArrays<StairResults, stair::kCaseSlots>(); }

// ResultsSheet recomputes each stored case through InputsFromRecord and CalculateStair and hands
// the record and results to DrawStairBlock; the lower block of a page is drawn at
// kStairLowerBlockOffset.
const SheetDescription& StairSheet() {
    static const SheetDescription sheet =
        ResultsSheet<StairResultArrays, CalculateStair, InputsFromRecord, DrawStairBlock>(
            {.lowerOffset = kStairLowerBlockOffset});
    return sheet;
}
