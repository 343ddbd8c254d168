/*
 * Builds and runs the girt design form, Form4: a fixed sketch, the input boxes, the type, support
 * and section family groups, the case slots and three checks. CheckInputs validates in screen
 * order and ends with a trial calculation. Keisan_H1 then calculates and stores the results in the
 * session, and GamenHyouji shows them from there. The type options decide which name labels and
 * supports apply, and GamenHyouji reads the same options to choose its display. ClearResults
 * empties the results; Syoukyo also resets the inputs to the load defaults.
 */
#include "items/girt/girt_form.h"

#include "common/fonts.h"
#include "common/numfmt.h"
#include "items/framework/form_sketch.h"
#include "items/framework/results.h"
#include "items/girt/girt_record.h"
#include "items/girt/girt_sheet.h"

using namespace girt;

namespace {

// The value and verdict labels of the three checks. The name labels keep their text.
const char* const kResultLabels[] = {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"};

const QString kNoSection = QStringLiteral("使用材料を選択してください。");

// The fixed explanatory sketch at the left of the form: the section of a
// horizontal girt with its axes, horizontal girts between columns, and
// vertical girts between beams in plan and elevation.
void DrawGirtSketch(SketchPainter& s) {
    // Sections: a lipped channel and an angle, with the axes.
    s.line(600, 300, 1000, 300);
    s.line(600, 300, 600, 1000);
    s.line(600, 1000, 1000, 1000);
    s.line(1000, 300, 1000, 420);
    s.line(1000, 1000, 1000, 880);
    s.line(400, 650, 1250, 650);
    s.line(800, 150, 800, 1150);
    s.baselineText(1300, 700, "Ｘ");
    s.baselineText(740, 120, "Ｙ");
    s.baselineText(300, 1400, "リップみぞ形鋼");
    s.line(2400, 300, 2400, 1000);
    s.line(2400, 1000, 2900, 1000);
    s.baselineText(2300, 1400, "山形鋼");

    // Horizontal girts between columns.
    for (double x : {300.0, 3300.0}) s.line(x, 1800, x, 3500);
    for (double y : {2100.0, 2700.0, 3300.0}) s.line(300, y, 3300, y);
    s.line(300, 3750, 3300, 3750);
    s.baselineText(1700, 3700, "Ｌ");
    s.line(3500, 2100, 3500, 2700);
    s.baselineText(3560, 2460, "Ｂ");
    s.baselineText(1200, 4050, "横　胴　縁");

    // Vertical girts between beams: plan, then elevation.
    s.line(300, 4300, 3300, 4300);
    for (double x : {700.0, 1500.0, 2300.0}) s.rect(x, 4350, 120, 120);
    s.line(700, 4650, 1500, 4650);
    s.baselineText(1050, 4620, "Ｂ");
    for (double y : {4900.0, 5900.0}) s.line(300, y, 3300, y);
    for (double x : {700.0, 1500.0, 2300.0}) s.line(x, 4900, x, 5900);
    s.line(3500, 4900, 3500, 5900);
    s.baselineText(3560, 5450, "Ｈ");
    s.baselineText(1200, 6250, "縦　胴　縁");
}

// Layout of the form's own controls. The captions of lbl1, lbl4, lbl7 and lbl10 name the checks.
const ControlSpec kControls[] = {
    {"lbl_sec", CtlKind::Label, 180, 120, 240, 255, "§", kGothic, 12},
    {"txt_S", CtlKind::Text, 420, 60, 495, 270},
    {"lbl_title", CtlKind::Label, 960, 120, 2000, 315, "胴縁の設計", kGothic, 14.25},
    {"lbl_M", CtlKind::Label, 3960, 660, 1080, 195, "使用箇所：　"},
    {"txt_M", CtlKind::Text, 5040, 600, 1395, 270},
    {"Label4", CtlKind::Caption, 3960, 1680, 2160, 195, "胴縁スパン：L＝"},
    {"txt_L", CtlKind::Text, 6120, 1620, 675, 270},
    {"lbl_Lu", CtlKind::Label, 6840, 1680, 500, 195, "m"},
    {"lbl_B", CtlKind::Label, 3960, 2040, 2160, 195, "胴縁ピッチ：B＝"},
    {"txt_B", CtlKind::Text, 6120, 1980, 675, 270},
    {"lbl_Bu", CtlKind::Label, 6840, 2040, 500, 195, "m"},
    {"lbl_G", CtlKind::Label, 3960, 2400, 2160, 195, "固定荷重 (含自重)：G＝"},
    {"txt_G", CtlKind::Text, 6120, 2340, 675, 270},
    {"lbl_Gu", CtlKind::Label, 6840, 2400, 500, 195, "N/m2"},
    {"lbl_W", CtlKind::Label, 3960, 2760, 2160, 195, "風圧力：W＝"},
    {"txt_W", CtlKind::Text, 6120, 2700, 675, 270},
    {"lbl_Wu", CtlKind::Label, 6840, 2760, 500, 195, "N/m2"},
    {"Label_cbo2", CtlKind::Label, 7680, 2400, 1300, 195, "たわみの限度"},
    {"cbo2", CtlKind::List, 7680, 2640, 975, 300},
    {"cmd1", CtlKind::Button, 3960, 5160, 2955, 375, "計　算"},
    {"lbl10", CtlKind::Caption, 3960, 5640, 1635, 195, "σb/ｆb＋σc/ｆc＝"},
    {"lbl1", CtlKind::Caption, 3960, 5940, 900, 195, "σb/ｆb＝"},
    {"lbl2", CtlKind::Caption, 4860, 5940, 540, 195},
    {"lbl3", CtlKind::Caption, 5400, 5940, 1515, 195},
    {"lbl4", CtlKind::Caption, 4080, 6240, 780, 195, "τ/ｆs＝"},
    {"lbl5", CtlKind::Caption, 4860, 6240, 540, 195},
    {"lbl6", CtlKind::Caption, 5400, 6240, 1515, 195},
    {"lbl7", CtlKind::Caption, 4440, 6540, 420, 195, "δ＝"},
    {"lbl8", CtlKind::Caption, 4860, 6540, 540, 195},
    {"lbl9", CtlKind::Caption, 5400, 6540, 1515, 195},
    {"lbl_help1", CtlKind::Label, 240, 6900, 6700, 195, "計算→結果の保存→表示又は印刷　保存された胴縁には、チェックが入ります。"},
    {"lbl_help2", CtlKind::Label, 240, 7140, 6700, 195, "変更する胴縁の選択→変更→計算→結果の保存　　削除する胴縁の選択→削除"},
};
const ControlSpec kTypeControls[] = {
    {"shp_d", CtlKind::Box, 60, 60, 3120, 420},
    {"lbl_gd", CtlKind::Label, 180, 180, 480, 195, "種類"},
    {"opt_dy", CtlKind::RadioOpt, 720, 180, 1095, 255, "横 胴 縁"},
    {"opt_dt", CtlKind::RadioOpt, 1980, 180, 1095, 255, "縦 胴 縁"},
};
const ControlSpec kSupportControls[] = {
    {"lbl_g1", CtlKind::Label, 120, 300, 1400, 195, "支持状態"},
    {"opt1", CtlKind::RadioOpt, 240, 660, 1335, 255, "単純支持"},
    {"opt2", CtlKind::RadioOpt, 240, 1020, 1335, 255, "２連続支持"},
    {"opt3", CtlKind::RadioOpt, 240, 1380, 1335, 255, "３連続支持"},
};
// fra_s is built empty, and BuildSixFamilyGroup fills it in build().
const GroupSpec kGroups[] = {
    {"fra_d", 4020, 960, 3195, 495, kTypeControls},
    {"frm1", 7380, 480, 1695, 1695, kSupportControls},
    {"fra_s", 3960, 3240, 2955, 1815, {}},  // the six section families
};
// The checks on the screen: each verdict label with the labels in its colour.
const VerdictLabels kVerdicts[] = {
    {"lbl3", {"lbl1", "lbl2", "lbl3"}}, {"lbl6", {"lbl4", "lbl5", "lbl6"}}, {"lbl9", {"lbl7", "lbl8", "lbl9"}}};

constexpr SlotLayout kSlots{.saveLeft = 7020, .buttonsTop = 3240, .slotLeft = 7320, .slotTop = 3780, .printTop = 6900};

// Editing: which events clear the shown results, and the Enter chain. Every
// key clears in the wind box and in the section list, Enter too.
constexpr int kNumbers = ClearOnClick | ClearOnDblClick | ClearOnFocus | ClearOnEdit;
// txt_S and txt_M clear the results only on click, and the four number boxes on any of the four
// events. Enter moves on through L, B and G, stops at W, and goes from the section list to the
// calculate button.
const EditRule kEditing[] = {
    {"txt_S", EnterNext, ClearOnClick},
    {"txt_M", EnterStays, ClearOnClick},
    {"txt_L", EnterNext, kNumbers},
    {"txt_B", EnterNext, kNumbers},
    {"txt_G", EnterNext, kNumbers},
    {"txt_W", EnterStays, kNumbers},
    {"fra_d", EnterStays, ClearOnFocus},
    {"frm1", EnterStays, ClearOnFocus},
    {"fra_s", EnterStays, ClearOnFocus},
    {"cbo1", EnterTo("cmd1"), ClearOnFocus | ClearOnEdit},
    {"cbo2", EnterStays, ClearOnFocus},
};

}  // namespace

Form4::Form4(QWidget* parent) : ItemForm(ItemId::Doubuti, Record(), parent) { build(); }

OptionBase* Form4::opt(const char* name) const { return dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(name))); }

