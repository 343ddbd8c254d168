/*
 * Builds the secondary beam form from control tables and a sketch. The sketch is made of numbered
 * line widgets (Line100 to Line151) and caption labels, and the form shows and hides them to match
 * the beam type, the load type and the number of point loads. Option clicks run the matching
 * handler, which first hides its part of the sketch, enables or disables the relevant input boxes
 * and then shows the marks for the new choice. Enter chains, focus rules and a label click are
 * handled through wireEditing and eventFilter, which share the selectOnFocus_ list. CheckInputs
 * ends with a trial analysis, and Keisan_sentaku stores the analysis result in the session for
 * GamenHyouji.
 */
#include "items/secondarybeam/secondarybeam_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "common/fonts.h"
#include "common/numfmt.h"
#include "common/palette.h"
#include "common/twips.h"
#include "items/framework/results.h"
#include "items/secondarybeam/secondarybeam_record.h"
#include "items/secondarybeam/sheets/secondarybeam_sheet.h"

using namespace kobari;

namespace {

// The options, in record order.
const char* const kOptionFields[] = {"opt1",  "opt2",  "opt3",   "opt4",  "opt5",  "opt6",   "opt_L",
                                     "opt_S", "opt_p1", "opt_p2", "opt_p3", "opt_h", "opt_i",  "opt_m",
                                     "opt_y1", "opt_y2", "opt_rm", "opt_rm1", "opt_rm2", "opt_p"};
// Index 0 to 2 of each table matches the choice number 1 to 3 used in the click wiring in build.
const char* const kBeamTypes[] = {"opt1", "opt2", "opt3"};
const char* const kLoadTypes[] = {"opt4", "opt5", "opt6"};
const char* const kPointCounts[] = {"opt_p1", "opt_p2", "opt_p3"};
// The value and verdict labels; lbl1, lbl4 and lbl7 hold fixed captions and are not in this list.
const char* const kResultLabels[] = {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"};

// These messages are shared by several refusals in CheckInputs.
const QString kNoSection = QStringLiteral("使用材料を選択してください。");
const QString kNoLoad = QStringLiteral("荷重を入力してください。");
const QString kNoBeamType = QStringLiteral("梁の種類を選択してください。");

// A straight line element of the sketch, from one point to another (twips
// inside the picture); shown and hidden as a whole.
class SketchLine : public QWidget {
public:
    // The widget covers only the bounding box of the line, padded on every side. A horizontal line
    // gives a QRect one pixel high, which the pad of 2 makes five pixels high, so a pen of width 2
    // is not clipped.
    SketchLine(QWidget* parent, int x1, int y1, int x2, int y2, int width)
        : QWidget(parent), width_(width) {
        const int pad = 2;
        const QPoint a(Twips(x1), Twips(y1)), b(Twips(x2), Twips(y2));
        const QRect box = QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad);
        setGeometry(box);
        // The end points are stored relative to the widget's own top-left corner, because
        // paintEvent draws in widget coordinates.
        a_ = a - box.topLeft();
        b_ = b - box.topLeft();
        // Clicks pass through to the sketch underneath, since the line widgets overlap it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Draws the single line in the ink colour with the pen width given at construction.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(RoleColor(PaletteRole::Ink), width_));
        p.drawLine(a_, b_);
    }

private:
    QPoint a_, b_;
    int width_;
};

// "Ｈ形鋼" and the other families, with their default rows.
struct FamilyOption {
    const char* option;
    SectionFamily family;
    int row;
};
// opt_p has no entry here; build adds it to family_ on its own, with no section choice.
const FamilyOption kFamilyOptions[] = {
    {"opt_h", SectionFamily::h, 10},   {"opt_i", SectionFamily::i, 7},     {"opt_m", SectionFamily::m, 6},
    {"opt_y1", SectionFamily::y1, 23}, {"opt_y2", SectionFamily::y2, 1},   {"opt_rm", SectionFamily::rm, 13},
    {"opt_rm1", SectionFamily::rm1, 4}, {"opt_rm2", SectionFamily::rm2, 4}};

// Line controls are built as thin labels whose height or width sets the rule thickness, 30 for the
// thick rules and 15 for the thin ones.
const ControlSpec kControls[] = {
    {"Label1", CtlKind::Label, 180, 120, 240, 255, "§", kGothic, 12},
    {"txt_o", CtlKind::Text, 420, 60, 495, 270},
    {"Label2", CtlKind::Label, 960, 90, 2000, 315, "小梁の設計", kGothic, 14.25},
    {"Label3", CtlKind::Label, 240, 510, 1200, 195, "小梁の記号："},
    {"txt_B", CtlKind::Text, 1440, 450, 915, 270},
    // Rules: thick across and down the middle, thin between the groups.
    {"Line1", CtlKind::HLine, 0, 420, 9105, 30},
    {"Line2", CtlKind::HLine, 0, 3240, 9105, 30},
    {"Line3", CtlKind::VLine, 5700, 420, 30, 6420},
    {"Line4", CtlKind::HLine, 0, 2160, 5700, 30},
    {"Line5", CtlKind::HLine, 0, 4860, 5700, 30},
    {"Line6", CtlKind::HLine, 0, 780, 5700, 15},
    {"Line7", CtlKind::VLine, 2160, 780, 15, 1380},
    {"Line8", CtlKind::VLine, 4680, 780, 15, 1380},
    {"Line9", CtlKind::VLine, 2700, 4860, 15, 1980},
    {"Line10", CtlKind::HLine, 2700, 5340, 3000, 15},
    {"Line11", CtlKind::VLine, 6960, 2100, 15, 1140},
    // No rules down the slot columns: they would run along the right side
    // of the tick boxes of columns 2 and 3, hidden by them, and show only as
    // marks in the gaps between.
    {"Line14", CtlKind::HLine, 0, 6840, 9105, 15},
    {"label20", CtlKind::Label, 5820, 2220, 1100, 195, "小梁の長さ"},
    {"lbl_L1", CtlKind::Label, 5820, 2580, 300, 255, "Ｌ=", kGothic, 11.25},
    {"txt_L", CtlKind::Text, 6120, 2520, 615, 270},
    {"lbl_L2", CtlKind::Label, 6780, 2580, 180, 255, "m", kGothic, 11.25},
    {"cbo1", CtlKind::List, 2760, 4920, 2895, 315, "", kGothic, 9.75},
    {"cmd1", CtlKind::Button, 2820, 5460, 2775, 375, "計　算"},
    {"lbl1", CtlKind::Caption, 2760, 5940, 900, 195, "σb/ｆb＝", nullptr, 0, Qt::AlignRight | Qt::AlignTop},
    {"lbl2", CtlKind::Caption, 3660, 5940, 495, 195},
    {"lbl3", CtlKind::Caption, 4200, 5940, 975, 195},
    {"lbl4", CtlKind::Caption, 2760, 6240, 900, 195, "τ/ｆs＝", nullptr, 0, Qt::AlignRight | Qt::AlignTop},
    {"lbl5", CtlKind::Caption, 3660, 6240, 495, 195},
    {"lbl6", CtlKind::Caption, 4200, 6240, 975, 195},
    {"lbl7", CtlKind::Caption, 2760, 6540, 900, 195, "δ＝", nullptr, 0, Qt::AlignRight | Qt::AlignTop},
    {"lbl8", CtlKind::Caption, 3660, 6540, 495, 195},
    {"lbl9", CtlKind::Caption, 4200, 6540, 1455, 195},
    {"Label8", CtlKind::Label, 240, 6900, 6700, 195, "計算→結果の保存→表示又は印刷　保存された小梁には、チェックが入ります。"},
    {"Label21", CtlKind::Label, 240, 7140, 6700, 195, "変更する小梁の選択→変更→計算→結果の保存　　削除する小梁の選択→削除"},
};
// opt3 is built here but hidden in build; it stays in the beamType_ group so that a record can
// still set it.
const ControlSpec kBeamTypeControls[] = {
    {"Label4", CtlKind::Label, 60, 30, 1900, 195, "梁の種類"},
    {"Line20", CtlKind::HLine, 0, 270, 2055, 15},
    {"opt1", CtlKind::RadioOpt, 60, 360, 1980, 255, "単純梁（両端ピン）"},
    {"opt2", CtlKind::RadioOpt, 60, 660, 1980, 255, "片持梁"},
    {"opt3", CtlKind::RadioOpt, 60, 960, 1980, 255, "単純梁（片端ピン）"},
};
const ControlSpec kLoadTypeControls[] = {
    {"Label5", CtlKind::Label, 60, 30, 2300, 195, "荷重の種類"},
    {"Line21", CtlKind::HLine, 0, 270, 2415, 15},
    {"opt4", CtlKind::RadioOpt, 60, 360, 2340, 255, "等分布荷重"},
    {"opt5", CtlKind::RadioOpt, 60, 660, 2340, 255, "集中荷重"},
    {"opt6", CtlKind::RadioOpt, 60, 960, 2340, 255, "等分布荷重＋集中荷重"},
};
const ControlSpec kTermControls[] = {
    {"Label6", CtlKind::Label, 60, 30, 840, 195, "計算時"},
    {"Line22", CtlKind::HLine, 0, 270, 915, 15},
    {"opt_L", CtlKind::RadioOpt, 60, 360, 840, 255, "長期"},
    {"opt_S", CtlKind::RadioOpt, 60, 660, 840, 255, "短期"},
};
const ControlSpec kSpreadLoadControls[] = {
    {"lbl_T1", CtlKind::Label, 60, 30, 3000, 195, "等 分 布 荷 重"},
    {"Line23", CtlKind::HLine, 0, 270, 5595, 15},
    {"lbl_T2", CtlKind::Label, 480, 360, 3855, 195, "計　算　式"},
    {"lbl_T3", CtlKind::Label, 4500, 360, 675, 195, "荷重"},
    {"lbl_T4", CtlKind::Label, 60, 690, 420, 195, "ｗ＝"},
    {"txt_w11", CtlKind::Text, 480, 630, 3855, 270},
    {"lbl_T5", CtlKind::Label, 4365, 690, 120, 195, "="},
    {"txt_w12", CtlKind::Text, 4500, 630, 675, 270},
    {"lbl_T6", CtlKind::Label, 5190, 690, 405, 195, "kN/m"},
};
// Each point row pairs a formula box with a load box, and pointCountChosen enables the rows in
// that order.
const ControlSpec kPointLoadControls[] = {
    {"lbl_p1", CtlKind::Label, 60, 30, 5500, 195, "集  中  荷  重 (座屈留め等、荷重の無い梁は、荷重に０を入力)"},
    {"Line24", CtlKind::HLine, 0, 270, 5595, 15},
    {"lbl_p2", CtlKind::Label, 60, 330, 600, 195, "箇所数"},
    {"opt_p1", CtlKind::RadioOpt, 120, 600, 480, 255, "1"},
    {"opt_p2", CtlKind::RadioOpt, 120, 900, 480, 255, "2"},
    {"opt_p3", CtlKind::RadioOpt, 120, 1200, 480, 255, "3"},
    {"Line25", CtlKind::VLine, 660, 285, 15, 1230},
    {"lbl_p3", CtlKind::Label, 1140, 330, 3435, 195, "計　算　式"},
    {"lbl_p4", CtlKind::Label, 4740, 330, 675, 195, "荷重"},
    {"lbl_p5", CtlKind::Label, 720, 660, 420, 195, "Ｐ1＝"},
    {"txt_p11", CtlKind::Text, 1140, 600, 3435, 270},
    {"lbl_p6", CtlKind::Label, 4605, 660, 120, 195, "="},
    {"txt_p12", CtlKind::Text, 4740, 600, 675, 270},
    {"lbl_p7", CtlKind::Label, 5430, 660, 165, 195, "kN"},
    {"lbl_p8", CtlKind::Label, 720, 960, 420, 195, "Ｐ2＝"},
    {"txt_p21", CtlKind::Text, 1140, 900, 3435, 270},
    {"lbl_p9", CtlKind::Label, 4605, 960, 120, 195, "="},
    {"txt_p22", CtlKind::Text, 4740, 900, 675, 270},
    {"lbl_p10", CtlKind::Label, 5430, 960, 165, 195, "kN"},
    {"lbl_p11", CtlKind::Label, 720, 1260, 420, 195, "Ｐ3＝"},
    {"txt_p31", CtlKind::Text, 1140, 1200, 3435, 270},
    {"lbl_p12", CtlKind::Label, 4605, 1260, 120, 195, "="},
    {"txt_p32", CtlKind::Text, 4740, 1200, 675, 270},
    {"lbl_p13", CtlKind::Label, 5430, 1260, 165, 195, "kN"},
};
// pointCountChosen enables spacing boxes up to one more than the point count.
const ControlSpec kSpacingControls[] = {
    {"Label7", CtlKind::Label, 60, 30, 1900, 195, "支点間長さ（m）"},
    {"Line26", CtlKind::HLine, 0, 270, 2055, 15},
    {"lbl_a1", CtlKind::Label, 60, 450, 360, 195, "a1=", kGothic, 9.75},
    {"txt_a1", CtlKind::Text, 420, 390, 615, 270},
    {"lbl_a2", CtlKind::Label, 1080, 450, 360, 195, "a2="},
    {"txt_a2", CtlKind::Text, 1440, 390, 615, 270},
    {"lbl_a3", CtlKind::Label, 60, 750, 360, 195, "a3=", kGothic, 9.75},
    {"txt_a3", CtlKind::Text, 420, 690, 615, 270},
    {"lbl_a4", CtlKind::Label, 1080, 750, 360, 195, "a4=", kGothic, 9.75},
    {"txt_a4", CtlKind::Text, 1440, 690, 615, 270},
};
// opt_p is built but hidden in build, so the user cannot pick it.
const ControlSpec kFamilyControls[] = {
    {"Label37", CtlKind::Label, 60, 0, 1200, 195, "使用材料"},
    {"opt_h", CtlKind::RadioOpt, 60, 240, 1300, 255, "Ｈ形鋼"},
    {"opt_i", CtlKind::RadioOpt, 1380, 240, 1200, 255, "Ｉ形鋼"},
    {"opt_y1", CtlKind::RadioOpt, 60, 510, 1300, 255, "等辺山形鋼"},
    {"opt_y2", CtlKind::RadioOpt, 1380, 510, 1200, 255, "不等辺山形鋼"},
    {"opt_m", CtlKind::RadioOpt, 60, 780, 1300, 255, "みぞ形鋼"},
    {"opt_p", CtlKind::RadioOpt, 1380, 780, 1200, 255, "平鋼"},
    {"opt_rm", CtlKind::RadioOpt, 60, 1050, 2500, 255, "ﾘｯﾌﾟみぞ形鋼"},
    {"opt_rm1", CtlKind::RadioOpt, 60, 1320, 2500, 255, "ﾘｯﾌﾟみぞ形鋼×2(Ｉ形)"},
    {"opt_rm2", CtlKind::RadioOpt, 60, 1590, 2500, 255, "ﾘｯﾌﾟみぞ形鋼×2(箱形)"},
};
// Each group names its child table. Frame1 holds the family options, and cbo1 sits beside it in
// kControls.
const GroupSpec kGroups[] = {
    {"Frm1", 60, 840, 2055, 1275, kBeamTypeControls},
    {"Frm2", 2220, 840, 2415, 1275, kLoadTypeControls},
    {"Frm6", 4740, 840, 915, 1275, kTermControls},
    {"Frm3", 60, 2220, 5595, 1005, kSpreadLoadControls},
    {"Frm4", 60, 3300, 5595, 1515, kPointLoadControls},
    {"Frm7", 7020, 2160, 2055, 1035, kSpacingControls},
    {"Frame1", 60, 4920, 2595, 1875, kFamilyControls},
};
// Thirty slots in three columns.
// The checks on the screen: each verdict label with the labels in its colour.
const VerdictLabels kVerdicts[] = {
    {"lbl3", {"lbl1", "lbl2", "lbl3"}}, {"lbl6", {"lbl4", "lbl5", "lbl6"}}, {"lbl9", {"lbl7", "lbl8", "lbl9"}}};

// Three columns of slots, with columnPitch and the column count handed to buildCaseControls.
constexpr SlotLayout kSlots{.saveLeft = 5760,
                            .buttonsTop = 3300,
                            .saveWidth = 1695,
                            .smallWidth = 555,
                            .buttonsHeight = 435,
                            .slotLeft = 6000,
                            .slotTop = 3780,
                            .slotWidth = 795,
                            .columns = 3,
                            .columnPitch = 1140,
                            .printTop = 6900};

// Every box: focus selects, a click selects and clears, a double click
// selects from the eleventh character, every key clears (Enter too). The
// fixed Enter moves are here; those that depend on the options are wired
// in wireEditing.
constexpr int kTyping = ClearOnClick | ClearOnEdit;
// The formula and value boxes prefer Latin input; txt_o and txt_B prefer numbers.
constexpr Qt::InputMethodHints kOff = Qt::ImhPreferLatin;
// These are the fixed Enter moves. wireEditing later replaces the moves of the boxes whose next
// stop depends on the options.
const EditRule kEditing[] = {
    {"txt_o", EnterNext, kTyping, Qt::ImhPreferNumbers},
    {"txt_B", EnterStays, kTyping, Qt::ImhPreferNumbers},
    {"txt_w11", EnterNext, kTyping, kOff},
    {"txt_w12", EnterStays, kTyping, kOff},
    {"txt_p11", EnterNext, kTyping, kOff},
    {"txt_p12", EnterStays, kTyping, kOff},
    {"txt_p21", EnterNext, kTyping, kOff},
    {"txt_p22", EnterStays, kTyping, kOff},
    {"txt_p31", EnterNext, kTyping, kOff},
    {"txt_p32", EnterStays, kTyping, kOff},
    {"txt_L", EnterStays, kTyping, kOff},
    {"txt_a1", EnterNext, kTyping, kOff},
    {"txt_a2", EnterStays, kTyping, kOff},
    {"txt_a3", EnterStays, kTyping, kOff},
    {"txt_a4", EnterStays, kTyping, kOff},
    {"cbo1", EnterTo("cmd1"), ClearOnFocus},
};

// Tab order as designed; the section list comes last.
const char* const kTabOrder[] = {
    "txt_o",   "txt_B",   "opt1",    "opt2",    "opt3",    "opt4",    "opt5",    "opt6",    "opt_L",   "opt_S",
    "txt_w11", "txt_w12", "opt_p1",  "opt_p2",  "opt_p3",  "txt_p11", "txt_p12", "txt_p21", "txt_p22", "txt_p31",
    "txt_p32", "txt_L",   "txt_a1",  "txt_a2",  "txt_a3",  "txt_a4",  "opt_h",   "opt_i",   "opt_y1",  "opt_y2",
    "opt_m",   "opt_rm",  "opt_rm1", "opt_rm2", "cmd1",    "cmd_H",   "cmd_I",   "cmd_C",   "cmd_E",
    "opt_h1..30", "pic1", "chk_h1..20", "chk_h30..21", "cmd2", "cmd3", "cbo1"};

}  // namespace

