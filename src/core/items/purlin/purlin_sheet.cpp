/*
 * Draws the two printed pages of a purlin case from its record and its PurlinResults, and
 * registers them as the purlin sheet. The main page prints the inputs, the load combinations for
 * the normal or heavy-snow region, the governing sentence, span forces, bending, shear and
 * deflection; the eaves page does the same for the cantilever. Both pages reread inputs from the
 * record and take every computed value from the results, so the figures printed are the ones
 * CalculatePurlin produced. PurlinSheet ties the result arrays, the calculation, the input reader,
 * both page drawers and completeRecord, which writes the shear areas used back into the record.
 */
#include "items/purlin/purlin_sheet.h"

#include <cmath>

#include "items/framework/sheet_kit.h"
#include "items/framework/result_arrays.h"

using namespace sheet;
using namespace purlin;

namespace {

// Indents shared by continuation lines so the formula parts line up under each other.
const QString kIn15 = Indent(15);
const QString kIn16 = Indent(16);
const QString kIn19 = Indent(19);
const QString kIn28 = Indent(28);
const QString kIn30 = Indent(30);

// Loads of the normal region: ①, ② and the wind cases, each block closed by
// an empty line, then the eaves case.
void NormalLoadLines(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r, bool eaves) {
    // Each value is formatted once with the sheet's patterns: θ to two decimals, cos and sin to
    // four, G+P and S whole, B to three; with A = 3 in A/10 mode θ = arctan(0.3) = 16.70° and cos
    // θ = 0.9578.
    const QString theta = F(r.PurlinSlopeAngle, "0.00");
    const QString cos4 = F(r.PurlinSlopeCos, "0.0000"), sin4 = F(r.PurlinSlopeSin, "0.0000");
    const QString gp = F(Num(rec, F_G), "0"), snow = F(Num(rec, F_S), "0");
    const QString B = F(Num(rec, F_B), "0.000");
    const QString l1 = F(r.PurlinLoad1, "0.00"), l1x = F(r.PurlinLoad1X, "0.00");
    const QString l2 = F(r.PurlinLoad2, "0.00");

    // This line prints B·cosθ from the results while the snow line below recomputes cosθ·B from
    // the record; both show the horizontal pitch.
    PrintLine(s, "                     (長期)　w=(G+P)･B=" + gp + "×" + F(r.PurlinPitchHorizontal, "0.000") + "="
                + l1 + "N/m");
    PrintLine(s, kIn28 + "wx=w･cos" + theta + "ﾟ=" + l1 + "×" + cos4 + "=" + l1x + "N/m　　　　　 ―――①");
    PrintLine(s, kIn28 + "wy=w･sin" + theta + "ﾟ=" + l1 + "×" + sin4 + "=" + F(r.PurlinLoad1Y, "0.00") + "N/m");
    Empty(s);
    PrintLine(s, "                   (積雪時)　w=((G+P)+S)･B=(" + gp + "＋" + snow + ")×"
                + F(r.PurlinSlopeCos * Num(rec, F_B), "0.000") + "=" + l2 + "N/m");
    PrintLine(s, kIn28 + "wx=w･cos" + theta + "ﾟ=" + l2 + "×" + cos4 + "=" + F(r.PurlinLoad2X, "0.00")
                + "N/m　　　　　 ―――②");
    PrintLine(s, kIn28 + "wy=w･sin" + theta + "ﾟ=" + l2 + "×" + sin4 + "=" + F(r.PurlinLoad2Y, "0.00") + "N/m");
    Empty(s);
    // The wind lines print ①x plus or minus W·B as the expression and take the signed ③ and ④
    // values from the results, so ④ prints negative when the suction exceeds the roof load.
    PrintLine(s, "               (風圧時)正圧 wx=(G+P)+(W1･B)=" + l1x + "＋(" + F(Num(rec, F_W1), "0") + "×"
                + B + ")= " + F(r.PurlinLoad3X, "0.00") + "N/m       ―――③");
    PrintLine(s, "                       負圧 wx=(G+P)-(W2･B)=" + l1x + "－(" + F(Num(rec, F_W2), "0") + "×"
                + B + ")=" + F(r.PurlinLoad4X, "0.00") + "N/m       ―――④");
    // One wy is printed for both wind cases.
    PrintLine(s, kIn28 + "wy=" + F(r.PurlinWindLoadY, "0.00") + "N/m");
    Empty(s);
    // ⑤ appears only with the eaves check on; otherwise the eaves results stay zero and are not
    // printed.
    if (eaves) {
        PrintLine(s, kIn15 + "軒先部");
        PrintLine(s, "               (風圧時)負圧 wx=(G+P)-(W3･B)=" + l1x + "－(" + F(Num(rec, F_W3), "0")
                    + "×" + B + ")=" + F(r.PurlinLoad5X, "0.00") + "N/m       ―――⑤");
        PrintLine(s, kIn28 + "wy=" + F(r.PurlinLoad5Y, "0.00") + "N/m");
    }
}

// Loads of the heavy-snow region, with no empty lines between the blocks.
// Each wind line shows the larger of its candidates without snow and with
// 0.35S; no-snow wins ties.
void HeavySnowLoadLines(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r, bool eaves) {
    const QString theta = F(r.PurlinSlopeAngle, "0.00");
    const QString cos4 = F(r.PurlinSlopeCos, "0.0000"), sin4 = F(r.PurlinSlopeSin, "0.0000");
    const QString gp = F(Num(rec, F_G), "0"), snow = F(Num(rec, F_S), "0");
    const QString B = F(Num(rec, F_B), "0.000");
    const QString bh = F(r.PurlinPitchHorizontal, "0.000");
    // bh and cosB both show the horizontal pitch: bh from the results, cosB recomputed from the
    // record.
    const QString cosB = F(r.PurlinSlopeCos * Num(rec, F_B), "0.000");
    const QString l1 = F(r.PurlinLoad1, "0.00"), l2 = F(r.PurlinLoad2, "0.00");
    // Shared prefixes for the wind lines: the x ones stop before the W term, the y ones end at "="
    // ready for the value.
    const QString noSnowX = "=" + gp + "×" + bh + "×" + cos4;
    const QString snowX = "=(" + gp + "＋0.35×" + snow + ")×" + bh + "×" + cos4;
    const QString noSnowY = "ﾟ=" + gp + "×" + cosB + "×" + sin4 + "=";
    const QString snowY = "ﾟ=(" + gp + "＋0.35×" + snow + ")×" + cosB + "×" + sin4 + "=";

    // Long term in the heavy-snow region adds 0.7 S to G+P; the printed w is the result's ①, not
    // recomputed here.
    PrintLine(s, "                     (長期)　w=((G+P)+0.7S)･B=(" + gp + "＋0.7×" + snow + ")×" + cosB + "=" + l1
                + "N/m");
    PrintLine(s, kIn28 + "wx=w･cos" + theta + "ﾟ=" + l1 + "×" + cos4 + "=" + F(r.PurlinLoad1X, "0.00")
                + "N/m　　　　　 ―――①");
    PrintLine(s, kIn28 + "wy=w･sin" + theta + "ﾟ=" + l1 + "×" + sin4 + "=" + F(r.PurlinLoad1Y, "0.00") + "N/m");
    PrintLine(s, "                   (積雪時)　w=((G+P)+S)･B=(" + gp + "＋" + snow + ")×" + bh + "=" + l2 + "N/m");
    PrintLine(s, kIn28 + "wx=w･cos" + theta + "ﾟ=" + l2 + "×" + cos4 + "=" + F(r.PurlinLoad2X, "0.00")
                + "N/m　　　　　 ―――②");
    PrintLine(s, kIn28 + "wy=w･sin" + theta + "ﾟ=" + l2 + "×" + sin4 + "=" + F(r.PurlinLoad2Y, "0.00") + "N/m");

    const QString w1 = "＋" + F(Num(rec, F_W1), "0") + "×" + B + "=";
    // The choice compares magnitudes with ties going to the line without snow; for example
    // candidates 550 and −560 print the 0.35S line, since 560 exceeds 550.
    if (r.PressureWithoutSnow()) {
        PrintLine(s, "               (風圧時)正圧 wx=(G+P)･B･cos" + theta + "ﾟ" + "+W1･B");
        PrintLine(s, kIn30 + noSnowX + w1 + F(r.PurlinWindPressureXNoSnow, "0.00") + "N/m   ―――③");
    } else {
        PrintLine(s, "               (風圧時)正圧 wx=((G+P)+0.35S)･B･cos" + theta + "ﾟ" + "+W1･B");
        PrintLine(s, kIn30 + snowX + w1 + F(r.PurlinWindPressureXSnow, "0.00") + "N/m   ―――③");
    }
    const QString w2 = "－" + F(Num(rec, F_W2), "0") + "×" + B + "=";
    // Same rule for the suction line ④, each line choosing on its own candidates.
    if (r.SuctionWithoutSnow()) {
        PrintLine(s, "                       負圧 wx=(G+P)･B･cos" + theta + "ﾟ" + "-W2･B");
        PrintLine(s, kIn30 + noSnowX + w2 + F(r.PurlinWindSuctionXNoSnow, "0.00") + "N/m   ―――④");
    } else {
        PrintLine(s, "                       負圧 wx=((G+P)+0.35S)･B･cos" + theta + "ﾟ" + "-W2･B");
        PrintLine(s, kIn30 + snowX + w2 + F(r.PurlinWindSuctionXSnow, "0.00") + "N/m   ―――④");
    }
    // wy follows the wind case that the span compares (③ or ④).
    if (r.SpanWindFromLoad3())
        PrintLine(s, kIn28 + "wy=(G+P)･sin" + theta + noSnowY + F(r.PurlinWindYNoSnow, "0.00") + "N/m");
    else
        PrintLine(s, kIn28 + "wy=((G+P)+0.35S)･sin" + theta + snowY + F(r.PurlinWindYSnow, "0.00") + "N/m");

    // Here wx and wy switch together on EavesWithoutSnow, so both eaves lines print the same
    // candidate.
    if (eaves) {
        PrintLine(s, kIn15 + "軒先部");
        const QString w3 = "－" + F(Num(rec, F_W3), "0") + "×" + B + "=";
        if (r.EavesWithoutSnow()) {
            PrintLine(s, "               (風圧時)負圧 wx=(G+P)･B･cos" + theta + "ﾟ" + "-W3･B");
            PrintLine(s, kIn30 + noSnowX + w3 + F(r.PurlinEavesXNoSnow, "0.00") + "N/m  ―――⑤");
            PrintLine(s, kIn28 + "wy=(G+P)･B･sin" + theta + noSnowY + F(r.PurlinEavesYNoSnow, "0.00") + "N/m");
        } else {
            PrintLine(s, "               (風圧時)負圧 wx=((G+P)+0.35S)･B･cos" + theta + "ﾟ" + "-W3･B");
            PrintLine(s, kIn30 + snowX + w3 + F(r.PurlinEavesXSnow, "0.00") + "N/m  ―――⑤");
            PrintLine(s, kIn28 + "wy=((G+P)+0.35S)･B･sin" + theta + snowY + F(r.PurlinEavesYSnow, "0.00") + "N/m");
        }
    }
}

// Section name, Ix..Zy, fb as the calculation chose it, the bending stresses
// and the bending check; the same on both pages.
void SectionAndBending(DrawingSurface& s, const CaseRecord& rec, bool longTerm, double fb, double mx, double my,
                       double sigmaX, double sigmaY, double ratio, calc::Verdict verdict) {
    // Zx and Zy are read from the record and print with one or two decimals, the values
    // BendingCheck divides by.
    const QString Zx = F(Num(rec, F_Zx), "0.0#"), Zy = F(Num(rec, F_Zy), "0.0#");
    PrintLine(s, kIn16 + "使用材料 " + Text(rec, F_Name));
    PrintLine(s, kIn16 + "――――――――――――――――――――――――");
    PrintLine(s, kIn16 + "Ix=" + F(Num(rec, F_Ix), "0.0") + "cm4  Iy=" + F(Num(rec, F_Iy), "0.0") + "cm4  Zx=" + Zx
                + "cm3  Zy=" + Zy + "cm3");
    Empty(s);
    // The long-term flag only picks the label; fb itself is passed in as the calculation chose it,
    // 15600 or 23500.
    PrintLine(s, kIn16 + "fb=" + F(fb, "0")
                + (longTerm ? "N/cm2 (長期)(軽微な構造材の為)" : "N/cm2 (短期)(軽微な構造材の為)"));
    // The summed ratio and its verdict arrive precomputed, so the printed verdict is the one the
    // results hold.
    BendingCheck(s, mx, my, Num(rec, F_Zx), Num(rec, F_Zy), sigmaX, sigmaY, fb, ratio, verdict);
}

}  // namespace