void Form4::build() {
    // The sketch is placed before the form's controls are built.
    ctl_.place(new FormSketch(this, DrawGirtSketch, {.points = SketchPoints::AsGiven}), "Picture1", 60, 480, 3840, 6360);
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"lbl_sec", "lbl_title"}, {"lbl_help1", "lbl_help2"}, "cmd1");
    ctl_.build(kGroups);
    // The heading is at 120, the first option row at 480 and the list at 1440. 等辺山形鋼 chooses row 8
    // and 不等辺山形鋼 row 0.
    BuildSixFamilyGroup(this, ctl_, ctl_.widget("fra_s"), SixFamilyLayout{120, 480, 1440, 8, 0}, sections_,
                        family_);
    addOptions(type_, {"opt_dy", "opt_dt"});
    addOptions(support_, {"opt1", "opt2", "opt3"});
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);

    // Only the type options get a handler here. Section options were wired by the chooser.
    opt("opt_dy")->onClick = [this] { typeChosen(false); };
    opt("opt_dt")->onClick = [this] { typeChosen(true); };
    wire(kEditing);

    // Load.
    opt("opt1")->button()->setChecked(true);
    opt("opt_rm")->button()->setChecked(true);
    sections_.fill(SectionFamily::rm, 13);
    AddDeflectionLimitRows(list("cbo2"));
    list("cbo2")->setListIndex(2);
}

