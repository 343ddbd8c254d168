/*
 * Draws one stored stud case onto a page. It first prints the inputs read back from the case's
 * record. Only when the recomputed results are valid does it go on to the load, moment and shear
 * lines, the section properties, buckling, the allowable bending stress, the combined ratio and
 * the deflection check. StudSheet joins the record reader, CalculateStud, DrawStudBlock and
 * completeRecord into one ResultsSheet whose lower block sits 7000 lower. StudResultArrays holds
 * the job's results for each slot. Every verdict printed comes from the results and is not
 * recomputed here.
 */
#include "items/stud/stud_sheet.h"

#include "items/framework/sheet_kit.h"
#include "items/stud/stud_record.h"
#include "items/framework/result_arrays.h"

using namespace sheet;
using namespace stud;

namespace {

// The flange-area line of an open family.
QString FlangeAreaLine(StudFamily family, const CaseRecord& rec, double af) {
    // Width, flange and web thickness and lip are read straight from the record fields, so the Af
    // line shows the section values as stored.
    const QString b = F(Num(rec, F_Bs), "0.00"), t2 = F(Num(rec, F_T2), "0.0#");
    const QString t1 = F(Num(rec, F_T1), "0.0#"), C = F(Num(rec, F_C), "0.0");
    const QString in16 = Indent(16);
    // Only these three open families have an Af formula. Any other family gets an empty string.
    switch (family) {
    case StudFamily::HSection: return in16 + "Af=" + b + "×" + t2 + "=" + F(af, "0.00") + "cm2";
    case StudFamily::LippedChannel:
        return in16 + "Af={(" + b + "－" + t1 + ")＋" + C + "}×" + t2 + "=" + F(af, "0.000") + "cm2";
    case StudFamily::TwoChannelsI:
        return in16 + "Af=[{(" + b + "－" + t1 + ")＋" + C + "}×" + t2 + "]×2=" + F(af, "0.000") + "cm2";
    default: return {};
    }
}

}  // namespace

