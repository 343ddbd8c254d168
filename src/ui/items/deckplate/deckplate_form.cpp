/*
 * Builds and runs the deck plate form: a fixed sketch, tables of controls laid out in twips, and
 * the ItemForm steps for one case. build creates the controls and frames from the tables, wires
 * the option handlers, editing rules and tab order, then fills the section list. CheckInputs
 * refuses a case unless a trial calculation succeeds. Keisan_H1 stores a DeckPlateResults in the
 * session, and GamenHyouji reads it back into the result labels. Inputs reach the calculation
 * through the case record built by recordFor, and the snow and section options decide which
 * controls are enabled.
 */
#include "items/deckplate/deckplate_form.h"

#include "common/fonts.h"
#include "common/numfmt.h"
#include "common/palette.h"
#include "items/deckplate/deckplate_record.h"
#include "items/deckplate/deckplate_sheet.h"
#include "items/framework/form_sketch.h"
#include "items/framework/results.h"
#include "items/framework/sections.h"

using namespace deckplate;

namespace {

// Row of cbo1 selected once the list is filled in build, and again when Syoukyo resets the form.
constexpr int kDefaultRow = 9;  // " ＢＬＣ１２"

// The value labels that ClearResults and Syoukyo empty; lbl1 and lbl4 keep their fixed captions.
const char* const kResultLabels[] = {"lbl2", "lbl3", "lbl5", "lbl6"};
// Labels and boxes for a typed section, switched together by enableTyped; sectionChosen also
// empties the boxes when the list is chosen instead.
const char* const kTypedLabels[] = {"lbl10", "lbl11", "lbl12", "lbl13", "lbl14"};
const char* const kTypedBoxes[] = {"txt1", "txt2", "txt3"};

// Shared by three refusals in CheckInputs: no section option chosen, no list row, or an invalid
// trial result.
const QString kNoSection = QStringLiteral("使用材料を選択してください。");

// The fixed explanatory drawing at the left of the form: the deck's profile
// on a beam, and a plan of the deck over beams with its spans.
void DrawDeckSketch(SketchPainter& s) {
    const QColor orange = RoleColor(PaletteRole::Member);
    // Section: trapezoidal ribs, top flats at 1500, bottom flats at 1680,
    // cut where the beam ends at 3180.
    s.pen(RoleColor(PaletteRole::Ink));
    s.baselineText(1500, 960, QStringLiteral("断　面"));
    s.pen(orange, 2);
    constexpr double kDeckEnd = 3180;
    // Draws one rib segment, dropping it when it starts at or past kDeckEnd and cutting it there
    // when it crosses, with y2 moved in proportion along the segment so the slope is kept.
    auto rib = [&s](double x1, double y1, double x2, double y2) {
        if (x1 >= kDeckEnd) return;
        if (x2 > kDeckEnd) {
            y2 = y1 + (y2 - y1) * (kDeckEnd - x1) / (x2 - x1);
            x2 = kDeckEnd;
        }
        s.line(x1, y1, x2, y2);
    };
    // Ribs repeat every 600 from x = 540; on the last pass, x = 2940, the top flat from 3150 to
    // 3450 is cut to end at 3180 (its y stays 1500), and the last slope, starting at 3450, is
    // dropped.
    for (double x = 540; x < kDeckEnd; x += 600) {
        rib(x, 1680, x + 120, 1680);
        rib(x + 120, 1680, x + 210, 1500);
        rib(x + 210, 1500, x + 510, 1500);
        rib(x + 510, 1500, x + 600, 1680);
    }
    s.pen(RoleColor(PaletteRole::Ink));
    s.line(540, 1700, 3180, 1700);
    s.line(540, 1760, 3180, 1760);
    s.baselineText(2400, 1300, QStringLiteral("デッキプレート"));
    s.line(2700, 1330, 2900, 1500);
    s.baselineText(700, 2000, QStringLiteral("梁"));
    s.line(800, 1940, 900, 1760);

    // Plan: ribs across four beams, three spans L.
    s.baselineText(1500, 3300, QStringLiteral("平　面"));
    s.pen(orange);
    // 26 rib lines, 60 apart, from x = 780 to x = 2280.
    for (int i = 0; i < 26; ++i) s.line(780 + 60 * i, 3540, 780 + 60 * i, 6060);
    s.pen(RoleColor(PaletteRole::Ink));
    for (double y : {3780.0, 4440.0, 5100.0, 5760.0}) {
        s.line(540, y - 30, 2580, y - 30);
        s.line(540, y + 30, 2580, y + 30);
        s.line(2580, y, 3180, y);
    }
    // The dimension line joins the first and last beams; each Ｌ sits at a span's midpoint, e.g.
    // (3780 + 4440) / 2 = 4110, lowered by 60 for the baseline.
    s.line(3120, 3780, 3120, 5760);
    for (double y : {4110.0, 4770.0, 5430.0}) s.baselineText(3200, y + 60, QStringLiteral("Ｌ"));
    s.baselineText(2500, 3480, QStringLiteral("デッキプレート"));
    s.line(2600, 3500, 2200, 3700);
    s.baselineText(2700, 6300, QStringLiteral("梁"));
    s.line(2700, 6200, 2400, 5800);
}

}  // namespace

