/*
 * Builds and runs the horizontal brace form: the fixed sketch and controls, material and bolt
 * choices, input checks, CalculateBrace and the tension, bolt and weld results. Inputs go from the
 * boxes into a record through recordFor and back out through BraceInputsFromRecord, so a
 * calculation reads exactly what a stored case would. Keisan_H1 keeps in shown_ the member and
 * bolt it used; CanStore compares the current choice with shown_, so a stored case carries the
 * member and bolt its results came from. The weld group is enabled only for a round bar, and the
 * weld labels follow that choice.
 */
#include "items/brace/brace_form.h"

#include "common/fonts.h"
#include "common/numfmt.h"
#include "common/palette.h"
#include "common/ui_seam.h"
#include "items/brace/brace_record.h"
#include "items/brace/brace_sheet.h"
#include "items/framework/form_sketch.h"
#include "items/framework/results.h"

namespace R = brace_record;

namespace {

// Record fields 14 to 26, in order.
const char* const kCaptionLabels[] = {"lbl2",  "lbl3",  "lbl5",  "lbl6",  "lbl7",  "lbl8", "lbl9",
                                      "lbl10", "lbl11", "lbl12", "lbl13", "lbl14", "lbl15"};
// What an edit empties: every result but the weld heading lbl9.
const char* const kClearedLabels[] = {"lbl2",  "lbl3",  "lbl5",  "lbl6",  "lbl7",  "lbl8",
                                      "lbl10", "lbl11", "lbl12", "lbl13", "lbl14", "lbl15"};
// The weld result labels, all emptied when a result has no weld.
const char* const kWeldLabels[] = {"lbl9", "lbl10", "lbl11", "lbl12", "lbl13", "lbl14", "lbl15"};

// Messages shared by the input checks and the calculation fault refusals.
const QString kNoSection = QStringLiteral("使用材料を選択してください。");
const QString kNoBolt = QStringLiteral("取付ボルトを選択してください。");
const QString kHoleTooLarge = QStringLiteral("ボルト径が部材に対して大きすぎます。");

// The fixed sketch at the left of the form: the braced panel under P, the
// round-bar joint and the flat-bar and angle joint. Drawn in form twips.
void DrawBraceSketch(SketchPainter& s) {
    // Ink for the panel and the load arrow, the member colour for the diagonal brace.
    s.pen(RoleColor(PaletteRole::Ink));
    s.line(1500, 840, 1500, 2160);
    s.line(1500, 840, 2400, 840);
    s.pen(RoleColor(PaletteRole::Member));
    s.line(2400, 840, 1500, 2160);
    s.pen(RoleColor(PaletteRole::Ink));
    s.line(780, 840, 1380, 840);
    s.line(1380, 840, 1260, 780);
    s.line(2700, 840, 3060, 840);
    s.line(3060, 840, 3060, 2160);
    s.line(3060, 2160, 2700, 2160);
    s.line(1500, 2400, 1500, 2760);
    s.line(1500, 2760, 2400, 2760);
    s.line(2400, 2760, 2400, 2400);
    s.text(780, 600, "Ｐ");
    s.text(2100, 1500, "Ｔ");
    s.text(2760, 1380, "Ｌ1");
    s.text(1860, 2550, "Ｌ2");

    // Each row is one segment, x1, y1, x2, y2 in form twips, drawn in ink.
    static const double roundJoint[][4] = {
        {960, 3840, 960, 4200},   {960, 3840, 2220, 3840},  {960, 4200, 2220, 4200},  {1080, 4020, 1200, 4020},
        {1140, 3960, 1140, 4080}, {2220, 3840, 2220, 3990}, {2220, 4200, 2220, 4050}, {1710, 3990, 3150, 3990},
        {1710, 4050, 3150, 4050}, {1710, 4080, 1710, 3960}, {1380, 4020, 1200, 3540}, {1560, 4080, 1860, 4680},
        {2010, 4080, 2280, 4560}, {2280, 4560, 2940, 4560}, {2760, 4440, 2760, 4680}, {2880, 4440, 2820, 4440},
        {2760, 4500, 2820, 4440}, {2760, 4500, 2760, 4560}, {2760, 4560, 2760, 4620}, {2760, 4620, 2820, 4680},
        {2820, 4680, 2880, 4680}, {2220, 3960, 1710, 3960}, {2220, 4080, 1710, 4080}, {1320, 4020, 1440, 4020},
        {2700, 4020, 2940, 3660}, {1620, 3840, 840, 3720},  {1620, 4200, 840, 4320},
    };
    static const double flatJoint[][4] = {
        {600, 5820, 1800, 6000},  {600, 6420, 1800, 6240},  {1200, 6120, 1320, 6120}, {1260, 6060, 1260, 6180},
        {1500, 6120, 1620, 6120}, {1080, 6000, 2820, 6000}, {1080, 6240, 2820, 6240}, {1080, 6240, 1080, 6000},
        {1260, 6120, 1560, 5580}, {1560, 6060, 1560, 6180}, {2280, 6120, 2520, 5760},
    };
    for (const auto& l : roundJoint) s.line(l[0], l[1], l[2], l[3]);
    for (const auto& l : flatJoint) s.line(l[0], l[1], l[2], l[3]);
    // Three dotted segments follow; the pen then goes back to solid ink for the captions.
    s.pen(RoleColor(PaletteRole::Ink), 1, Qt::DotLine);
    s.line(1560, 3840, 1560, 4200);
    s.line(1380, 3960, 1380, 4080);
    s.line(1740, 6000, 1740, 6240);
    s.pen(RoleColor(PaletteRole::Ink));
    s.text(360, 3300, "取付ボルト");
    s.text(1860, 4680, "ＦＢ");
    s.text(2340, 4320, "溶接");
    s.text(2940, 3480, "丸鋼");
    s.text(1560, 5400, "取付ボルト");
    s.text(2520, 5580, "平鋼、山形鋼");
}

// Each entry gives a name, a kind, position and size in twips, then a caption, font and size where
// given.
const ControlSpec kControls[] = {
    {"lbl_sec", CtlKind::Label, 180, 120, 240, 255, "§", kGothic, 12},
    {"txt_o", CtlKind::Text, 420, 60, 495, 270},
    {"lbl_title", CtlKind::Label, 960, 120, 2800, 315, "水平ブレースの設計", kGothic, 14.25},
    {"Line1", CtlKind::HLine, 0, 420, 9105, 30},
    {"Line2", CtlKind::VLine, 3900, 450, 15, 6390},
    {"Line3", CtlKind::VLine, 6960, 3180, 15, 3660},
    {"Line4", CtlKind::HLine, 6960, 3180, 2145, 15},
    {"Line5", CtlKind::HLine, 3900, 5220, 3060, 15},
    {"Line6", CtlKind::HLine, 0, 6840, 9105, 15},
    {"lbl_M", CtlKind::Label, 4080, 600, 900, 195, "使用箇所：　"},
    {"txt_M", CtlKind::Text, 4980, 540, 1395, 270},
    {"lbl_P", CtlKind::Label, 6810, 600, 1110, 195, "水平力：Ｐ＝　"},
    {"txt_P", CtlKind::Text, 7920, 540, 675, 270},
    {"lbl_Pu", CtlKind::Label, 8640, 600, 400, 195, "kN"},
    {"lbl_N", CtlKind::Label, 6090, 960, 1830, 195, "ブレースの本数：ｎ＝　"},
    {"txt_N", CtlKind::Text, 7920, 900, 675, 270},
    {"lbl_Nu", CtlKind::Label, 8640, 960, 400, 195, "本"},
    {"lbl_L1", CtlKind::Label, 5640, 1320, 2280, 195, "ブレースの長辺長さ：Ｌ1＝ 　"},
    {"txt_L1", CtlKind::Text, 7920, 1260, 675, 270},
    {"lbl_L1u", CtlKind::Label, 8640, 1320, 400, 195, "m"},
    {"lbl_L2", CtlKind::Label, 5640, 1680, 2280, 195, "ブレースの短辺長さ：Ｌ2＝　"},
    {"txt_L2", CtlKind::Text, 7920, 1620, 675, 270},
    {"lbl_L2u", CtlKind::Label, 8640, 1680, 400, 195, "m"},
    {"cmd1", CtlKind::Button, 3960, 5280, 2955, 375, "計　算"},
    {"lbl1", CtlKind::Caption, 4080, 5760, 900, 195, "σt/ｆt＝"},
    {"lbl2", CtlKind::Caption, 4980, 5760, 495, 195},
    {"lbl3", CtlKind::Caption, 5520, 5760, 1275, 195},
    {"lbl4", CtlKind::Caption, 4080, 6060, 960, 195, "取付ボルト"},
    {"lbl5", CtlKind::Caption, 5040, 6060, 435, 195},
    {"lbl6", CtlKind::Caption, 5520, 6060, 195, 195, "", nullptr, 0, Qt::AlignHCenter | Qt::AlignTop},
    {"lbl7", CtlKind::Caption, 5760, 6060, 180, 195, "－"},
    {"lbl8", CtlKind::Caption, 5940, 6060, 735, 195},
    {"lbl9", CtlKind::Caption, 4080, 6360, 420, 195, "溶接"},
    {"lbl10", CtlKind::Caption, 4500, 6360, 420, 195, "ρ＝"},
    {"lbl11", CtlKind::Caption, 4920, 6360, 615, 195},
    {"lbl12", CtlKind::Caption, 4680, 6600, 255, 195, "", nullptr, 0, Qt::AlignHCenter | Qt::AlignTop},
    {"lbl13", CtlKind::Caption, 4980, 6600, 540, 195, "ｆw＝"},
    {"lbl14", CtlKind::Caption, 5520, 6600, 495, 195},
    {"lbl15", CtlKind::Caption, 6060, 6600, 700, 195, "kN/cm2"},
    {"lbl_help1", CtlKind::Label, 240, 6900, 6495, 195, "計算→結果の保存→表示又は印刷　保存された箇所には、チェックが入ります。"},
    {"lbl_help2", CtlKind::Label, 240, 7140, 6495, 195, "変更する箇所の選択→変更→計算→結果の保存　　削除する箇所の選択→削除"},
};
// The weld group, usable only for a round bar.
const ControlSpec kWeldControls[] = {
    {"shp_3", CtlKind::Box, 0, 90, 2775, 1005},
    {"lbl_f3", CtlKind::Label, 120, 0, 1000, 195, "丸鋼の場合"},
    {"lbl20", CtlKind::Label, 180, 360, 1470, 195, "溶接の厚さ： a＝　"},
    {"txt_T", CtlKind::Text, 1650, 300, 675, 270},
    {"lbl21", CtlKind::Label, 2370, 360, 360, 195, "mm"},
    {"lbl22", CtlKind::Label, 180, 780, 1470, 195, "溶接の長さ：Ｌ＝　"},
    {"txt_L", CtlKind::Text, 1650, 720, 675, 270},
    {"lbl23", CtlKind::Label, 2370, 780, 360, 195, "cm"},
};
// Material and bolts.
const ControlSpec kMaterialControls[] = {
    {"lbl_f1", CtlKind::Label, 1080, 60, 800, 195, "使用材料"},
    {"Line7", CtlKind::HLine, 0, 300, 2955, 15},
    {"opt_s", CtlKind::RadioOpt, 180, 480, 1200, 255, "丸　鋼"},
    {"opt_t", CtlKind::RadioOpt, 180, 840, 1200, 255, "平　鋼"},
    {"opt_y", CtlKind::RadioOpt, 180, 1200, 1200, 255, "山形鋼"},
    {"cbo1", CtlKind::List, 120, 1590, 2775, 300},
};
// The bolt kind options and the bolt list, placed inside Frame2.
const ControlSpec kBoltControls[] = {
    {"opt_b1", CtlKind::RadioOpt, 120, 180, 1335, 255, "高力ボルト(Ｆ10Ｔ)"},
    {"opt_b2", CtlKind::RadioOpt, 120, 600, 1335, 255, "普通ボルト"},
    {"cbo2", CtlKind::List, 180, 840, 1155, 300},
};
// Each frame lists its own controls; Frame3, the weld group, is enabled or disabled as a whole by
// materialChosen.
const GroupSpec kGroups[] = {
    {"Frame3", 5880, 2040, 2775, 1095, kWeldControls},
    {"Frame1", 3960, 3240, 2955, 1935, kMaterialControls, kPGothic, 9},
    {"Frame2", 5400, 3570, 1455, 1215, kBoltControls, kPGothic, 9},
};
// The checks on the screen: each verdict label with the labels in its colour.
// The weld's inequality (lbl12) states its verdict.
const VerdictLabels kVerdicts[] = {{"lbl3", {"lbl1", "lbl2", "lbl3"}},
                                   {"lbl12", {"lbl9", "lbl10", "lbl11", "lbl12", "lbl13", "lbl14", "lbl15"}}};

// Where the save buttons, case slots and print controls go, in twips.
constexpr SlotLayout kSlots{.saveLeft = 7020, .buttonsTop = 3240, .slotLeft = 7320, .slotTop = 3780, .printTop = 6900};

// Editing: which events clear the shown results, the Enter chains, and the
// input method: the § number in full-width alphanumerics, the place in
// hiragana, numbers with the input method off.
constexpr int kNumbers = ClearOnClick | ClearOnDblClick | ClearOnFocus | ClearOnEdit;
// Each rule names a control, where Enter goes, which events clear the shown results and the input
// hint; txt_L2's EnterStays is overridden in wireEditing for a round bar.
const EditRule kEditing[] = {
    {"txt_o", EnterNext, ClearOnClick, Qt::ImhPreferNumbers},
    {"txt_M", EnterNext, ClearOnClick},
    {"txt_P", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_N", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_L1", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_L2", EnterStays, kNumbers, Qt::ImhPreferLatin},
    {"txt_T", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_L", EnterStays, kNumbers, Qt::ImhPreferLatin},
    {"cbo1", EnterTo("cmd1"), ClearOnFocus},
    {"cbo2", EnterStays, ClearOnFocus},
    {"Frame2", EnterStays, ClearOnFocus},
};

// Tab visits the weld boxes and the bolt list last.
const char* const kTabOrder[] = {
    "txt_o", "txt_M", "txt_P", "txt_N", "txt_L1", "txt_L2", "opt_s", "opt_t", "opt_y", "opt_b1", "opt_b2", "cbo1",
    "cmd1", "cmd_H", "cmd_I", "cmd_C", "cmd_E", "opt_h1..10", "chk_h1..10", "cmd2", "cmd3", "txt_T", "txt_L",
    "cbo2"};

}  // namespace

// The item id and record table go to ItemForm before any control exists; build then makes them.
Form8::Form8(QWidget* parent) : ItemForm(ItemId::Bresu, R::Record(), parent) { build(); }

// Gives nullptr when the name is no option control, through dynamic_cast.
OptionBase* Form8::opt(const char* name) const { return dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(name))); }

