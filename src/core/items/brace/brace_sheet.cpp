/*
 * Draws one stored brace case on a sheet. Sketch draws the braced panel to scale at x 8600 with
 * its force arrow and dimension lines. DrawBraceBlock then prints the derivation N=P/n and T, the
 * section and bolt line, the tension check, the bolt count and, for a round bar only, the weld
 * check. All inputs are rebuilt from the record whose results it is given. BraceSheet wires the
 * result arrays, CalculateBrace, the input builder and this drawer into a results sheet.
 */
#include "items/brace/brace_sheet.h"

#include "items/brace/brace_record.h"
#include "items/framework/sheet_kit.h"
#include "items/framework/result_arrays.h"

using namespace sheet;
namespace R = brace_record;

namespace {

const QString kIndent = Indent(16);

// A side of the panel in mm as its dimension label shows it.
QString Millimetres(double metres) { return F(metres * 1000, metres < 1 ? "000" : "0,000"); }

void Sketch(DrawingSurface& s, const CaseRecord& rec, double offset) {
    const double l1 = Num(rec, R::LongSide), l2 = Num(rec, R::ShortSide);
    // Sides of 1 m or more are drawn 5000/3 twips long; shorter ones to scale.
    const double scale = l1 <= 1 ? 0.6 : l1 * 6 / 10;
    const double h = l1 * 1000 / scale, w = l2 * 1000 / scale;
    const double y0 = 1500 + offset, x0 = 8600;
    s.Line(x0, y0, x0, y0 + h);
    s.Line(x0, y0, x0 + w, y0);
    s.SetDrawWidth(2);
    // The thick diagonal is the brace itself, from the bottom left corner to the top right.
    s.Line(x0, y0 + h, x0 + w, y0);
    s.SetDrawWidth(1);
    // The arrow for N points into the top left corner.
    s.Line(8000, y0, 8500, y0);
    s.Line(8500, y0, 8350, y0 - 75);
    // Vertical dimension line for L1, 600 right of the panel, with ticks from 300 out.
    s.Line(x0 + w + 600, y0, x0 + w + 600, y0 + h);
    s.Line(x0 + w + 300, y0, x0 + w + 600, y0);
    s.Line(x0 + w + 300, y0 + h, x0 + w + 600, y0 + h);
    // Horizontal dimension line for L2, 600 below the panel.
    s.Line(x0, y0 + h + 600, x0 + w, y0 + h + 600);
    s.Line(x0, y0 + h + 300, x0, y0 + h + 600);
    s.Line(x0 + w, y0 + h + 300, x0 + w, y0 + h + 600);

    // Equals y0 + h/2, the panel's vertical middle.
    const double middleY = (3000 + h) / 2 + offset;
    s.SetCurrentX(8000);
    s.SetCurrentY(y0 - 250);
    PrintLine(s, QStringLiteral("N"));
    // Equals 8700 + w/2, 100 right of the panel's horizontal middle, next to the diagonal.
    s.SetCurrentX((17400 + w) / 2);
    s.SetCurrentY(middleY);
    PrintLine(s, QStringLiteral("T"));
    s.SetFontSize(9);
    // A three-digit label below 1 m starts 100 further right.
    s.SetCurrentX(x0 + w + (l1 < 1 ? 400 : 300));
    s.SetCurrentY(middleY);
    PrintLine(s, Millimetres(l1));
    // Equals the panel middle 8600 + w/2, shifted left 100 for a short label and 200 for a long
    // one.
    s.SetCurrentX((17200 + w) / 2 - (l2 < 1 ? 100 : 200));
    s.SetCurrentY(y0 + h + 400);
    PrintLine(s, Millimetres(l2));
}

}  // namespace