// Place, sketch and input loads print for every case; combinations and checks follow only when r
// is valid.
void DrawPurlinMainPage(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r) {
    // Support, eaves, heavy-snow, family, span and section values are reread from the record, so r
    // must come from this same record.
    const PurlinInputs in = PurlinInputsFromRecord(rec);

    PrintLine(s, "             ◇ " + Text(rec, F_Place));
    // The sketch takes its span count from the support; the cursor is then set to x 0, y 3000 so
    // the text starts below it wherever the sketch left off.
    BeamSketch(s, 2000, SpanCount(in.support), Num(rec, F_L1));
    s.SetCurrentX(0);
    s.SetCurrentY(3000);

    // Results that could not be calculated (no slope mode or support, a zero
    // section value) would print zeros with O.K verdicts: the page keeps only
    // the inputs read from the record, without θ and B·cosθ.
    if (r.valid) {
        PrintLine(s, "            　　屋 根 勾 配 ････････････････ θ=" + F(r.PurlinSlopeAngle, "0.00") + "°");
        PrintLine(s, "            　　母屋ピッチ ･････････････････ B=" + F(Num(rec, F_B), "0.000") + "m (水平"
                    + F(r.PurlinSlopeCos * Num(rec, F_B), "0.000") + "m)");
    }
    // W3 is passed only with the eaves check on, so the eaves wind input is left out otherwise.
    RoofLoadLines(s, Num(rec, F_G), Num(rec, F_S), Num(rec, F_W1), Num(rec, F_W2),
                  in.eaves ? std::optional<double>(Num(rec, F_W3)) : std::nullopt);
    Empty(s);
    // An invalid case ends here, after the inputs and one empty line.
    if (!r.valid) return;

    if (in.heavySnow)
        HeavySnowLoadLines(s, rec, r, in.eaves);
    else
        NormalLoadLines(s, rec, r, in.eaves);
    Empty(s);

    // Names ③ or ④ by the same SpanWindFromLoad3 choice SpanGoverning makes; an empty sentence
    // prints no line.
    const QString sentence = GoverningSentence(r.SpanGoverning(), r.SpanWindFromLoad3(), QStringLiteral("③"),
                                               QStringLiteral("④"));
    if (!sentence.isEmpty()) PrintLine(s, sentence);
    PrintLine(s, kIn16 + "―――――――――――――――――――――――――");
    Empty(s);

    // Forces use the span count and the design loads the calculation chose, labelled L1 with the
    // span in m.
    SpanForceLines(s, SpanCount(in.support), QStringLiteral("L1"), r.PurlinDesignLoadX, r.PurlinDesignLoadY,
                   in.PurlinSpan, r.PurlinMomentX, r.PurlinMomentY, r.PurlinShearX, r.PurlinShearY);
    Empty(s);

    // The two ratio parts are summed here as BendingVerdict sums them, so printed ratio and
    // verdict agree.
    SectionAndBending(s, rec, r.PurlinSpanLongTerm, r.PurlinAllowableBending, r.PurlinMomentX, r.PurlinMomentY,
                      r.PurlinBendingStressX, r.PurlinBendingStressY, r.PurlinBendingRatioX + r.PurlinBendingRatioY,
                      r.BendingVerdict());

    // After the recomputation the record's shear areas are the ones used.
    ShearAreaLines(s, kIn16, ShearShapeOf(in.family), Num(rec, F_H), Num(rec, F_Bs), Num(rec, F_C),
                   Num(rec, F_T1), Num(rec, F_T2), r.SectionShearAreaX, r.SectionShearAreaY);
    // Uses the shear areas from the results, the computed family values or the given ones, the
    // same areas the line above prints.
    ShearCheck(s, r.PurlinShearX, r.PurlinShearY, r.SectionShearAreaX, r.SectionShearAreaY, r.PurlinShearStressX,
               r.PurlinShearStressY, r.PurlinAllowableShear, r.PurlinShearRatioX + r.PurlinShearRatioY, r.ShearVerdict());

    // Deflection is worked in cm: L1 = 5 m gives 500 cm, and wx, wy in N/m times 0.01 give N/cm.
    const double lengthCm = 100 * in.PurlinSpan;
    // Ix and Iy come from the inputs, the same values the calculation divided by.
    SpanDeflectionLines(s, SpanCount(in.support), 0.01 * r.PurlinDesignLoadX, 0.01 * r.PurlinDesignLoadY, lengthCm,
                        in.SectionIx, in.SectionIy, r.PurlinDeflectionX, r.PurlinDeflectionY);
    DeflectionSumLine(s, r.PurlinDeflectionX, r.PurlinDeflectionY, r.PurlinDeflection);
    // The verdict shows the check already made in the results; without a limit row that check has
    // no limit.
    DeflectionVerdict(s, lengthCm, r.PurlinDeflectionCheck);
}