void Form8::build() {
    // The sketch sits at top 480 with originY 480, so the segments' coordinates are form twips.
    ctl_.place(new FormSketch(this, DrawBraceSketch, {.points = SketchPoints::AsGiven, .originY = 480}), "Picture1", 0,
               480, 3885, 6345);
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"lbl_sec", "lbl_title"}, {"lbl_help1", "lbl_help2"}, "cmd1");
    ctl_.build(kGroups);
    ctl_.widget("lbl_f3")->setAutoFillBackground(true);  // over the weld group's box
    addOptions(material_, {"opt_s", "opt_t", "opt_y"});
    addOptions(bolt_, {"opt_b1", "opt_b2"});
    // Ties each material option to its section family and to the member list cbo1.
    sections_.init(this, list("cbo1"),
                   {{opt("opt_s"), SectionFamily::s, 0}, {opt("opt_t"), SectionFamily::t, 0},
                    {opt("opt_y"), SectionFamily::y, 0}},
                   {SectionFamily::s, SectionFamily::t, SectionFamily::y});
    // The material Click does more than refill the list.
    opt("opt_s")->onClick = [this] { materialChosen(SectionFamily::s); };
    opt("opt_t")->onClick = [this] { materialChosen(SectionFamily::t); };
    opt("opt_y")->onClick = [this] { materialChosen(SectionFamily::y); };
    // Case controls, verdict labels and editing rules are added after all controls exist, since
    // they find them by name.
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);
    wireEditing();

    // Load: round bars and bolts listed, row 0 of each; round bar and
    // high-strength bolts chosen.
    opt("opt_s")->button()->setChecked(true);
    opt("opt_b1")->button()->setChecked(true);
    sections_.fill(SectionFamily::s, 0);
    list("cbo2")->clear();
    // The bolt list is emptied, then filled by CallZairyou for bolts with this form as the output
    // surface, and its first row chosen.
    SetOutputSurface(static_cast<SectionListOwner*>(this));
    CallZairyou(SectionFamily::bo);
    list("cbo2")->setListIndex(0);
}

