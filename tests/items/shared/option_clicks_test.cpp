// Options as the engineer meets them on every item form: a click runs the
// option's Click also when it is already on (code that sets it on again runs
// nothing), and Tab visits each option group once, at its selected option.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>
#include <map>

#include "items/item_list.h"
#include "support/app_fixture.h"
#include "support/road.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// A registered item, its typed case on the form, and a box whose typing
// puts its stored case under change.
struct CaseRow {
    ItemId id;
    const char* edited;
    const TypedCase& typed() const { return RegisteredItem(id).typedCase; }
};

const std::map<ItemId, const char*> kEdited = {
    {ItemId::Moya, "txt_L1"}, {ItemId::Doubuti, "txt_L"},    {ItemId::Mabasira, "txt_H"},
    {ItemId::Taifubari, "txt_L"}, {ItemId::Dekki, "txt_L"},  {ItemId::Bresu, "txt_P"},
    {ItemId::Stairs, "txt_L2"}, {ItemId::Seppan, "txt_L1"}, {ItemId::Kobari, "txt_L"},
};

// Every registered item: one without a box here fails its own test.
std::vector<CaseRow> Cases() {
    std::vector<CaseRow> rows;
    for (const ItemDescription* d : RegisteredItems()) {
        const auto edited = kEdited.find(d->design.id);
        rows.push_back({d->design.id, edited != kEdited.end() ? edited->second : nullptr});
    }
    return rows;
}

void PrintTo(const CaseRow& row, std::ostream* os) { *os << RegisteredItem(row.id).englishName; }

class OptionForm : public AppFixture {
protected:
    void open(ItemId id) {
        enterNewJob(QStringLiteral("J"));
        f = choose(id);
        ASSERT_NE(f, nullptr);
    }
    OptionBase* opt(const char* name) const { return dynamic_cast<OptionBase*>(f->ctl().widget(u(name))); }
    ListBox* list(const char* name) const { return f->ctl().get<ListBox>(u(name)); }
    // The item's typed case on the form of a new job, calculated and stored.
    void storeTypedCase(const CaseRow& row) {
        ASSERT_NO_FATAL_FAILURE(open(row.id));
        for (const char* o : row.typed().options) opt(o)->setValue(true);
        for (const auto& [box, text] : row.typed().texts) f->ctl().get<TextBox>(box)->setText(u(text));
        f->cmd("cmd1")->click();
        ASSERT_TRUE(f->hasResult()) << ui.lastText().toStdString();
        f->cmd("cmd_H")->click();
    }
    // A click on the indicator: a standard option answers only there and on its caption.
    void click(OptionBase* o) const {
        QAbstractButton* b = o->button();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(8, b->width() / 2), b->height() / 2));
    }

    ItemForm* f = nullptr;
};

}  // namespace

// --- A click on an option that is already on -------------------------------

class SlotClickedAgain : public OptionForm, public ::testing::WithParamInterface<CaseRow> {};

TEST_P(SlotClickedAgain, PutsTheStoredCaseUnderChangeBackOnTheForm) {
    const CaseRow& row = GetParam();
    ASSERT_NE(row.edited, nullptr) << "no box to edit";
    ASSERT_NO_FATAL_FAILURE(storeTypedCase(row));
    ASSERT_EQ(f->selectedSlot(), 1);
    ASSERT_EQ(f->slotTick(1)->value(), 1);
    const QString result = f->resultLabel()->caption();
    const QString itemFile = QDir(DataFileFolder()).filePath(f->FileName());
    const QByteArray stored = root->bytes(u("DataFile/") + f->FileName());

    // Typing puts the stored case under change.
    TextBox* edited = f->ctl().get<TextBox>(row.edited);
    const QString typed = edited->text();
    road::TypeOver(edited, QStringLiteral("7"));
    ASSERT_EQ(f->slotTick(1)->value(), 0);
    ASSERT_FALSE(f->hasResult());

    // Code that turns the selected slot on again runs nothing.
    f->slotOption(1)->setValue(true);
    EXPECT_EQ(edited->text(), QStringLiteral("7"));
    EXPECT_EQ(f->slotTick(1)->value(), 0);

    // The engineer's click stores it again: its record back on the form, the
    // stored results shown without recalculating, the tick on.
    click(f->slotOption(1));
    EXPECT_EQ(edited->text(), typed);
    EXPECT_EQ(f->resultLabel()->caption(), result);
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    EXPECT_EQ(f->selectedSlot(), 1);
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());
    EXPECT_TRUE(QFile::exists(itemFile));
    EXPECT_EQ(root->bytes(u("DataFile/") + f->FileName()), stored);
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Items, SlotClickedAgain, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(RegisteredItem(info.param.id).englishName); });

