#include "items/stud/stud_form.h"

#include "common/fonts.h"
#include "common/numfmt.h"
#include "common/palette.h"
#include "items/framework/form_sketch.h"
#include "items/framework/results.h"
#include "items/stud/stud_record.h"
#include "items/stud/stud_sheet.h"

using namespace stud;

namespace {

// Family options in record order (fields 8 to 12), with their default rows.
const char* const kFamilyOptions[] = {"opt_h", "opt_k1", "opt_rm", "opt_rm1", "opt_rm2"};
const int kDefaultRows[] = {15, 17, 13, 4, 4};
const char* const kResultLabels[] = {"lbl2", "lbl3", "lbl5", "lbl6"};
const QString kNoSection = QStringLiteral("使用材料を選択してください。");

// The fixed explanatory sketch at the left of the form: the stud sections
// standing on the wall in plan, and the stud between beam and floor in
// elevation.
void DrawStudSketch(SketchPainter& s) {
    const QPen plain(RoleColor(PaletteRole::Ink), 1);
    const QPen dashDot(RoleColor(PaletteRole::Ink), 1, Qt::DashDotLine);
    const QPen dotted(RoleColor(PaletteRole::Ink), 1, Qt::DotLine);
    const QPen member(RoleColor(PaletteRole::Member), 2);
    auto line = [&s](const QPen& pen, double x1, double y1, double x2, double y2) {
        s.pen(pen);
        s.line(x1, y1, x2, y2);
    };
    auto text = [&](double x, double y, const char* t) {
        s.pen(plain);
        s.baselineText(x, y, t);
    };
    // A lipped channel: web at x, flanges of width b towards dir, lips.
    auto channel = [&](double x, double dir, double top, double bottom, double b) {
        line(member, x, top, x, bottom);
        line(member, x, top, x + dir * b, top);
        line(member, x, bottom, x + dir * b, bottom);
        line(member, x + dir * b, top, x + dir * b, top + 90);
        line(member, x + dir * b, bottom, x + dir * b, bottom - 90);
    };

    // Plan (coordinates relative to the picture).
    line(dashDot, 60, 1020, 3660, 1020);
    text(3500, 960, "Ｘ");
    line(plain, 60, 1260, 3660, 1260);
    line(plain, 60, 1320, 3660, 1320);
    text(3300, 1520, "壁材");
    // H section, web across the wall.
    line(member, 420, 780, 780, 780);
    line(member, 420, 1260, 780, 1260);
    line(member, 600, 780, 600, 1260);
    line(dashDot, 600, 600, 600, 1440);
    text(540, 540, "Ｙ");
    text(360, 1640, "Ｈ型鋼");
    line(plain, 780, 840, 1080, 600);
    text(1100, 600, "間柱");
    // Two lipped channels back to back (I) and as a box.
    channel(1700, -1, 780, 1260, 240);
    channel(1740, 1, 780, 1260, 240);
    line(dashDot, 1720, 600, 1720, 1440);
    text(1660, 540, "Ｙ");
    text(1480, 1640, "(Ｉ形)");
    channel(2640, 1, 780, 1260, 240);
    channel(3120, -1, 780, 1260, 240);
    line(dashDot, 2880, 600, 2880, 1440);
    text(2820, 540, "Ｙ");
    text(2640, 1640, "(箱形)");
    text(1800, 1900, "リップみぞ形鋼");
    text(1440, 2340, "平　面");

    // Elevation.
    line(plain, 60, 2820, 3660, 2820);
    line(plain, 60, 2940, 3660, 2940);
    text(1700, 2760, "梁");
    for (double x : {240.0, 3360.0}) {
        line(plain, x, 2940, x, 5640);
        line(plain, x + 120, 2940, x + 120, 5640);
    }
    text(40, 4300, "柱");
    text(3500, 4300, "柱");
    line(plain, 60, 5640, 3660, 5640);
    line(member, 1800, 2940, 1800, 5640);
    text(1860, 4300, "間柱");
    line(dotted, 1200, 2940, 1200, 5640);
    line(dotted, 2400, 2940, 2400, 5640);
    line(plain, 1200, 5760, 2400, 5760);
    text(1740, 5940, "Ｂ");
    line(plain, 3000, 2940, 3000, 5640);
    text(3060, 4300, "Ｈ");
    text(180, 6140, "立　面");
}

// The form's controls (twips), in creation order.
const ControlSpec kControls[] = {
    {"Label1", CtlKind::Label, 180, 120, 240, 255, "§", kGothic, 12},
    {"txt_o", CtlKind::Text, 420, 60, 495, 270},
    {"Label2", CtlKind::Label, 960, 120, 2000, 315, "間柱の設計", kGothic, 14.25},
    {"lbl_Cn", CtlKind::Label, 4020, 540, 1080, 195, "間柱の記号："},
    {"txt_C", CtlKind::Text, 5100, 480, 915, 270},
    {"lbl_Hn", CtlKind::Label, 6420, 540, 1260, 195, "間柱高さ：Ｈ＝"},
    {"txt_H", CtlKind::Text, 7680, 480, 675, 270},
    {"lbl_Hu", CtlKind::Label, 8400, 510, 600, 255, "m", kGothic, 11.25},
    {"lbl_LKn", CtlKind::Label, 6240, 840, 1440, 195, "支点間長さ：Lk＝"},
    {"txt_LK", CtlKind::Text, 7680, 780, 675, 270},
    {"lbl_LKu", CtlKind::Label, 8400, 810, 600, 255, "m", kGothic, 11.25},
    {"lbl_LKnote", CtlKind::WrapLabel, 6180, 1140, 2880, 420, "（中間梁、座屈止めが有る場合は、　その間の最大距離）",
     kGothic, 8.25},
    {"lbl_Bn", CtlKind::Label, 6660, 1680, 1020, 195, "負担巾：B＝"},
    {"txt_B", CtlKind::Text, 7680, 1620, 675, 270},
    {"lbl_Bu", CtlKind::Label, 8400, 1650, 600, 255, "m", kGothic, 11.25},
    {"lbl_Gn", CtlKind::Label, 5400, 1980, 2280, 195, "固定荷重(自重を除く)：G＝"},
    {"txt_G", CtlKind::Text, 7680, 1920, 675, 270},
    {"lbl_Gu", CtlKind::Label, 8400, 1980, 600, 195, "N/m2"},
    {"lbl_Jn", CtlKind::Label, 6420, 2280, 1260, 195, "間柱自重：hG＝"},
    {"txt_J", CtlKind::Text, 7680, 2220, 675, 270},
    {"lbl_Ju", CtlKind::Label, 8400, 2280, 600, 195, "N/m"},
    {"lbl_Wn", CtlKind::Label, 6660, 2580, 1020, 195, "風圧力：W＝"},
    {"txt_W", CtlKind::Text, 7680, 2520, 675, 270},
    {"lbl_Wu", CtlKind::Label, 8400, 2580, 600, 195, "N/m2"},
    {"lbl_cbo2", CtlKind::Label, 6420, 2880, 1260, 195, "たわみの限度："},
    {"cbo2", CtlKind::List, 7680, 2820, 975, 300},
    {"cmd1", CtlKind::Button, 3960, 5640, 2955, 375, "計　算"},
    {"lbl1", CtlKind::Caption, 4320, 6060, 1800, 195, "σb/ｆb＋σc/ｆc＝"},
    {"lbl2", CtlKind::Caption, 5220, 6300, 540, 195},
    {"lbl3", CtlKind::Caption, 5760, 6300, 1155, 195},
    {"lbl4", CtlKind::Caption, 4320, 6540, 420, 195, "δ＝"},
    {"lbl5", CtlKind::Caption, 4740, 6540, 540, 195},
    {"lbl6", CtlKind::Caption, 5280, 6540, 1575, 195},
    {"lbl_help1", CtlKind::Label, 240, 6900, 6700, 195,
     "計算→結果の保存→表示又は印刷　保存された間柱には、チェックが入ります。"},
    {"lbl_help2", CtlKind::Label, 240, 7140, 6700, 195,
     "変更する間柱の選択→変更→計算→結果の保存　　削除する間柱の選択→削除"},
    {"Line1", CtlKind::HLine, 0, 420, 9105, 30},
    {"Line2", CtlKind::VLine, 3900, 420, 15, 6420},
    {"Line3", CtlKind::HLine, 3900, 3180, 5205, 15},
    {"Line4", CtlKind::VLine, 6960, 3180, 15, 4140},
    {"Line5", CtlKind::HLine, 3900, 5580, 3060, 15},
    {"Line6", CtlKind::HLine, 0, 6840, 9105, 15},
};
const ControlSpec kSectionControls[] = {
    {"lbl_gs", CtlKind::Label, 120, 60, 1400, 195, "使用材料"},
    {"Line_gs", CtlKind::HLine, 120, 270, 2715, 15},
    {"opt_h", CtlKind::RadioOpt, 120, 360, 2715, 255, "Ｈ型鋼"},
    {"opt_k1", CtlKind::RadioOpt, 120, 660, 2715, 255, "角型鋼管"},
    {"opt_rm", CtlKind::RadioOpt, 120, 960, 2715, 255, "リップみぞ形鋼"},
    {"opt_rm1", CtlKind::RadioOpt, 120, 1260, 2715, 255, "リップみぞ形鋼×２ ( Ｉ形 )"},
    {"opt_rm2", CtlKind::RadioOpt, 120, 1560, 2715, 255, "リップみぞ形鋼×２ ( 箱形 )"},
    {"cbo1", CtlKind::List, 120, 1860, 2715, 315, "", kGothic, 9.75},
};
const GroupSpec kGroups[] = {{"Frame1", 3960, 3240, 2955, 2295, kSectionControls, kPGothic, 9}};
// The checks on the screen: each verdict label with the labels in its colour.
const VerdictLabels kVerdicts[] = {{"lbl3", {"lbl1", "lbl2", "lbl3"}}, {"lbl6", {"lbl4", "lbl5", "lbl6"}}};

constexpr SlotLayout kSlots{.saveLeft = 7020, .buttonsTop = 3240, .slotLeft = 7320, .slotTop = 3780, .printTop = 6900};

// Editing: a click or a key clears the shown results; typing in the width
// box does not, a double click there does. Every key in the limit list
// clears, Enter included.
constexpr int kUsual = ClearOnClick | ClearOnEdit;
const EditRule kEditing[] = {
    {"txt_o", EnterNext, kUsual},
    {"txt_C", EnterNext, kUsual},
    {"txt_H", EnterNext, kUsual},
    {"txt_LK", EnterNext, kUsual},
    {"txt_B", EnterNext, ClearOnClick | ClearOnDblClick},
    {"txt_G", EnterNext, kUsual},
    {"txt_J", EnterNext, kUsual},
    {"txt_W", EnterNext, kUsual},
    {"cbo2", EnterStays, ClearOnFocus | ClearOnEdit},
    {"Frame1", EnterStays, ClearOnFocus},
};

}  // namespace