namespace {

// Each entry gives a control's name, kind, position and size in twips, and for some a caption and
// a font with its size.
const ControlSpec kControls[] = {
    {"Label1", CtlKind::Label, 180, 120, 240, 255, "§", kGothic, 12},
    {"txt_o", CtlKind::Text, 420, 60, 495, 270},
    {"Label2", CtlKind::Label, 960, 120, 2900, 315, "デッキプレートの設計", kGothic, 14.25},
    {"Label13", CtlKind::Label, 4020, 780, 900, 195, "使用箇所：　"},
    {"txt_N", CtlKind::Text, 4920, 720, 1395, 270},
    {"Label4", CtlKind::Label, 6540, 780, 1620, 195, "デッキスパン：Ｌ＝"},
    {"txt_L", CtlKind::Text, 8160, 720, 675, 270},
    {"Label5", CtlKind::Label, 8880, 750, 200, 240, "m", kGothic, 11.25},
    {"Label8", CtlKind::Label, 4020, 1260, 3780, 195, "床荷重（固定(自重を含む)＋積載）：Ｇ＋Ｐ＝"},
    {"txt_G", CtlKind::Text, 7800, 1200, 675, 270},
    {"Label30", CtlKind::Label, 8520, 1260, 500, 195, "N/m2"},
    {"cmd1", CtlKind::Button, 3960, 5760, 2955, 375, "計　算"},
    {"lbl1", CtlKind::Caption, 4020, 6240, 840, 195, "σb/ｆb＝"},
    {"lbl2", CtlKind::Caption, 4860, 6240, 495, 195},
    {"lbl3", CtlKind::Caption, 5400, 6240, 975, 195},
    {"lbl4", CtlKind::Caption, 4440, 6540, 360, 195, "δ＝"},
    {"lbl5", CtlKind::Caption, 4800, 6540, 495, 195},
    {"lbl6", CtlKind::Caption, 5340, 6540, 1575, 195},
    {"Label20", CtlKind::Label, 240, 6900, 6495, 195, "計算→結果の保存→表示又は印刷　保存された箇所には、チェックが入ります。"},
    {"Label11", CtlKind::Label, 240, 7140, 6495, 195, "変更する箇所の選択→変更→計算→結果の保存　　削除する箇所の選択→削除"},
    // Lines between the areas.
    {"Line1", CtlKind::HLine, 0, 405, 9105, 30},
    {"Line2", CtlKind::HLine, 0, 6840, 9105, 15},
    {"Line3", CtlKind::VLine, 3900, 420, 15, 6420},
    {"Line4", CtlKind::HLine, 3900, 1740, 5205, 15},
    {"Line5", CtlKind::HLine, 3900, 3180, 5205, 15},
    {"Line6", CtlKind::VLine, 7260, 1740, 15, 1440},
    {"Line7", CtlKind::VLine, 6960, 3180, 15, 3660},
    {"Line8", CtlKind::HLine, 3900, 5640, 3060, 15},
};
// Children of the fra_S frame; snowChosen enables or disables the last four together.
const ControlSpec kSnowControls[] = {
    {"Label9", CtlKind::Label, 120, 60, 900, 195, "積雪荷重"},
    {"opt_S1", CtlKind::RadioOpt, 120, 420, 780, 255, "無し"},
    {"opt_S2", CtlKind::RadioOpt, 960, 420, 780, 255, "有り"},
    {"lbl_S1", CtlKind::Label, 1740, 420, 360, 195, "Ｓ＝"},
    {"txt_S", CtlKind::Text, 2100, 360, 675, 270},
    {"lbl_S2", CtlKind::Label, 2790, 420, 510, 195, "N/m2"},
    {"chk_yuki", CtlKind::Tick, 1920, 780, 1200, 255, "多雪区域"},
};
// Radio options of frm1, collected into support_ by build.
const ControlSpec kSupportControls[] = {
    {"Label7", CtlKind::Label, 480, 60, 1000, 195, "支持状態"},
    {"opt1", CtlKind::RadioOpt, 240, 480, 1335, 255, "単純支持"},
    {"opt2", CtlKind::RadioOpt, 240, 780, 1335, 255, "２連続支持"},
    {"opt3", CtlKind::RadioOpt, 240, 1080, 1335, 255, "３連続支持"},
};
// The dotted line between the list and the typed section, last.
const ControlSpec kSectionControls[] = {
    {"Label37", CtlKind::Label, 1200, 60, 900, 195, "使用材料"},
    {"Line9", CtlKind::HLine, 0, 360, 2955, 15},
    {"opt_Z1", CtlKind::RadioOpt, 60, 480, 1800, 255, "ＪＩＳ呼び名"},
    {"cbo1", CtlKind::List, 360, 720, 2355, 300},
    {"opt_Z2", CtlKind::RadioOpt, 60, 1260, 1800, 255, "その他"},
    {"lbl10", CtlKind::Label, 60, 1620, 600, 195, "名 称："},
    {"txt1", CtlKind::Text, 660, 1560, 2175, 285},
    {"lbl11", CtlKind::Label, 240, 2040, 330, 195, "Ix＝"},
    {"txt2", CtlKind::Text, 570, 1980, 675, 270},
    {"lbl12", CtlKind::Label, 1245, 2040, 375, 195, "cm4"},
    {"lbl13", CtlKind::Label, 1620, 2040, 360, 195, "Zx＝"},
    {"txt3", CtlKind::Text, 1980, 1980, 675, 270},
    {"lbl14", CtlKind::Label, 2655, 2040, 360, 195, "cm3"},
    {"Line10", CtlKind::DotLine, 0, 1140, 2955, 15},
};
// Frames are a little wider than designed, and "Zx＝" a little to the left,
// so that no caption is cut; the frames have no border.
const GroupSpec kGroups[] = {
    {"fra_S", 3960, 1980, 3300, 1035, kSnowControls, kPGothic, 9},
    {"frm1", 7320, 1800, 1755, 1335, kSupportControls},
    {"fra_Z", 3960, 3240, 3015, 2355, kSectionControls, kPGothic, 9},
};
// The checks on the screen: each verdict label with the labels in its colour.
const VerdictLabels kVerdicts[] = {{"lbl3", {"lbl1", "lbl2", "lbl3"}}, {"lbl6", {"lbl4", "lbl5", "lbl6"}}};

// Positions passed to buildCaseControls for the case controls, in the same twips as the tables
// above.
constexpr SlotLayout kSlots{.saveLeft = 7020, .buttonsTop = 3240, .slotLeft = 7320, .slotTop = 3780, .printTop = 6900};

// Editing: which events clear the shown results, the Enter chains (every
// key clears in the load boxes, Enter too, which then goes on) and the
// input method: the § number off, the numbers full-width.
constexpr int kNumbers = ClearOnClick | ClearOnDblClick | ClearOnFocus | ClearOnEdit;
// txt_o and txt_N clear only on a click; cbo1 and the three frames clear on focus, and Enter from
// txt3 or cbo1 goes to the calculate button cmd1.
const EditRule kEditing[] = {
    {"txt_o", EnterNext, ClearOnClick, Qt::ImhPreferLatin},
    {"txt_N", EnterNext, ClearOnClick},
    {"txt_L", EnterNext, kNumbers, Qt::ImhPreferNumbers},
    {"txt_G", EnterStays, kNumbers, Qt::ImhPreferNumbers},
    {"txt1", EnterNext, kNumbers},
    {"txt2", EnterNext, kNumbers, Qt::ImhPreferNumbers},
    {"txt3", EnterTo("cmd1"), kNumbers, Qt::ImhPreferNumbers},
    {"txt_S", EnterStays, kNumbers, Qt::ImhPreferNumbers},
    {"cbo1", EnterTo("cmd1"), ClearOnFocus},
    {"fra_S", EnterStays, ClearOnFocus},
    {"frm1", EnterStays, ClearOnFocus},
    {"fra_Z", EnterStays, ClearOnFocus},
};

// The section and heavy-snow controls come last, after the case controls.
const char* const kTabOrder[] = {
    "txt_o", "txt_N", "txt_L", "txt_G", "opt_S1", "opt_S2", "txt_S", "opt1", "opt2",
    "opt3", "cbo1", "cmd1", "cmd_H", "cmd_I", "cmd_C", "cmd_E", "opt_h1..10", "chk_h10..1",
    "cmd2", "cmd3", "chk_yuki", "opt_Z1", "opt_Z2", "txt3", "txt2", "txt1"};

}  // namespace