// A composition begun in an input method over a box's selected text takes
// the text away as a typed key does, and is an edit as a key is: the results
// go, the stored case is under change, and nothing is left for 保存 to store
// beside an empty box once the composition is given up (Escape). So is a
// replacement alone, with nothing committed or composed (the input method
// taking back the box's last character).
class BoxComposedOver : public OptionForm, public ::testing::WithParamInterface<CaseRow> {};

TEST_P(BoxComposedOver, ClearsTheResultsAsATypedKeyDoes) {
    const CaseRow& row = GetParam();
    ASSERT_NE(row.edited, nullptr) << "no box to edit";
    ASSERT_NO_FATAL_FAILURE(storeTypedCase(row));
    TextBox* edited = f->ctl().get<TextBox>(row.edited);
    const QString typed = edited->text();
    ASSERT_FALSE(typed.isEmpty());
    for (const bool replacement : {false, true}) {
        SCOPED_TRACE(replacement ? "a replacement alone" : "a composition over the selected text");
        if (replacement) {
            // The stored case back on the form, with its results.
            click(f->slotOption(1));
            ASSERT_EQ(edited->text(), typed);
            ASSERT_TRUE(f->hasResult());
        }
        ASSERT_EQ(f->slotTick(1)->value(), 1);
        edited->setFocus();
        if (replacement) {
            // The caret at the end, nothing selected, no key typed. (Where
            // the item's number boxes clear the results as they take the
            // focus, none are left to show here; the others still show them.)
            edited->focusCaretAtStart();
            edited->setCursorPosition(int(typed.size()));
            ASSERT_FALSE(edited->hasSelectedText());
            QInputMethodEvent takenBack;
            takenBack.setCommitString(QString(), -1, 1);
            QApplication::sendEvent(edited, &takenBack);
            EXPECT_EQ(edited->text(), typed.chopped(1));
        } else {
            edited->selectWhole();
            QInputMethodEvent composing(QStringLiteral("ご"), {});
            QApplication::sendEvent(edited, &composing);
        }
        EXPECT_FALSE(f->hasResult());
        EXPECT_EQ(f->slotTick(1)->value(), 0);
        EXPECT_FALSE(f->cmd("cmd_H")->isEnabled());
        if (!replacement) {
            QInputMethodEvent givenUp;
            QApplication::sendEvent(edited, &givenUp);
            EXPECT_EQ(edited->text(), QString());
            EXPECT_FALSE(f->hasResult());
            EXPECT_FALSE(f->cmd("cmd_H")->isEnabled());
        }
        EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Items, BoxComposedOver, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(RegisteredItem(info.param.id).englishName); });

struct FamilyRow {
    const char* name;
    ItemId id;
    const char* option;
    int defaultRow;  // the row the option chooses
};

class FamilyClickedAgain : public OptionForm, public ::testing::WithParamInterface<FamilyRow> {};

