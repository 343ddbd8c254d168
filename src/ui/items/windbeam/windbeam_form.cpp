#include "items/windbeam/windbeam_form.h"

#include "common/fonts.h"
#include "common/numfmt.h"
#include "common/palette.h"
#include "items/framework/form_sketch.h"
#include "items/framework/results.h"
#include "items/windbeam/windbeam_record.h"
#include "items/windbeam/windbeam_sheet.h"

using namespace windbeam;

namespace {

// Result captions.
const char* const kResultLabels[] = {"lbl1", "lbl3", "lbl4", "lbl6", "lbl7", "lbl9", "lbl10"};

const QString kNoSection = QStringLiteral("使用材料を選択してください。");
const QString kNoUnbracedLength = QStringLiteral("支点間長さを入力してください。");

// The fixed drawing of the form: its dividing lines, the wind beam's section
// against the wall boards with its axes, and the wall elevation with the
// tributary strip of the beam.
void DrawWindBeamSketch(SketchPainter& s) {
    const QColor black = RoleColor(PaletteRole::Ink);
    const QColor brown = RoleColor(PaletteRole::Member);

    // Dividing lines.
    s.pen(black, 2);
    s.line(0, 420, 9105, 420);
    s.pen(black);
    s.line(3900, 420, 3900, 6840);
    s.line(3900, 3180, 9120, 3180);
    s.line(6960, 3180, 6960, 7320);
    s.line(3900, 4860, 6960, 4860);
    s.line(0, 6840, 9105, 6840);

    // Section: wall boards, the H against them, the axes.
    s.line(1380, 960, 1380, 2460);
    s.line(1440, 960, 1440, 2460);
    s.text(600, 2220, "壁材");
    s.line(900, 2300, 1380, 2150);
    s.text(2280, 1140, "耐風梁");
    s.line(2280, 1300, 1990, 1560);
    s.text(1500, 2580, "断　面");
    s.pen(brown, 2);
    s.line(1500, 1500, 1500, 1860);
    s.line(1980, 1500, 1980, 1860);
    s.line(1500, 1680, 1980, 1680);
    s.pen(black, 1, Qt::DashDotLine);
    s.line(900, 1680, 2340, 1680);
    s.line(1740, 960, 1740, 2340);
    s.text(2400, 1620, "Ｘ");
    s.text(1680, 780, "Ｙ");

    // Elevation: beam, columns, the wind beam and its strip.
    s.pen(black);
    s.line(480, 3240, 3000, 3240);
    s.line(480, 3420, 3000, 3420);
    s.text(870, 2880, "梁");
    s.line(480, 5640, 3000, 5640);
    for (double x : {630.0, 750.0, 2730.0, 2850.0}) s.line(x, 3420, x, 5640);
    s.text(150, 5100, "柱");
    s.text(1440, 4620, "耐風梁");
    s.line(3600, 3900, 3600, 5040);
    for (double y : {3900.0, 4380.0, 5040.0}) s.line(3540, y, 3660, y);
    s.text(3420, 4080, "H1");
    s.text(3420, 4620, "H2");
    s.text(2160, 4020, "Ｇ1");
    s.text(2160, 4680, "Ｇ2");
    s.line(690, 6300, 2790, 6300);
    s.text(1650, 6090, "Ｌ");
    s.text(1470, 6540, "立　面");
    s.pen(black, 1, Qt::DotLine);
    s.line(750, 3900, 2730, 3900);
    s.line(750, 5040, 2730, 5040);
    s.pen(brown);
    s.line(750, 4320, 2730, 4320);
    s.line(750, 4440, 2730, 4440);
}

}  // namespace

