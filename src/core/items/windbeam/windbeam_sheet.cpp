/*
 * Draws the page of one stored wind beam case. It first prints the inputs read back from the
 * record. Only for a valid result does it add the loads, span forces, section, fb, bending and
 * shear checks and deflections, each verdict taken from the results. The Af and Aw derivation
 * lines appear only when a family is chosen, matching how the calculation got the areas.
 * WindBeamSheet joins the record reader, CalculateWindBeam, the drawing and the area write-back
 * into one ResultsSheet. WindBeamResultArrays holds the job's results for each slot.
 */
#include "items/windbeam/windbeam_sheet.h"

#include <vector>

#include "items/framework/sheet_kit.h"
#include "items/windbeam/windbeam_record.h"
#include "items/framework/result_arrays.h"

using namespace sheet;
using namespace windbeam;

namespace {

// A ratio check whose last line carries the calculation's verdict.
void RatioLines(DrawingSurface& s, const std::vector<QString>& lines, calc::Verdict verdict) {
    // Every ratio check here is passed "1" as the value it is weighed against.
    CheckLines(s, lines, verdict, QStringLiteral("1"));
}

// Awx and Awy (derived only with a family), τ and the long- and short-term
// shear checks.
void ShearLines(DrawingSurface& s, const WindBeamInputs& in, const WindBeamResults& r, bool family) {
    const QString in16 = Indent(16);
    const QString H = F(in.SectionDepth, "0.0#"), B = F(in.SectionWidth, "0.0#");
    const QString t1 = F(in.SectionWebThickness, "0.0#"), t2 = F(in.SectionFlangeThickness, "0.0#");
    const QString awx = F(r.SectionShearAreaX, "0.000"), awy = F(r.SectionShearAreaY, "0.000");
    // Without a family the areas were typed in, so no derivation lines are printed.
    if (family) {
        // With H=20, t2=0.8 and t1=0.55 this prints {(20.0－2×0.8)×0.55}×0.75=7.590.
        PrintLine(s, in16 + "Awx={(" + H + "－2×" + t2 + ")×" + t1 + "}×0.75=" + awx + "cm2 (仕口ウェブの欠損率 25％)");
        PrintLine(s, in16 + "Awy=" + B + "×" + t2 + "×2=" + awy + "cm2");
    }
    const QString tx = F(r.WindBeamShearStressX, "0"), ty = F(r.WindBeamShearStressY, "0");
    const QString fsS = F(WindBeamFsShort, "0");
    PrintLine(s, in16 + "τx=Qx/Awx=" + F(r.WindBeamShearX, "0.00") + "/" + awx + "=" + tx + "N");
    PrintLine(s, in16 + "τy=Qy/Awy=" + F(r.WindBeamShearY, "0.00") + "/" + awy + "=" + ty + "N");
    // The long term shows only τy against the long-term fs. The short term adds both τ, each
    // against the short-term fs.
    RatioLines(s, {in16 + "長期τ/fs=τy/fs=" + ty + "/" + F(WindBeamFsLong, "0") + "=" +
                F(r.WindBeamShearRatioLong, "0.000")},
            r.ShearVerdictLong());
    RatioLines(s,
            {in16 + "短期τ/fs=τx/fs＋τy/fs", "                     　　=" + tx + "/" + fsS + "＋" + ty + "/" + fsS +
                                                  "=" + F(r.WindBeamShearRatioShort, "0.000")},
            r.ShearVerdictShort());
    Empty(s);
}

}  // namespace