TEST_P(FamilyClickedAgain, RefillsTheListAtTheFamilysRow) {
    const FamilyRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row.id));
    OptionBase* family = opt(row.option);
    click(family);
    ListBox* cbo1 = list("cbo1");
    ASSERT_EQ(cbo1->ListIndex(), row.defaultRow);
    const int rows = cbo1->count();
    const QString chosen = cbo1->currentText();

    for (int other : {row.defaultRow + 1, -1}) {  // another row, then a typed text
        cbo1->setListIndex(other);
        if (other < 0) cbo1->setEditText(QStringLiteral("typed"));
        ASSERT_NE(cbo1->ListIndex(), row.defaultRow);
        click(family);
        EXPECT_TRUE(family->value());
        EXPECT_EQ(cbo1->ListIndex(), row.defaultRow) << other;
        EXPECT_EQ(cbo1->currentText(), chosen) << other;
        EXPECT_EQ(cbo1->count(), rows) << "filled once, not appended";
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Items, FamilyClickedAgain,
                         ::testing::Values(FamilyRow{"Purlin", ItemId::Moya, "opt_m", 1},
                                           FamilyRow{"Girt", ItemId::Doubuti, "opt_k1", 17},
                                           FamilyRow{"Stud", ItemId::Mabasira, "opt_k1", 17},
                                           FamilyRow{"WindBeam", ItemId::Taifubari, "opt_m", 8},
                                           FamilyRow{"Brace", ItemId::Bresu, "opt_t", 0},
                                           FamilyRow{"SecondaryBeam", ItemId::Kobari, "opt_i", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

class CountClickedAgain : public OptionForm {};

TEST_F(CountClickedAgain, RedrawsTheMarksOfItsLoads) {
    ASSERT_NO_FATAL_FAILURE(open(ItemId::Kobari));
    click(opt("opt6"));
    click(opt("opt_p2"));
    QWidget* spacing = f->ctl().widget("lbl_ab");
    ASSERT_TRUE(spacing->isVisibleTo(f));
    // Another load type redraws the sketch without the spacings.
    click(opt("opt5"));
    ASSERT_TRUE(opt("opt_p2")->value());
    ASSERT_FALSE(spacing->isVisibleTo(f));
    click(opt("opt_p2"));
    EXPECT_TRUE(spacing->isVisibleTo(f));
    EXPECT_EQ(f->ctl().get<CaptionLabel>("lbl_ab")->caption(), QStringLiteral("a1"));
    EXPECT_EQ(f->ctl().get<CaptionLabel>("lbl_Pd")->caption(), QStringLiteral("P2"));
}

// --- One Tab stop per option group --------------------------------------------

struct TabRow {
    const char* name;
    ItemId id;
    std::vector<const char*> on;  // options turned on first, in this order
    const char* from;
    const char* stops;  // what Tab visits next, in order
};

class GroupTabStops : public OptionForm, public ::testing::WithParamInterface<TabRow> {};

TEST_P(GroupTabStops, LandOnTheSelectedOptionAndLeaveTheGroup) {
    const TabRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(row.id));
    for (const char* o : row.on) opt(o)->setValue(true);
    f->ctl().widget(u(row.from))->setFocus(Qt::TabFocusReason);
    const QStringList want = u(row.stops).split(' ');
    QStringList seen;
    for (qsizetype i = 0; i < want.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << road::FocusedControl();
    }
    EXPECT_EQ(seen.join(' ').toStdString(), row.stops);
}

// Each group with its designed or a later option chosen; disabled controls
// (the case buttons before a result, greyed options and boxes) are skipped.
INSTANTIATE_TEST_SUITE_P(
    Items, GroupTabStops,
    ::testing::Values(
        TabRow{"PurlinFresh", ItemId::Moya, {}, "cmd1", "opt_A txt_A opt_ny txt_L2 txt_Wh opt1 opt_rm cbo1 opt_h1 chk_h1"},
        TabRow{"Purlin", ItemId::Moya, {"opt_B", "opt_nn", "opt3", "opt_k2", "opt_h3"}, "cmd1",
               "opt_B txt_A opt_nn opt3 opt_k2 cbo1 opt_h3 chk_h1"},
        TabRow{"Girt", ItemId::Doubuti, {"opt_dy", "opt3", "opt_y2", "opt_h5"}, "cmd1",
               "opt_dy opt3 opt_y2 cbo1 opt_h5 chk_h1"},
        TabRow{"GirtVertical", ItemId::Doubuti, {"opt_dt"}, "cmd1", "opt_dt opt1 opt_rm cbo1"},
        TabRow{"Stud", ItemId::Mabasira, {"opt_rm2", "opt_h10"}, "cmd1", "opt_rm2 cbo1 opt_h10 chk_h1"},
        TabRow{"WindBeam", ItemId::Taifubari, {"opt_m", "opt_h2"}, "cmd1", "opt_m cbo1 opt_h2 chk_h1"},
        TabRow{"DeckPlate", ItemId::Dekki, {"opt_S2", "opt3", "opt_Z2", "opt_h7"}, "txt_G",
               "opt_S2 txt_S opt3 cmd1 opt_h7 chk_h10"},
        TabRow{"DeckPlateSection", ItemId::Dekki, {"opt_S2", "opt_Z2"}, "chk_h1", "chk_yuki opt_Z2 txt3"},
        TabRow{"Brace", ItemId::Bresu, {"opt_y", "opt_b2", "opt_h10"}, "txt_L2",
               "opt_y opt_b2 cbo1 cmd1 opt_h10 chk_h1"},
        TabRow{"StairNoSnow", ItemId::Stairs, {"opt_S1"}, "txt_G", "opt_S1 txt_L1"},
        TabRow{"Stair", ItemId::Stairs, {"opt_S2", "opt_h4"}, "txt_G", "opt_S2 txt_S chk_yuki txt_L1"},
        TabRow{"StairSlots", ItemId::Stairs, {"opt_h4"}, "chk_h1", "opt_h4 txt_H"},
        TabRow{"FoldedPlate", ItemId::Seppan, {"opt3", "opt_nn", "opt_h4"}, "txt_W2", "opt3 opt_nn txt1"},
        TabRow{"FoldedPlateSlots", ItemId::Seppan, {"opt_h4"}, "cmd1", "opt_h4 chk_h8"},
        TabRow{"SecondaryBeamFresh", ItemId::Kobari, {}, "txt_B", "opt1 opt4 opt_L txt_w11"},
        TabRow{"SecondaryBeam", ItemId::Kobari, {"opt2", "opt6", "opt_S", "opt_p3"}, "txt_B",
               "opt2 opt6 opt_S txt_w11 txt_w12 opt_p3 txt_p11"},
        TabRow{"SecondaryBeamSlots", ItemId::Kobari, {"opt_rm2", "opt_h30"}, "txt_a4",
               "opt_rm2 cmd1 opt_h30 pic1 chk_h1"}),
    [](const auto& info) { return std::string(info.param.name); });

class GroupArrows : public OptionForm {};

// Inside a group the arrow keys move and choose, as the engineer's click.
TEST_F(GroupArrows, MoveThroughTheGroupAndChoose) {
    ASSERT_NO_FATAL_FAILURE(open(ItemId::Moya));
    opt("opt_rm")->button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(opt("opt_rm")->button(), Qt::Key_Down);
    EXPECT_EQ(road::FocusedControl(), QStringLiteral("opt_m"));
    EXPECT_TRUE(opt("opt_m")->value());
    EXPECT_FALSE(opt("opt_rm")->value());
    EXPECT_EQ(list("cbo1")->ListIndex(), 1);  // the channels, at their row
    QTest::keyClick(opt("opt_m")->button(), Qt::Key_Up);
    QTest::keyClick(opt("opt_rm")->button(), Qt::Key_Up);  // round to the last
    EXPECT_EQ(road::FocusedControl(), QStringLiteral("opt_y2"));
    EXPECT_TRUE(opt("opt_y2")->value());
    // Greyed options are passed over: a vertical girt keeps the simple span.
    f = choose(ItemId::Doubuti);
    opt("opt_dt")->setValue(true);
    opt("opt1")->button()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(opt("opt1")->button(), Qt::Key_Down);
    EXPECT_EQ(road::FocusedControl(), QStringLiteral("opt1"));
    EXPECT_TRUE(opt("opt1")->value());
}

// On the secondary beam an option that gets the focus while off turns on and
// runs its Click, whoever gives the focus: Tab into a group left unchosen
// (as a stored record may leave it) chooses its first option.
TEST_F(GroupArrows, ASecondaryBeamOptionTabbedIntoWhileOffTurnsOn) {
    ASSERT_NO_FATAL_FAILURE(open(ItemId::Kobari));
    for (const char* o : {"opt1", "opt2", "opt3"}) {
        QAbstractButton* b = opt(o)->button();
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    f->ctl().widget(u("txt_B"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(road::FocusedControl(), u("opt1"));
    EXPECT_TRUE(opt("opt1")->value());
    // The beam type's Click ran: the load types of a simple beam are open.
    EXPECT_TRUE(opt("opt4")->button()->isEnabled());
}
