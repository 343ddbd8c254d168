/*
 * Builds the purlin form from fixed tables: main controls, three option groups for slope, eaves
 * and support, and a group that holds the section families and their list. A fixed sketch sits at
 * the left. build wires the option clicks and the editing rules, then sets the load defaults.
 * CheckInputs checks the entries in screen order and ends with a trial calculation. Keisan_H1 then
 * calculates on the current section and stores the result in the session, and GamenHyouji reads
 * that result back into the verdict labels.
 */
#include "items/purlin/purlin_form.h"

#include "common/fonts.h"
#include "common/numfmt.h"
#include "items/framework/form_sketch.h"
#include "items/framework/results.h"
#include "items/purlin/purlin_record.h"
#include "items/purlin/purlin_sheet.h"

using namespace purlin;

namespace {

// The fixed explanatory sketch at the left of the form: roof section with
// the slope triangle, a purlin with its axes and load components, and the
// plan with the spans.
void DrawPurlinSketch(SketchPainter& s) {
    // Roof section and slope triangle.
    s.line(120, 1500, 1800, 900);
    // The horizontal leg of the slope triangle is labelled 10 and the vertical leg A, which gives
    // the A/10 ratio that the slope option offers.
    s.line(1200, 1500, 1800, 1500);
    s.line(1800, 1500, 1800, 1286);
    s.baselineText(1850, 1440, "A");
    s.baselineText(1450, 1680, "10");
    s.baselineText(420, 1480, "θ");
    // A purlin with its axes and load components.
    s.rect(2300, 1000, 300, 420);
    s.line(2050, 1210, 2850, 1210);
    s.line(2450, 800, 2450, 1620);
    s.baselineText(2880, 1250, "Ｘ");
    s.baselineText(2400, 780, "Ｙ");
    s.baselineText(2880, 1000, "Wx");
    s.baselineText(2100, 1700, "Wy");
    // Plan: beams and the spans.
    for (int x : {300, 1700, 3100}) s.line(x, 2400, x, 4300);
    // Three horizontal lines cross the three vertical ones, and the texts Ｌ1 and Ｌ2 are placed
    // under the plan.
    for (int y : {2700, 3300, 3900}) s.line(120, y, 3500, y);
    s.baselineText(900, 4500, "Ｌ1");
    s.baselineText(3200, 4500, "Ｌ2");
}

// Each entry gives a control name, a kind, position and size figures, and an optional caption and
// font. The rest of the file reaches each control only through these names in ctl_.
const ControlSpec kControls[] = {
    {"lbl_sec", CtlKind::Label, 180, 120, 240, 255, "§", kGothic, 12},
    {"txt_o", CtlKind::Text, 420, 60, 495, 270},
    {"lbl_title", CtlKind::Label, 960, 120, 2000, 315, "母屋の設計", kGothic, 14.25},
    {"lbl_N", CtlKind::Label, 240, 600, 780, 195, "使用箇所：　"},
    {"txt_N", CtlKind::Text, 1020, 540, 1395, 270},
    {"chk_yuki", CtlKind::Tick, 2700, 600, 1155, 255, "多雪区域"},
    {"lbl_L1", CtlKind::Label, 3960, 540, 2300, 195, "母屋スパン：Ｌ1＝"},
    {"txt_L1", CtlKind::Text, 6300, 480, 675, 270},
    {"lbl_L1u", CtlKind::Label, 7020, 540, 300, 195, "m"},
    {"lbl_Bp", CtlKind::Label, 3960, 900, 2300, 195, "母屋ピッチ：Ｂ＝"},
    {"txt_B", CtlKind::Text, 6300, 840, 675, 270},
    {"lbl_Bu", CtlKind::Label, 7020, 900, 300, 195, "m"},
    {"lbl_G1", CtlKind::WrapLabel, 3960, 1110, 1680, 390, "水平面屋根荷重    固定(含自重)＋積載 "},
    {"lbl_G2", CtlKind::Label, 5640, 1260, 640, 195, ":G＋P＝"},
    {"txt_G", CtlKind::Text, 6300, 1200, 675, 270},
    {"lbl_Gu", CtlKind::Label, 7020, 1260, 450, 195, "N/m2"},
    {"lbl_S", CtlKind::Label, 3960, 1620, 2300, 195, "積雪荷重：Ｓ＝"},
    {"txt_S", CtlKind::Text, 6300, 1560, 675, 270},
    {"lbl_Su", CtlKind::Label, 7020, 1620, 450, 195, "N/m2"},
    {"lbl_W1", CtlKind::Label, 3960, 1980, 2300, 195, "屋根風圧力 正：W1＝＋"},
    {"txt_W1", CtlKind::Text, 6300, 1920, 675, 270},
    {"lbl_W1u", CtlKind::Label, 7020, 1980, 450, 195, "N/m2"},
    {"lbl_W2", CtlKind::Label, 3960, 2340, 2300, 195, "負：W2＝－"},
    {"txt_W2", CtlKind::Text, 6300, 2280, 675, 270},
    {"lbl_W2u", CtlKind::Label, 7020, 2340, 450, 195, "N/m2"},
    {"Label_cbo2", CtlKind::Label, 7740, 3180, 1200, 195, "たわみの限度"},
    {"cbo2", CtlKind::List, 7800, 3420, 975, 300},
    {"cmd1", CtlKind::Button, 3960, 5640, 2955, 375, "計　算"},
    {"lbl1", CtlKind::Caption, 3960, 6060, 900, 195, "σb/ｆb＝"},
    {"lbl2", CtlKind::Caption, 4860, 6060, 540, 195},
    {"lbl3", CtlKind::Caption, 5400, 6060, 1515, 195},
    {"lbl4", CtlKind::Caption, 4080, 6300, 780, 195, "τ/ｆs＝"},
    {"lbl5", CtlKind::Caption, 4860, 6300, 540, 195},
    {"lbl6", CtlKind::Caption, 5400, 6300, 1515, 195},
    {"lbl7", CtlKind::Caption, 4440, 6540, 420, 195, "δ＝"},
    {"lbl8", CtlKind::Caption, 4860, 6540, 540, 195},
    {"lbl9", CtlKind::Caption, 5400, 6540, 1515, 195},
    {"lbl_help1", CtlKind::Label, 240, 6900, 6700, 195, "計算→結果の保存→表示又は印刷　保存された母屋には、チェックが入ります。"},
    {"lbl_help2", CtlKind::Label, 240, 7140, 6700, 195, "変更する母屋の選択→変更→計算→結果の保存　　削除する母屋の選択→削除"},
};
// These controls are built inside fra_A. lbl_A1 and lbl_A2 start with empty captions until
// slopeMode fills them for the chosen mode.
const ControlSpec kSlopeControls[] = {
    {"lbl_gA", CtlKind::Label, 60, 60, 1400, 195, "屋根勾配 ："},
    {"lbl_m1", CtlKind::Label, 120, 380, 540, 195, "( 1 )"},
    {"opt_A", CtlKind::RadioOpt, 660, 360, 855, 255, "A/10"},
    {"lbl_m2", CtlKind::Label, 120, 680, 540, 195, "( 2 )"},
    {"opt_B", CtlKind::RadioOpt, 660, 660, 855, 255, "角度"},
    {"lbl_A1", CtlKind::Caption, 240, 1020, 300, 255, "", kGothic, 15.75},
    {"txt_A", CtlKind::Text, 540, 960, 675, 270},
    {"lbl_A2", CtlKind::Caption, 1260, 1020, 300, 255, "", kGothic, 15.75},
};
// These controls are built inside fra_n. The L2 and W3 boxes and their labels are enabled or
// disabled as a set by eavesOn.
const ControlSpec kEavesControls[] = {
    {"lbl_gn", CtlKind::Label, 60, 90, 1300, 195, "軒先部の検討"},
    {"opt_ny", CtlKind::RadioOpt, 1440, 60, 855, 255, "する"},
    {"opt_nn", CtlKind::RadioOpt, 2340, 60, 855, 255, "しない"},
    {"lbl_n1", CtlKind::Label, 60, 420, 2080, 195, "母屋軒先長さ： Ｌ2＝"},
    {"txt_L2", CtlKind::Text, 2160, 360, 675, 270},
    {"lbl_n2", CtlKind::Label, 2880, 420, 300, 195, "m"},
    {"lbl_n3", CtlKind::Label, 60, 780, 2080, 195, "軒先部風圧力 負：W3＝－"},
    {"txt_Wh", CtlKind::Text, 2160, 720, 675, 270},
    {"lbl_n4", CtlKind::Label, 2880, 780, 500, 195, "N/m2"},
};
// These three options are built inside frm1 and form the support_ group.
const ControlSpec kSupportControls[] = {
    {"lbl_g1", CtlKind::Label, 60, 60, 1400, 195, "支持状態"},
    {"opt1", CtlKind::RadioOpt, 180, 360, 1335, 255, "単純支持"},
    {"opt2", CtlKind::RadioOpt, 180, 660, 1335, 255, "２連続支持"},
    {"opt3", CtlKind::RadioOpt, 180, 960, 1335, 255, "３連続支持"},
};
// Each group names its child table. fra_s has none because BuildSixFamilyGroup fills it in build.
const GroupSpec kGroups[] = {
    {"fra_A", 7500, 480, 1575, 1275, kSlopeControls},
    {"fra_n", 3960, 2700, 3435, 1035, kEavesControls},
    {"frm1", 7500, 1860, 1575, 1215, kSupportControls},
    {"fra_s", 3960, 3840, 2955, 1695, {}},  // the six section families
};
// The checks on the screen: each verdict label with the labels in its colour.
const VerdictLabels kVerdicts[] = {
    {"lbl3", {"lbl1", "lbl2", "lbl3"}}, {"lbl6", {"lbl4", "lbl5", "lbl6"}}, {"lbl9", {"lbl7", "lbl8", "lbl9"}}};

// Slot layout handed to buildCaseControls. The fields not set here keep their defaults.
constexpr SlotLayout kSlots{.saveLeft = 7020, .buttonsTop = 3840, .slotLeft = 7320, .slotTop = 4380, .printTop = 6900};

// Editing: which events clear the shown results, and the Enter chain.
constexpr int kTyping = ClearOnClick | ClearOnEdit;
// txt_S and txt_W1 clear the results on focus rather than on each edit. Enter on cbo1 jumps to the
// calculate button. wire runs after every group is built, so every named control exists by then.
const EditRule kEditing[] = {
    {"txt_o", EnterNext, kTyping},
    {"txt_N", EnterNext, kTyping},
    {"txt_L1", EnterNext, kTyping},
    {"txt_B", EnterNext, kTyping},
    {"txt_G", EnterNext, kTyping},
    {"txt_S", EnterNext, ClearOnClick | ClearOnFocus},
    {"txt_W1", EnterNext, ClearOnClick | ClearOnFocus},
    {"txt_W2", EnterStays, kTyping},
    {"txt_A", EnterStays, kTyping},
    {"txt_L2", EnterNext, kTyping},
    {"txt_Wh", EnterStays, kTyping},
    {"fra_A", EnterStays, ClearOnFocus},
    {"fra_n", EnterStays, ClearOnFocus},
    {"frm1", EnterStays, ClearOnFocus},
    {"fra_s", EnterStays, ClearOnFocus},
    {"chk_yuki", EnterStays, ClearOnFocus},
    {"cbo1", EnterTo("cmd1"), ClearOnFocus},
    {"cbo2", EnterStays, ClearOnFocus},
};

}  // namespace