// The type options relabel the span box, show the check names of the type
// and, for a vertical girt, lock the supports to the simple span.
void Form4::typeChosen(bool vertical) {
    // The span is named H for a vertical girt and L for a horizontal one.
    label("Label4")->setCaption(vertical ? QStringLiteral("胴縁スパン：H＝") : QStringLiteral("胴縁スパン：L＝"));
    Hyouji_3();
    // A vertical girt hides the separate bending and shear names and shows the combined name lbl10
    // instead.
    label("lbl1")->setVisible(!vertical);
    label("lbl4")->setVisible(!vertical);
    label("lbl10")->setVisible(vertical);
    // A vertical girt forces simple support, and the other two options are turned off before they
    // are disabled.
    if (vertical) {
        opt("opt1")->setValue(true);
        opt("opt2")->setValue(false);
        opt("opt3")->setValue(false);
    }
    // Going back to horizontal enables them again but keeps whichever support is on.
    opt("opt2")->button()->setEnabled(!vertical);
    opt("opt3")->button()->setEnabled(!vertical);
}

// Refuses at the first failure and focuses the control at fault. The order is: head boxes, type,
// number boxes, support, family, list row, sizes, then a trial calculation on the chosen section.
// A span fault focuses txt_L. Non-finite results focus the number box furthest from 1 in size. Any
// other invalid trial points at the section list.
bool Form4::CheckInputs() {
    if (!checkBoxes(HeadChecks())) return false;
    if (!type_.selected()) return refuse(QStringLiteral("胴縁の種類を選択してください。"), opt("opt_dy")->button());
    if (!checkBoxes(NumberChecks())) return false;
    if (!support_.selected()) return refuse(QStringLiteral("支持状態を選択してください。"), opt("opt1")->button());
    if (!family_.selected()) return refuse(kNoSection, opt("opt_rm")->button());
    // The section must come from the list and allow the calculation.
    if (list("cbo1")->ListIndex() < 0) return refuse(kNoSection, list("cbo1"));
    if (!checkSizes({NumberChecks()})) return false;
    const GirtResults trial = CalculateGirt(inputsFromForm(ChosenSection()));
    if (trial.fault == GirtFault::Span) return refuse(QStringLiteral("胴縁スパンを入力してください。"), box("txt_L"));
    if (trial.fault == GirtFault::NotFinite)
        return refuse(OutOfRangeMessage(), outOfRangeBox({NumberChecks()}));
    if (!trial.valid) return refuse(kNoSection, list("cbo1"));
    return true;
}

