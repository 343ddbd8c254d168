// Form and sheet show the verdicts their result carries, never ones of their
// own: each is handed a result whose deflection checks say O.K and then NG
// (one of the two against what δ and the span give), and shows exactly that.
// And the one rule for a check without a verdict on the sheets.
#include <gtest/gtest.h>

#include <vector>

#include "common/palette.h"
#include "items/deckplate/deckplate_calc.h"
#include "items/deckplate/deckplate_sheet.h"
#include "items/foldedplate/foldedplate_calc.h"
#include "items/foldedplate/foldedplate_sheet.h"
#include "items/framework/case_session.h"
#include "items/framework/sheet_kit.h"
#include "items/girt/girt_calc.h"
#include "items/girt/girt_sheet.h"
#include "items/purlin/purlin_calc.h"
#include "items/purlin/purlin_sheet.h"
#include "items/stud/stud_calc.h"
#include "items/stud/stud_sheet.h"
#include "items/windbeam/windbeam_calc.h"
#include "items/windbeam/windbeam_sheet.h"
#include "support/app_fixture.h"
#include "support/transcript.h"

namespace {

// Turns a UTF-8 literal into a QString, so that strings holding "∴", "Ａ棟" or other non-ASCII text
// compare equal to the captions and sheet lines.
QString u(const char* s) { return QString::fromUtf8(s); }

// The shown result with every deflection check of it saying v.
template <class R, calc::DeflectionCheck R::*... checks>
R Carrying(const ItemForm* f, calc::Verdict v) {
    // Starts from the result the form is already showing, so every number on the form and sheet
    // stays the calculated one; the fold below then writes v into the verdict of each member named
    // in checks, which is how an item with eaves gets both its deflection verdicts set.
    R r = f->session().shownResult<R>();
    (((r.*checks).verdict = v), ...);
    return r;
}

template <class R, calc::DeflectionCheck R::*... checks>
void Show(ItemForm* f, calc::Verdict v) {
    // The altered result goes into the session before GamenHyouji runs, so the form redraws from
    // it without calculating again.
    f->session().setShownResult(Carrying<R, checks...>(f, v));
    f->GamenHyouji();
}

// The case's sheet, drawn from that result.
template <class R, void (*pages)(DrawingSurface&, const CaseRecord&, const R&), calc::DeflectionCheck R::*... checks>
QStringList Draw(ItemForm* f, calc::Verdict v) {
    // The sheet is drawn onto a recording surface, from the case record the form builds and the
    // altered result, and its lines come back as text.
    RecordingSurface s;
    pages(s, f->BuildRecord(), Carrying<R, checks...>(f, v));
    return s.lines();
}

// The main page and then the eaves page, so that both purlin deflection verdicts reach the sheet
// and the row can expect two of them.
void PurlinPages(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r) {
    DrawPurlinMainPage(s, rec, r);
    DrawPurlinEavesPage(s, rec, r);
}
// Fits the block-drawing calls, which take an extra trailing argument, to the three-argument page
// signature that Draw expects.
void StudPage(DrawingSurface& s, const CaseRecord& rec, const StudResults& r) { DrawStudBlock(s, rec, r, 0); }
void DeckPage(DrawingSurface& s, const CaseRecord& rec, const DeckPlateResults& r) {
    DrawDeckPlateBlock(s, rec, r, 0);
}

// One item under test: the form to choose, what to set and type on it, where its verdict shows,
// and how to show and draw a result carrying a given verdict.
struct ItemRow {
    const char* name;
    ItemId id;
    std::vector<const char*> options;  // turned on first
    std::vector<std::pair<const char*, const char*>> texts;
    // Name of the label on this form that holds the deflection verdict.
    const char* verdictLabel;  // the form's deflection verdict
    // The number of sheet lines containing "cm ∴" that the sheet test counts for this item.
    int sheetChecks;           // deflection verdicts on the sheet: the eaves' too
    void (*show)(ItemForm*, calc::Verdict);
    QStringList (*draw)(ItemForm*, calc::Verdict);
};

// Lets gtest print the item's name, not its raw bytes, in failure messages.
void PrintTo(const ItemRow& row, std::ostream* os) { *os << row.name; }

using PR = PurlinResults;
using FR = FoldedPlateResults;

// One case of each item as an engineer types it, with its eaves where it has them.
const ItemRow kItems[] = {
    {"Purlin", ItemId::Moya, {"opt_A", "opt_ny"},
     {{"txt_o", "4.1"}, {"txt_N", "Y1"}, {"txt_L1", "3"}, {"txt_B", "1"}, {"txt_G", "600"}, {"txt_S", "300"},
      {"txt_W1", "500"}, {"txt_W2", "1000"}, {"txt_A", "3"}, {"txt_L2", "1"}, {"txt_Wh", "1500"}},
     "lbl9", 2, Show<PR, &PR::PurlinDeflectionCheck, &PR::PurlinEavesDeflectionCheck>,
     Draw<PR, PurlinPages, &PR::PurlinDeflectionCheck, &PR::PurlinEavesDeflectionCheck>},
    {"FoldedPlate", ItemId::Seppan, {"opt_ny", "opt1"},
     {{"txt_o", "2.1"}, {"txt_N", "Ａ棟"}, {"txt_L1", "4.5"}, {"txt_G", "500"}, {"txt_S", "300"}, {"txt_W1", "100"},
      {"txt_W2", "400"}, {"txt_L2", "0.5"}, {"txt_Wh", "1500"}, {"txt1", "折板 ８８"}, {"txt2", "192"},
      {"txt3", "41.5"}, {"txt4", "148"}, {"txt5", "35.8"}},
     "lbl9", 2, Show<FR, &FR::FoldedPlateDeflectionCheck, &FR::FoldedPlateEavesDeflectionCheck>,
     Draw<FR, DrawFoldedPlateBlock, &FR::FoldedPlateDeflectionCheck, &FR::FoldedPlateEavesDeflectionCheck>},
    {"Girt", ItemId::Doubuti, {"opt_dy"},
     {{"txt_S", "5.1"}, {"txt_M", "W1"}, {"txt_L", "3"}, {"txt_B", "1"}, {"txt_G", "200"}, {"txt_W", "1000"}},
     "lbl9", 1, Show<GirtResults, &GirtResults::GirtDeflectionCheck>,
     Draw<GirtResults, DrawGirtHorizontalPage, &GirtResults::GirtDeflectionCheck>},
    {"Stud", ItemId::Mabasira, {"opt_h"},
     {{"txt_o", "6.1"}, {"txt_C", "X1"}, {"txt_H", "4"}, {"txt_LK", "4"}, {"txt_B", "3"}, {"txt_G", "500"},
      {"txt_J", "300"}, {"txt_W", "1000"}},
     "lbl6", 1, Show<StudResults, &StudResults::StudDeflectionCheck>,
     Draw<StudResults, StudPage, &StudResults::StudDeflectionCheck>},
    {"WindBeam", ItemId::Taifubari, {"opt_h"},
     {{"txt_S", "6.1"}, {"txt_B", "WB1"}, {"txt_L", "5"}, {"txt_LB", "5"}, {"txt_H1", "1.5"}, {"txt_H2", "1.5"},
      {"txt_G1", "200"}, {"txt_G2", "200"}, {"txt_J", "200"}, {"txt_W", "1000"}},
     "lbl10", 1, Show<WindBeamResults, &WindBeamResults::WindBeamDeflectionCheck>,
     Draw<WindBeamResults, DrawWindBeamPage, &WindBeamResults::WindBeamDeflectionCheck>},
    {"DeckPlate", ItemId::Dekki, {"opt_S2", "opt1", "opt_Z2"},
     {{"txt_o", "6.1"}, {"txt_N", "F2"}, {"txt_L", "3"}, {"txt_G", "2000"}, {"txt_S", "1500"}, {"txt1", "QL"},
      {"txt2", "80"}, {"txt3", "20"}},
     "lbl6", 1, Show<DeckPlateResults, &DeckPlateResults::DeckDeflectionCheck>,
     Draw<DeckPlateResults, DeckPage, &DeckPlateResults::DeckDeflectionCheck>},
};

// Each test starts on a new job "J" with the row's item chosen, its options on, its boxes filled
// and "cmd1" clicked once, so a calculated result is in the session before any verdict is forced.
class DeflectionFromResult : public AppFixture, public ::testing::WithParamInterface<ItemRow> {
protected:
    const ItemRow& row() const { return GetParam(); }
    ItemForm* f = nullptr;

    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob(QStringLiteral("J"));
        f = choose(row().id);
        // Every option the row names is switched on first, then every box gets its text.
        for (const char* o : row().options) dynamic_cast<OptionBase*>(f->ctl().widget(o))->setValue(true);
        for (const auto& [box, text] : row().texts) f->ctl().get<TextBox>(box)->setText(u(text));
        f->cmd("cmd1")->click();
        // Without a result there is nothing to alter, so the ASSERT ends the test here and prints
        // the message the form last showed.
        ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
    }
};

