/*
 * Draws one stored deck plate case. The title goes where the caller placed it, the beam sketch at
 * 2500 and the body at 3600, both lowered by the block offset. The body prints the loads, and an
 * invalid case stops there. A valid case goes on to the load combination, moment, section, bending
 * check and deflection check. The heading adds the per-metre line, and DeckPlateSheet wires the
 * result arrays, calculation, input builder and drawer together.
 */
#include "items/deckplate/deckplate_sheet.h"

#include "items/deckplate/deckplate_record.h"
#include "items/framework/sheet_kit.h"
#include "items/framework/result_arrays.h"

using namespace sheet;
using namespace deckplate;

namespace {

const QString in16 = Indent(16);
const QString in18 = Indent(18);

// The loads ① and ②, and which of them governs.
void LoadLines(DrawingSurface& s, const CaseRecord& rec, const DeckPlateInputs& in, const DeckPlateResults& r) {
    // The record stores N/m2, shown here in kN/m2: 2000 prints 2.000.
    const QString G = F(Num(rec, F_Floor) / 1000, "0.000"), S = F(Num(rec, F_Snow) / 1000, "0.000");
    const QString w1 = F(r.DeckLoadLong, "0.000"), w2 = F(r.DeckLoadSnow, "0.000");
    // Without snow only one load is formed, so no combination or governing line follows.
    if (!r.withSnow) {
        PrintLine(s, in16 + "w=G･B=" + G + "×1.0=" + w1 + "kN/m");
        return;
    }
    if (in.heavySnow) {
        // With heavy snow, ① carries 0.7·S as the calculation adds it.
        PrintLine(s, Indent(17) + "(長期)　w=(G＋0.7S)･B=(" + G + "＋0.7×" + S + ")×1.0=" + w1 + "kN/m    ―――①");
        PrintLine(s, Indent(15) + "(積雪時)　w=(G＋S)･B=(" + G + "＋" + S + ")×1.0=" + w2 + "kN/m         ―――②");
    } else {
        PrintLine(s, Indent(17) + "(長期)　w=G･B=" + G + "×1.0=" + w1 + "kN/m　          ―――①");
        PrintLine(s, Indent(15) + "(積雪時)　w=(G＋S)･B=(" + G + "＋" + S + ")×1.0=" + w2 + "kN/m   ―――②");
    }
    // A governing value of None prints no line, but the rule below is still drawn.
    if (r.governing == DeckGoverning::LongTerm)
        PrintLine(s, in16 + "①×1.5 ＞ ② より (長期) にて決定する。");
    else if (r.governing == DeckGoverning::Snow)
        PrintLine(s, in16 + "② ＞ ①×1.5 より(積雪時)にて決定する。");
    PrintLine(s, in16 + QString(21, u'―'));
}

void MomentLines(DrawingSurface& s, SpanSupport support, double spanMetres, const DeckPlateResults& r) {
    // The formula shape depends on the span count; w and L are filled in as numbers.
    SpanMomentLine(s, SpanCount(support), QStringLiteral("M=w･L"),
                   F(r.DeckLoadDesign, "0.000") + "×" + F(spanMetres, "0.000"), F(r.DeckMoment, "0.0000"), "kNm");
}

void DeflectionLines(DrawingSurface& s, SpanSupport support, double spanMetres, double ix, const DeckPlateResults& r) {
    // w is shown in N/cm and L in cm: 3.5 kN/m prints 35.00 and 3 m prints 300.0.
    const QString w = F(10 * r.DeckLoadDesign, "0.00"), L = F(100 * spanMetres, "0.0#");
    SpanDeflectionFormula(s, SpanCount(support), in16, in18, QStringLiteral("w"), w, L, F(ix, "0.0"),
                          F(r.DeckDeflection, "0.000"));
    const calc::DeflectionCheck& check = r.DeckDeflectionCheck;
    // The L/360 limit and its verdict are printed on their own line.
    CheckLines(s, {in18}, check.verdict, "L/360=" + L + "/360=" + F(check.limit, "0.000") + "cm", kOwnLine);
}

}  // namespace

