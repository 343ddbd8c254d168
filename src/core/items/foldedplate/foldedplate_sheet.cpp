/*
 * Draws one stored folded-plate case on the calculation sheet from its record and the results
 * CalculateFoldedPlate gave for it. DrawFoldedPlateBlock prints the place, a beam sketch and the
 * loads. For a valid case only, it goes on to the combinations in their normal or heavy-snow form,
 * the governing sentence, the moment, the bending check, the deflection, and the eaves part when
 * the eaves check is on. Input numbers are read again from the record while computed values come
 * from the results, so both must come from the same record. FoldedPlateSheet hands the result
 * array, the calculation, the record reader and the block drawer to the shared sheet code.
 */
#include "items/foldedplate/foldedplate_sheet.h"

#include "common/numfmt.h"
#include "items/framework/sheet_kit.h"
#include "items/framework/result_arrays.h"

using namespace sheet;
using namespace foldedplate;

namespace {

const QString kIn16 = Indent(16);

// The section texts as the numbers they read as.
double Section(const CaseRecord& rec, int field) { return LeadingNumber(Text(rec, field)); }

// Prints the section name and the four section values as the numbers they read as. It is used
// inside every bending part, and on its own for a case that is not valid.
void SectionLines(DrawingSurface& s, const CaseRecord& rec) {
    PrintLine(s, kIn16 + "使用材料 " + Text(rec, F_Name));
    PrintLine(s, kIn16 + "――――――――――――――――――――――――");
    PrintLine(s, kIn16 + "正圧Ix=" + F(Section(rec, F_IxPos), "0.0") + "cm4  Zx=" + F(Section(rec, F_ZxPos), "0.0#")
                + "cm3  負圧Ix=" + F(Section(rec, F_IxNeg), "0.0") + "cm4  Zx=" + F(Section(rec, F_ZxNeg), "0.0#")
                + "cm3");
    Empty(s);
}

// The section, fb, σb and its check of the span or the eaves, on the section
// values the decision took. Returns the Ix used, for the deflection.
double BendingLines(DrawingSurface& s, const CaseRecord& rec, const FoldedPlateDecision& d, const QString& stressHead,
                    int ratioIndent, double moment, double stress, double ratio, calc::Verdict verdict) {
    SectionLines(s, rec);
    // Chooses Zx by the same negativeSection flag the calculation used, so the printed quotient
    // matches σb.
    const double zx = Section(rec, d.negativeSection ? F_ZxNeg : F_ZxPos);
    const QString sigma = F(stress, "0");
    PrintLine(s, kIn16 + "fb=" + F(d.allowable, "0")
                + (d.governing == LoadGoverning::LongTerm ? "N/cm2 (長期)(軽微な構造材の為)"
                                                          : "N/cm2 (短期)(軽微な構造材の為)"));
    // 100·M shows the moment in Ncm, the numerator that was divided by Zx in cm3.
    PrintLine(s, kIn16 + stressHead + F(100 * moment, "0") + "/" + F(zx, "0.0#") + "=" + sigma + "N/cm2");
    RatioCheck(s, {}, Indent(ratioIndent) + "σb/fb=" + sigma + "/" + F(d.allowable, "0") + "=" + F(ratio, "0.000"),
               verdict);
    // The Ix returned follows the same section choice and feeds the deflection line the caller
    // prints.
    return Section(rec, d.negativeSection ? F_IxNeg : F_IxPos);
}

// Combinations outside the heavy-snow region.
void NormalLoadLines(DrawingSurface& s, const CaseRecord& rec, const FoldedPlateResults& r, bool eaves) {
    // l1 is ① without decimals; outside heavy snow ① equals G+P, so both wind lines start from it.
    const QString gp = F(Num(rec, F_G), "0"), l1 = F(r.FoldedPlateLoadLong, "0");
    PrintLine(s, "                     (長期) w=(G+P)･B=" + gp + "×1.0=" + F(r.FoldedPlateLoadLong, "0.00")
                + "N/m　　 　　　 　　　　   ―――①");
    PrintLine(s, "                   (積雪時) w=((G+P)+S)･B=(" + gp + "＋" + F(Num(rec, F_S), "0") + ")×1.0="
                + F(r.FoldedPlateLoadSnow, "0.00") + "N/m　　　      ―――②");
    PrintLine(s, "               (風圧時)正圧 w=((G+P)+W1)･B=(" + l1 + "＋" + F(Num(rec, F_W1), "0") + ")×1.0="
                + F(r.FoldedPlateLoadWindFirst, "0.00") + "N/m        ―――③");
    PrintLine(s, "               (風圧時)負圧 w=((G+P)-W2)･B=(" + l1 + "－" + F(Num(rec, F_W2), "0") + ")×1.0="
                + F(r.FoldedPlateLoadWindSecond, "0.00") + "N/m       ―――④");
    Empty(s);
    // ⑤ is printed only with the eaves check on, since it stays 0 otherwise.
    if (eaves) {
        PrintLine(s, "               軒先部");
        PrintLine(s, "               (風圧時)負圧 w=((G+P)-W3)･B=(" + l1 + "－" + F(Num(rec, F_W3), "0") + ")×1.0="
                    + F(r.FoldedPlateEavesLoadWind, "0.00") + "N/m       ―――⑤");
    }
}

// Combinations of the heavy-snow region. ③ is the wind without snow and ④
// the wind with 0.35S; each line shows its own combination's formula and
// value, whichever sign it took.
void HeavySnowLoadLines(DrawingSurface& s, const CaseRecord& rec, const FoldedPlateResults& r, bool eaves) {
    const QString gp = F(Num(rec, F_G), "0"), snow = F(Num(rec, F_S), "0");
    const QString w1 = F(Num(rec, F_W1), "0"), w2 = F(Num(rec, F_W2), "0");
    PrintLine(s, "                     (長期) w=((G+P)+0.7S)･B=(" + gp + "＋0.7×" + snow + ")×1.0="
                + F(r.FoldedPlateLoadLong, "0.00") + "N/m               ―――①");
    PrintLine(s, "                   (積雪時) w=((G+P)+S)･B=(" + gp + "＋" + snow + ")×1.0="
                + F(r.FoldedPlateLoadSnow, "0.00") + "N/m                       ―――②");
    const QString third = F(r.FoldedPlateLoadWindFirst, "0.00");
    // ③ is compared exactly with its pressure candidate to choose which formula to print; any
    // other value prints the suction formula.
    if (r.FoldedPlateLoadWindFirst == r.FoldedPlateLoadWindPressureNoSnow)
        PrintLine(s, "               (風圧時)正圧 w=((G+P)+W1)･B=(" + gp + "＋" + w1 + ")×1.0=" + third
                    + "N/m     ―――③");
    else
        PrintLine(s, "               (風圧時)負圧 w=((G+P)-W2)･B=(" + gp + "－" + w2 + ")×1.0=" + third
                    + "N/m    ―――③");
    const QString fourth = F(r.FoldedPlateLoadWindSecond, "0.00");
    // The same choice for ④, against the pressure candidate that includes 0.35 S.
    if (r.FoldedPlateLoadWindSecond == r.FoldedPlateLoadWindPressureSnow)
        PrintLine(s, "               (風圧時)正圧 w=((G+P)+0.35S+W1)･B=(" + gp + "＋0.35×" + snow + "＋" + w1 + ")×1.0="
                    + fourth + "N/m     ―――④");
    else
        PrintLine(s, "               (風圧時)負圧 w=((G+P)+0.35S-W2)･B=(" + gp + "＋0.35×" + snow + "－" + w2 + ")×1.0="
                    + fourth + "N/m    ―――④");
    if (eaves) {
        PrintLine(s, "               軒先部");
        const QString w3 = F(Num(rec, F_W3), "0");
        // Here each branch prints its candidate's own value, not ⑤ itself.
        if (r.FoldedPlateEavesLoadWind == r.FoldedPlateEavesLoadNoSnow)
            PrintLine(s, "               (風圧時)負圧 w=((G+P)-W3)･B=(" + gp + "－" + w3 + ")×1.0="
                        + F(r.FoldedPlateEavesLoadNoSnow, "0.00") + "N/m    ―――⑤");
        else
            PrintLine(s, "               (風圧時)負圧 w=((G+P)+0.35S-W3)･B=(" + gp + "＋0.35×" + snow + "－" + w3
                        + ")×1.0=" + F(r.FoldedPlateEavesLoadSnow, "0.00") + "N/m    ―――⑤");
    }
}

void SpanMomentLines(DrawingSurface& s, int spans, double w, double length, double moment) {
    // The span count is passed on with the formatted w and L1, and SpanMomentLine lays out the
    // formula for it.
    SpanMomentLine(s, spans, QStringLiteral("M=w･L1"), F(w, "0.00") + "×" + F(length, "0.000"), F(moment, "0.00"),
                   "Nm");
}

void SpanDeflectionLines(DrawingSurface& s, int spans, double w, double lengthCm, double ix, double delta) {
    // w is shown divided by 100 (N/cm) and the length in cm, the units of the deflection formula.
    SpanDeflectionFormula(s, spans, kIn16, Indent(18), QStringLiteral("W"), F(w / 100, "0.0000"), F(lengthCm, "0.0#"),
                          F(ix, "0.0"), F(delta, "0.000"));
}

// Draws the cantilever part at fixed heights: the sketch at 10900 and the text from 11800,
// whatever the span part printed above it.
void EavesPart(DrawingSurface& s, const CaseRecord& rec, const FoldedPlateResults& r) {
    const double L2 = Num(rec, F_L2);
    Empty(s);
    Empty(s);
    PrintLine(s, kIn16 + "・軒先部");
    CantileverSketch(s, 3500, 10900, L2);
    // Resets the cursor after the sketch so the text starts at the left edge, at a fixed height.
    s.SetCurrentX(0);
    s.SetCurrentY(11800);

    // The eaves sentence names ③ and ⑤, the two winds its decision compared.
    PrintLine(s, GoverningSentence(r.eavesDecision.governing, r.eavesDecision.windFirst, QStringLiteral("③"),
                                   QStringLiteral("⑤")));
    PrintLine(s, kIn16 + "――――――――――――――――――――――――――");
    Empty(s);
    PrintLine(s, kIn16 + "片持梁として");
    PrintLine(s, kIn16 + "M=w･L2^2/2=" + F(r.FoldedPlateEavesLoadDesign, "0.00") + "×" + F(L2, "0.000") + "^ 2/2="
                + F(r.FoldedPlateEavesMoment, "0.00") + "Nm");
    Empty(s);
    const double ix = BendingLines(s, rec, r.eavesDecision, QStringLiteral("σb=M/Zx="), 17, r.FoldedPlateEavesMoment,
                                   r.FoldedPlateEavesBendingStress, r.FoldedPlateEavesBendingRatio,
                                   r.EavesBendingVerdict());

    const double lengthCm = 100 * L2;
    PrintLine(s, kIn16 + "δ=w･L^4/8E･Ix");
    // Repeats the δ formula of EavesCheck with k 8: w/100 in N/cm, L2 in cm, and the Ix the
    // decision chose.
    PrintLine(s, Indent(19) + "=(" + F(r.FoldedPlateEavesLoadDesign / 100, "0.0000") + "×" + F(lengthCm, "0.0#")
                + "^4)/(8×2.05×10^7×" + F(ix, "0.0") + ")=" + F(r.FoldedPlateEavesDeflection, "0.000") + "cm");
    DeflectionVerdict(s, lengthCm, r.FoldedPlateEavesDeflectionCheck);
}

}  // namespace