void Form8::wireEditing() {
    wire(kEditing);
    // Enter goes on to the weld only while the weld boxes are in use; left
    // to the box, it still clears as every key does.
    box("txt_L2")->onEnter = [this] {
        // For a flat bar or angle the weld boxes are disabled, so Enter stays in txt_L2.
        if (!opt("opt_s")->value()) return false;
        box("txt_T")->setFocus(Qt::TabFocusReason);
        box("txt_T")->selectWhole();
        Hyouji_3();
        return true;
    };
    // Set last, once every control named in kTabOrder exists.
    orderTabs(kTabOrder);
}

// Any material click empties and refills the member list at row 0, empties the results and resets
// the bolt list, so no result stays beside a different material.
void Form8::materialChosen(SectionFamily family) {
    const bool round = family == SectionFamily::s;
    list("cbo1")->clear();
    // A flat bar or angle has no weld, so its sizes are emptied and cannot reach a record.
    if (!round) {
        box("txt_T")->clear();
        box("txt_L")->clear();
    }
    ctl_.widget("Frame3")->setEnabled(round);
    sections_.fill(family, 0);
    // The weld heading shows only for a round bar.
    label("lbl9")->setCaption(round ? QStringLiteral("溶接") : QString());
    for (const char* n : kClearedLabels) label(n)->setCaption(QString());
    resultsEmptied();
    showNoVerdicts();
    list("cbo2")->setListIndex(0);
}

