/*
 * Builds and runs the stair stringer design form: a fixed explanatory sketch, controls laid out
 * from the tables below, a snow-load option group, case slots and verdict labels. Calculation
 * follows one path: CheckInputs validates the boxes, Keisan_H1 runs CalculateStair on inputs taken
 * through a record and stores the result in the session, and GamenHyouji reads that stored result
 * back to fill and colour the result labels. The snow option decides whether the snow box, its
 * labels and the heavy-snow tick are usable, both while editing and when a saved case is opened.
 */
#include "items/stair/stair_form.h"

#include "common/fonts.h"
#include "common/numfmt.h"
#include "common/palette.h"
#include "items/framework/form_sketch.h"
#include "items/framework/results.h"
#include "items/stair/stair_record.h"
#include "items/stair/stair_sheet.h"

using namespace stair;

namespace {

// Only the value and verdict captions are listed, so clearing them keeps the fixed prefixes that
// lbl1 and lbl4 carry.
const char* const kResultLabels[] = {"lbl2", "lbl3", "lbl5", "lbl6"};
// The fixed explanatory sketch in the left panel: the stringer in elevation
// with its load and supports, and the stair in plan. Drawn in form twips.
void DrawStairSketch(SketchPainter& s) {
    // Each std::array is one segment as x1, y1, x2, y2. The first element fixes the element type,
    // so the braced entries after it deduce as arrays too.
    s.pen(RoleColor(PaletteRole::Member));
    for (auto [x1, y1, x2, y2] : {std::array{780, 2760, 1440, 2760}, {1440, 2760, 2940, 1620},
                                  {2940, 1620, 3540, 1620}, {780, 2760, 780, 2880}, {3540, 1620, 3540, 1740},
                                  {780, 2880, 1500, 2880}, {3540, 1740, 3000, 1740}, {3000, 1740, 1500, 2880}})
        s.line(x1, y1, x2, y2);
    s.pen(RoleColor(PaletteRole::Ink));
    for (auto [x1, y1, x2, y2] :
         {std::array{780, 2880, 720, 3000}, {720, 3000, 840, 3000}, {840, 3000, 780, 2880},
          {3540, 1740, 3480, 1860}, {3480, 1860, 3600, 1860}, {3600, 1860, 3540, 1740},
          {780, 2340, 1380, 2340}, {780, 2520, 1440, 2520}, {780, 2520, 780, 2340}, {1380, 2340, 2880, 1200},
          {1440, 2520, 2940, 1380}, {2880, 1200, 3540, 1200}, {2940, 1380, 3540, 1380},
          {3540, 1380, 3540, 1200}, {300, 2880, 300, 1620}, {600, 1620, 300, 1620}, {600, 2880, 300, 2880},
          {780, 5460, 3540, 5460}, {2100, 2340, 2520, 2760}, {780, 3600, 780, 4440}, {3540, 3600, 3540, 4440},
          {1380, 4020, 2940, 4020}, {2940, 4020, 2760, 3960}, {2940, 4020, 2760, 4080},
          {300, 3600, 300, 4440}, {300, 3600, 600, 3600}, {300, 4440, 600, 4440}, {1920, 4470, 2160, 4740}})
        s.line(x1, y1, x2, y2);
    // Hatching at 120-twip steps inside the two landing load bands.
    for (int x : {900, 1020, 1140, 1260, 1380}) s.line(x, 2340, x, 2520);
    for (int x : {2940, 3060, 3180, 3300, 3420}) s.line(x, 1200, x, 1380);
    const int slope[][2] = {{2250, 2460}, {2160, 2400}, {2070, 2310}, {1980, 2220}, {1890, 2100}, {1800, 2040},
                            {1680, 1920}, {1620, 1860}, {1500, 1740}, {1440, 1680}, {1320, 1560}, {1260, 1470}};
    // The slope hatching under the inclined load band steps x from 1500 to 2820 (i = 11 gives 1500
    // + 1320). Each tick's top and bottom come from the matching row of slope, because the band's
    // edges slant.
    for (int i = 0; i < 12; ++i) s.line(1500 + 120 * i, slope[i][0], 1500 + 120 * i, slope[i][1]);
    for (int x : {780, 1380, 2940, 3540}) s.line(x, 5040, x, 5460);
    // Plan-view treads: x runs from 1380 to 2940 inclusive in 120-twip steps, which gives 14
    // lines.
    for (int x = 1380; x <= 2940; x += 120) s.line(x, 3600, x, 4440);
    s.pen(RoleColor(PaletteRole::Member));
    for (auto [x1, y1, x2, y2] : {std::array{780, 3600, 3540, 3600}, {780, 4440, 3540, 4440},
                                  {780, 3570, 3540, 3570}, {780, 4470, 3540, 4470}, {780, 3630, 780, 3570},
                                  {780, 4470, 780, 4440}, {3540, 4470, 3540, 4440}, {3540, 3600, 3540, 3570}})
        s.line(x1, y1, x2, y2);
    s.pen(RoleColor(PaletteRole::Ink));
    s.text(2940, 960, "ｗ");
    s.text(60, 2160, "Ｈ");
    s.text(960, 5220, "Ｌ1");
    s.text(2040, 5220, "Ｌ2");
    s.text(3120, 5220, "Ｌ3");
    s.text(2520, 2760, "ささら桁");
    s.text(60, 3960, "Ｂ");
    s.text(2160, 4740, "ささら桁");
}

// Form layout in twips: name, kind, left, top, width, height, then an optional caption and font.
const ControlSpec kControls[] = {
    {"lbl_sec", CtlKind::Label, 180, 120, 255, 195, "§"},
    {"txt_o", CtlKind::Text, 420, 60, 495, 270},
    {"lbl_title", CtlKind::Label, 960, 120, 1815, 195, "階段ささら桁の設計"},
    {"Line1", CtlKind::HLine, 0, 420, 9120, 30},
    {"lbl_N", CtlKind::Label, 3900, 600, 900, 195, "使用箇所：　"},
    {"txt_N", CtlKind::Text, 4800, 540, 1395, 270},
    {"lbl_G", CtlKind::Label, 3900, 960, 3660, 195, "荷重（固定(自重を含む)＋積載）：Ｇ＋Ｐ＝"},
    {"txt_G", CtlKind::Text, 7560, 900, 675, 270},
    {"lbl_Gu", CtlKind::Label, 8280, 960, 600, 195, "N/m2"},
    {"lbl_L1", CtlKind::Label, 3900, 2640, 1380, 195, "階段長さ：Ｌ1＝"},
    {"txt_L1", CtlKind::Text, 5280, 2580, 675, 270},
    {"lbl_L1u", CtlKind::Label, 6000, 2640, 240, 255, "m", kGothic, 11.25},
    {"lbl_L2", CtlKind::Label, 6240, 2640, 480, 195, "Ｌ2＝"},
    {"txt_L2", CtlKind::Text, 6720, 2580, 675, 270},
    {"lbl_L2u", CtlKind::Label, 7440, 2640, 240, 255, "m", kGothic, 11.25},
    {"lbl_L3", CtlKind::Label, 7680, 2640, 480, 195, "Ｌ3＝"},
    {"txt_L3", CtlKind::Text, 8160, 2580, 675, 270},
    {"lbl_L3u", CtlKind::Label, 8880, 2640, 225, 255, "m", kGothic, 11.25},
    {"lbl_landing", CtlKind::Label, 4800, 3000, 4200, 195, "踊り場（Ｌ1,Ｌ3）のない場合は 0 を入力"},
    {"lbl_B", CtlKind::Label, 4140, 3420, 1140, 195, "階段巾：Ｂ＝"},
    {"txt_B", CtlKind::Text, 5280, 3360, 675, 270},
    {"lbl_Bu", CtlKind::Label, 6000, 3420, 240, 255, "m", kGothic, 11.25},
    {"lbl_H", CtlKind::Label, 6840, 3420, 1320, 195, "階段高さ：Ｈ＝"},
    {"txt_H", CtlKind::Text, 8160, 3360, 675, 270},
    {"lbl_Hu", CtlKind::Label, 8880, 3420, 225, 255, "m", kGothic, 11.25},
    {"lbl_mat", CtlKind::Label, 4020, 3960, 900, 195, "使用材料"},
    {"lbl_PT", CtlKind::Label, 4020, 4380, 1500, 195, "プレートの厚さ："},
    {"txt_PT", CtlKind::Text, 5520, 4320, 675, 270},
    {"lbl_PTu", CtlKind::Label, 6240, 4440, 400, 195, "mm"},
    {"lbl_PH", CtlKind::Label, 4020, 4860, 1500, 195, "プレートの高さ："},
    {"txt_PH", CtlKind::Text, 5520, 4800, 675, 270},
    {"lbl_PHu", CtlKind::Label, 6240, 4920, 400, 195, "mm"},
    {"cmd1", CtlKind::Button, 3900, 5400, 2955, 375, "計　算"},
    {"lbl1", CtlKind::Caption, 4080, 6000, 855, 195, "σb/ｆb＝"},
    {"lbl2", CtlKind::Caption, 4980, 6000, 495, 195},
    {"lbl3", CtlKind::Caption, 5520, 6000, 975, 195},
    {"lbl4", CtlKind::Caption, 4260, 6420, 375, 195, "δ＝"},
    {"lbl5", CtlKind::Caption, 4680, 6420, 495, 195},
    {"lbl6", CtlKind::Caption, 5220, 6420, 1455, 195},
    {"lbl_help1", CtlKind::Label, 240, 6900, 6495, 195, "計算→結果の保存→表示又は印刷　保存された箇所には、チェックが入ります。"},
    {"lbl_help2", CtlKind::Label, 240, 7140, 6495, 195, "変更する箇所の選択→変更→計算→結果の保存　　削除する箇所の選択→削除"},
    {"Line2", CtlKind::VLine, 3780, 420, 15, 6420},
    {"Line3", CtlKind::HLine, 3780, 3780, 5340, 15},
    {"Line4", CtlKind::VLine, 6960, 3780, 15, 3540},
    {"Line5", CtlKind::HLine, 3780, 5220, 3180, 15},
    {"Line6", CtlKind::HLine, 0, 6840, 9060, 15},
};
// These controls are placed inside Frame2 through kGroups, not at form level.
const ControlSpec kSnowControls[] = {
    {"lbl_snow", CtlKind::Label, 120, 60, 900, 195, "積雪荷重"},
    {"opt_S1", CtlKind::RadioOpt, 120, 420, 675, 195, "無し"},
    {"opt_S2", CtlKind::RadioOpt, 960, 420, 675, 195, "有り"},
    {"lbl_S1", CtlKind::Label, 1740, 420, 360, 195, "Ｓ＝"},
    {"txt_S", CtlKind::Text, 2100, 360, 675, 270},
    {"lbl_S2", CtlKind::Label, 2820, 420, 435, 195, "N/m2"},
    {"chk_yuki", CtlKind::Tick, 1920, 780, 1095, 195, "多雪区域"},
};
// Frame2 is built after kControls and carries the snow controls.
const GroupSpec kGroups[] = {{"Frame2", 3900, 1320, 3255, 1035, kSnowControls}};
// The checks on the screen: each verdict label with the labels in its colour.
const VerdictLabels kVerdicts[] = {{"lbl3", {"lbl1", "lbl2", "lbl3"}}, {"lbl6", {"lbl4", "lbl5", "lbl6"}}};

// The case buttons and slots sit to the right of Line4, the vertical line at x = 6960.
constexpr SlotLayout kSlots{.saveLeft = 7020, .buttonsTop = 3840, .slotLeft = 7320, .slotTop = 4380, .printTop = 6900};

// Editing: the two Enter chains, which events clear the results, and the
// input method on focus: full-width for the § number, the method left on
// for the place, direct input for the numbers; the plate boxes leave it.
constexpr int kNumbers = ClearOnClick | ClearOnDblClick | ClearOnFocus | ClearOnEdit;
// The § and place boxes clear the results only on a click. The number boxes also clear them on a
// double-click, on focus and on an edit, so a shown verdict never outlives a changed input. After
// the plate height, Enter jumps to the calculate button.
const EditRule kEditing[] = {
    {"txt_o", EnterNext, ClearOnClick, Qt::ImhPreferNumbers},
    {"txt_N", EnterNext, ClearOnClick},
    {"txt_G", EnterStays, kNumbers, Qt::ImhPreferLatin},
    {"txt_S", EnterStays, kNumbers, Qt::ImhPreferLatin},
    {"txt_L1", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_L2", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_L3", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_B", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_H", EnterNext, kNumbers, Qt::ImhPreferLatin},
    {"txt_PT", EnterNext, kNumbers},
    {"txt_PH", EnterTo("cmd1"), kNumbers},
    {"Frame2", EnterStays, ClearOnFocus},
};

// Tab order: Enter and Tab part after the width, and the height comes last.
const char* const kTabOrder[] = {
    "txt_o", "txt_N", "txt_G", "opt_S1", "opt_S2", "txt_S", "chk_yuki", "txt_L1", "txt_L2", "txt_L3", "txt_B",
    "txt_PT", "txt_PH", "cmd1", "cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3", "chk_h8..1", "opt_h1..8",
    "txt_H"};

}  // namespace