// Passes the deck plate item id and a fresh Record to ItemForm, then builds every control.
Form7::Form7(QWidget* parent) : ItemForm(ItemId::Dekki, Record(), parent) { build(); }

// dynamic_cast yields null when the named widget is not an OptionBase.
OptionBase* Form7::opt(const char* name) const { return dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(name))); }

void Form7::build() {
    // Drawn in the form's own twips; the controls above it take the clicks.
    ctl_.place(new FormSketch(this, DrawDeckSketch), "Picture1", 0, 0, 3885, 6825)
        ->setAttribute(Qt::WA_TransparentForMouseEvents);
    // kControls is built first so StyleItemFormTexts finds the heading, the notes and cmd1; the
    // frames must exist before addOptions collects their radio options.
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"Label1", "Label2"}, {"Label20", "Label11"}, "cmd1");
    ctl_.build(kGroups);
    addOptions(snow_, {"opt_S1", "opt_S2"});
    addOptions(support_, {"opt1", "opt2", "opt3"});
    addOptions(section_, {"opt_Z1", "opt_Z2"});
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);

    // The snow pair enables or empties the snow inputs; the section pair swaps between the list
    // and the typed boxes.
    opt("opt_S1")->onClick = [this] { snowChosen(false); };
    opt("opt_S2")->onClick = [this] { snowChosen(true); };
    opt("opt_Z1")->onClick = [this] { sectionChosen(true); };
    opt("opt_Z2")->onClick = [this] { sectionChosen(false); };
    wire(kEditing);
    orderTabs(kTabOrder);

    // Load: the deck plate list at its default row, the simple span, no snow
    // and no section option chosen.
    opt("opt1")->button()->setChecked(true);
    // The list is emptied and refilled with the dp family through this form as the section list
    // owner; the default row is set only after the fill, when the rows exist.
    list("cbo1")->clear();
    SetOutputSurface(static_cast<SectionListOwner*>(this));
    CallZairyou(SectionFamily::dp);
    list("cbo1")->setListIndex(kDefaultRow);
}