// Passes the purlin item id and an empty Record to the base, then builds every control before the
// form is used.
Form3::Form3(QWidget* parent) : ItemForm(ItemId::Moya, Record(), parent) { build(); }

// dynamic_cast returns null for a widget that is not an OptionBase. Every caller dereferences the
// result at once, so the name must be an option.
OptionBase* Form3::opt(const char* name) const {
    QWidget* w = ctl_.widget(QString::fromUtf8(name));
    return dynamic_cast<OptionBase*>(w);
}

// The order matters. The groups and the family group must exist before addOptions collects their
// options, before the click handlers are attached and before the defaults are checked.
void Form3::build() {
    // The sketch is drawn by DrawPurlinSketch with points as given and smoothing on.
    ctl_.place(new FormSketch(this, DrawPurlinSketch, {.points = SketchPoints::AsGiven, .smooth = true}), "Picture1", 60,
               1020, 3780, 4800);
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"lbl_sec", "lbl_title"}, {"lbl_help1", "lbl_help2"}, "cmd1");
    ctl_.build(kGroups);
    // Builds the section family options inside fra_s and ties them to sections_ and family_.
    BuildSixFamilyGroup(this, ctl_, ctl_.widget("fra_s"), SixFamilyLayout{90, 420, 1320, 23, 1}, sections_,
                        family_);
    // Each addOptions call groups the options, so that selected() later tells whether one of them
    // is on.
    addOptions(slope_, {"opt_A", "opt_B"});
    addOptions(eaves_, {"opt_ny", "opt_nn"});
    addOptions(support_, {"opt1", "opt2", "opt3"});
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);

    // A click on a slope option relabels the slope box for ratio (A/10) or angle entry.
    opt("opt_A")->onClick = [this] { slopeMode(true); };
    opt("opt_B")->onClick = [this] { slopeMode(false); };
    opt("opt_ny")->onClick = [this] { eavesOn(true); };
    opt("opt_nn")->onClick = [this] { eavesOn(false); };
    wire(kEditing);

    // Load.
    opt("opt1")->button()->setChecked(true);
    // The load defaults are simple support and the rm family with row 13 of its list. The
    // deflection limit list is filled and set to row 2.
    opt("opt_rm")->button()->setChecked(true);
    sections_.fill(SectionFamily::rm, 13);
    AddDeflectionLimitRows(list("cbo2"));
    list("cbo2")->setListIndex(2);
}