namespace {

const ControlSpec kControls[] = {
    {"lbl_sec", CtlKind::Label, 180, 120, 255, 195, "§"},
    {"txt_S", CtlKind::Text, 420, 60, 375, 270},
    {"lbl_title", CtlKind::Label, 840, 120, 1275, 195, "耐風梁の設計"},
    {"lbl_B", CtlKind::Label, 4260, 600, 1320, 195, "耐風梁の記号："},
    {"txt_B", CtlKind::Text, 5580, 540, 675, 270},
    {"lbl_LBnote", CtlKind::WrapLabel, 6600, 600, 2295, 315, "(中間梁、座屈止めが有る場合は、その間の最大距離)", kGothic, 8.25},
    {"lbl_L", CtlKind::Label, 4140, 1020, 1440, 195, "耐風梁長さ：Ｌ＝"},
    {"txt_L", CtlKind::Text, 5580, 960, 675, 270},
    {"lbl_Lu", CtlKind::Label, 6300, 1020, 240, 255, "m", kGothic, 11.25},
    {"lbl_LB", CtlKind::Label, 6600, 1020, 1440, 195, "支点間長さ：Lb＝"},
    {"txt_LB", CtlKind::Text, 8040, 960, 675, 270},
    {"lbl_LBu", CtlKind::Label, 8760, 1020, 240, 255, "m", kGothic, 11.25},
    {"lbl_H1", CtlKind::Label, 4320, 1380, 1260, 195, "負担高さ：H1＝"},
    {"txt_H1", CtlKind::Text, 5580, 1320, 675, 270},
    {"lbl_H1u", CtlKind::Label, 6300, 1380, 240, 255, "m", kGothic, 11.25},
    {"lbl_H2", CtlKind::Label, 6840, 1380, 360, 195, "H2＝"},
    {"txt_H2", CtlKind::Text, 7200, 1320, 675, 270},
    {"lbl_H2u", CtlKind::Label, 7920, 1380, 240, 255, "m", kGothic, 11.25},
    {"lbl_G1", CtlKind::Label, 4320, 1740, 1260, 195, "固定荷重：G1＝"},
    {"txt_G1", CtlKind::Text, 5580, 1680, 675, 270},
    {"lbl_G1u", CtlKind::Label, 6300, 1740, 480, 195, "N/m2"},
    {"lbl_G2", CtlKind::Label, 6840, 1740, 360, 195, "G2＝"},
    {"txt_G2", CtlKind::Text, 7200, 1680, 675, 270},
    {"lbl_G2u", CtlKind::Label, 7920, 1740, 480, 195, "N/m2"},
    {"lbl_J", CtlKind::Label, 4140, 2100, 1440, 195, "耐風梁自重：tG＝"},
    {"txt_J", CtlKind::Text, 5580, 2040, 675, 270},
    {"lbl_Ju", CtlKind::Label, 6300, 2100, 480, 195, "N/m"},
    {"lbl_W", CtlKind::Label, 4560, 2460, 1020, 195, "風荷重：W＝"},
    {"txt_W", CtlKind::Text, 5580, 2400, 675, 270},
    {"lbl_Wu", CtlKind::Label, 6300, 2460, 480, 195, "N/m2"},
    {"lbl_cbo2", CtlKind::Label, 4320, 2880, 1260, 195, "たわみの限度："},
    {"cbo2", CtlKind::List, 5580, 2820, 975, 300},
    {"cmd1", CtlKind::Button, 3960, 4920, 2955, 375, "計　算"},
    {"lbl1", CtlKind::Caption, 4320, 5400, 495, 195},
    {"lbl2", CtlKind::Caption, 4320, 5700, 1635, 195, "σb/ｆb＋σc/ｆc＝"},
    {"lbl3", CtlKind::Caption, 5160, 5940, 495, 195},
    {"lbl4", CtlKind::Caption, 5700, 5940, 975, 195},
    {"lbl5", CtlKind::Caption, 4320, 6240, 735, 195, "τ/ｆs＝"},
    {"lbl6", CtlKind::Caption, 5100, 6240, 495, 195},
    {"lbl7", CtlKind::Caption, 5640, 6240, 975, 195},
    {"lbl8", CtlKind::Caption, 4320, 6540, 375, 195, "δ＝"},
    {"lbl9", CtlKind::Caption, 4740, 6540, 495, 195},
    {"lbl10", CtlKind::Caption, 5220, 6540, 1575, 195},
    {"lbl_help1", CtlKind::Label, 60, 6900, 6795, 195, "計算→結果の保存→表示又は印刷　保存された耐風梁には、チェックが入ります。"},
    {"lbl_help2", CtlKind::Label, 60, 7140, 6795, 195, "変更する耐風梁の選択→変更→計算→結果の保存　　削除する耐風梁の選択→削除"},
};
const ControlSpec kSectionControls[] = {
    {"lbl_gs", CtlKind::Label, 1140, 0, 900, 195, "使用材料"},
    {"lin_gs", CtlKind::HLine, 0, 240, 2955, 15},
    {"opt_h", CtlKind::RadioOpt, 120, 420, 1440, 255, "Ｈ型鋼"},
    {"opt_m", CtlKind::RadioOpt, 120, 780, 1440, 255, "みぞ形鋼"},
    {"cbo1", CtlKind::List, 120, 1080, 2715, 315, "", kGothic, 9.75},
};
const GroupSpec kGroups[] = {{"fra_s", 3960, 3240, 2955, 1575, kSectionControls, kPGothic, 9}};
// The checks on the screen: each verdict label with the labels in its colour.
// The term label above both rows takes the shear check's colour.
const VerdictLabels kVerdicts[] = {{"lbl4", {"lbl2", "lbl3", "lbl4"}},
                                   {"lbl7", {"lbl1", "lbl5", "lbl6", "lbl7"}},
                                   {"lbl10", {"lbl8", "lbl9", "lbl10"}}};

constexpr SlotLayout kSlots{.saveLeft = 7020, .buttonsTop = 3240, .slotLeft = 7320, .slotTop = 3780, .printTop = 6900};

// Editing: the § box and the mark clear only on a click; the number boxes
// on every event; Enter runs down the boxes and ends in txt_W.
constexpr int kNumbers = ClearOnClick | ClearOnDblClick | ClearOnFocus | ClearOnEdit;
const EditRule kEditing[] = {
    {"txt_S", EnterNext, ClearOnClick},
    {"txt_B", EnterNext, ClearOnClick},
    {"txt_L", EnterNext, kNumbers},
    {"txt_LB", EnterNext, kNumbers},
    {"txt_H1", EnterNext, kNumbers},
    {"txt_H2", EnterNext, kNumbers},
    {"txt_G1", EnterNext, kNumbers},
    {"txt_G2", EnterNext, kNumbers},
    {"txt_J", EnterNext, kNumbers},
    {"txt_W", EnterStays, kNumbers},
    {"fra_s", EnterStays, ClearOnFocus},
    {"cbo1", EnterTo("cmd1"), ClearOnFocus},
    {"cbo2", EnterStays, ClearOnFocus},
};

}  // namespace