Form5::Form5(QWidget* parent) : ItemForm(ItemId::Mabasira, Record(), parent) { build(); }

OptionBase* Form5::opt(const char* name) const { return dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(name))); }

void Form5::build() {
    ctl_.place(new FormSketch(this, DrawStudSketch, {.points = SketchPoints::AsGiven}), "Picture1", 60, 480, 3780, 6300);
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"Label1", "Label2"}, {"lbl_help1", "lbl_help2"}, "cmd1");
    ctl_.build(kGroups);
    std::vector<FamilyChoice> choices;
    for (int i = 0; i < 5; ++i) {
        family_.add(opt(kFamilyOptions[i]));
        choices.push_back({opt(kFamilyOptions[i]), kFamilies[i], kDefaultRows[i]});
    }
    sections_.init(this, list("cbo1"), choices, kFamilies);
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);
    wireEditing();

    // Load.
    opt("opt_h")->button()->setChecked(true);
    sections_.fill(SectionFamily::h, 15);
    AddDeflectionLimitRows(list("cbo2"));
    list("cbo2")->setListIndex(2);
}

void Form5::wireEditing() {
    wire(kEditing);
    // A key in the section list empties the shown results and nothing more;
    // Enter moves on to "計　算" first.
    ListBox* cbo1 = list("cbo1");
    auto* calc = ctl_.get<QPushButton>("cmd1");
    cbo1->onGotFocus = [this] { Hyouji_3(); };
    cbo1->onKey = [this] { emptyResultCaptions(); };
    cbo1->onEnter = [this, calc] {
        calc->setFocus(Qt::TabFocusReason);
        emptyResultCaptions();
        return true;
    };
}