// Title and sketch print always; the cantilever checks print only for a valid case with the eaves
// option on.
void DrawPurlinEavesPage(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r) {
    const PurlinInputs in = PurlinInputsFromRecord(rec);
    const double L2 = in.PurlinEavesLength;

    // Five empty lines before the title.
    for (int i = 0; i < 5; ++i) Empty(s);
    PrintLine(s, kIn16 + "・軒先部");

    // After the sketch the cursor is reset to x 0, y 3200 so the text starts below it.
    CantileverSketch(s, 2500, 2000, L2);
    s.SetCurrentX(0);
    s.SetCurrentY(3200);

    // Without eaves results (a case that could not be calculated, or one
    // stored without the eaves check) the page would show zeros passing every
    // check: it keeps only its title and sketch.
    if (!r.valid || !in.eaves) return;

    // Names ③ or ⑤ by EavesWindFromLoad3, the choice EavesGoverning makes.
    const QString sentence = GoverningSentence(r.EavesGoverning(), r.EavesWindFromLoad3(),
                                               QStringLiteral("③"), QStringLiteral("⑤"));
    if (!sentence.isEmpty()) PrintLine(s, sentence);
    PrintLine(s, kIn16 + "――――――――――――――――――――――――――");
    Empty(s);

    const QString wx = F(r.PurlinEavesDesignLoadX, "0.00"), wy = F(r.PurlinEavesDesignLoadY, "0.00");
    const QString l2 = F(L2, "0.000");
    PrintLine(s, kIn16 + "片持梁として");
    // Cantilever of length L2 under uniform load: wx = 500 N/m over L2 = 0.6 m gives Mx =
    // 500×0.36/2 = 90 Nm and Qx = 300 N; the printed values come from the results.
    PrintLine(s, kIn16 + "Mx=wx･L2^2/2=" + wx + "×" + l2 + "^ 2/2=" + F(r.PurlinEavesMomentX, "0.00") + "Nm");
    PrintLine(s, kIn16 + "My=wy･L2^2/2=" + wy + "×" + l2 + "^ 2/2=" + F(r.PurlinEavesMomentY, "0.00") + "Nm");
    PrintLine(s, kIn16 + "Qx=wx･L2=" + wx + "×" + l2 + "=" + F(r.PurlinEavesShearX, "0.00") + "N");
    PrintLine(s, kIn16 + "Qy=wy･L2=" + wy + "×" + l2 + "=" + F(r.PurlinEavesShearY, "0.00") + "N");
    Empty(s);

    SectionAndBending(s, rec, r.PurlinEavesLongTerm, r.PurlinEavesAllowableBending, r.PurlinEavesMomentX,
                      r.PurlinEavesMomentY, r.PurlinEavesBendingStressX, r.PurlinEavesBendingStressY,
                      r.PurlinEavesBendingRatioX + r.PurlinEavesBendingRatioY, r.EavesBendingVerdict());
    // The eaves use the same shear areas as the span.
    ShearCheck(s, r.PurlinEavesShearX, r.PurlinEavesShearY, r.SectionShearAreaX, r.SectionShearAreaY,
               r.PurlinEavesShearStressX, r.PurlinEavesShearStressY, r.PurlinEavesAllowableShear,
               r.PurlinEavesShearRatioX + r.PurlinEavesShearRatioY, r.EavesShearVerdict());

    // Converted as on the main page: N/m times 0.01 to N/cm with four decimals, L2 times 100 to
    // cm.
    const QString wxc = F(0.01 * r.PurlinEavesDesignLoadX, "0.0000");
    const QString wyc = F(0.01 * r.PurlinEavesDesignLoadY, "0.0000");
    const double lengthCm = 100 * L2;
    const QString L = F(lengthCm, "0.0#");
    const QString dx = F(r.PurlinEavesDeflectionX, "0.000"), dy = F(r.PurlinEavesDeflectionY, "0.000");
    PrintLine(s, kIn16 + "δx=wx･L^4/8E･Ix");
    // The printed formula uses E = 2.05×10^7 N/cm2 with δ = wL^4/(8EI); wx = 5 N/cm, L = 60 cm and
    // Ix = 100 cm4 give about 0.0040 cm.
    PrintLine(s, kIn19 + "=(" + wxc + "×" + L + "^4)/(8×2.05×10^7×" + F(in.SectionIx, "0.0") + ")=" + dx + "cm");
    PrintLine(s, kIn16 + "δy=wy･L^4/8E･Iy");
    PrintLine(s, kIn19 + "=(" + wyc + "×" + L + "^4)/(8×2.05×10^7×" + F(in.SectionIy, "0.0") + ")=" + dy + "cm");
    DeflectionSumLine(s, r.PurlinEavesDeflectionX, r.PurlinEavesDeflectionY, r.PurlinEavesDeflection);
    DeflectionVerdict(s, lengthCm, r.PurlinEavesDeflectionCheck);
}