// Passes the secondary beam item id and an empty Record to the base, then builds every control.
Form11::Form11(QWidget* parent) : ItemForm(ItemId::Kobari, Record(), parent) { build(); }

// dynamic_cast returns null for a widget that is not an option; every caller dereferences the
// result directly.
OptionBase* Form11::opt(const char* name) const {
    return dynamic_cast<OptionBase*>(ctl_.widget(QString::fromUtf8(name)));
}

// The groups must be built before the options are hidden or grouped, and the sketch and slots
// before the editing is wired, since wireEditing's tab order names pic1 and the slot controls.
void Form11::build() {
    ctl_.build(kControls);
    StyleItemFormTexts(ctl_, {"Label1", "Label2"}, {"Label8", "Label21"}, "cmd1");
    ctl_.build(kGroups);
    // The hidden options keep their places in their groups and in kOptionFields, so records can
    // still set them.
    opt("opt3")->button()->hide();
    opt("opt_p")->button()->hide();

    addOptions(beamType_, {"opt1", "opt2", "opt3"});
    addOptions(loadType_, {"opt4", "opt5", "opt6"});
    addOptions(term_, {"opt_L", "opt_S"});
    addOptions(count_, {"opt_p1", "opt_p2", "opt_p3"});
    // Every family option goes into family_, and each one also gets a section choice with its
    // family and default row for the chooser.
    std::vector<FamilyChoice> choices;
    for (const FamilyOption& f : kFamilyOptions) {
        family_.add(opt(f.option));
        choices.push_back({opt(f.option), f.family, f.row});
    }
    family_.add(opt("opt_p"));
    sections_.init(this, list("cbo1"), choices, kFamilies);

    buildSketch();
    buildCaseControls(kSlots);
    showsVerdicts(kVerdicts);
    PlaceTwips(cmd("cmd2"), 7020, 6900, 915, 375);
    PlaceTwips(cmd("cmd3"), 7920, 6900, 1095, 375);
    // Emptying the σb/fb value runs nothing here: the item file goes only on
    // a click into the empty label (and only with no stored case left).
    label("lbl2")->onChange = nullptr;
    label("lbl2")->installEventFilter(this);

    // The load types are passed as 4 to 6, so that loadTypeChosen tests type == 4 and type == 6
    // against the option numbers.
    for (int n = 1; n <= 3; ++n) {
        opt(kBeamTypes[n - 1])->onClick = [this, n] { beamTypeChosen(n); };
        opt(kLoadTypes[n - 1])->onClick = [this, n] { loadTypeChosen(n + 3); };
        opt(kPointCounts[n - 1])->onClick = [this, n] { pointCountChosen(n); };
    }
    wireEditing();

    // Load: the designed options, then the H-sections at row 10.
    for (const char* o : {"opt1", "opt_L", "opt_h"}) opt(o)->button()->setChecked(true);
    sections_.fill(SectionFamily::h, 10);
}