TEST_P(DeflectionFromResult, TheFormShowsTheVerdictTheResultCarries) {
    CaptionLabel* verdict = f->ctl().get<CaptionLabel>(u(row().verdictLabel));
    // NG, then O.K, then NG again: each show has to rewrite both the caption and its colour from
    // the result, not keep what an earlier show left.
    for (calc::Verdict v : {calc::Verdict::Ng, calc::Verdict::Ok, calc::Verdict::Ng}) {
        const bool ng = v == calc::Verdict::Ng;
        row().show(f, v);
        // Only the unit and comparison at the start and the verdict words at the end are checked;
        // the divisor in between is left out.
        EXPECT_TRUE(verdict->caption().startsWith(u(ng ? "cm > L/" : "cm < L/"))) << verdict->caption().toStdString();
        EXPECT_TRUE(verdict->caption().endsWith(u(ng ? "∴NG" : "∴O.K"))) << verdict->caption().toStdString();
        EXPECT_EQ(verdict->foreColor(), ng ? kColorNg : kColorOk);
    }
}

TEST_P(DeflectionFromResult, TheSheetShowsTheVerdictsTheResultCarries) {
    for (calc::Verdict v : {calc::Verdict::Ng, calc::Verdict::Ok}) {
        const bool ng = v == calc::Verdict::Ng;
        int shown = 0;
        // A line counts as a deflection verdict when its text contains "cm ∴"; leading spaces
        // differ between sheets, hence the trimmed() before the comparison.
        for (const QString& line : row().draw(f, v)) {
            const QString text = TextOf(line);
            if (!text.contains(u("cm ∴"))) continue;
            ++shown;
            EXPECT_TRUE(text.trimmed().startsWith(u(ng ? "> L/" : "< L/"))) << text.toStdString();
            EXPECT_TRUE(text.endsWith(u(ng ? "∴NG" : "∴O.K"))) << text.toStdString();
            EXPECT_EQ(ColourOf(line), ng ? kColorNg : kColorOk) << text.toStdString();
        }
        // The count catches a sheet that drops a verdict, such as the eaves check on the purlin or
        // folded plate.
        EXPECT_EQ(shown, row().sheetChecks) << (ng ? "NG" : "O.K");
    }
}

