/*
 * Builds and runs the folded plate form: control tables in twips, a sketch painted on the form
 * behind its controls, and the ItemForm steps for one case. build creates the controls and frames,
 * collects the eaves and support options, wires editing and tab order, and chooses simple support.
 * CheckInputs checks the boxes in order and refuses a case whose trial calculation is not finite.
 * Keisan_H1 stores a FoldedPlateResults in the session, and GamenHyouji shows it. The eaves
 * options decide whether the eaves length and pressure boxes are enabled.
 */
#include "items/foldedplate/foldedplate_form.h"

#include "common/fonts.h"
#include "common/numfmt.h"
#include "common/palette.h"
#include "items/foldedplate/foldedplate_record.h"
#include "items/foldedplate/foldedplate_sheet.h"
#include "items/framework/form_sketch.h"
#include "items/framework/results.h"

using namespace foldedplate;

namespace {

// The form's fixed drawing, under its controls: the frame lines, the sloping
// sheet on its beams in section and in plan with the spans.
void DrawFoldedPlateSketch(SketchPainter& s) {
    // Frame lines.
    s.pen(RoleColor(PaletteRole::Ink), 2);
    // A heavier top rule, then thin lines along the frame edges that split the form into areas,
    // e.g. y = 3780 just under Frame2, which ends at 2700 + 1035 = 3735.
    s.line(0, 420, 9120, 420);
    s.pen(RoleColor(PaletteRole::Ink));
    s.line(3900, 420, 3900, 6840);
    s.line(3900, 2640, 9120, 2640);
    s.line(7440, 420, 7440, 2640);
    s.line(3900, 3780, 9060, 3780);
    s.line(3900, 5700, 6960, 5700);
    s.line(6960, 3780, 6960, 7380);
    s.line(0, 6840, 9060, 6840);

    // Section view: the sloping sheet on three beams.
    s.pen(RoleColor(PaletteRole::Member));
    // The sheet is a thin line over a heavy one 90 below, rising to the right and closed at its
    // left end, x = 840.
    s.line(840, 2190, 3060, 1980);
    s.pen(RoleColor(PaletteRole::Member), 2);
    s.line(840, 2280, 3060, 2070);
    s.pen(RoleColor(PaletteRole::Member));
    s.line(840, 2280, 840, 2190);
    s.pen(RoleColor(PaletteRole::Ink));
    // Each beam is a vertical line with ticks 30 to each side at both ends; the x values match the
    // plan's span marks, and the tops rise 60 per beam with the slope.
    for (auto [x, top, bottom] : {std::array{1230, 2280, 2400}, std::array{1950, 2220, 2340},
                                  std::array{2670, 2160, 2280}}) {
        s.line(x, top, x, bottom);
        s.line(x - 30, top, x + 30, top);
        s.line(x - 30, bottom, x + 30, bottom);
    }
    s.line(2040, 2100, 1680, 1740);
    s.text(1320, 1560, "折版");
    s.text(1680, 2640, "断　面");

    // Plan: sheet lines over three beams, the spans below.
    s.pen(RoleColor(PaletteRole::Member));
    // 16 sheet lines, 120 apart, from y = 3600 to 5400.
    for (int i = 0; i < 16; ++i) s.line(840, 3600 + 120 * i, 3060, 3600 + 120 * i);
    s.pen(RoleColor(PaletteRole::Ink));
    s.line(840, 3600, 840, 5460);
    for (int x : {1200, 1260, 1920, 1980, 2640, 2700}) s.line(x, 3600, x, 5460);
    s.line(2940, 3390, 2670, 3900);
    s.text(3000, 3240, "梁");
    s.line(3360, 4440, 2340, 4920);
    s.text(3360, 4260, "折版");
    // Dimension line with ticks at the sheet end and the three beams: Ｌ2 is the part from 840 to
    // 1230, before the first beam, and each Ｌ1 is a span between beams.
    s.line(840, 5940, 2670, 5940);
    for (int x : {840, 1230, 1950, 2670}) s.line(x, 5580, x, 5940);
    s.text(900, 5730, "Ｌ2");
    s.text(1440, 5730, "Ｌ1");
    s.text(2160, 5730, "Ｌ1");
    s.text(1680, 6180, "平　面");
}

// Value labels emptied by ClearResults and Syoukyo; lbl1 and lbl7 keep their captions.
const char* const kResultLabels[] = {"lbl2", "lbl3", "lbl8", "lbl9"};
// Each entry gives a control's name, kind, position and size in twips, and for some a caption and
// a font with its size.
const ControlSpec kControls[] = {
    {"Label1", CtlKind::Label, 180, 120, 240, 255, "§", kGothic, 12},
    {"txt_o", CtlKind::Text, 420, 60, 495, 270},
    {"Label2", CtlKind::Label, 960, 120, 2000, 315, "折板の設計", kGothic, 14.25},
    {"Label50", CtlKind::Label, 120, 600, 900, 195, "使用箇所：　"},
    {"txt_N", CtlKind::Text, 1020, 540, 1395, 270},
    {"chk_yuki", CtlKind::Tick, 2700, 600, 1095, 195, "多雪区域"},
    {"Label3", CtlKind::Label, 4740, 600, 1560, 195, "折板スパン：Ｌ1＝"},
    {"txt_L1", CtlKind::Text, 6300, 540, 675, 270},
    {"Label4", CtlKind::Label, 7020, 570, 300, 255, "m", kGothic, 11.25},
    {"Label5", CtlKind::WrapLabel, 3960, 930, 1635, 375, "水平面屋根荷重    固定(含自重)＋積載 "},
    {"Label6", CtlKind::Label, 5640, 1020, 660, 195, ":G＋P＝"},
    {"txt_G", CtlKind::Text, 6300, 960, 675, 270},
    {"Label7", CtlKind::Label, 7020, 1020, 450, 195, "N/m2"},
    {"Label8", CtlKind::Label, 5040, 1440, 1260, 195, "積雪荷重：Ｓ＝"},
    {"txt_S", CtlKind::Text, 6300, 1380, 675, 270},
    {"Label9", CtlKind::Label, 7020, 1440, 450, 195, "N/m2"},
    {"Label10", CtlKind::Label, 4380, 1860, 1920, 195, "屋根風圧力 正：W1＝＋"},
    {"txt_W1", CtlKind::Text, 6300, 1800, 675, 270},
    {"Label11", CtlKind::Label, 7020, 1860, 450, 195, "N/m2"},
    {"Label12", CtlKind::Label, 5400, 2280, 900, 195, "負：W2＝－"},
    {"txt_W2", CtlKind::Text, 6300, 2220, 675, 270},
    {"Label13", CtlKind::Label, 7020, 2280, 450, 195, "N/m2"},
    {"cmd1", CtlKind::Button, 3960, 5760, 2955, 375, "計　算", kPGothic, 9},
    {"lbl1", CtlKind::Caption, 3960, 6240, 855, 195, "σb/ｆb＝"},
    {"lbl2", CtlKind::Caption, 4860, 6240, 495, 195},
    {"lbl3", CtlKind::Caption, 5400, 6240, 975, 195},
    {"lbl7", CtlKind::Caption, 4440, 6540, 375, 195, "δ＝"},
    {"lbl8", CtlKind::Caption, 4860, 6540, 495, 195},
    {"lbl9", CtlKind::Caption, 5400, 6540, 1515, 195},
    {"Label14", CtlKind::Label, 240, 6900, 6495, 195, "計算→結果の保存→表示又は印刷　保存された折板には、チェックが入ります。"},
    {"Label15", CtlKind::Label, 240, 7140, 6495, 195, "変更する折板の選択→変更→計算→結果の保存　　削除する折板の選択→削除"},
};
// Children of frm1; build collects the three options into support_.
const ControlSpec kSupportControls[] = {
    {"Label16", CtlKind::Label, 360, 0, 1000, 195, "支持状態"},
    {"Line1", CtlKind::HLine, 0, 240, 1575, 15},
    {"opt1", CtlKind::RadioOpt, 180, 420, 1335, 255, "単純支持"},
    {"opt2", CtlKind::RadioOpt, 180, 780, 1335, 255, "２連続支持"},
    {"opt3", CtlKind::RadioOpt, 180, 1140, 1335, 255, "３連続支持"},
};
// Children of Frame2; eavesOn switches the length and pressure boxes and their four labels
// together.
const ControlSpec kEavesControls[] = {
    {"Label17", CtlKind::Label, 540, 60, 1200, 195, "軒先部の検討"},
    {"opt_ny", CtlKind::RadioOpt, 1800, 60, 855, 255, "する"},
    {"opt_nn", CtlKind::RadioOpt, 2820, 60, 855, 255, "しない"},
    {"lbl_n1", CtlKind::Label, 540, 420, 1900, 195, "折板軒先長さ ： Ｌ2＝"},
    {"txt_L2", CtlKind::Text, 2460, 360, 675, 270},
    {"lbl_n2", CtlKind::Label, 3180, 420, 300, 255, "m", kGothic, 11.25},
    {"lbl_n3", CtlKind::Label, 360, 780, 2080, 195, "軒先部風圧力 負：W3＝－"},
    {"txt_Wh", CtlKind::Text, 2460, 720, 675, 270},
    {"lbl_n4", CtlKind::Label, 3180, 780, 450, 195, "N/m2"},
};
// Children of Frame1: a name box and two typed Ix and Zx pairs, one per pressure sign.
const ControlSpec kSectionControls[] = {
    {"Label18", CtlKind::Label, 1140, 60, 800, 195, "使用材料"},
    {"Line2", CtlKind::HLine, 0, 300, 2955, 15},
    {"Label19", CtlKind::Label, 60, 480, 630, 195, "名 称："},
    {"txt1", CtlKind::Text, 690, 420, 2175, 285},
    {"Label20", CtlKind::Label, 0, 960, 690, 195, "正圧 Ix="},
    {"txt2", CtlKind::Text, 690, 900, 675, 270},
    {"Label21", CtlKind::Label, 1380, 960, 360, 195, "cm4"},
    {"Label22", CtlKind::Label, 1740, 960, 240, 195, "Zx="},
    {"txt3", CtlKind::Text, 1980, 900, 675, 270},
    {"Label23", CtlKind::Label, 2670, 960, 285, 195, "cm3"},
    {"Label24", CtlKind::Label, 0, 1440, 690, 195, "負圧 Ix="},
    {"txt4", CtlKind::Text, 690, 1380, 675, 270},
    {"Label25", CtlKind::Label, 1380, 1440, 360, 195, "cm4"},
    {"Label26", CtlKind::Label, 1740, 1440, 240, 195, "Zx="},
    {"txt5", CtlKind::Text, 1980, 1380, 675, 270},
    {"Label27", CtlKind::Label, 2670, 1440, 285, 195, "cm3"},
};
const GroupSpec kGroups[] = {
    {"frm1", 7500, 480, 1575, 1395, kSupportControls, kPGothic, 9},
    {"Frame2", 3960, 2700, 5115, 1035, kEavesControls, kPGothic, 9},
    {"Frame1", 3960, 3840, 2955, 1815, kSectionControls, kPGothic, 9},
};
// The checks on the screen: each verdict label with the labels in its colour.
const VerdictLabels kVerdicts[] = {{"lbl3", {"lbl1", "lbl2", "lbl3"}}, {"lbl9", {"lbl7", "lbl8", "lbl9"}}};

// Case control positions for buildCaseControls, starting at the same top, 3840, as Frame1.
constexpr SlotLayout kSlots{.saveLeft = 7020, .buttonsTop = 3840, .slotLeft = 7320, .slotTop = 4380, .printTop = 6900};

// Editing: a click and every key clear the shown results; Enter runs three
// chains, the first ending in txt_W2. The input method: full-width for the
// § number, hiragana for the names, off for the numbers.
constexpr int kTyping = ClearOnClick | ClearOnEdit;
constexpr Qt::InputMethodHints kOff = Qt::ImhPreferLatin;
// Frames and the heavy-snow tick clear only on focus; the second chain runs txt_L2 to txt_Wh and
// then to opt1, and the third runs txt1 to txt5 and then to cmd1.
const EditRule kEditing[] = {
    {"txt_o", EnterNext, kTyping, Qt::ImhPreferNumbers},
    {"txt_N", EnterNext, kTyping},
    {"txt_L1", EnterNext, kTyping, kOff},
    {"txt_G", EnterNext, kTyping, kOff},
    {"txt_S", EnterNext, kTyping, kOff},
    {"txt_W1", EnterNext, kTyping, kOff},
    {"txt_W2", EnterStays, kTyping, kOff},
    {"txt_L2", EnterNext, kTyping, kOff},
    {"txt_Wh", EnterTo("opt1"), kTyping, kOff},
    {"txt1", EnterNext, kTyping},
    {"txt2", EnterNext, kTyping, kOff},
    {"txt3", EnterNext, kTyping, kOff},
    {"txt4", EnterNext, kTyping, kOff},
    {"txt5", EnterTo("cmd1"), kTyping, kOff},
    {"frm1", EnterStays, ClearOnFocus},
    {"Frame2", EnterStays, ClearOnFocus},
    {"chk_yuki", EnterStays, ClearOnFocus},
};

// Tab order as designed; the place box sits among the slots' ticks.
const char* const kTabOrder[] = {
    "txt_o", "txt_L1", "txt_G", "txt_S", "txt_W1", "txt_W2", "opt1", "opt2", "opt3", "opt_ny", "opt_nn",
    "txt_L2", "txt_Wh", "txt1", "txt2", "txt3", "txt4", "txt5", "cmd1", "cmd_H", "cmd_I", "cmd_C", "cmd_E",
    "opt_h1..8", "chk_h8..6", "txt_N", "chk_h5..1", "chk_yuki", "cmd2", "cmd3"};

}  // namespace