// The lines are numbered without gaps from 100 to 151, so setLines can show or hide each part of
// the sketch by a range.
void Form11::buildSketch() {
    auto* pic = new QWidget(this);
    pic->setObjectName(QStringLiteral("pic1"));
    // The sketch is a Tab stop of its own, after the case slots.
    pic->setFocusPolicy(Qt::StrongFocus);
    PlaceTwips(pic, 6060, 480, 2715, 1575);
    ctl_.add(pic->objectName(), pic);
    // Each line is registered in ctl_ under "Line" plus its number, which is how setLines finds
    // it. The width defaults to 1.
    auto line = [&](int n, int x1, int y1, int x2, int y2, int width = 1) {
        auto* l = new SketchLine(pic, x1, y1, x2, y2, width);
        l->setObjectName(QStringLiteral("Line%1").arg(n));
        ctl_.add(l->objectName(), l);
    };
    // Line100 is the beam, drawn at width 2. It lies in no range that any method here hides, so
    // the beam always shows.
    line(100, 300, 780, 2460, 780, 2);
    line(101, 300, 600, 300, 960, 2);
    int n = 102;
    for (int x : {300, 2460}) {
        line(n++, x, 780, x - 90, 930);
        line(n++, x - 90, 930, x + 90, 930);
        line(n++, x + 90, 930, x, 780);
    }
    line(108, 300, 1500, 2460, 1500);
    line(109, 300, 1020, 300, 1500);
    line(110, 2460, 1500, 2460, 1020);
    line(111, 300, 1260, 2460, 1260);
    n = 112;
    // Spacing ticks 112 to 116 stand at x = 840, 1020, 1380, 1740 and 1920.
    for (int x : {840, 1020, 1380, 1740, 1920}) line(n++, x, 1020, x, 1260);
    line(117, 300, 540, 2460, 540);
    for (int i = 0; i < 19; ++i) line(118 + i, 300 + 120 * i, 540, 300 + 120 * i, 780);
    n = 137;
    // The arrows come in threes: 137 to 139 at 840, 140 to 142 at 1020, 143 to 145 at 1380, 146 to
    // 148 at 1740 and 149 to 151 at 1920. showLoadMarks picks among them by first number.
    for (int x : {840, 1020, 1380, 1740, 1920}) {
        line(n++, x, 240, x, 780);
        line(n++, x, 780, x - 60, 660);
        line(n++, x, 780, x + 60, 660);
    }
    struct SketchLabel {
        const char* name;
        int left, top;
        const char* caption;
        const char* font;
        double points;
    };
    const SketchLabel labels[] = {
        {"lbl_A", 60, 780, "A", kGothic, 9.75},   {"lbl_B", 2580, 720, "B", kGothic, 9.75},
        {"lbl_L", 1320, 1320, "Ｌ", kPGothic, 9}, {"lbl_W", 1440, 360, "", kPGothic, 9},
        {"lbl_Pa", 720, 60, "", kPGothic, 9},     {"lbl_Pb", 900, 60, "", kPGothic, 9},
        {"lbl_Pc", 1260, 60, "", kPGothic, 9},    {"lbl_Pd", 1620, 60, "", kPGothic, 9},
        {"lbl_Pe", 1800, 60, "", kPGothic, 9},    {"lbl_Pf", 2640, 180, "", kPGothic, 9},
        {"lbl_aa", 480, 1080, "", kPGothic, 9},   {"lbl_ab", 570, 1080, "", kPGothic, 9},
        {"lbl_ac", 780, 1080, "", kPGothic, 9},   {"lbl_ad", 1020, 1080, "", kPGothic, 9},
        {"lbl_ae", 1320, 1080, "", kPGothic, 9},  {"lbl_af", 1560, 1080, "", kPGothic, 9},
        {"lbl_ag", 1830, 1080, "", kPGothic, 9},  {"lbl_ah", 2010, 1080, "", kPGothic, 9},
        {"lbl_ai", 2100, 1080, "", kPGothic, 9},
    };
    // Each label is a 240 by 195 caption placed inside the sketch.
    for (const SketchLabel& s : labels) ctl_.build({s.name, CtlKind::Caption, s.left, s.top, 240, 195, s.caption, s.font, s.points}, pic);
    // The designed sketch: the beam on two pin supports, nothing else.
    setLines(101, 101, false);
    setLines(108, 151, false);
    setShown({"lbl_A", "lbl_B", "lbl_L"}, false);
}