// Each instance is named after its row, so a failure reads as the item's name.
INSTANTIATE_TEST_SUITE_P(Items, DeflectionFromResult, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(info.param.name); });

// No verdict (a value that compares neither way, no limit chosen), the same
// on every sheet: the check's lines without words, in black, no failure
// reported; a line that would hold the words alone is left out.
TEST(SheetVerdicts, ACheckWithoutAVerdictShowsItsLinesWithoutWords) {
    RecordingSurface s;
    // One ratio check without a verdict gives two lines, its label and its value, with no verdict
    // words.
    sheet::RatioCheck(s, u("    σb/fb"), u("      =1/2=nan"), calc::Verdict::None);
    sheet::DeflectionVerdict(s, 300, calc::DeflectionCheck{});
    sheet::CheckLines(s, {u("    ρ=nan")}, calc::Verdict::None, u("fw=13.5kN/cm2"), {.lead = " ", .ng = ""});
    const QStringList lines = s.lines();
    // Four lines in all: the two ratio lines, one for the deflection verdict and one from
    // CheckLines, whose fw line is dropped; the transcript is printed if the count differs.
    ASSERT_EQ(lines.size(), 4) << s.transcript().toStdString();
    EXPECT_EQ(TextOf(lines[0]), u("    σb/fb"));
    EXPECT_EQ(TextOf(lines[1]), u("      =1/2=nan"));
    // The deflection verdict still takes its line, but with empty text.
    EXPECT_EQ(TextOf(lines[2]), u(""));
    EXPECT_EQ(TextOf(lines[3]), u("    ρ=nan"));
    // Every line, the ones without a verdict included, is in the O.K colour.
    for (const QString& l : lines) EXPECT_EQ(ColourOf(l), kColorOk) << l.toStdString();
    EXPECT_EQ(s.failingChecks(), 0);
    // VerdictWords gives nothing for a missing verdict, whatever limit text is passed.
    EXPECT_TRUE(VerdictWords(calc::Verdict::None, u("1")).isEmpty());
}

}  // namespace