// With no snow, the snow value and the heavy-snow tick are emptied before they are disabled, so a
// disabled control keeps no old value.
void Form7::snowChosen(bool withSnow) {
    if (!withSnow) {
        box("txt_S")->clear();
        tick("chk_yuki")->setValue(0);
    }
    for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) ctl_.widget(QString::fromUtf8(n))->setEnabled(withSnow);
}

void Form7::enableTyped(bool on) {
    for (const char* n : kTypedBoxes) box(n)->setEnabled(on);
    for (const char* n : kTypedLabels) ctl_.widget(QString::fromUtf8(n))->setEnabled(on);
}

// Choosing the list empties the typed boxes; choosing typed entry deselects the list with index -1
// and disables it. Either way, enableTyped leaves only the chosen source usable.
void Form7::sectionChosen(bool listed) {
    if (listed) {
        list("cbo1")->setEnabled(true);
        for (const char* n : kTypedBoxes) box(n)->clear();
    } else {
        list("cbo1")->setListIndex(-1);
        list("cbo1")->setEnabled(false);
    }
    enableTyped(!listed);
}

// Checks run in a fixed order, each refusal pointing at the control to fix: head boxes, the snow
// and support choices, snow boxes for the chosen snow state, the section source, typed boxes,
// sizes, and last a trial calculation.
bool Form7::CheckInputs() {
    if (!checkBoxes(HeadChecks())) return false;
    if (!snow_.selected()) return refuse(QStringLiteral("積雪荷重を選択してください。"), opt("opt_S1")->button());
    if (!support_.selected()) return refuse(QStringLiteral("支持状態を選択してください。"), opt("opt1")->button());
    const bool snow = opt("opt_S2")->value();
    if (!checkBoxes(SnowChecks(snow))) return false;
    // Without a section option the calculation would have no section at all.
    if (!section_.selected()) return refuse(kNoSection, opt("opt_Z1")->button());
    // opt_Z1 being off here means opt_Z2 is on, since a section option is known to be selected.
    const bool typed = !opt("opt_Z1")->value();
    if (!typed && list("cbo1")->ListIndex() < 0) return refuse(kNoSection, list("cbo1"));
    if (!checkBoxes(TypedSectionChecks(typed))) return false;
    if (!checkSizes({HeadChecks(), SnowChecks(snow), TypedSectionChecks(typed)})) return false;
    // The trial's fault picks the focus: no governing load points at txt_G, a non-finite result at
    // the box outOfRangeBox finds, and any other invalid result at the list or txt3, depending on
    // the section source.
    const DeckPlateResults trial = CalculateDeckPlate(inputsFromForm(ChosenSection()));
    if (trial.fault == DeckFault::NoGoverningLoad)
        return refuse(QStringLiteral("床荷重(固定＋積載)を入力してください。"), box("txt_G"));
    if (trial.fault == DeckFault::NotFinite)
        return refuse(OutOfRangeMessage(), outOfRangeBox({HeadChecks(), SnowChecks(true), TypedSectionChecks(typed)}));
    if (!trial.valid) return refuse(kNoSection, opt("opt_Z1")->value() ? static_cast<QWidget*>(list("cbo1")) : box("txt3"));
    return true;
}