void Form11::wireEditing() {
    wire(kEditing);
    // fixed wraps a constant target in the same callback form as the conditional moves.
    auto fixed = [this](const char* to) { return [this, to]() -> QWidget* { return widget(to); }; };
    // ownEnabled is used here instead of isEnabled, because the P2 box can be disabled through its
    // own flag or only through its frame. For example, one point load disables txt_p21 itself, so
    // Enter from txt_p12 goes to opt_L.
    enterMoves("txt_p12", [this]() -> QWidget* { return widget(ownEnabled("txt_p21") ? "txt_p21" : "opt_L"); });
    enterMoves("txt_p22", [this]() -> QWidget* { return widget(ownEnabled("txt_p31") ? "txt_p31" : "opt_L"); });
    enterMoves("txt_p32", fixed("opt_L"));
    // A null target makes Enter do nothing more than clear, until a point count has been chosen.
    enterMoves("txt_L", [this]() -> QWidget* { return count_.selected() ? widget("txt_a1") : nullptr; });
    // Two or three points enable a3, so Enter moves on from a2 only in those cases.
    enterMoves("txt_a2", [this]() -> QWidget* {
        return opt("opt_p2")->value() || opt("opt_p3")->value() ? widget("txt_a3") : nullptr;
    });
    enterMoves("txt_a3", [this]() -> QWidget* { return opt("opt_p3")->value() ? widget("txt_a4") : nullptr; });

    // Options: getting the focus clears the results ("3" excepts itself), and
    // an option that gets the focus while off turns on.
    for (const char* o : kOptionFields) {
        // The hidden opt_p is left out of the focus handling.
        if (!qstrcmp(o, "opt_p")) continue;
        QWidget* b = opt(o)->button();
        // opt_p3 is the only option whose focus leaves the results alone.
        if (qstrcmp(o, "opt_p3")) wireFocusClears(b);
        // The list lets eventFilter tell which focused widgets should turn their option on.
        selectOnFocus_.push_back(b);
        b->installEventFilter(this);
    }
    orderTabs(kTabOrder);
}