// The inputs pass through the record, so the calculation reads the fields a stored case would
// hold.
GirtInputs Form4::inputsFromForm(const SectionProperties& s) const { return GirtInputsFromRecord(recordFor(s)); }

void Form4::Keisan_H1() {
    // RefreshSection runs before CurrentSection is read for the inputs.
    RefreshSection();
    const GirtResults r = CalculateGirt(inputsFromForm(CurrentSection()));
    // Only a horizontal girt computes shear areas; a vertical one leaves the
    // slot's as they are.
    if (r.valid && r.type == GirtType::Horizontal) {
        CurrentSection().SectionShearAreaX = r.SectionShearAreaX;
        CurrentSection().SectionShearAreaY = r.SectionShearAreaY;
    }
    // An invalid result is stored as well; GamenHyouji shows it as no verdict.
    session().setShownResult(r);
}

void Form4::GamenHyouji() {
    const GirtResults& r = session().shownResult<GirtResults>();
    if (!r.valid) {
        // A stored case whose section does not allow the calculation: no
        // verdict rather than a false one.
        ClearResults();
        return;
    }
    // A horizontal girt shows bending and shear as the sums of their X and Y ratios. For example,
    // 0.412 and 0.305 show as 0.717.
    if (opt("opt_dy")->value()) {
        const double rb = r.GirtBendingRatioX + r.GirtBendingRatioY;
        const double rs = r.GirtShearRatioX + r.GirtShearRatioY;
        label("lbl2")->setCaption(Format(rb, "0.000"));
        label("lbl5")->setCaption(Format(rs, "0.000"));
        label("lbl8")->setCaption(Format(r.GirtDeflection, "0.000"));
        ShowRatioTrio(label("lbl1"), label("lbl2"), label("lbl3"), rb, r.BendingVerdict());
        ShowRatioTrio(label("lbl4"), label("lbl5"), label("lbl6"), rs, r.ShearVerdict());
    } else if (opt("opt_dt")->value()) {
        // lbl1 is hidden now; the visible lbl10 keeps its colour.
        label("lbl2")->setCaption(Format(r.GirtCombinedRatio, "0.000"));
        label("lbl8")->setCaption(Format(r.GirtDeflection, "0.000"));
        ShowRatioTrio(label("lbl1"), label("lbl2"), label("lbl3"), r.GirtCombinedRatio, r.CombinedVerdict());
    }
    // The deflection check is shown for either type, and even when neither type option is on.
    ShowDeflectionTrio(label("lbl7"), label("lbl8"), label("lbl9"), r.GirtDeflectionCheck);
}

void Form4::ClearResults() {
    // Empties the value and verdict captions and resets every check's colours.
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    showNoVerdicts();
}

// Text boxes are emptied but the session's input variables are not. The type options are left as
// they are.
void Form4::Syoukyo() {
    clearFieldBoxes();
    opt("opt1")->setValue(true);
    opt("opt_rm")->setValue(true);
    list("cbo1")->setListIndex(13);
    list("cbo2")->setListIndex(2);
    // Captions are emptied here without resetting the colours, unlike ClearResults.
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    resultsEmptied();
}

// The case's caption is the txt_M box text as typed.
QString Form4::CaseCaption() const { return box("txt_M")->text(); }