// Checks run in order and stop at the first failure, which refuses with a message and focus: the
// common boxes, the weld boxes (checked only for a round bar), a material chosen, member and bolt
// rows, size limits, then a trial calculation.
bool Form8::CheckInputs() {
    if (!checkBoxes(R::Checks())) return false;
    const bool roundBar = opt("opt_s")->value();
    if (!checkBoxes(R::WeldChecks(roundBar))) return false;
    if (!material_.selected()) return refuse(kNoSection, opt("opt_s")->button());
    if (list("cbo1")->ListIndex() < 0) return refuse(kNoSection, list("cbo1"));
    if (list("cbo2")->ListIndex() < 0) return refuse(kNoBolt, list("cbo2"));
    if (!checkSizes({R::Checks(), R::WeldChecks(roundBar)})) return false;
    // The trial catches what the boxes alone cannot show, such as a bolt hole too wide for the
    // member.
    const BraceResults trial = CalculateBrace(inputsFromForm(ChosenSection()));
    return trial.valid || refuseFault(trial.fault);
}

// Maps each fault to its message and the control to focus; None gives true, and any other fault
// falls back to the member list.
bool Form8::refuseFault(BraceFault fault) {
    switch (fault) {
    case BraceFault::NetArea: return refuse(kHoleTooLarge, list("cbo2"));
    case BraceFault::BoltArea: return refuse(kNoBolt, list("cbo2"));
    case BraceFault::Negative: return refuse(QStringLiteral("水平力を入力してください。"), box("txt_P"));
    case BraceFault::Count: return refuse(QStringLiteral("ブレースの本数を入力してください。"), box("txt_N"));
    case BraceFault::ShortSide: return refuse(QStringLiteral("ブレースの短辺長さを入力してください。"), box("txt_L2"));
    case BraceFault::WeldSize: return refuse(QStringLiteral("溶接の厚さを入力してください。"), box("txt_T"));
    case BraceFault::WeldLength: return refuse(QStringLiteral("溶接の長さを入力してください。"), box("txt_L"));
    case BraceFault::NoMaterial: return refuse(kNoSection, opt("opt_s")->button());
    case BraceFault::NotFinite:
        // The out-of-range box is searched among the weld checks too, whatever the material.
        return refuse(OutOfRangeMessage(), outOfRangeBox({R::Checks(), R::WeldChecks(true)}));
    case BraceFault::None: return true;
    default: return refuse(kNoSection, list("cbo1"));
    }
}