void DrawDeckPlateBlock(DrawingSurface& s, const CaseRecord& rec, const DeckPlateResults& r, double dy) {
    const DeckPlateInputs in = DeckPlateInputsFromRecord(rec);
    const double L = in.DeckSpan;

    PrintLine(s, "             ◇ " + Text(rec, F_Place));
    // The sketch is placed at a fixed height lowered by dy, independent of the title position.
    BeamSketch(s, 2500 + dy, SpanCount(in.support), L);
    s.SetCurrentX(0);
    s.SetCurrentY(3600 + dy);

    PrintLine(s, in16 + "床荷重（固定＋積載）･･･ G+P=" + F(in.DeckFloorAreaLoad / 1000, "0.000") + "kN/m2");
    // The snow load line appears only with snow.
    if (in.snow == DeckSnow::With)
        PrintLine(s, in16 + "積 雪 荷 重 ･････････････ S=" + F(in.DeckSnowAreaLoad / 1000, "0.000") + "kN/m2");
    Empty(s);

    // A case that could not be calculated (no choice made, a section value
    // not above 0) would print zeros with O.K verdicts: it stops at the loads.
    if (!r.valid) return;

    LoadLines(s, rec, in, r);
    Empty(s);
    MomentLines(s, in.support, L, r);
    Empty(s);

    const QString Zx = F(in.SectionZx, "0.0#");
    // The listed name comes from the section slot; otherwise the typed name is shown.
    if (in.section == DeckSection::Listed)
        PrintLine(s, in16 + "使用材料 " + Text(rec, F_ListedName) + "（ＪＩＳ呼び名）");
    else
        PrintLine(s, in16 + "使用材料 " + Text(rec, F_TypedName));
    PrintLine(s, in16 + QString(19, u'―'));
    PrintLine(s, in16 + "Ix=" + F(in.SectionIx, "0.0") + "cm4  Zx=" + Zx + "cm3  L=" + F(100 * L, "0.0") + "cm");
    Empty(s);

    const double fb = r.DeckAllowableBendingStress;
    // LongTermFb tells which fb was used, so the label matches the calculation.
    if (r.LongTermFb())
        PrintLine(s, in16 + "fb=" + F(fb, "0.0") + "kN/cm2 (長期)");
    else
        PrintLine(s, in16 + "fb=" + F(fb, "0.0") + "kN/cm2 (短期)");
    const QString sigma = F(r.DeckBendingStress, "0.00");
    // The factor 100 shows M in kNcm, matching Zx in cm3.
    PrintLine(s, in16 + "σb=M/Z=" + F(100 * r.DeckMoment, "0.00") + "/" + Zx + "=" + sigma + "kN/cm2");
    RatioCheck(s, QString(), in16 + "σb/fb=" + sigma + "/" + F(fb, "0.0") + "=" + F(r.DeckBendingRatio, "0.000"),
               r.BendingVerdict());

    DeflectionLines(s, in.support, L, in.SectionIx, r);
}

ResultArrays<DeckPlateResults, deckplate::kCaseSlots>& DeckPlateResultArrays() { return JobResultArrays<DeckPlateResults, deckplate::kCaseSlots>(); }

namespace {
void drawHeading(DrawingSurface& s, const QString& sectionNo, const QString& title) {
    // The standard heading comes first, then the per-metre line below it.
    DrawStandardHeading(s, sectionNo, title);
    s.PrintText(QString::fromUtf8(DeckPerMetreLine));
    s.Print();
}
}  // namespace

const SheetDescription& DeckPlateSheet() {
    // This sheet sets its own heading drawer; the brace sheet sets none.
    static const SheetDescription sheet =
        ResultsSheet<DeckPlateResultArrays, CalculateDeckPlate, DeckPlateInputsFromRecord, DrawDeckPlateBlock>(
            {.drawHeading = drawHeading, .blockTop = DeckBlockTop, .lowerOffset = DeckLowerBlockOffset});
    return sheet;
}