// The form starts from a default Record; all layout and wiring is done in build.
Form9::Form9(QWidget* parent) : ItemForm(ItemId::Stairs, Record(), parent) { build(); }

// dynamic_cast yields null for a widget that is not an OptionBase, so callers pass only option
// control names.
OptionBase* Form9::opt(const char* name) const { return dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(name))); }

void Form9::build() {
    // originY equals the widget's top of 435, so the form-twip coordinates in DrawStairSketch are
    // drawn where they are given.
    ctl_.place(new FormSketch(this, DrawStairSketch, {.points = SketchPoints::AsGiven, .originY = 435}), "Picture1", 0,
               435, 3765, 6390);
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"lbl_sec", "lbl_title"}, {"lbl_help1", "lbl_help2"}, "cmd1");
    // The group has to be built before the option lookups below, because opt finds opt_S1 and
    // opt_S2 among the widgets it creates.
    ctl_.build(kGroups);
    addOptions(snow_, {"opt_S1", "opt_S2"});
    opt("opt_S1")->onClick = [this] { snowChosen(false); };
    opt("opt_S2")->onClick = [this] { snowChosen(true); };
    // Verdict display and editing rules are wired after every control they name exists, and the
    // tab order is set last.
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);
    wire(kEditing);
    orderTabs(kTabOrder);
}

