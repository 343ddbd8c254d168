// Where the focus lands when a case is opened or an input is refused, and
// what the engineer's next key does there: a stored case reopened leaves the
// box that has the focus with its whole text selected, so typing replaces it;
// the caret put at the start after an input message stays there when the
// window becomes active only later.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <set>

#include "items/item_list.h"
#include "support/app_fixture.h"
#include "support/road.h"
#include "support/patience.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A stored case of an item: its typed case with options and texts added, the
// option whose Click moves the focus into a box when the case is opened, and
// that box (none: the focus stays on the clicked slot). The other slot
// clicked first is empty, or holds the typed case as it is (so that only the
// options it lacks are turned on again).
struct ReopenRow {
    const char* name;
    ItemId id;
    std::vector<const char*> options;
    std::vector<std::pair<const char*, const char*>> texts;
    const char* mover;
    const char* focus;
    bool besideTyped = false;
};

std::vector<ReopenRow> Rows() {
    std::vector<ReopenRow> rows = {
        {"PurlinRatio", ItemId::Moya, {"opt_A"}, {}, "opt_A", "txt_A"},
        {"PurlinAngle", ItemId::Moya, {"opt_B"}, {}, "opt_B", "txt_A"},
        {"PurlinEaves", ItemId::Moya, {"opt_ny"}, {{"txt_L2", "0.5"}, {"txt_Wh", "1500"}}, "opt_ny", "txt_L2", true},
        // The slope's option comes later in the record: its box wins.
        {"PurlinEavesAndAngle", ItemId::Moya, {"opt_B", "opt_ny"},
         {{"txt_A", "3"}, {"txt_L2", "0.5"}, {"txt_Wh", "1500"}}, "opt_B", "txt_A"},
    };
    for (const ItemDescription* d : RegisteredItems())
        if (d->design.id != ItemId::Moya) rows.push_back({d->englishName, d->design.id, {}, {}, nullptr, nullptr});
    return rows;
}

void PrintTo(const ReopenRow& row, std::ostream* os) { *os << row.name; }

class CaseFocus : public AppFixture {
protected:
    void open(ItemId id) {
        enterNewJob(QStringLiteral("J"));
        f = choose(id);
        ASSERT_NE(f, nullptr);
    }
    OptionBase* opt(const char* name) const { return dynamic_cast<OptionBase*>(f->ctl().widget(u(name))); }
    TextBox* box(const char* name) const { return f->ctl().get<TextBox>(u(name)); }
    // The item's typed case with these added, calculated and stored.
    void store(const std::vector<const char*>& options, const std::vector<std::pair<const char*, const char*>>& texts,
               int slot) {
        const TypedCase& typed = RegisteredItem(f->item().id).typedCase;
        for (const char* o : typed.options) opt(o)->setValue(true);
        for (const char* o : options) opt(o)->setValue(true);
        for (const auto& [b, text] : typed.texts) box(b)->setText(u(text));
        for (const auto& [b, text] : texts) box(b)->setText(u(text));
        f->cmd("cmd1")->click();
        ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
        f->cmd("cmd_H")->click();
        ASSERT_EQ(f->selectedSlot(), slot);
        ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    }
    void click(OptionBase* o) const {
        QAbstractButton* b = o->button();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(8, b->width() / 2), b->height() / 2));
    }

    ItemForm* f = nullptr;
};

class ReopenedCase : public CaseFocus, public ::testing::WithParamInterface<ReopenRow> {};