// Going through the record makes the calculation read the same fields a stored case holds.
BraceInputs Form8::inputsFromForm(const SectionProperties& s) const { return BraceInputsFromRecord(recordFor(s)); }

void Form8::RefreshSection() {
    // The bolt as well as the member, so that a stored case carries the bolt
    // its calculation used.
    sections_.refresh();
    CallBuzai(SectionFamily::bo);
}

// Any change to the member's or the bolt's name or area since the shown calculation asks for a new
// calculation before storing.
bool Form8::CanStore() {
    // The stored member and bolt must be those the shown results came from,
    // and a bolt area of 0 or a hole wider than the bar never reaches a case.
    const SectionProperties& now = CurrentSection();
    if (now.SectionName != shown_.SectionName || now.SectionArea != shown_.SectionArea ||
        now.BoltName != shown_.BoltName || now.BoltArea != shown_.BoltArea)
        return askToCalculate();
    const BraceResults r = CalculateBrace(inputsFromForm(CurrentSection()));
    if (r.valid) return true;
    // The two area faults are refused with their message; any other fault asks for a new
    // calculation.
    if (r.fault == BraceFault::NetArea || r.fault == BraceFault::BoltArea) return refuseFault(r.fault);
    return askToCalculate();
}

// RefreshSection runs first so that shown_ holds the properties the calculation then uses.
void Form8::Keisan_H1() {
    RefreshSection();
    shown_ = CurrentSection();
    session().setShownResult(CalculateBrace(inputsFromForm(shown_)));
}