// The snow box, its labels and the heavy-snow tick follow the option.
void Form9::snowChosen(bool snow) {
    // Choosing "none" empties the snow load and clears the heavy-snow tick, so no stale value
    // reaches a later calculation. Choosing snow clears nothing.
    if (!snow) {
        box("txt_S")->clear();
        heavySnow()->setValue(0);
    }
    // This loop both enables and disables, depending on the choice.
    for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) ctl_.widget(QString::fromUtf8(n))->setEnabled(snow);
}

bool Form9::CheckInputs() {
    // Order of checks: head boxes, then the snow option, then the snow boxes for that choice, then
    // the sizes. Range checks across all three groups run only after every box is filled and
    // well-formed.
    if (!checkBoxes(HeadChecks())) return false;
    // With no snow option chosen, focus goes to the first option's button.
    if (!snow_.selected()) return refuse(QStringLiteral("積雪荷重を選択してください。"), opt("opt_S1")->button());
    const bool snow = opt("opt_S2")->value();
    if (!checkBoxes(SnowChecks(snow))) return false;
    if (!checkBoxes(SizeChecks())) return false;
    if (!checkSizes({HeadChecks(), SnowChecks(snow), SizeChecks()})) return false;
    // The calculation is run once as a last gate. A non-finite result is reported as out of range,
    // on a box chosen by outOfRangeBox.
    if (CalculateStair(inputsFromForm()).fault == StairFault::NotFinite)
        return refuse(OutOfRangeMessage(), outOfRangeBox({HeadChecks(), SnowChecks(true), SizeChecks()}));
    return true;
}