// Passes the folded plate item id and a fresh Record to ItemForm, then builds.
Form10::Form10(QWidget* parent) : ItemForm(ItemId::Seppan, Record(), parent) { build(); }

// dynamic_cast yields null when the named widget is not an OptionBase.
OptionBase* Form10::opt(const char* name) const { return dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(name))); }

void Form10::build() {
    // Controls come first so StyleItemFormTexts finds its labels and cmd1, and frames come before
    // addOptions; no sketch widget is placed, since paintEvent draws the sketch.
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"Label1", "Label2"}, {"Label14", "Label15"}, "cmd1");
    ctl_.build(kGroups);
    addOptions(eaves_, {"opt_ny", "opt_nn"});
    addOptions(support_, {"opt1", "opt2", "opt3"});
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);
    opt("opt_ny")->onClick = [this] { eavesOn(true); };
    opt("opt_nn")->onClick = [this] { eavesOn(false); };
    wire(kEditing);
    orderTabs(kTabOrder);
    // Simple support is chosen at load, but neither eaves option is, so CheckInputs asks for one.
    opt("opt1")->button()->setChecked(true);
}

// Turning the eaves check off empties both boxes before they and their four labels are disabled.
void Form10::eavesOn(bool on) {
    if (!on) {
        box("txt_L2")->clear();
        box("txt_Wh")->clear();
    }
    for (const char* n : {"txt_L2", "txt_Wh", "lbl_n1", "lbl_n2", "lbl_n3", "lbl_n4"}) ctl_.widget(n)->setEnabled(on);
}