// The mark, sketch and input lines are printed before the validity test, so a case that could not
// be calculated still shows what was stored.
void DrawStudBlock(DrawingSurface& s, const CaseRecord& rec, const StudResults& r, double dy) {
    const StudInputs in = StudInputsFromRecord(rec);
    const QString in16 = Indent(16);

    PrintLine(s, "              ☆" + Text(rec, F_Mark));
    ColumnSketch(s, dy);

    s.SetCurrentX(0);
    s.SetCurrentY(1850 + dy);
    const QString H = F(in.StudHeight, "0.000"), B = F(in.StudTributaryWidth, "0.000");
    const QString G = F(in.StudDeadLoad, "0"), W = F(in.StudWindPressure, "0");
    PrintLine(s, "            　　間柱高さ ･････ H=" + H + "m");
    PrintLine(s, "            　　間柱負担巾 ･･･ B=" + B + "m");
    PrintLine(s, "                固定荷重 ･････ G=" + G + "N/m2");
    PrintLine(s, "                間柱自重 ････ hG=" + F(in.StudSelfWeight, "0") + "N/m");
    PrintLine(s, "                風  圧  力 ･･･ W=" + W + "N/m2");
    Empty(s);

    // A case that could not be calculated (no family, Lk or a section value
    // not above 0) would print zeros with O.K verdicts: the block stops here.
    if (!r.valid) return;

    const QString N = F(r.StudAxialForce, "0.00"), w = F(r.StudWindLineLoad, "0.00");
    PrintLine(s, "               (鉛直荷重) N=G･(H･B)＋hG･H");
    // The formula line repeats the inputs as factors so N can be checked by hand. As the line
    // reads, G=500, H=3, B=2 and hG=100 give 500×(3×2)+100×3=3300 N.
    PrintLine(s, "                           =" + G + "×(" + H + "×" + B + ")＋" + F(in.StudSelfWeight, "0.00") + "×" + H
                + "=" + N + "N");
    PrintLine(s, "               (風荷重)   w=W･B=" + W + "×" + B + "=" + w + "N/m");
    Empty(s);
    // The formula and the substituted values are built from one coefficient set, so they agree
    // with each other.
    const SpanCoefficients& k = SimpleBeam();
    const QString ws = QStringLiteral("w"), L = QStringLiteral("L");
    PrintLine(s, in16 + "M=" + MomentFormula(k, ws, L) + "=" + MomentValues(k, w, H) + "=" + F(r.StudMoment, "0.00") + "Nm");
    PrintLine(s, in16 + "Q=" + ShearFormula(k, ws, L) + "=" + ShearValues(k, w, H) + "=" + F(r.StudShear, "0.00") + "N");
    Empty(s);

    // Lk is stored in m and the sheet works in cm: 3.2 m becomes 320.0 cm.
    const double lk = 100 * in.StudBucklingLength;
    const QString A = F(in.SectionArea, "0.00"), Zx = F(in.SectionZx, "0.0");
    PrintLine(s, in16 + "使用材料 " + Text(rec, F_Name));
    PrintLine(s, in16 + "――――――――――――――――――――");
    PrintLine(s, in16 + "A=" + A + "cm2  Lk=" + F(lk, "0.0#") + "cm");
    // Iy and Zy are read from the record fields directly; the other section values come from the
    // inputs.
    PrintLine(s, in16 + "Ix=" + F(in.SectionIx, "0") + "cm4  Iy=" + F(Num(rec, F_Iy), "0") + "cm4  Zx=" + Zx
                + "cm3  Zy=" + F(Num(rec, F_Zy), "0.0") + "cm3  ix=" + F(in.SectionRadiusX, "0.0#") + "cm  iy="
                + F(in.SectionRadiusY, "0.0#") + "cm");
    Empty(s);
    BucklingLines(s, lk, in.SectionRadiusX, in.SectionRadiusY, r.StudSlendernessX, r.StudSlendernessY,
                  r.StudSlenderness, r.StudAllowableCompressiveStress);
    Empty(s);

    // The results hold fb in kN/cm2. Multiplying by 1000 gives N/cm2, so 15.6 prints as 15600.
    const QString fb = F(1000 * r.StudAllowableBendingStress, "0");
    // Closed families print fb as a fixed long-term value, with no buckling formula.
    if (IsClosedStudFamily(in.family)) {
        PrintLine(s, in16 + "fb=" + fb + "N/cm2 (長期)(箱型断面の為)");
    } else {
        // fb0 is fb before the cap. With Af=5, Lk=300 and h=15 it is 8900×5/(300×15)=9.889 kN/cm2
        // (9889 N/cm2). The capped value is appended only when FbCapped is set.
        const double fb0 = r.StudBendingStressUncapped;
        PrintLine(s, FlangeAreaLine(in.family, rec, r.SectionFlangeArea));
        const QString line = in16 + "fb=8900･Af/Lk･h=(8900×" + F(r.SectionFlangeArea, "0.000") + ")/(" + F(lk, "0.0")
                             + "×" + F(in.SectionDepth, "0.0") + ")=" + F(fb0, "0.000") + "kN/cm2" + "="
                             + F(1000 * fb0, "0") + "N/cm2";
        PrintLine(s, r.FbCapped() ? line + " ---> 15600N/cm2" : line);
    }

    // σb is 100·M over Zx (Nm turned into Ncm) against fb×1.5; σc is N over A·fc. The ratio itself
    // is taken from the results.
    const QString combined = in16 + "σb/fb＋σc/fc=" + F(100 * r.StudMoment, "0") + "/(" + Zx + "×" + fb + "×1.5)＋"
                             + N + "/(" + A + "×" + F(r.StudAllowableCompressiveStress, "0") + ")="
                             + F(r.StudCombinedRatio, "0.000");
    RatioCheck(s, {}, combined, r.CombinedVerdict());

    // The deflection uses the wind line load per cm (w/100) over Lk in cm. For example, 250 N/m
    // prints as 2.5000.
    SpanDeflectionFormula(s, 1, in16, Indent(19), ws, F(r.StudWindLineLoad / 100, "0.0000"), F(lk, "0.0"),
                          F(in.SectionIx, "0.0"), F(r.StudDeflection, "0.000"), QStringLiteral("Lk"));
    const calc::DeflectionCheck& check = r.StudDeflectionCheck;
    // δ is checked against the stud height in cm. The span over divisor prints with one decimal
    // when the divisor is 300, and with up to two otherwise.
    DeflectionVerdict(s, 100 * in.StudHeight, check, check.divisor == 300 ? "0.0" : "0.0#");
}

ResultArrays<StudResults, stud::kCaseSlots>& StudResultArrays() { return JobResultArrays<StudResults, stud::kCaseSlots>(); }

namespace {
// Af is written back only when the case was valid and the calculation derived it, so a typed Af
// stays as stored. The record index is the field number minus 1.
void completeRecord(CaseRecord& rec, const StudResults& r) {
    if (r.valid && r.flangeAreaComputed) rec[F_Af - 1] = r.SectionFlangeArea;
}
}  // namespace

// Built once, on the first call. The lower offset of 7000 is the dy the lower block is drawn with.
const SheetDescription& StudSheet() {
    static const SheetDescription sheet =
        ResultsSheet<StudResultArrays, CalculateStud, StudInputsFromRecord, DrawStudBlock, completeRecord>(
            {.lowerOffset = 7000});
    return sheet;
}