void Form11::enterMoves(const char* from, std::function<QWidget*()> next) {
    // Returning false lets the key go on to its default handling, which still clears the results.
    // A text box target gets its whole text selected.
    box(from)->onEnter = [this, next] {
        QWidget* to = next();
        if (!to) return false;  // passed on; the key still clears
        if (auto* t = dynamic_cast<TextBox*>(to)) {
            t->setFocus(Qt::TabFocusReason);
            t->selectWhole();
        } else {
            to->setFocus(Qt::OtherFocusReason);
        }
        // Hyouji_3 runs after every Enter move that has a target.
        Hyouji_3();
        return true;
    };
}

// Qt sets WA_ForceDisabled only when setEnabled(false) is called on the widget itself, so a box
// disabled only through a disabled frame still counts as enabled here.
bool Form11::ownEnabled(const char* name) const { return !widget(name)->testAttribute(Qt::WA_ForceDisabled); }

bool Form11::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn &&
        std::find(selectOnFocus_.begin(), selectOnFocus_.end(), watched) != selectOnFocus_.end()) {
        // An option that gets the focus while off turns on, whoever gives it
        // (Enter chains, input messages, Tab into a group with none chosen).
        for (const char* o : kOptionFields)
            if (opt(o)->button() == watched) opt(o)->setValue(true);
    }
    // A release on lbl2 runs Hyouji_1 only when no result is shown, so a shown value is never
    // replaced by a click.
    if (watched == label("lbl2") && event->type() == QEvent::MouseButtonRelease && !hasResult())
        Hyouji_1();
    // Every event still goes on to the base filter.
    return ItemForm::eventFilter(watched, event);
}