// The base paints first, then the sketch goes onto the form itself, and the child controls paint
// over it.
void Form10::paintEvent(QPaintEvent* e) {
    ItemForm::paintEvent(e);
    FormSketch::paint(this, DrawFoldedPlateSketch);
}

// The eaves choice must be made before EavesChecks, which depends on it; sizes are checked over
// all three lists, and the trial calculation refuses only a non-finite result.
bool Form10::CheckInputs() {
    if (!checkBoxes(HeadChecks())) return false;
    if (!eaves_.selected())
        return refuse(QStringLiteral("軒先部の検討の有無を選択してください。"), opt("opt_ny")->button());
    const bool eaves = opt("opt_ny")->value();
    if (!checkBoxes(EavesChecks(eaves))) return false;
    if (!support_.selected()) return refuse(QStringLiteral("支持状態を選択してください。"), opt("opt1")->button());
    if (!checkBoxes(SectionChecks())) return false;
    if (!checkSizes({HeadChecks(), EavesChecks(eaves), SectionChecks()})) return false;
    if (CalculateFoldedPlate(inputsFromForm()).fault == FoldedPlateFault::NotFinite)
        return refuse(OutOfRangeMessage(), outOfRangeBox({HeadChecks(), EavesChecks(true), SectionChecks()}));
    return true;
}