// Builds the inputs from the case record that recordFor makes from the form and the given section.
DeckPlateInputs Form7::inputsFromForm(const SectionProperties& listed) const {
    return DeckPlateInputsFromRecord(recordFor(listed));
}

// Sets the same output surface as build before calling CallBuzai for the dp family.
void Form7::RefreshSection() {
    SetOutputSurface(static_cast<SectionListOwner*>(this));
    CallBuzai(SectionFamily::dp);
}

void Form7::Keisan_H1() {
    // With the list chosen, the section is refreshed first, so CurrentSection is read after
    // CallBuzai; a typed section skips the refresh.
    if (opt("opt_Z1")->value()) RefreshSection();
    session().setShownResult(CalculateDeckPlate(inputsFromForm(CurrentSection())));
}

void Form7::GamenHyouji() {
    const DeckPlateResults& r = session().shownResult<DeckPlateResults>();
    if (!r.valid) {
        // A stored case that cannot be calculated: no verdict rather than a
        // false one.
        ClearResults();
        return;
    }
    // Values show three decimals; ShowRatioTrio colours the bending trio from the verdict, and
    // ShowDeflectionTrio colours the deflection trio from its check.
    label("lbl2")->setCaption(Format(r.DeckBendingRatio, "0.000"));
    label("lbl5")->setCaption(Format(r.DeckDeflection, "0.000"));
    ShowRatioTrio(label("lbl1"), label("lbl2"), label("lbl3"), r.DeckBendingRatio, r.BendingVerdict());
    ShowDeflectionTrio(label("lbl4"), label("lbl5"), label("lbl6"), r.DeckDeflectionCheck);
}

void Form7::ClearResults() {
    // Empties the value labels and removes the verdict colours.
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    showNoVerdicts();
}

// Resets to the load state: empty boxes, simple support, no snow, the default list row, no results
// and no heavy-snow tick; the section options keep their choice.
void Form7::Syoukyo() {
    clearFieldBoxes();
    opt("opt1")->setValue(true);
    opt("opt_S1")->setValue(true);
    list("cbo1")->setListIndex(kDefaultRow);
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    tick("chk_yuki")->setValue(0);
    resultsEmptied();
}

// After the base loads the record, the enabled states are set to match the loaded options as
// snowChosen and sectionChosen would, but with no box cleared; it only disables, so controls that
// should stay enabled are left as they are.
void Form7::Hiraku(const CaseRecord& r) {
    ItemForm::Hiraku(r);
    if (opt("opt_S1")->value())
        for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) ctl_.widget(QString::fromUtf8(n))->setEnabled(false);
    if (opt("opt_Z1")->value())
        enableTyped(false);
    else if (opt("opt_Z2")->value())
        list("cbo1")->setEnabled(false);
}