// --- Sketch and input area -----------------------------------------------

void Form11::setShown(std::initializer_list<const char*> names, bool shown) {
    for (const char* n : names) widget(n)->setVisible(shown);
}

void Form11::setLines(int first, int last, bool shown) {
    // The range includes both ends; every number in it must name an existing line.
    for (int n = first; n <= last; ++n) ctl_.widget(QStringLiteral("Line%1").arg(n))->setVisible(shown);
}

void Form11::setEnabled(std::initializer_list<const char*> names, bool enabled) {
    for (const char* n : names) widget(n)->setEnabled(enabled);
}

void Form11::empty(std::initializer_list<const char*> boxes) {
    for (const char* n : boxes) box(n)->clear();
}

// Hides the pin triangles and the wall line before a new beam type draws its supports.
void Form11::Syoukyo_1() { setLines(101, 107, false); }

// Hides every load, span and spacing line, empties the load and spacing captions and hides those
// labels, so each redraw starts from the bare beam and supports.
void Form11::Syoukyo_2() {
    setLines(108, 151, false);
    for (const char* n : {"lbl_Pa", "lbl_Pb", "lbl_Pc", "lbl_Pd", "lbl_Pe", "lbl_Pf", "lbl_W", "lbl_L", "lbl_aa",
                          "lbl_ab", "lbl_ac", "lbl_ad", "lbl_ae", "lbl_af", "lbl_ag", "lbl_ah", "lbl_ai"})
        label(n)->setCaption(QString());
    setShown({"lbl_Pa", "lbl_Pb", "lbl_Pc", "lbl_Pd", "lbl_Pe", "lbl_Pf", "lbl_W", "lbl_aa", "lbl_ab", "lbl_ac",
              "lbl_ad", "lbl_ae", "lbl_af", "lbl_ag", "lbl_ah", "lbl_ai"},
             false);
}

void Form11::showSupports(int type) {
    if (type == 1) setLines(102, 107, true);
    if (type == 2) setLines(101, 101, true);
    if (type == 3) {
        setLines(101, 101, true);
        setLines(105, 107, true);
    }
}

// Each mark is one arrow triplet with its label. One point puts P1 over the middle arrow at 1380;
// two use 1020 and 1740; three use 840, 1380 and 1920.
void Form11::showLoadMarks(int n) {
    struct Mark {
        int firstLine;
        const char* label;
        const char* caption;
    };
    std::vector<Mark> marks;
    if (n == 1) marks = {{143, "lbl_Pc", "P1"}};
    if (n == 2) marks = {{140, "lbl_Pb", "P1"}, {146, "lbl_Pd", "P2"}};
    if (n == 3) marks = {{137, "lbl_Pa", "P1"}, {143, "lbl_Pc", "P2"}, {149, "lbl_Pe", "P3"}};
    for (const Mark& m : marks) {
        setLines(m.firstLine, m.firstLine + 2, true);
        label(m.label)->setCaption(QString::fromLatin1(m.caption));
        label(m.label)->show();
    }
}

void Form11::showSpacingMarks(int n) {
    std::vector<int> ticks;
    std::vector<const char*> labels;
    // The point count n gives n ticks and n + 1 labels a1 to a(n+1). For example, two points show
    // ticks 113 and 115 with labels a1, a2 and a3.
    if (n == 1) ticks = {114}, labels = {"lbl_ac", "lbl_ag"};
    if (n == 2) ticks = {113, 115}, labels = {"lbl_ab", "lbl_ae", "lbl_ah"};
    if (n == 3) ticks = {112, 114, 116}, labels = {"lbl_aa", "lbl_ad", "lbl_af", "lbl_ai"};
    // With no point count, nothing is drawn, not even the dimension line.
    if (ticks.empty()) return;
    setLines(111, 111, true);
    for (int t : ticks) setLines(t, t, true);
    for (size_t i = 0; i < labels.size(); ++i) {
        label(labels[i])->setCaption(QStringLiteral("a%1").arg(i + 1));
        label(labels[i])->show();
    }
}

// Shows the top line and all 19 hatch lines of the uniform load, with its ｗ label.
void Form11::showUniformLoad() {
    setLines(117, 136, true);
    label("lbl_W")->setCaption(QStringLiteral("ｗ"));
    label("lbl_W")->show();
}

void Form11::showSpanBracket() { setLines(108, 110, true); }

void Form11::showEndLabels() { setShown({"lbl_A", "lbl_B"}, true); }