// Form values pass through the record for the current section, so a calculation sees the same
// inputs a saved case would supply.
StairInputs Form9::inputsFromForm() const { return InputsFromRecord(recordFor(CurrentSection())); }

// The result is kept in the session, and GamenHyouji reads it from there rather than
// recalculating.
void Form9::Keisan_H1() { session().setShownResult(CalculateStair(inputsFromForm())); }

void Form9::GamenHyouji() {
    const StairResults& r = session().shownResult<StairResults>();
    // For example, a case stored with inputs the calculation rejects.
    if (!r.valid) {
        // A stored case that cannot be calculated: no verdict rather than a
        // false one.
        ClearResults();
        return;
    }
    // Three decimals: a ratio of 0.8234 shows as "0.823". The trio calls then set the verdict text
    // and colour the three labels of each check.
    label("lbl2")->setCaption(Format(r.StairBendingRatio, "0.000"));
    label("lbl5")->setCaption(Format(r.StairDeflection, "0.000"));
    ShowRatioTrio(label("lbl1"), label("lbl2"), label("lbl3"), r.StairBendingRatio, r.BendingVerdict());
    ShowDeflectionTrio(label("lbl4"), label("lbl5"), label("lbl6"), r.Deflection());
}

// Clears the value and verdict captions and removes the verdict colours.
void Form9::ClearResults() {
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    showNoVerdicts();
}

// Full reset of the item: it empties the field boxes, selects "no snow", blanks the results,
// clears the heavy-snow tick and reports the results as emptied.
void Form9::Syoukyo() {
    clearFieldBoxes();
    opt("opt_S1")->setValue(true);
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    heavySnow()->setValue(0);
    resultsEmptied();
}

// After the base loads the record into the controls, a no-snow case has its snow controls
// disabled. Unlike snowChosen(false), this leaves the loaded values untouched.
void Form9::Hiraku(const CaseRecord& r) {
    ItemForm::Hiraku(r);
    if (opt("opt_S1")->value())
        for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) ctl_.widget(QString::fromUtf8(n))->setEnabled(false);
}