void Form8::GamenHyouji() {
    // An invalid result empties the labels and shows no verdict.
    const BraceResults& r = session().shownResult<BraceResults>();
    if (!r.valid) {
        // No verdict rather than a false one.
        ClearResults();
        return;
    }
    // The tension ratio with three decimals against 1, e.g. 0.532 then 1, coloured by its verdict.
    ShowTrio(label("lbl1"), label("lbl2"), label("lbl3"), r.TensionVerdict(), Format(r.BraceTensionRatio, "0.000"),
             QStringLiteral("1"), {.afterSign = "  "});
    if (r.hasBoltCount) {
        // HTB only for high-strength bolts; ordinary bolts leave lbl5 empty.
        label("lbl5")->setCaption(r.bolt == BraceBolt::HighStrength ? QStringLiteral("HTB") : QString());
        // The count from BraceBoltsRequired, shown with no decimals, followed by the bolt's name.
        label("lbl6")->setCaption(Format(BraceBoltsRequired(r.BraceBoltCount), "0"));
        label("lbl7")->setCaption(QStringLiteral("－"));
        label("lbl8")->setCaption(CurrentSection().BoltName);
    } else {
        // No bolt kind: no count to show.
        for (const char* n : {"lbl5", "lbl6", "lbl7", "lbl8"}) label(n)->setCaption(QString());
    }
    if (r.hasWeld) {
        const calc::Verdict weld = r.WeldVerdict();
        label("lbl10")->setCaption(QStringLiteral("ρ＝"));
        label("lbl11")->setCaption(Format(r.BraceWeldStress, "0.000"));
        // The sign alone: fw and its unit have labels of their own.
        if (weld != calc::Verdict::None) label("lbl12")->setCaption(VerdictWords(weld, {}, {.ok = "", .ng = ""}));
        label("lbl13")->setCaption(QStringLiteral("ｆw＝"));
        // BraceFw is shown with one decimal.
        label("lbl14")->setCaption(Format(BraceFw, "0.0"));
        label("lbl15")->setCaption(QStringLiteral("kN/cm2"));
        showVerdictColour("lbl12", weld);
        // An NG weld also beeps.
        if (weld == calc::Verdict::Ng) Ui().beep();
    } else {
        // No weld: even the heading lbl9 is emptied.
        for (const char* n : kWeldLabels) label(n)->setCaption(QString());
    }
}

// lbl9 keeps its weld heading for a round bar and is emptied for a flat bar or angle; with no
// material chosen it is left as it is.
void Form8::ClearResults() {
    for (const char* n : kClearedLabels) label(n)->setCaption(QString());
    if (opt("opt_s")->value())
        label("lbl9")->setCaption(QStringLiteral("溶接"));
    else if (opt("opt_t")->value() || opt("opt_y")->value())
        label("lbl9")->setCaption(QString());
    showNoVerdicts();
}

void Form8::Syoukyo() {
    // The boxes are emptied first; the round-bar Click that follows then resets the member and
    // bolt lists.
    clearFieldBoxes();
    // The round-bar Click runs even when the round bar is already chosen, so
    // the bolt list goes back to its first row as well.
    if (opt("opt_s")->value())
        materialChosen(SectionFamily::s);
    else
        opt("opt_s")->setValue(true);
    // Row 0 of the member list whichever way the round bar was chosen.
    list("cbo1")->setListIndex(0);
    // lbl9 is among these, so even the weld heading ends empty.
    for (const char* n : kCaptionLabels) label(n)->setCaption(QString());
    resultsEmptied();
}

void Form8::Hiraku(const CaseRecord& r) {
    // The base loads the stored fields into the form before shown_ is taken.
    ItemForm::Hiraku(r);
    // Taking shown_ from the loaded case lets CanStore accept storing again without a new
    // calculation.
    shown_ = CurrentSection();  // the stored result texts came from these
}

// A case is captioned with its place text, txt_M.
QString Form8::CaseCaption() const { return box("txt_M")->text(); }