// Builds the calculation inputs from the record that recordFor makes for the current section.
FoldedPlateInputs Form10::inputsFromForm() const { return FoldedPlateInputsFromRecord(recordFor(CurrentSection())); }

// Calculates from the form and keeps the result in the session for GamenHyouji.
void Form10::Keisan_H1() { session().setShownResult(CalculateFoldedPlate(inputsFromForm())); }

void Form10::GamenHyouji() {
    const FoldedPlateResults& r = session().shownResult<FoldedPlateResults>();
    if (!r.valid) {
        // A stored case that no longer allows the calculation: no verdict
        // rather than a false O.K.
        ClearResults();
        return;
    }
    // Three decimals each; the trios colour bending from the verdict and deflection from its
    // check.
    label("lbl2")->setCaption(Format(r.FoldedPlateBendingRatio, "0.000"));
    label("lbl8")->setCaption(Format(r.FoldedPlateDeflection, "0.000"));
    ShowRatioTrio(label("lbl1"), label("lbl2"), label("lbl3"), r.FoldedPlateBendingRatio, r.BendingVerdict());
    ShowDeflectionTrio(label("lbl7"), label("lbl8"), label("lbl9"), r.FoldedPlateDeflectionCheck);
}

// Empties the value labels and removes the verdict colours.
void Form10::ClearResults() {
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    showNoVerdicts();
}

// Resets to empty boxes, no heavy-snow tick, the eaves check on and simple support, then empties
// the results.
void Form10::Syoukyo() {
    clearFieldBoxes();
    chk_yuki()->setValue(0);
    opt("opt_ny")->setValue(true);
    opt("opt1")->setValue(true);
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    resultsEmptied();
}