// With ratio true the captions read "A=" and no unit; with false they read "θ=" and "°". The box
// is emptied so that a value typed under the other mode is not kept.
void Form3::slopeMode(bool ratio) {
    label("lbl_A1")->setCaption(ratio ? QStringLiteral("A=") : QStringLiteral("θ="));
    label("lbl_A2")->setCaption(ratio ? QString() : QStringLiteral("°"));
    box("txt_A")->clear();
    box("txt_A")->setFocus();
    box("txt_A")->selectWhole();
}

void Form3::eavesOn(bool on) {
    // The boxes are emptied before they are disabled, so a record never keeps eaves values while
    // the eaves check is off.
    if (!on) {
        box("txt_L2")->clear();
        box("txt_Wh")->clear();
    }
    // The boxes and their four labels are enabled or disabled together.
    for (const char* n : {"txt_L2", "txt_Wh", "lbl_n1", "lbl_n2", "lbl_n3", "lbl_n4"}) ctl_.widget(n)->setEnabled(on);
    if (on) {
        box("txt_L2")->setFocus();
        box("txt_L2")->selectWhole();
    }
}

// Each failed step returns through refuse with a message and the control to focus, and it stops at
// the first failure. The order follows the screen: head boxes, slope mode, slope value, eaves,
// support, family, list row, sizes, and then a trial calculation.
bool Form3::CheckInputs() {
    if (!checkBoxes(HeadChecks())) return false;
    if (!slope_.selected())
        return refuse(QStringLiteral("屋根勾配の入力方法をチェックしてください。"), opt("opt_A")->button());
    if (!checkBoxes(SlopeChecks())) return false;
    // Whether the eaves option is on decides which eaves boxes EavesChecks asks for.
    const bool eaves = opt("opt_ny")->value();
    if (!checkBoxes(EavesChecks(eaves))) return false;
    if (!support_.selected()) return refuse(QStringLiteral("支持状態を選択してください。"), opt("opt1")->button());
    if (!family_.selected()) return refuse(QStringLiteral("使用材料を選択してください。"), opt("opt_rm")->button());
    // A section must be chosen from the list, and its values must allow the
    // calculation (no zero divisor).
    const QString noSection = QStringLiteral("使用材料を選択してください。");
    if (list("cbo1")->ListIndex() < 0) return refuse(noSection, list("cbo1"));
    // The sizes are checked only after every box has passed its own check.
    if (!checkSizes({HeadChecks(), SlopeChecks(), EavesChecks(eaves)})) return false;
    // The trial runs the full calculation on the chosen section, so values that would give a
    // non-finite or invalid result are refused here instead of being stored.
    const PurlinResults trial = CalculatePurlin(inputsFromForm(ChosenSection()));
    if (trial.fault == PurlinFault::NotFinite)
        return refuse(OutOfRangeMessage(), outOfRangeBox({HeadChecks(), SlopeChecks(), EavesChecks(true)}));
    // An invalid trial points the user back to the section list.
    if (!trial.valid) return refuse(noSection, list("cbo1"));
    return true;
}