// The job-wide result store for the eight case slots, shared by the sheet and both page drawers.
ResultArrays<PurlinResults, purlin::kCaseSlots>& PurlinResultArrays() { return JobResultArrays<PurlinResults, purlin::kCaseSlots>(); }

namespace {
// The shear areas the calculation derives from the section.
void completeRecord(CaseRecord& rec, const PurlinResults& r) {
    // Field numbers are 1-based and the record 0-based, hence the −1; writing back the areas used
    // keeps the record and the printed shear lines matching.
    rec[purlin::F_Awx - 1] = r.SectionShearAreaX;
    rec[purlin::F_Awy - 1] = r.SectionShearAreaY;
}
// The eaves page is printed only when the stored F_Ny option reads as on.
bool hasEavesPage(const CaseRecord& rec) { return FieldBool(rec[purlin::F_Ny - 1]); }
}  // namespace

// Built once; the eaves page is drawn from the same result arrays through DrawPageWithResults, and
// only when hasEavesPage allows.
const SheetDescription& PurlinSheet() {
    static const SheetDescription sheet =
        ResultsSheet<PurlinResultArrays, CalculatePurlin, PurlinInputsFromRecord, DrawPurlinMainPage, completeRecord>(
            {.drawNextPage = DrawPageWithResults<PurlinResultArrays, DrawPurlinEavesPage>,
             .printsNextPage = hasEavesPage});
    return sheet;
}
