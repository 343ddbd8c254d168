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
#include "items/item_list.h"
#include "support/app_fixture.h"
#include "support/registry_rows.h"
#include "support/road.h"

namespace {

// The labels drawn in one check's colour, and the label whose caption says
// whether the check failed.
struct Check {
    const char* verdict;
    const char* ngMark;  // in the verdict caption when it failed
    std::vector<const char*> labels;
};

// What these tests need of each registered item besides its typed case: the
// texts typed over it so that every check passes, the box and value that
// make the case fail, and its checks.
struct ItemRow {
    ItemId id;
    std::vector<std::pair<const char*, const char*>> passing;
    std::pair<const char*, const char*> failing;
    std::vector<Check> checks;
    const char* name() const { return RegisteredItem(id).englishName; }
    const TypedCase& typed() const { return RegisteredItem(id).typedCase; }
};

void PrintTo(const ItemRow& row, std::ostream* os) { *os << row.name(); }

const std::vector<Check> kThreeChecks = {{"lbl3", "NG", {"lbl1", "lbl2", "lbl3"}},
                                         {"lbl6", "NG", {"lbl4", "lbl5", "lbl6"}},
                                         {"lbl9", "NG", {"lbl7", "lbl8", "lbl9"}}};
const std::vector<Check> kTwoChecks = {{"lbl3", "NG", {"lbl1", "lbl2", "lbl3"}},
                                       {"lbl6", "NG", {"lbl4", "lbl5", "lbl6"}}};

const ItemRow kRows[] = {
    {ItemId::Moya, {{"txt_L1", "3"}}, {"txt_G", "6000"}, kThreeChecks},
    {ItemId::Doubuti, {{"txt_L", "3"}}, {"txt_W", "10000"}, kThreeChecks},
    {ItemId::Mabasira, {}, {"txt_W", "100000"}, kTwoChecks},
    {ItemId::Taifubari, {}, {"txt_W", "100000"},
     // The term label above both rows takes the shear check's colour.
     {{"lbl4", "NG", {"lbl2", "lbl3", "lbl4"}},
      {"lbl7", "NG", {"lbl1", "lbl5", "lbl6", "lbl7"}},
      {"lbl10", "NG", {"lbl8", "lbl9", "lbl10"}}}},
    {ItemId::Dekki, {}, {"txt_G", "200000"}, kTwoChecks},
    {ItemId::Bresu, {}, {"txt_P", "1200"},
     {{"lbl3", "NG", {"lbl1", "lbl2", "lbl3"}},
      {"lbl12", ">", {"lbl9", "lbl10", "lbl11", "lbl12", "lbl13", "lbl14", "lbl15"}}}},
    {ItemId::Stairs, {}, {"txt_G", "300000"}, kTwoChecks},
    {ItemId::Seppan, {}, {"txt_G", "50000"},
     {{"lbl3", "NG", {"lbl1", "lbl2", "lbl3"}}, {"lbl9", "NG", {"lbl7", "lbl8", "lbl9"}}}},
    {ItemId::Kobari, {}, {"txt_w12", "1000"}, kThreeChecks},
};

const ItemRow* RowOf(ItemId id) { return RowFor(kRows, id); }

// The registered items, in their order, each with its row.
std::vector<ItemRow> Items() { return InRegistryOrder(kRows); }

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
        for (const char* o : item.typed().options) dynamic_cast<OptionBase*>(f->ctl().widget(o))->setValue(true);
        for (const auto& [box, text] : item.typed().texts) f->ctl().get<TextBox>(box)->setText(QString::fromUtf8(text));
        for (const auto& [box, text] : item.passing) f->ctl().get<TextBox>(box)->setText(QString::fromUtf8(text));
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
    ASSERT_NO_FATAL_FAILURE(storeBoth(true));
    const ItemRow& other = *RowOf(row().id == ItemId::Moya ? ItemId::Doubuti : ItemId::Moya);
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

INSTANTIATE_TEST_SUITE_P(Items, VerdictColours, ::testing::ValuesIn(Items()),
                         [](const auto& info) { return std::string(info.param.name()); });

TEST(VerdictColourRows, EveryRegisteredItemHasOne) {
    for (const ItemDescription* d : RegisteredItems()) EXPECT_NE(RowOf(d->design.id), nullptr) << d->englishName;
}

}  // namespace
