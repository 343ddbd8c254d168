// A verdict's colour follows the verdict on every path that shows one: after
// "計　算", opening a slot, clicking the selected slot again, choosing the
// item on the navigator (first and later), entering a picked job, a delete
// and the reload before a print, every label of a check whose verdict reads
// NG is in colour 13 and every other label in colour 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <map>

#include "common/palette.h"
#include "support/app_fixture.h"
#include "support/road.h"

namespace {

// The labels drawn in one check's colour, and the label whose caption says
// whether the check failed.
struct Check {
    const char* verdict;
    const char* ngMark;  // in the verdict caption when it failed
    std::vector<const char*> labels;
};

struct ItemRow {
    const char* name;
    ItemId id;
    std::vector<const char*> options;  // turned on first
    std::vector<std::pair<const char*, const char*>> texts;
    std::pair<const char*, const char*> failing;  // the box and value that make the case fail
    std::vector<Check> checks;
};

void PrintTo(const ItemRow& row, std::ostream* os) { *os << row.name; }

const std::vector<Check> kThreeChecks = {{"lbl3", "NG", {"lbl1", "lbl2", "lbl3"}},
                                         {"lbl6", "NG", {"lbl4", "lbl5", "lbl6"}},
                                         {"lbl9", "NG", {"lbl7", "lbl8", "lbl9"}}};
const std::vector<Check> kTwoChecks = {{"lbl3", "NG", {"lbl1", "lbl2", "lbl3"}},
                                       {"lbl6", "NG", {"lbl4", "lbl5", "lbl6"}}};

// One case of each item as an engineer types it, and one box that makes it fail.
const ItemRow kItems[] = {
    {"Purlin", ItemId::Moya, {"opt_A", "opt_nn"},
     {{"txt_o", "4.1"}, {"txt_N", "Y1"}, {"txt_L1", "3"}, {"txt_B", "1"}, {"txt_G", "600"}, {"txt_S", "300"},
      {"txt_W1", "500"}, {"txt_W2", "1000"}, {"txt_A", "3"}},
     {"txt_G", "6000"}, kThreeChecks},
    {"Girt", ItemId::Doubuti, {"opt_dy"},
     {{"txt_S", "5.1"}, {"txt_M", "W1"}, {"txt_L", "3"}, {"txt_B", "1"}, {"txt_G", "200"}, {"txt_W", "1000"}},
     {"txt_W", "10000"}, kThreeChecks},
    {"Stud", ItemId::Mabasira, {"opt_h"},
     {{"txt_o", "6.1"}, {"txt_C", "X1"}, {"txt_H", "4"}, {"txt_LK", "4"}, {"txt_B", "3"}, {"txt_G", "500"},
      {"txt_J", "300"}, {"txt_W", "1000"}},
     {"txt_W", "100000"}, kTwoChecks},
    {"WindBeam", ItemId::Taifubari, {"opt_h"},
     {{"txt_S", "6.1"}, {"txt_B", "WB1"}, {"txt_L", "5"}, {"txt_LB", "5"}, {"txt_H1", "1.5"}, {"txt_H2", "1.5"},
      {"txt_G1", "200"}, {"txt_G2", "200"}, {"txt_J", "200"}, {"txt_W", "1000"}},
     {"txt_W", "100000"},
     // The term label above both rows takes the shear check's colour.
     {{"lbl4", "NG", {"lbl2", "lbl3", "lbl4"}},
      {"lbl7", "NG", {"lbl1", "lbl5", "lbl6", "lbl7"}},
      {"lbl10", "NG", {"lbl8", "lbl9", "lbl10"}}}},
    {"DeckPlate", ItemId::Dekki, {"opt_S2", "opt1", "opt_Z2"},
     {{"txt_o", "6.1"}, {"txt_N", "F2"}, {"txt_L", "3"}, {"txt_G", "2000"}, {"txt_S", "1500"}, {"txt1", "QL"},
      {"txt2", "80"}, {"txt3", "20"}},
     {"txt_G", "200000"}, kTwoChecks},
    {"Brace", ItemId::Bresu, {"opt_s", "opt_b1"},
     {{"txt_o", "8.1"}, {"txt_M", "V1"}, {"txt_P", "12"}, {"txt_N", "2"}, {"txt_L1", "4"}, {"txt_L2", "3"},
      {"txt_T", "6"}, {"txt_L", "5"}},
     {"txt_P", "1200"},
     {{"lbl3", "NG", {"lbl1", "lbl2", "lbl3"}},
      {"lbl12", ">", {"lbl9", "lbl10", "lbl11", "lbl12", "lbl13", "lbl14", "lbl15"}}}},
    {"Stair", ItemId::Stairs, {"opt_S1"},
     {{"txt_o", "9.1"}, {"txt_N", "S1"}, {"txt_G", "3000"}, {"txt_L1", "1"}, {"txt_L2", "3"}, {"txt_L3", "1"},
      {"txt_B", "1.2"}, {"txt_H", "2"}, {"txt_PT", "9"}, {"txt_PH", "200"}},
     {"txt_G", "300000"}, kTwoChecks},
    {"FoldedPlate", ItemId::Seppan, {"opt_nn", "opt1"},
     {{"txt_o", "2.1"}, {"txt_N", "Ａ棟"}, {"txt_L1", "4.5"}, {"txt_G", "500"}, {"txt_S", "300"}, {"txt_W1", "100"},
      {"txt_W2", "400"}, {"txt1", "折板 ８８"}, {"txt2", "192"}, {"txt3", "41.5"}, {"txt4", "148"}, {"txt5", "35.8"}},
     {"txt_G", "50000"},
     {{"lbl3", "NG", {"lbl1", "lbl2", "lbl3"}}, {"lbl9", "NG", {"lbl7", "lbl8", "lbl9"}}}},
    {"SecondaryBeam", ItemId::Kobari, {"opt4"},
     {{"txt_o", "1"}, {"txt_B", "B1"}, {"txt_w12", "10"}, {"txt_L", "6"}},
     {"txt_w12", "1000"}, kThreeChecks},
};

class VerdictColours : public AppFixture, public ::testing::WithParamInterface<ItemRow> {
protected:
    const ItemRow& row() const { return GetParam(); }
    ItemForm* form() { return main->itemForm(row().id); }
    CaptionLabel* label(const char* name) { return form()->ctl().get<CaptionLabel>(QString::fromUtf8(name)); }
    bool failed(const Check& c) { return label(c.verdict)->caption().contains(QString::fromUtf8(c.ngMark)); }
    bool passed(const Check& c) { return label(c.verdict)->caption().contains(QStringLiteral("O.K")) ||
                                         label(c.verdict)->caption() == QStringLiteral("<"); }