PurlinInputs Form3::inputsFromForm(const SectionProperties& s) const { return PurlinInputsFromRecord(recordFor(s)); }

// RefreshSection must run first so that CurrentSection holds the chosen row. The two shear areas
// from the result are written back into that section, and the result goes to the session for
// GamenHyouji.
void Form3::Keisan_H1() {
    RefreshSection();
    PurlinResults r = CalculatePurlin(inputsFromForm(CurrentSection()));
    CurrentSection().SectionShearAreaX = r.SectionShearAreaX;
    CurrentSection().SectionShearAreaY = r.SectionShearAreaY;
    session().setShownResult(r);
}

void Form3::GamenHyouji() {
    // Shows whatever result the session holds, whether it is freshly calculated or loaded from a
    // stored case.
    const PurlinResults& r = session().shownResult<PurlinResults>();
    if (!r.valid) {
        // A stored case whose section no longer allows the calculation: no
        // verdict rather than a false O.K.
        ClearResults();
        return;
    }
    // The X and Y ratios are added; for example, 0.412 and 0.135 give 0.547, shown as "0.547". The
    // verdicts come from the result itself and not from these sums.
    const double rb = r.PurlinBendingRatioX + r.PurlinBendingRatioY;
    const double rs = r.PurlinShearRatioX + r.PurlinShearRatioY;
    label("lbl2")->setCaption(Format(rb, "0.000"));
    label("lbl5")->setCaption(Format(rs, "0.000"));
    label("lbl8")->setCaption(Format(r.PurlinDeflection, "0.000"));
    ShowRatioTrio(label("lbl1"), label("lbl2"), label("lbl3"), rb, r.BendingVerdict());
    ShowRatioTrio(label("lbl4"), label("lbl5"), label("lbl6"), rs, r.ShearVerdict());
    // The deflection verdict comes from PurlinDeflectionCheck in the result.
    ShowDeflectionTrio(label("lbl7"), label("lbl8"), label("lbl9"), r.PurlinDeflectionCheck);
}

void Form3::ClearResults() {
    // Only the value and verdict labels are emptied; lbl1, lbl4 and lbl7 keep their fixed
    // captions.
    for (const char* n : {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"}) label(n)->setCaption(QString());
    showNoVerdicts();
}

void Form3::Syoukyo() {
    clearFieldBoxes();
    // Resets the form to its start state: no multiple-snow tick, eaves on, no slope mode, simple
    // support, rm family, cbo1 at row 3 and cbo2 at row 2.
    chk_yuki()->setValue(0);
    opt("opt_ny")->setValue(true);
    slope_.clear();
    opt("opt1")->setValue(true);
    opt("opt_rm")->setValue(true);
    list("cbo1")->setListIndex(3);
    list("cbo2")->setListIndex(2);
    // With no slope mode chosen, the slope captions are emptied as well.
    label("lbl_A1")->setCaption(QString());
    label("lbl_A2")->setCaption(QString());
    for (const char* n : {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"}) label(n)->setCaption(QString());
    resultsEmptied();
}