void Form11::beamTypeChosen(int type) {
    Syoukyo_1();
    // Choosing a beam type enables the load type options.
    setEnabled({"opt4", "opt5", "opt6"}, true);
    showSupports(type);
}

void Form11::loadTypeChosen(int type) {
    Syoukyo_2();
    // The point count is read before the branches, so a change of load type redraws the marks for
    // the count already chosen.
    const int n = PointCountFromOptions(opt("opt_p1")->value(), opt("opt_p2")->value(), opt("opt_p3")->value());
    // Uniform load only: the point load and spacing areas are disabled, their boxes emptied and
    // the count cleared, so no point data remains for the check or the record.
    if (type == 4) {
        setEnabled({"Frm3", "lbl_T1", "lbl_T2", "lbl_T3", "lbl_T4", "lbl_T5", "lbl_T6"}, true);
        widget("Frm4")->setEnabled(false);
        empty({"txt_p11", "txt_p12", "txt_p21", "txt_p22", "txt_p31", "txt_p32"});
        setEnabled({"lbl_p1", "lbl_p3", "lbl_p4", "lbl_p5", "lbl_p6", "lbl_p7", "lbl_p8", "lbl_p9", "lbl_p10",
                    "lbl_p11", "lbl_p12", "lbl_p13"},
                   false);
        count_.clear();
        setEnabled({"opt_p1", "opt_p2", "opt_p3", "lbl_p2"}, false);
        widget("Frm7")->setEnabled(false);
        empty({"txt_a1", "txt_a2", "txt_a3", "txt_a4"});
        setEnabled({"lbl_a1", "lbl_a2", "lbl_a3", "lbl_a4", "txt_a1", "txt_a2", "txt_a3", "txt_a4"}, false);
        showUniformLoad();
    } else {
        // Type 5 (point only) empties and disables the uniform boxes; type 6 keeps them and also
        // draws the uniform load.
        const bool uniform = type == 6;
        if (!uniform) empty({"txt_w11", "txt_w12"});
        setEnabled({"Frm3", "lbl_T1", "lbl_T2", "lbl_T3", "lbl_T4", "lbl_T5", "lbl_T6"}, uniform);
        setEnabled({"Frm4", "lbl_p1", "lbl_p2", "opt_p1", "opt_p2", "opt_p3", "Frm7"}, true);
        showLoadMarks(n);
        if (uniform) showUniformLoad();
    }
    // The span bracket, the end labels and L show for every load type.
    showSpanBracket();
    showEndLabels();
    label("lbl_L")->setCaption(QStringLiteral("L"));
    label("lbl_L")->show();
}

void Form11::pointCountChosen(int n) {
    // Redraws the sketch for n points. The end labels and L stay hidden unless the combined load
    // type (opt6) is on.
    Syoukyo_2();
    showLoadMarks(n);
    showSpacingMarks(n);
    showSpanBracket();
    label("lbl_L")->setCaption(QStringLiteral("L"));
    if (opt("opt6")->value()) {
        showUniformLoad();
        showEndLabels();
        label("lbl_L")->show();
    }
    const char* const rowLabels[] = {"lbl_p5", "lbl_p6", "lbl_p7", "lbl_p8", "lbl_p9", "lbl_p10", "lbl_p11", "lbl_p12", "lbl_p13"};
    const char* const rowBoxes[] = {"txt_p11", "txt_p12", "txt_p21", "txt_p22", "txt_p31", "txt_p32"};
    widget("lbl_p3")->setEnabled(true);
    widget("lbl_p4")->setEnabled(true);
    // Three labels per point row and two boxes per row are enabled. For example, n = 2 enables
    // labels 0 to 5 and txt_p11 to txt_p22, and it empties and disables txt_p31 and txt_p32.
    for (int i = 0; i < 9; ++i) widget(rowLabels[i])->setEnabled(i < 3 * n);
    for (int i = 0; i < 6; ++i) {
        TextBox* b = box(rowBoxes[i]);
        if (i >= 2 * n) b->clear();
        b->setEnabled(i < 2 * n);
    }
    const char* const spacingLabels[] = {"lbl_a1", "lbl_a2", "lbl_a3", "lbl_a4"};
    const char* const spacingBoxes[] = {"txt_a1", "txt_a2", "txt_a3", "txt_a4"};
    // Spacing boxes up to index n stay enabled; for n = 2 that is a1 to a3, and a4 is emptied.
    for (int i = 0; i < 4; ++i) {
        if (i > n) box(spacingBoxes[i])->clear();
        widget(spacingLabels[i])->setEnabled(i <= n);
        box(spacingBoxes[i])->setEnabled(i <= n);
    }
    // A new count makes the shown results stale, so they are emptied.
    for (const char* l : kResultLabels) label(l)->setCaption(QString());
    resultsEmptied();
}

// --- Inputs, checks and results ----------------------------------------------

BeamInputs Form11::inputsFromForm(const SectionProperties& s) const { return InputsFromRecord(recordFor(s)); }