void DrawBraceBlock(DrawingSurface& s, const CaseRecord& rec, const BraceResults& r, double offset) {
    // The sketch changes the font size and position, so both are reset after it.
    Sketch(s, rec, offset);
    s.SetFontSize(11);
    s.SetCurrentX(0);
    s.SetCurrentY(BraceBlockTop + offset);

    // Rebuilt from the record so the printed inputs match r, which was calculated from the same
    // record.
    const BraceInputs in = BraceInputsFromRecord(rec);
    const QString T = F(r.BraceTension, "0.00");
    PrintLine(s, "             ◇ " + Text(rec, R::Place) + "ブレース");
    Empty(s);
    PrintLine(s, "            　　水　平　力 ･･･････ P=" + F(in.BraceHorizontalForce, "0.00") + "kN");
    PrintLine(s, "            　　ブレースの本数 ･･･ n=" + F(in.BraceCount, "0") + "本");
    Empty(s);
    PrintLine(s, kIndent + "N=P/n=" + F(in.BraceHorizontalForce, "0.00") + "/" + F(in.BraceCount, "0") + "=" +
                     F(r.BraceForcePerBrace, "0.00") + "kN");
    Empty(s);
    PrintLine(s, kIndent + "∴T=" + F(r.BraceForcePerBrace, "0.00") + "×(" + F(r.BraceLength, "0.000") + "/" +
                     F(in.BraceShortSide, "0.000") + ")=" + T + "kN");
    Empty(s);

    const bool round = in.material == BraceMaterial::RoundBar;
    const bool material = in.material != BraceMaterial::None;
    // A bolt counts only with a material, so bolted implies material.
    const bool bolted = material && in.bolt != BraceBolt::None;
    const bool high = in.bolt == BraceBolt::HighStrength;
    const QString ft = F(BraceFt(in.material), "0.00"), fso = F(BraceFso(in.bolt), "0.00");
    const QString An = F(r.BraceNetArea, "0.000"), Ano = F(in.BoltArea, "0.000");
    if (material) {
        for (int i = 0; i < 3; ++i) Empty(s);
        if (bolted) {
            PrintLine(s, kIndent + "使用材料" + Text(rec, R::SectionName) +
                             (high ? "   取付ボルト ＨＴＢ" : "   取付ボルト") + Text(rec, R::BoltName));
            // The rule under the section line is 31 bars long for a round bar and 38 otherwise.
            PrintLine(s, kIndent + QString(round ? 31 : 38, QChar(0x2015)));
            // Flat bars and angles show the bolt hole deducted, A−Ano=An; a round bar shows An
            // alone.
            const QString net = round ? An : F(in.SectionArea, "0.000") + "－" + Ano + "=" + An;
            PrintLine(s, kIndent + "An=" + net + "cm2   ft=" + ft + "kN/cm2   Ano=" + Ano + "cm2   fso=" + fso +
                             "kN/cm2");
        }
    }
    Empty(s);
    if (material) {
        QString line = kIndent + "σt/(ft･An)=" + T + "/(" + ft + "×" + An + ")=";
        // A case without a net section has no ratio and no verdict.
        if (r.BraceAllowableTension > 0) line += F(r.BraceTensionRatio, "0.000");
        // Invalid results get no verdict; "1" is the limit the ratio is set against.
        CheckLines(s, {line}, r.valid ? r.TensionVerdict() : calc::Verdict::None, QStringLiteral("1"));
    }
    Empty(s);
    // "で O.K" is appended only for valid results.
    if (bolted) {
        const double count = r.BraceBoltCount;
        PrintLine(s, kIndent + "n≧T/(fso･Ano)=" + T + "/(" + fso + "×" + Ano + ")=" + F(count, "0.000") +
                         (high ? " -----> ∴ ＨＴＢ " : " -----> ∴ ") +
                         QString::number(BraceBoltsRequired(count)) + "－" + Text(rec, R::BoltName) +
                         (r.valid ? "で O.K" : ""));
    }
    if (round) {
        // The weld size is stored in mm and shown in cm: 6 mm prints 0.60.
        const QString a = F(0.1 * in.BraceWeldSize, "0.00"), lw = F(in.BraceWeldLength, "0.00");
        const QString rho = F(r.BraceWeldStress, "0.000"), fw = F(BraceFw, "0.0");
        Empty(s);
        Empty(s);
        PrintLine(s, kIndent + "溶接の検討");
        Empty(s);
        PrintLine(s, kIndent + "溶接の厚さ ･･･ a=" + a + "cm");
        PrintLine(s, kIndent + "溶接の長さ ･･･ L=" + lw + "cm");
        Empty(s);
        PrintLine(s, kIndent + "ρ=T/ΣaL<=fw=fs より");
        PrintLine(s, kIndent + "ρ=T/ΣaL=" + T + "/" + a + "×" + lw + "=" + rho + "kN/cm2");
        PrintLine(s, kIndent + "fw=fs=" + fw + "kN/cm2");
        const QString line = kIndent + "ρ=" + rho + "kN/cm2";
        // A weld that fails shows its sign alone.
        CheckLines(s, {line}, r.valid ? r.WeldVerdict() : calc::Verdict::None, "fw=" + fw + "kN/cm2",
                   {.lead = " ", .ng = ""});
    }
}

// The job-wide arrays for this result type and slot count.
ResultArrays<BraceResults, brace_record::kCaseSlots>& BraceResultArrays() { return JobResultArrays<BraceResults, brace_record::kCaseSlots>(); }

const SheetDescription& BraceSheet() {
    static const SheetDescription sheet =
        ResultsSheet<BraceResultArrays, CalculateBrace, BraceInputsFromRecord, DrawBraceBlock>(
            {.blockTop = BraceBlockTop, .lowerOffset = BracePageOffset});
    return sheet;
}