bool Form5::CheckInputs() {
    if (!checkBoxes(Checks())) return false;
    if (!family_.selected()) return refuse(kNoSection, opt("opt_h")->button());
    // The section must come from the list and allow the calculation.
    if (list("cbo1")->ListIndex() < 0) return refuse(kNoSection, list("cbo1"));
    if (!checkSizes({Checks()})) return false;
    const StudResults trial = CalculateStud(inputsFromForm(ChosenSection()));
    if (trial.fault == StudFault::NotFinite)
        return refuse(OutOfRangeMessage(), outOfRangeBoxInChain(kEditing));
    if (!trial.valid) return refuse(kNoSection, list("cbo1"));
    return true;
}

StudInputs Form5::inputsFromForm(const SectionProperties& s) const { return StudInputsFromRecord(recordFor(s)); }

void Form5::Keisan_H1() {
    RefreshSection();
    const StudResults r = CalculateStud(inputsFromForm(CurrentSection()));
    // Only the open families have a flange area; the closed ones leave the
    // slot's as it is.
    if (r.valid && r.flangeAreaComputed) CurrentSection().SectionFlangeArea = r.SectionFlangeArea;
    session().setShownResult(r);
}

void Form5::GamenHyouji() {
    const StudResults& r = session().shownResult<StudResults>();
    if (!r.valid) {
        // A stored case whose section or Lk does not allow the calculation:
        // no verdict rather than a false one.
        ClearResults();
        return;
    }
    ShowRatioTrio(label("lbl1"), label("lbl2"), label("lbl3"), r.StudCombinedRatio, r.CombinedVerdict());
    label("lbl5")->setCaption(Format(r.StudDeflection, "0.000"));
    // Without a limit row there is no verdict, not an earlier one.
    if (!r.StudDeflectionCheck.divisor) label("lbl6")->setCaption(QString());
    ShowDeflectionTrio(label("lbl4"), label("lbl5"), label("lbl6"), r.StudDeflectionCheck);
}

void Form5::emptyResultCaptions() {
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    resultsEmptied();
}

void Form5::ClearResults() {
    emptyResultCaptions();
    showNoVerdicts();
}

void Form5::Syoukyo() {
    clearFieldBoxes();
    opt("opt_h")->setValue(true);
    list("cbo1")->setListIndex(15);
    list("cbo2")->setListIndex(2);
    emptyResultCaptions();
}

