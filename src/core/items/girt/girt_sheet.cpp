/*
 * Draws the page of one stored girt case and wires that drawing into a results sheet. Each page
 * re-reads the inputs from the record and prints them, and only goes on to the derivation when the
 * recomputed results are valid and of the page's type, so an unusable case prints its inputs
 * alone. drawGirtPage picks the page by the stored type options, completeRecord writes the derived
 * shear areas back, and GirtSheet hands both, with CalculateGirt and the result arrays, to
 * ResultsSheet.
 */
#include "items/girt/girt_sheet.h"

#include "items/framework/sheet_kit.h"
#include "items/framework/result_arrays.h"

using namespace sheet;
using namespace girt;

namespace {

// The last line of both pages: δ against L/n, L the span in cm.
void SpanDeflectionVerdict(DrawingSurface& s, const CaseRecord& rec, const GirtResults& r) {
    // The span is stored in m and the check works in cm, so 5 m gives 500 cm for the limit L/n.
    const double spanCm = 100 * Num(rec, F_L);
    DeflectionVerdict(s, spanCm, r.GirtDeflectionCheck);
}

// spanSymbol is L on the horizontal page and H on the vertical one, where the span is the height;
// the values come from the record, not from the results.
void InputLines(DrawingSurface& s, const CaseRecord& rec, const QString& spanSymbol) {
    PrintLine(s, "            　　胴縁スパン ･･･ " + spanSymbol + "=" + F(Num(rec, F_L), "0.000") + "m");
    PrintLine(s, "            　　胴縁ピッチ ･･･ B=" + F(Num(rec, F_B), "0.000") + "m");
    PrintLine(s, "                固定荷重 ･････ G=" + F(Num(rec, F_G), "0") + "N/m2");
    PrintLine(s, "                風  圧  力 ･･･ W=" + F(Num(rec, F_W), "0") + "N/m2");
    Empty(s);
}

}  // namespace

void DrawGirtHorizontalPage(DrawingSurface& s, const CaseRecord& rec, const GirtResults& r) {
    const GirtInputs in = GirtInputsFromRecord(rec);
    const QString in16 = Indent(16);

    PrintLine(s, "             ◇ " + Text(rec, F_Place));
    // The sketch sits at y 2100; x is reset and the input lines start below it at y 3200.
    BeamSketch(s, 2100, SpanCount(in.support), Num(rec, F_L));
    s.SetCurrentX(0);
    s.SetCurrentY(3200);
    InputLines(s, rec, QStringLiteral("L"));

    // Results that could not be calculated (no support, a zero section value)
    // would print zeros with O.K verdicts: the page stops at the inputs.
    if (!r.valid || r.type != GirtType::Horizontal) return;

    // The pitch is formatted once for both load lines; W 1000 and B 1.000 print
    // wx=1000×1.000=1000.00N/m.
    const QString B = F(in.GirtPitch, "0.000");
    const QString wx = F(r.GirtLoadX, "0.00");
    const QString wy = F(r.GirtLoadY, "0.00");
    PrintLine(s, "               (風荷重) wx=W･B=" + F(in.GirtWindPressure, "0") + "×" + B + "=" + wx + "N/m");
    PrintLine(s, "             (固定荷重) wy=G･B=" + F(in.GirtDeadLoad, "0") + "×" + B + "=" + wy + "N/m");
    Empty(s);

    // The moment and shear lines use the support's span count, the same one the sketch uses.
    SpanForceLines(s, SpanCount(in.support), QStringLiteral("L"), r.GirtLoadX, r.GirtLoadY, in.GirtSpan,
                   r.GirtMomentX, r.GirtMomentY, r.GirtShearX, r.GirtShearY);
    Empty(s);

    const QString Zx = F(in.SectionZx, "0.0#"), Zy = F(in.SectionZy, "0.0#");
    PrintLine(s, in16 + "使用材料 " + Text(rec, F_Name));
    PrintLine(s, in16 + "――――――――――――――――――――――――");
    PrintLine(s, in16 + "Ix=" + F(in.SectionIx, "0.0#") + "cm4  Iy=" + F(in.SectionIy, "0.0#") + "cm4  Zx=" + Zx
                + "cm3  Zy=" + Zy + "cm3");
    Empty(s);
    PrintLine(s, in16 + "短期 fb=" + F(GirtFb, "0") + "N/cm2 (軽微な構造材の為)");
    BendingCheck(s, r.GirtMomentX, r.GirtMomentY, in.SectionZx, in.SectionZy, r.GirtBendingStressX,
                 r.GirtBendingStressY, GirtFb, r.GirtBendingRatioX + r.GirtBendingRatioY, r.BendingVerdict());

    // After the recomputation the record's shear areas are the ones used.
    ShearAreaLines(s, in16, ShearShapeOf(in.family), Num(rec, F_H), Num(rec, F_Bs), Num(rec, F_C),
                   Num(rec, F_T1), Num(rec, F_T2), r.SectionShearAreaX, r.SectionShearAreaY);
    ShearCheck(s, r.GirtShearX, r.GirtShearY, r.SectionShearAreaX, r.SectionShearAreaY, r.GirtShearStressX,
               r.GirtShearStressY, GirtFs, r.GirtShearRatioX + r.GirtShearRatioY, r.ShearVerdict());

    // Loads go to N/cm by /100 and the span to cm by ×100, so the printed deflection formula works
    // in the same units as δx and δy.
    SpanDeflectionLines(s, SpanCount(in.support), r.GirtLoadX / 100, r.GirtLoadY / 100, 100 * in.GirtSpan,
                        in.SectionIx, in.SectionIy, r.GirtDeflectionX, r.GirtDeflectionY);
    DeflectionSumLine(s, r.GirtDeflectionX, r.GirtDeflectionY, r.GirtDeflection);
    SpanDeflectionVerdict(s, rec, r);
}