    // Every caption label of the form in the colour its check's verdict asks
    // for; the checks that failed and passed, counted.
    ::testing::AssertionResult coloursFollowVerdicts(int* ng = nullptr, int* ok = nullptr) {
        std::map<QString, int> want;
        for (CaptionLabel* l : form()->findChildren<CaptionLabel*>()) want[l->objectName()] = kColorOk;
        int failedChecks = 0, passedChecks = 0;
        for (const Check& c : row().checks) {
            if (failed(c)) {
                ++failedChecks;
                for (const char* l : c.labels) want[QString::fromUtf8(l)] = kColorNg;
            } else if (passed(c)) {
                ++passedChecks;
            }
        }
        if (ng) *ng = failedChecks;
        if (ok) *ok = passedChecks;
        QStringList wrong;
        for (const auto& [name, colour] : want) {
            auto* l = form()->ctl().get<CaptionLabel>(name);
            if (l && l->foreColor() != colour)
                wrong << QStringLiteral("%1 \"%2\" in %3").arg(name, l->caption()).arg(l->foreColor());
        }
        if (wrong.isEmpty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong.join(", ").toStdString();
    }

    // The item's case typed on its form and calculated.
    void calculateOn(ItemForm* f, const ItemRow& item, bool failing) {
        for (const char* o : item.options) dynamic_cast<OptionBase*>(f->ctl().widget(o))->setValue(true);
        for (const auto& [box, text] : item.texts) f->ctl().get<TextBox>(box)->setText(QString::fromUtf8(text));
        if (failing) f->ctl().get<TextBox>(item.failing.first)->setText(QString::fromUtf8(item.failing.second));
        f->cmd("cmd1")->click();
        ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
    }
    void calculate(bool failing) { calculateOn(form(), row(), failing); }
    void clickSlot(int n) { form()->slotOption(n)->button()->click(); }

    // Job "J" with the passing case in slot 1 and the failing one in slot 2,
    // or the other way round.
    void storeBoth(bool failingFirst = false) {
        enterNewJob(QStringLiteral("J"));
        choose(row().id);
        ASSERT_NO_FATAL_FAILURE(calculate(failingFirst));
        form()->cmd("cmd_H")->click();
        ASSERT_NO_FATAL_FAILURE(calculate(!failingFirst));
        form()->cmd("cmd_H")->click();
        ASSERT_TRUE(form()->IsStoredCase(1) && form()->IsStoredCase(2));
    }
    // Back to the start screen and job "J" picked for recalculation.
    void pickJobAgain() {
        main->form2()->BackToStart();
        start()->opt2()->setValue(true);
        const QList<QListWidgetItem*> found = start()->File1()->findItems("J", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        start()->File1()->setCurrentItem(found[0]);
        start()->Calculate();
    }
};

TEST_P(VerdictColours, CalculatingShowsEachVerdictInItsColour) {
    enterNewJob(QStringLiteral("J"));
    choose(row().id);
    int ng = 0, ok = 0;
    ASSERT_NO_FATAL_FAILURE(calculate(false));
    EXPECT_TRUE(coloursFollowVerdicts(nullptr, &ok));
    EXPECT_GT(ok, 0) << "the passing case passes no check";
    ASSERT_NO_FATAL_FAILURE(calculate(true));
    EXPECT_TRUE(coloursFollowVerdicts(&ng));
    EXPECT_GT(ng, 0) << "the failing case fails no check";
    ASSERT_NO_FATAL_FAILURE(calculate(false));
    EXPECT_TRUE(coloursFollowVerdicts());
}

TEST_P(VerdictColours, OpeningEachSlotShowsItsVerdictsInTheirColours) {
    ASSERT_NO_FATAL_FAILURE(storeBoth());
    for (int n : {1, 2, 1, 2}) {
        clickSlot(n);
        EXPECT_TRUE(coloursFollowVerdicts()) << "slot " << n;
    }
}

// A slot under change clicked again brings back its stored case, captions
// as stored, without calculating: their colours are the stored verdicts'.
TEST_P(VerdictColours, TheSlotUnderChangeClickedAgainShowsItsStoredVerdictsInTheirColours) {
    ASSERT_NO_FATAL_FAILURE(storeBoth());
    for (int slot : {1, 2}) {
        clickSlot(slot);
        form()->cmd("cmd_C")->click();
        ASSERT_NO_FATAL_FAILURE(calculate(slot == 1));  // the other verdicts than stored
        int calculatedNg = 0;
        EXPECT_TRUE(coloursFollowVerdicts(&calculatedNg)) << "slot " << slot << " calculated";
        clickSlot(slot);
        int ng = 0;
        EXPECT_TRUE(coloursFollowVerdicts(&ng)) << "slot " << slot << " restored";
        EXPECT_NE(ng, calculatedNg) << "slot " << slot << " restored with the calculated verdicts";
    }
}

// The item's window is built afresh for a picked job: its first choice
// opens the first ticked case (recalculated only when the item was current),
// or slot 1 as stored when no case is ticked; later choices show it again.
TEST_P(VerdictColours, ThePickedJobsItemShowsItsVerdictsInTheirColoursOnEveryChoice) {
    storeBoth(true);
    const ItemRow& other = kItems[row().id == ItemId::Moya ? 1 : 0];
    auto chooseInTurn = [&](const char* when) {
        for (int choice = 1; choice <= 3; ++choice) {
            choose(row().id);
            EXPECT_TRUE(coloursFollowVerdicts()) << when << ", choice " << choice;
            choose(other.id);
        }
    };
    ASSERT_NO_FATAL_FAILURE(pickJobAgain());
    chooseInTurn("picked");
    ASSERT_NO_FATAL_FAILURE(pickJobAgain());
    choose(other.id);
    chooseInTurn("picked, another item chosen first");

    // Both cases under change when the job is written (a case of another
    // item stored): no case is ticked when the job is picked again.
    choose(row().id);
    for (int slot : {1, 2}) {
        clickSlot(slot);
        form()->cmd("cmd_C")->click();
    }
    ItemForm* f = choose(other.id);
    ASSERT_NO_FATAL_FAILURE(calculateOn(f, other, false));
    f->cmd("cmd_H")->click();
    ASSERT_TRUE(f->IsStoredCase(1));
    ASSERT_NO_FATAL_FAILURE(pickJobAgain());
    choose(other.id);
    chooseInTurn("picked with no case ticked");
    for (int slot : {2, 1}) {
        clickSlot(slot);
        EXPECT_TRUE(coloursFollowVerdicts()) << "slot " << slot;
    }
}

TEST_P(VerdictColours, TheReloadBeforeAPrintAndADeleteKeepColoursWithTheirVerdicts) {
    ASSERT_NO_FATAL_FAILURE(storeBoth());
    for (int slot : {2, 1}) {
        clickSlot(slot);
        QStringList printed;
        ui.printer = road::RecordingPrinter(&printed);
        form()->cmd("cmd3")->click();
        ASSERT_FALSE(printed.isEmpty()) << ui.lastText().toStdString();
        EXPECT_TRUE(coloursFollowVerdicts()) << "slot " << slot << " printed";
    }
    // A failing case calculated over the selected stored case, then printed:
    // the reload recalculates the case on the form.
    clickSlot(1);
    form()->cmd("cmd_C")->click();
    ASSERT_NO_FATAL_FAILURE(calculate(true));
    QStringList printed;
    ui.printer = road::RecordingPrinter(&printed);
    form()->cmd("cmd2")->click();
    EXPECT_TRUE(coloursFollowVerdicts()) << "edited case printed";

    for (int slot : {2, 1}) {
        clickSlot(slot);
        form()->cmd("cmd_E")->click();
        EXPECT_TRUE(coloursFollowVerdicts()) << "slot " << slot << " deleted";
        ASSERT_NO_FATAL_FAILURE(calculate(slot == 2));
        EXPECT_TRUE(coloursFollowVerdicts()) << "calculated after deleting slot " << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Items, VerdictColours, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