// Another slot clicked, then the case's own again: the options' Clicks put
// the focus into a box while it is still empty, and the record fills it
// after. The box shows its whole text selected; a key typed replaces it, and
// keys typed in one batch are all kept.
TEST_P(ReopenedCase, LeavesTheFocusedBoxWhollySelected) {
    const ReopenRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row.id));
    ASSERT_NO_FATAL_FAILURE(store(row.options, row.texts, 1));
    if (row.besideTyped) {
        ASSERT_NO_FATAL_FAILURE(store({}, {}, 2));
    }

    click(f->slotOption(2));
    click(f->slotOption(1));
    ASSERT_EQ(f->selectedSlot(), 1);
    ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    const QString want = row.focus ? u(row.focus) : f->slotOption(1)->button()->objectName();
    ASSERT_EQ(road::FocusedControl(), want);
    if (!row.focus) return;

    TextBox* focused = box(row.focus);
    const QString text = focused->text();
    ASSERT_FALSE(text.isEmpty());
    for (bool settled : {false, true}) {
        if (settled) QCoreApplication::processEvents();
        EXPECT_EQ(focused->selectedText(), text) << "settled " << settled;
    }
    QTest::keyClicks(focused, QStringLiteral("56"));
    QCoreApplication::processEvents();
    QTest::keyClick(focused, Qt::Key_7);
    EXPECT_EQ(focused->text(), QStringLiteral("567"));
}

INSTANTIATE_TEST_SUITE_P(Items, ReopenedCase, ::testing::ValuesIn(Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The table above holds every option, on every item, whose Click moves the
// focus into a box: each option is turned on from code, as opening a case
// does, and the box it lands in named.
TEST_F(CaseFocus, TheOptionsThatMoveTheFocusAreAllReopened) {
    std::set<std::string> want;
    for (const ReopenRow& row : Rows())
        if (row.mover) want.insert(std::string(RegisteredItem(row.id).englishName) + " " + row.mover + " " + row.focus);
    std::set<std::string> seen;
    enterNewJob(QStringLiteral("J"));
    for (const ItemDescription* d : RegisteredItems()) {
        f = choose(d->design.id);
        ASSERT_NE(f, nullptr);
        std::set<QAbstractButton*> slotButtons;
        for (int n = 1; n <= f->item().caseSlots; ++n) slotButtons.insert(f->slotOption(n)->button());
        for (QAbstractButton* b : f->findChildren<QAbstractButton*>()) {
            auto* o = dynamic_cast<OptionBase*>(b);
            if (!o || slotButtons.count(b) || !b->isEnabled()) continue;
            f->cmd("cmd1")->setFocus(Qt::OtherFocusReason);
            o->setValue(false);
            o->setValue(true);
            if (dynamic_cast<TextBox*>(QApplication::focusWidget()))
                seen.insert(std::string(d->englishName) + " " + b->objectName().toStdString() + " " +
                            road::FocusedControl().toStdString());
        }
        ui.shown.clear();
    }
    EXPECT_EQ(seen, want);
}

// "計　算" refused while the window is not active (as when the message has
// just closed and the window system has not yet given the window back): the
// box gets the focus only once the window is active, and then shows the
// caret at the start with nothing selected, as the refusal put it.
TEST_F(CaseFocus, TheCaretPutAtTheStartAfterAMessageStaysWhenTheWindowBecomesActive) {
    ASSERT_NO_FATAL_FAILURE(open(ItemId::Moya));
    const TypedCase& typed = RegisteredItem(ItemId::Moya).typedCase;
    for (const char* o : typed.options) opt(o)->setValue(true);
    for (const auto& [b, text] : typed.texts) box(b)->setText(u(text));
    TextBox* span = box("txt_L1");
    road::TypeOver(span, QStringLiteral("2e100"));
    QCoreApplication::processEvents();

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kPatienceMs));
    f->cmd("cmd1")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("入力値が大きすぎるか小さすぎるため、計算できません。"));
    ASSERT_FALSE(span->hasFocus());

    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kPatienceMs));
    QCoreApplication::processEvents();
    ASSERT_TRUE(span->hasFocus());
    EXPECT_FALSE(span->hasSelectedText()) << span->selectedText().toStdString();
    EXPECT_EQ(span->cursorPosition(), 0);
    QTest::keyClick(span, Qt::Key_1);
    EXPECT_EQ(span->text(), QStringLiteral("12e100"));
}

}  // namespace