void DrawGirtVerticalPage(DrawingSurface& s, const CaseRecord& rec, const GirtResults& r) {
    const GirtInputs in = GirtInputsFromRecord(rec);
    const QString in16 = Indent(16);

    PrintLine(s, "             ◇ " + Text(rec, F_Place));

    // The girt between two pin supports; the labels come out in the size in
    // force: this page sets none.
    ColumnSketch(s, 0);

    s.SetCurrentX(0);
    s.SetCurrentY(1850);
    InputLines(s, rec, QStringLiteral("H"));

    // Results that could not be calculated (a zero section value) would print
    // zeros with O.K verdicts: the page stops at the inputs.
    if (!r.valid || r.type != GirtType::Vertical) return;

    // On this page the span prints as H; with G 200, H 5 and B 1 the line reads
    // N=G･(H･B)=200×(5.000×1.000)=1000.00N.
    const QString H = F(in.GirtSpan, "0.000");
    const QString B = F(in.GirtPitch, "0.000");
    const QString w = F(r.GirtLoadX, "0.00");
    const QString N = F(r.GirtAxialForce, "0.00");
    PrintLine(s, "             (鉛直荷重) N=G･(H･B)=" + F(in.GirtDeadLoad, "0") + "×(" + H + "×" + B + ")=" + N + "N");
    PrintLine(s, "               (風荷重) w=W･B=" + F(in.GirtWindPressure, "0") + "×" + B + "=" + w + "N/m");
    Empty(s);
    // A vertical girt is always drawn as one simple span whatever support the record holds; k
    // supplies the moment, shear and deflection coefficients of the lines below.
    const SpanCoefficients& k = SimpleBeam();
    const QString wx = QStringLiteral("wx"), L = QStringLiteral("L");
    PrintLine(s, in16 + SpanHeading(1));
    PrintLine(s, in16 + "Mx=" + MomentFormula(k, wx, L) + "=" + MomentValues(k, w, H) + "=" + F(r.GirtMomentX, "0.00") + "Nm");
    PrintLine(s, in16 + "Qx=" + ShearFormula(k, wx, L) + "=" + ShearValues(k, w, H) + "=" + F(r.GirtShearX, "0.00") + "N");
    Empty(s);

    // The buckling length is the whole height in cm: 5 m gives Lk = 500 cm, the numerator of λx
    // and λy.
    const double lk = 100 * in.GirtSpan;
    const QString ix = F(in.SectionRadiusX, "0.0#"), iy = F(in.SectionRadiusY, "0.0#");
    const QString A = F(in.SectionArea, "0.00");
    PrintLine(s, in16 + "使用材料 " + Text(rec, F_Name));
    PrintLine(s, in16 + "―――――――――――――――――――");
    PrintLine(s, in16 + "A=" + A + "cm2  Lk=" + F(lk, "0.0#") + "cm");
    PrintLine(s, in16 + "Ix=" + F(in.SectionIx, "0.0#") + "cm4  Iy=" + F(in.SectionIy, "0.0#") + "cm4  Zx="
                + F(in.SectionZx, "0.0#") + "cm3  Zy=" + F(in.SectionZy, "0.0#") + "cm3  ix=" + ix + "cm  iy="
                + iy + "cm");
    Empty(s);
    const QString fc = F(r.GirtAllowableCompression, "0");
    BucklingLines(s, lk, in.SectionRadiusX, in.SectionRadiusY, r.GirtSlendernessX, r.GirtSlendernessY,
                  r.GirtSlenderness, r.GirtAllowableCompression);
    Empty(s);

    const QString fb = F(GirtFb, "0");
    PrintLine(s, in16 + "短期 fb=" + fb + "N/cm2 (軽微な構造材の為)");
    // The moment is printed ×100 to Ncm to match Zx in cm3 and fb in N/cm2; only the quotients and
    // the combined ratio are shown, not σb and σc.
    const QString combined = in16 + "σb/fb＋σc/fc=" + F(100 * r.GirtMomentX, "0") + "/(" + F(in.SectionZx, "0.0")
                             + "×" + fb + ")＋" + N + "/(" + A + "×" + fc + ")=" + F(r.GirtCombinedRatio, "0.000");
    RatioCheck(s, {}, combined, r.CombinedVerdict());

    // Only the x-axis deflection is drawn, from wx in N/cm, Lk in cm and Ix, with the single δ of
    // the results.
    SpanDeflectionAxisLines(s, k, "x", F(r.GirtLoadX / 100, "0.0000"), F(lk, "0.0#"), F(in.SectionIx, "0.0"),
                            F(r.GirtDeflection, "0.000"));
    SpanDeflectionVerdict(s, rec, r);
}