void DrawWindBeamPage(DrawingSurface& s, const CaseRecord& rec, const WindBeamResults& r) {
    // The inputs come from the stored record, never from the form.
    const WindBeamInputs in = WindBeamInputsFromRecord(rec);
    const QString in16 = Indent(16);

    PrintLine(s, "             ◇ " + Text(rec, F_Mark));
    // The sketch takes the span. Text then restarts at Y 3200 below it.
    BeamSketch(s, 2100, 1, in.WindBeamLength);

    const QString L = F(in.WindBeamLength, "0.000");
    const QString H1 = F(in.WindBeamTributaryHeightUpper, "0.000");
    const QString H2 = F(in.WindBeamTributaryHeightLower, "0.000");
    const QString G1 = F(in.WindBeamWallDeadLoadUpper, "0"), G2 = F(in.WindBeamWallDeadLoadLower, "0");
    const QString tG = F(in.WindBeamSelfWeight, "0"), W = F(in.WindBeamWindPressure, "0");
    s.SetCurrentX(0);
    s.SetCurrentY(3200);
    PrintLine(s, "            　　耐風梁スパン ･･･  L=" + L + "m");
    PrintLine(s, "            　　負担壁高さ ･････ H1=" + H1 + "m");
    PrintLine(s, "            　　　　　　　　　   H2=" + H2 + "m");
    PrintLine(s, "                固定荷重 ･･･････ G1=" + G1 + "N/m2");
    PrintLine(s, "                                 G2=" + G2 + "N/m2");
    PrintLine(s, "                耐風梁自重 ･････  G=" + tG + "N/m");
    PrintLine(s, "                風  圧  力 ･････  W=" + W + "N/m2");
    Empty(s);

    // Results that could not be calculated (a zero divisor in a hand-edited
    // record) would print zeros with O.K verdicts: the block stops here.
    if (!r.valid) return;

    const QString wx = F(r.WindBeamLoadX, "0.00"), wy = F(r.WindBeamLoadY, "0.00");
    // This prints W×(H1＋H2) with the values filled in: 1000×(1.500＋1.500)=3000.00.
    PrintLine(s, "               (風荷重) wx=W･H=" + W + "×(" + H1 + "＋" + H2 + ")=" + wx + "N/m");
    PrintLine(s, "             (固定荷重) wy=G･H=" + G1 + "×" + H1 + "＋" + G2 + "×" + H2 + "＋" + tG + "=" + wy
                + "N/m");
    Empty(s);
    // Prints both axes' moments and shears from the simple-beam coefficients, with no heading
    // line.
    SpanForceLinesWithoutHeading(s, SimpleBeam(), QStringLiteral("L"), r.WindBeamLoadX, r.WindBeamLoadY, in.WindBeamLength,
                                 r.WindBeamMomentX, r.WindBeamMomentY, r.WindBeamShearX, r.WindBeamShearY);
    Empty(s);

    const bool family = in.familyChosen;
    const QString H = F(in.SectionDepth, "0.0#"), B = F(in.SectionWidth, "0.0#");
    const QString t2 = F(in.SectionFlangeThickness, "0.0#");
    const QString Zx = F(in.SectionZx, "0.0#"), Zy = F(in.SectionZy, "0.0#");
    // Lb is printed in cm, the unit the fb formula takes it in.
    const QString Lb = F(100 * in.WindBeamUnbracedLength, "0.0");
    const QString Af = F(r.SectionFlangeArea, "0.0#");
    PrintLine(s, in16 + "使用材料 " + Text(rec, F_Name));
    PrintLine(s, in16 + "――――――――――――――――――――――――");
    PrintLine(s, in16 + "Ix=" + F(in.SectionIx, "0.0") + "cm4  Iy=" + F(in.SectionIy, "0.0") + "cm4  Zx=" + Zx
                + "cm3  Zy=" + Zy + "cm3  Lb=" + Lb + "cm");
    // Without a family, Af is the given value and appears only inside the fbx line.
    if (family) PrintLine(s, in16 + "Af=" + B + "×" + t2 + "=" + Af + "cm2");
    const double fb = r.WindBeamBucklingStress;
    // The raw fb prints in kN/cm2 and in N/cm2. The cap text is added only when FbCapped is set.
    PrintLine(s, in16 + "fbx=(8900×" + Af + ")/(" + Lb + "×" + H + ")=" + F(fb, "0.000") + "kN/cm2=" +
                F(1000 * fb, "0") + (r.FbCapped() ? "N/cm2 ---> 15600N/cm2" : "N/cm2"));
    PrintLine(s, in16 + "fby=" + F(WindBeamFbyLong, "0") + "N/cm2");
    Empty(s);

    const QString sbx = F(r.WindBeamBendingStressX, "0"), sby = F(r.WindBeamBendingStressY, "0");
    const QString fby = F(WindBeamFbyLong, "0");
    PrintLine(s, in16 + "σbx=Mx/Zx=" + F(100 * r.WindBeamMomentX, "0") + "/" + Zx + "=" + sbx + "N/cm2");
    PrintLine(s, in16 + "σby=My/Zy=" + F(100 * r.WindBeamMomentY, "0") + "/" + Zy + "=" + sby + "N/cm2");
    // The long-term bending check shows only σby against fby.
    RatioLines(s, {in16 + "長期σb/fb=σby/fb=" + sby + "/" + fby + "=" + F(r.WindBeamBendingRatioLong, "0.000")},
            r.BendingVerdictLong());
    RatioLines(s,
            {in16 + "短期σb/fb=σbx/fb＋σby/fb",
             "                      　　=" + sbx + "/(" + F(1000 * r.WindBeamAllowableBendingStress, "0") + "×1.5)＋" +
                 sby + "/(" + fby + "×1.5)=" + F(r.WindBeamBendingRatioShort, "0.000")},
            r.BendingVerdictShort());
    Empty(s);

    ShearLines(s, in, r, family);

    // Loads go in per cm (w/100) and the span in cm, the units the deflection formula uses.
    SpanDeflectionLines(s, 1, r.WindBeamLoadX / 100, r.WindBeamLoadY / 100, 100 * in.WindBeamLength, in.SectionIx,
                        in.SectionIy, r.WindBeamDeflectionX, r.WindBeamDeflectionY);
    DeflectionSumLine(s, r.WindBeamDeflectionX, r.WindBeamDeflectionY, r.WindBeamDeflection);
    // The combined δ is checked against the span of 100·L cm.
    DeflectionVerdict(s, 100 * in.WindBeamLength, r.WindBeamDeflectionCheck);
}

ResultArrays<WindBeamResults, windbeam::kCaseSlots>& WindBeamResultArrays() { return JobResultArrays<WindBeamResults, windbeam::kCaseSlots>(); }

namespace {
// A case with a family gets its areas written back.
void completeRecord(CaseRecord& rec, const WindBeamResults& r) {
    // When neither family option is on, the typed areas stay as stored. Otherwise the areas are
    // written back even for a refused case, since a refusal keeps them.
    if (!FieldBool(rec[F_OptH - 1]) && !FieldBool(rec[F_OptM - 1])) return;
    rec[F_Af - 1] = r.SectionFlangeArea;
    rec[F_Awx - 1] = r.SectionShearAreaX;
    rec[F_Awy - 1] = r.SectionShearAreaY;
}
}  // namespace

const SheetDescription& WindBeamSheet() {
    // Built once, on the first call, with no lower-block offset given.
    static const SheetDescription sheet = ResultsSheet<WindBeamResultArrays, CalculateWindBeam,
                                                       WindBeamInputsFromRecord, DrawWindBeamPage, completeRecord>();
    return sheet;
}