// Each failed step refuses with a message and the control to focus. The order is head, beam type,
// load type, uniform load, point count and points, term, span, spacings, family, list row, sizes,
// and then a trial analysis.
bool Form11::CheckInputs() {
    auto on = [this](const char* o) { return opt(o)->value(); };
    if (!checkBoxes(HeadChecks())) return false;
    if (!beamType_.selected()) return refuse(kNoBeamType, opt("opt1")->button());
    if (!loadType_.selected()) return refuse(QStringLiteral("荷重の種類を選択してください。"), opt("opt4")->button());
    // With opt4 on only uniform load is checked; LoadChecksFor picks the box lists for that case
    // and for the point count.
    const bool uniformOnly = on("opt4");
    const int pointCount = PointCountFromOptions(on("opt_p1"), on("opt_p2"), on("opt_p3"));
    const LoadChecks load = LoadChecksFor(uniformOnly, pointCount);
    if (!checkBoxes(load.uniform)) return false;
    // Without the uniform-only option, a point count and its point boxes are required.
    if (!uniformOnly) {
        if (!count_.selected()) return refuse(QStringLiteral("集中荷重の数を選択してください。"), opt("opt_p1")->button());
        if (!checkBoxes(load.points)) return false;
    }
    if (!term_.selected()) return refuse(QStringLiteral("長期または短期を選択してください。"), opt("opt_L")->button());
    if (!checkBoxes(SpanChecks())) return false;
    if (!checkBoxes(load.spacings)) return false;
    // All spacings 0 leave no buckling length.
    if (!load.spacings.empty() && !AnySpacing(load.spacings)) return refuse(kNoSpacing, box("txt_a1"));
    if (!family_.selected()) return refuse(kNoSection, opt("opt_h")->button());
    // The section must come from the list and allow the analysis.
    if (sections_.selected() && list("cbo1")->ListIndex() < 0) return refuse(kNoSection, list("cbo1"));
    // The sizes are checked over the same lists only after every box has passed its own check.
    if (!checkSizes({HeadChecks(), load.uniform, load.points, SpanChecks(), load.spacings})) return false;
    // The trial runs the full analysis on the chosen section, so a load position or spacing fault
    // is refused at a1, and a beam type with no point-load formulas is refused at the beam type.
    const BeamResults trial = AnalyseBeam(inputsFromForm(ChosenSection()));
    if (trial.fault == BeamFault::LoadPosition || trial.fault == BeamFault::Spacing)
        return refuse(kNoSpacing, box("txt_a1"));
    // The hidden fixed-pinned type (only ever from a file) has no point-load
    // formulas: a beam type the form offers is needed.
    if (trial.fault == BeamFault::NotComputable)
        return refuse(kNoBeamType, opt("opt1")->button());
    // A non-finite result is refused at the first box in the editing chain that is out of range.
    if (trial.fault == BeamFault::NotFinite)
        return refuse(OutOfRangeMessage(), outOfRangeBoxInChain(kEditing));
    if (!trial.valid) return refuse(kNoSection, list("cbo1"));
    return true;
}

// Returns true at the first box whose leading number is above zero. An empty list gives false,
// which is why the caller tests for emptiness first.
bool Form11::AnySpacing(InputChecks spacings) const {
    for (const InputCheck& c : spacings)
        if (LeadingNumber(box(c.control)->text()) > 0) return true;
    return false;
}

// Calculates on the current section and hands the result to the session, where GamenHyouji reads
// it.
void Form11::Keisan_sentaku() {
    // The section step first: the chosen row into the section slot, then
    // the analyses of the load type on it.
    RefreshSection();
    const BeamResults r = AnalyseBeam(inputsFromForm(CurrentSection()));
    // The section gets the flange area only from a valid result, and the shear area only when a
    // section is selected.
    if (r.valid) {
        CurrentSection().SectionFlangeArea = r.SectionFlangeArea;
        if (sections_.selected()) CurrentSection().SectionShearArea = r.SectionShearArea;
    }
    session().setShownResult(r);
}

void Form11::GamenHyouji() {
    const BeamResults& r = session().shownResult<BeamResults>();
    // An invalid result empties the labels instead of showing a verdict.
    if (!r.valid) {
        // A stored case that cannot be analysed: no verdict rather than a
        // false one.
        ClearResults();
        return;
    }
    // Each ratio is shown with its label trio and its verdict from the result. The deflection is
    // shown to three places with the pattern 0.000.
    ShowRatioTrio(label("lbl1"), label("lbl2"), label("lbl3"), r.BendingRatio, r.BendingVerdict());
    ShowRatioTrio(label("lbl4"), label("lbl5"), label("lbl6"), r.ShearRatio, r.ShearVerdict());
    label("lbl8")->setCaption(Format(r.BeamDeflection, "0.000"));
    ShowDeflectionTrio(label("lbl7"), label("lbl8"), label("lbl9"), r.DeflectionCheck());
}

void Form11::ClearResults() {
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    showNoVerdicts();
}

// Resets to the start state: simple beam, long-term, H-section at row 10, with load type and point
// count unchosen and the results emptied.
void Form11::Syoukyo() {
    clearFieldBoxes();
    opt("opt1")->setValue(true);
    loadType_.clear();
    opt("opt_L")->setValue(true);
    count_.clear();
    opt("opt_h")->setValue(true);
    list("cbo1")->setListIndex(10);
    for (const char* n : kResultLabels) label(n)->setCaption(QString());
    resultsEmptied();
}

// --- Records ------------------------------------------------------------------

void Form11::Hiraku(const CaseRecord& r) {
    // The base loads the record first, and the spacing box is then adjusted.
    ItemForm::Hiraku(r);
    // A cantilever's free end may carry the last load: its spacing 0 shows.
    if (opt("opt2")->value()) {
        // The spacing after the last load sits at index last. For example, two points read F_A3
        // and put "0" into txt_a3 when that field is 0.
        const int last = PointCountFromOptions(opt("opt_p1")->value(), opt("opt_p2")->value(), opt("opt_p3")->value());
        const int spacings[] = {F_A1, F_A2, F_A3, F_A4};
        const char* const spacingBoxes[] = {"txt_a1", "txt_a2", "txt_a3", "txt_a4"};
        if (last && var(spacings[last]) == 0) box(spacingBoxes[last])->setText(QStringLiteral("0"));
    }
}

// The beam symbol entered in txt_B is the caption of each case.
QString Form11::CaseCaption() const { return box("txt_B")->text(); }

void Form11::AfterOpenSlot(int) {
    // Opening a slot puts the focus on txt_o only when that box is empty.
    if (box("txt_o")->text().isEmpty()) box("txt_o")->setFocus(Qt::OtherFocusReason);
}