Form6::Form6(QWidget* parent) : ItemForm(ItemId::Taifubari, Record(), parent) { build(); }

OptionBase* Form6::opt(const char* name) const { return dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(name))); }

void Form6::build() {
    ctl_.place(new FormSketch(this, DrawWindBeamSketch), "Picture1", 0, 0, 9105, 7350)->lower();
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"lbl_sec", "lbl_title"}, {"lbl_help1", "lbl_help2"}, "cmd1");
    ctl_.build(kGroups);
    addOptions(family_, {"opt_h", "opt_m"});
    sections_.init(this, list("cbo1"), {{opt("opt_h"), SectionFamily::h, 13}, {opt("opt_m"), SectionFamily::m, 8}},
                   {SectionFamily::h, SectionFamily::m});
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);
    wire(kEditing);

    // Load: the H-sections with the narrow 200 × 100 chosen, limit 1/300.
    opt("opt_h")->button()->setChecked(true);
    sections_.fill(SectionFamily::h, 10);
    AddDeflectionLimitRows(list("cbo2"));
    list("cbo2")->setListIndex(0);
}

bool Form6::CheckInputs() {
    if (!checkBoxes(Checks())) return false;
    if (!family_.selected()) return refuse(kNoSection, opt("opt_h")->button());
    // The section must come from the list and allow the calculation.
    if (list("cbo1")->ListIndex() < 0) return refuse(kNoSection, list("cbo1"));
    if (!checkSizes({Checks()})) return false;
    const WindBeamResults trial = CalculateWindBeam(inputsFromForm(ChosenSection()));
    if (trial.fault == WindBeamFault::UnbracedLength) return refuse(kNoUnbracedLength, box("txt_LB"));
    if (trial.fault == WindBeamFault::NotFinite)
        return refuse(OutOfRangeMessage(), outOfRangeBox({Checks()}));
    if (!trial.valid) return refuse(kNoSection, list("cbo1"));
    return true;
}

// The form reads its inputs as a stored record would give them, so the case
// on screen and its recomputation cannot differ.
WindBeamInputs Form6::inputsFromForm(const SectionProperties& section) const {
    return WindBeamInputsFromRecord(recordFor(section));
}

void Form6::Keisan_H1() {
    RefreshSection();
    const WindBeamResults r = CalculateWindBeam(inputsFromForm(CurrentSection()));
    // Without a family the slot keeps the areas it holds.
    if (sections_.selected()) {
        CurrentSection().SectionFlangeArea = r.SectionFlangeArea;
        CurrentSection().SectionShearAreaX = r.SectionShearAreaX;
        CurrentSection().SectionShearAreaY = r.SectionShearAreaY;
    }
    session().setShownResult(r);
}

void Form6::GamenHyouji() {
    const WindBeamResults& r = session().shownResult<WindBeamResults>();
    if (!r.valid) {
        // A stored case whose section or unbraced length does not allow the
        // calculation: no verdict rather than a false one.
        ClearResults();
        return;
    }
    // The bending ratios alone decide which term is shown, for both rows.
    const bool shortTerm = WindBeamShortTermGoverns(r);
    label("lbl1")->setCaption(shortTerm ? QStringLiteral("短期") : QStringLiteral("長期"));
    const double bending = shortTerm ? r.WindBeamBendingRatioShort : r.WindBeamBendingRatioLong;
    const double shear = shortTerm ? r.WindBeamShearRatioShort : r.WindBeamShearRatioLong;
    label("lbl3")->setCaption(Format(bending, "0.000"));
    label("lbl9")->setCaption(Format(r.WindBeamDeflection, "0.000"));
    // Each verdict weighs both terms; lbl1 is in the shear verdict's colour.
    ShowRatioTrio(label("lbl2"), label("lbl3"), label("lbl4"), bending, r.BendingVerdict());
    ShowRatioTrio(label("lbl5"), label("lbl6"), label("lbl7"), shear, r.ShearVerdict());
    showVerdictColour("lbl7", r.ShearVerdict());
    ShowDeflectionTrio(label("lbl8"), label("lbl9"), label("lbl10"), r.WindBeamDeflectionCheck);
}

void Form6::ClearResults() {
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    showNoVerdicts();
}

void Form6::Syoukyo() {
    clearFieldBoxes();
    opt("opt_h")->setValue(true);
    list("cbo1")->setListIndex(10);
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    resultsEmptied();
}

QString Form6::CaseCaption() const { return box("txt_B")->text(); }