void DrawFoldedPlateHeading(DrawingSurface& s, const QString& sectionNo, const QString& title) {
    // Five blank lines come before the section line.
    for (int i = 0; i < 5; ++i) Empty(s);
    PrintLine(s, "            §" + sectionNo + title);
    PrintLine(s, "            　　巾１ｍ当たりにて計算する");
    Empty(s);
}

void DrawFoldedPlateBlock(DrawingSurface& s, const CaseRecord& rec, const FoldedPlateResults& r) {
    // The span, support, options and heavy-snow flag are read again from the record, the same
    // record r was computed from.
    const FoldedPlateInputs in = FoldedPlateInputsFromRecord(rec);
    const int spans = SpanCount(in.support);

    PrintLine(s, "             ◇ " + Text(rec, F_Place));
    // The sketch goes at a fixed height, then the cursor is set to 3400 so the text continues
    // below it.
    BeamSketch(s, 2300, spans, in.FoldedPlateSpan);
    s.SetCurrentX(0);
    s.SetCurrentY(3400);

    // W3 is passed only while the eaves check is on; otherwise nullopt.
    RoofLoadLines(s, Num(rec, F_G), Num(rec, F_S), Num(rec, F_W1), Num(rec, F_W2),
                  in.eaves ? std::optional<double>(Num(rec, F_W3)) : std::nullopt);
    Empty(s);
    // A case that cannot be calculated (no support, a section value not
    // above 0) would print zeros with O.K verdicts: the block keeps its
    // inputs and the section as stored, and shows no verdict.
    if (!r.valid) {
        SectionLines(s, rec);
        return;
    }

    // The line set follows the record's heavy-snow value, the same one the calculation read.
    if (in.heavySnow)
        HeavySnowLoadLines(s, rec, r, in.eaves);
    else
        NormalLoadLines(s, rec, r, in.eaves);
    Empty(s);

    // The span sentence names ③ and ④, the two winds Decide compared for the span.
    PrintLine(s, GoverningSentence(r.span.governing, r.span.windFirst, QStringLiteral("③"), QStringLiteral("④")));
    PrintLine(s, kIn16 + "―――――――――――――――――――――――――");
    Empty(s);

    SpanMomentLines(s, spans, r.FoldedPlateLoadDesign, in.FoldedPlateSpan, r.FoldedPlateMoment);
    Empty(s);
    const double ix = BendingLines(s, rec, r.span, QStringLiteral("σb=Mx/Z="), 18, r.FoldedPlateMoment,
                                   r.FoldedPlateBendingStress, r.FoldedPlateBendingRatio, r.BendingVerdict());

    // Both the δ line and its limit take the span in cm.
    const double lengthCm = 100 * in.FoldedPlateSpan;
    SpanDeflectionLines(s, spans, r.FoldedPlateLoadDesign, lengthCm, ix, r.FoldedPlateDeflection);
    DeflectionVerdict(s, lengthCm, r.FoldedPlateDeflectionCheck);

    // The eaves part draws at its own fixed place after the span part.
    if (in.eaves) EavesPart(s, rec, r);
}

// One shared array for the job, indexed by case slot.
ResultArrays<FoldedPlateResults, foldedplate::kCaseSlots>& FoldedPlateResultArrays() { return JobResultArrays<FoldedPlateResults, foldedplate::kCaseSlots>(); }

const SheetDescription& FoldedPlateSheet() {
    // Built once; each block begins at 1650, below the heading drawn by DrawFoldedPlateHeading.
    static const SheetDescription sheet =
        ResultsSheet<FoldedPlateResultArrays, CalculateFoldedPlate, FoldedPlateInputsFromRecord, DrawFoldedPlateBlock>(
            {.drawHeading = DrawFoldedPlateHeading, .blockTop = 1650});
    return sheet;
}