// Returns the framework's job-wide arrays for this result type and slot count.
ResultArrays<GirtResults, girt::kCaseSlots>& GirtResultArrays() { return JobResultArrays<GirtResults, girt::kCaseSlots>(); }

namespace {
// A horizontal girt's shear areas, as the calculation derives them.
void completeRecord(CaseRecord& rec, const GirtResults& r) {
    // Only a valid horizontal case derived its shear areas; other cases keep the record's. Field
    // numbers start at 1, hence the −1.
    if (!r.valid || r.type != GirtType::Horizontal) return;
    rec[girt::F_Awx - 1] = r.SectionShearAreaX;
    rec[girt::F_Awy - 1] = r.SectionShearAreaY;
}
// Keisan_P2a or Keisan_P2b by the stored type.
void drawGirtPage(DrawingSurface& s, const CaseRecord& rec, const GirtResults& r) {
    // The horizontal option is tested first, matching the first-on rule of GirtTypeFromOptions; a
    // record with neither option draws nothing.
    if (FieldBool(rec[girt::F_Dy - 1]))
        DrawGirtHorizontalPage(s, rec, r);
    else if (FieldBool(rec[girt::F_Dt - 1]))
        DrawGirtVerticalPage(s, rec, r);
}
}  // namespace

const SheetDescription& GirtSheet() {
    // Built on first use; ResultsSheet ties together recomputing, drawing and writing back a
    // stored case.
    static const SheetDescription sheet =
        ResultsSheet<GirtResultArrays, CalculateGirt, GirtInputsFromRecord, drawGirtPage, completeRecord>();
    return sheet;
}
