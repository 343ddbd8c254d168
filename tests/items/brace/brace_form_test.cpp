// The brace form on real widgets: checks in order, the material and weld
// group, screen verdicts, storing, reopening, deleting and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <functional>

#include "common/palette.h"
#include "common/state.h"
#include "items/brace/brace_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/page_surface.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"
#include "support/road.h"

namespace {

// Decodes a UTF-8 literal, so that the Japanese captions, list rows and messages in these tests
// compare as QString.
QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Each test starts in a new job named J with the brace form chosen; ui records the messages, beeps
// and printer, root the files written, and main the shell's windows.
class BraceFormTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        chooseBraces();
    }
    // Kept apart from SetUp because a reopened job has to choose the brace item again before its
    // form can be read.
    void chooseBraces() { f = choose<Form8>(ItemId::Bresu); }
    // Each pair is a box name and its UTF-8 text; a later pair for the same box overwrites an
    // earlier one.
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(u(t.text));
    }
    // The worked panel: P 12, n 2, 4 m × 3 m; φ16 (row 2) with HTB M16 (row
    // 1), weld 6 mm × 5 cm.
    void workedCase(const char* no = "7.1", const char* place = "R1") {
        // Both options are set first and the two list rows last. Choosing a material refills cbo1
        // at row 0, so rows set before the options would not survive.
        f->opt("opt_s")->setValue(true);
        f->opt("opt_b1")->setValue(true);
        type({{"txt_o", no}, {"txt_M", place}, {"txt_P", "12"}, {"txt_N", "2"}, {"txt_L1", "4"}, {"txt_L2", "3"},
              {"txt_T", "6"}, {"txt_L", "5"}});
        f->list("cbo1")->setListIndex(2);
        f->list("cbo2")->setListIndex(1);
    }
    void calculate() { f->cmd("cmd1")->click(); }
    void store() { f->cmd("cmd_H")->click(); }
    QString shown(const char* l) { return f->label(l)->caption(); }
    void expectColour(std::initializer_list<const char*> labels, int colour) {
        for (const char* l : labels) EXPECT_EQ(f->label(l)->foreColor(), colour) << l;
    }

    Form8* f = nullptr;
};

TEST_F(BraceFormTest, LoadsRoundBarsAndBoltsAndSwitchesMaterial) {
    EXPECT_TRUE(f->opt("opt_s")->value());
    EXPECT_TRUE(f->opt("opt_b1")->value());
    EXPECT_EQ(f->list("cbo1")->count(), 7);
    EXPECT_EQ(f->list("cbo1")->currentText(), u(" φ１２"));
    EXPECT_EQ(f->list("cbo2")->count(), 5);
    EXPECT_EQ(f->list("cbo2")->currentText(), u(" Ｍ１２"));
    EXPECT_TRUE(f->box("txt_T")->isEnabled());
    EXPECT_EQ(shown("lbl9"), u("溶接"));
    EXPECT_EQ(f->slotCount(), 10);

    workedCase();
    calculate();
    ASSERT_EQ(shown("lbl2"), u("0.276"));
    // Flat bar: list refilled at row 0, weld boxes emptied and disabled,
    // results cleared; the case buttons are left alone.
    const bool saveEnabled = f->cmd("cmd_H")->isEnabled();
    // saveEnabled is taken before the switch so the test can show that the material options leave
    // the store button as they found it.
    f->opt("opt_t")->button()->click();
    EXPECT_EQ(f->list("cbo1")->count(), 8);
    EXPECT_EQ(f->list("cbo1")->currentText(), u(" ＦＢ－６×６５"));
    EXPECT_EQ(f->list("cbo2")->ListIndex(), 0);
    EXPECT_TRUE(f->box("txt_T")->text().isEmpty() && f->box("txt_L")->text().isEmpty());
    EXPECT_FALSE(f->box("txt_T")->isEnabled() || f->box("txt_L")->isEnabled());
    for (const char* l : {"lbl2", "lbl3", "lbl6", "lbl9", "lbl11"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
    EXPECT_EQ(f->cmd("cmd_H")->isEnabled(), saveEnabled);
    f->opt("opt_y")->button()->click();
    EXPECT_EQ(f->list("cbo1")->currentText(), u(" Ｌ－６５×６５×６"));
    // Back to round bar: boxes enabled but still empty.
    f->opt("opt_s")->button()->click();
    EXPECT_TRUE(f->box("txt_T")->isEnabled());
    EXPECT_TRUE(f->box("txt_T")->text().isEmpty());
    EXPECT_EQ(shown("lbl9"), u("溶接"));
}

TEST_F(BraceFormTest, InputChecksRunInTheirOrder) {
    // As after opening a never-used slot: no material chosen.
    f->opt("opt_s")->setValue(false);
    // Each step fills one more box on top of those the earlier steps filled, so exactly one check
    // can fail at a time. The expected message and focus belong to the first box still missing.
    struct Step {
        std::function<void(Form8*)> fill;
        const char* message;
        const char* focus;
    };
    auto text = [](const char* box, const char* t) {
        return [box, t](Form8* f) { f->box(box)->setText(u(t)); };
    };
    const Step steps[] = {
        {[](Form8*) {}, "§番号を入力してください。", "txt_o"},
        {text("txt_o", "0"), "使用箇所を入力してください。", "txt_M"},
        {text("txt_M", "0"), "水平力を入力してください。", "txt_P"},
        {text("txt_P", "12"), "ブレースの本数を入力してください。", "txt_N"},
        {text("txt_N", "2"), "ブレースの長辺長さを入力してください。", "txt_L1"},
        {text("txt_L1", "4"), "ブレースの短辺長さを入力してください。", "txt_L2"},
        {text("txt_L2", "3"), "使用材料を選択してください。", "opt_s"},
        {[](Form8* f) { f->opt("opt_s")->setValue(true); }, "溶接の厚さを入力してください。", "txt_T"},
        {text("txt_T", "6"), "溶接の長さを入力してください。", "txt_L"},
    };
    for (const Step& s : steps) {
        s.fill(f);
        ui.shown.clear();
        calculate();
        // Exactly one message per attempt: the checks stop at the first fault and never stack
        // messages.
        ASSERT_EQ(ui.shown.size(), 1u) << s.message;
        EXPECT_EQ(ui.shown[0].text, u(s.message));
        EXPECT_EQ(ui.shown[0].title, u("エラーメッセージ"));
        EXPECT_EQ(focusName(), u(s.focus)) << s.message;
        // When the refused control is a line edit, the caret must sit at its start once pending
        // events have run.
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            QCoreApplication::processEvents();
            EXPECT_EQ(box->cursorPosition(), 0) << s.focus;
        }
        // A refused calculation leaves the ratio caption empty.
        EXPECT_TRUE(shown("lbl2").isEmpty());
    }
    f->box("txt_L")->setText("5");
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    // cbo1 is still at its default row 0, φ12. T is 10 and the allowable is 18×1.131 = 20.358, so
    // the ratio is 0.4912.
    EXPECT_EQ(shown("lbl2"), u("0.491"));  // φ12: 10/(18×1.131)
    EXPECT_EQ(focusName(), u("cmd_H"));
    // A successful calculation alone, without storing, sets the brace tick on form2 to 1.
    EXPECT_EQ(main->form2()->tick(ItemId::Bresu)->value(), 1);
}

TEST_F(BraceFormTest, DivisorsNonNumbersAndUnlistedRowsAreRefused) {
    workedCase();
    struct Bad {
        const char* box;
        const char* text;
        const char* message;
    };
    // Zero divisors, text with units, negatives and "00" are each refused with the message for
    // that box.
    const Bad bad[] = {
        {"txt_P", "0", "水平力を入力してください。"},        {"txt_P", "12kN", "水平力を入力してください。"},
        {"txt_P", "-12", "水平力を入力してください。"},
        {"txt_N", "0.0", "ブレースの本数を入力してください。"},  {"txt_N", "-2", "ブレースの本数を入力してください。"},
        {"txt_L1", "-4", "ブレースの長辺長さを入力してください。"},
        {"txt_L2", "00", "ブレースの短辺長さを入力してください。"},
        {"txt_T", "0", "溶接の厚さを入力してください。"},    {"txt_T", "0.0", "溶接の厚さを入力してください。"},
        {"txt_L", "-5", "溶接の長さを入力してください。"},
    };
    // Each bad text is put back to the worked value afterwards, so every row meets only its own
    // fault.
    for (const Bad& b : bad) {
        const QString good = f->box(b.box)->text();
        f->box(b.box)->setText(u(b.text));
        ui.shown.clear();
        calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << b.box << " " << b.text;
        EXPECT_EQ(ui.shown[0].text, u(b.message)) << b.text;
        EXPECT_EQ(focusName(), u(b.box)) << b.text;
        f->box(b.box)->setText(good);
    }
    // A force of 0.0 is no divisor: it passes.
    f->box("txt_P")->setText("0.0");
    // Unlike "0", the force text "0.0" is accepted. With P 0, T is 0 and the ratio shows 0.000.
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(shown("lbl2"), u("0.000"));
    f->box("txt_P")->setText("12");

    // Texts typed over the lists are no rows.
    f->list("cbo1")->setEditText(u("φ15"));
    // An edited list text that matches no row is refused as if no row were chosen, and the focus
    // goes to that list.
    calculate();
    EXPECT_EQ(ui.lastText(), u("使用材料を選択してください。"));
    EXPECT_EQ(QApplication::focusWidget(), f->list("cbo1"));
    f->list("cbo1")->setListIndex(2);
    f->list("cbo2")->setEditText(u("M18"));
    calculate();
    EXPECT_EQ(ui.lastText(), u("取付ボルトを選択してください。"));
    EXPECT_EQ(QApplication::focusWidget(), f->list("cbo2"));
    EXPECT_TRUE(shown("lbl2").isEmpty());
}

TEST_F(BraceFormTest, FlatBarSkipsTheWeldAndRefusesAHoleWiderThanTheBar) {
    workedCase();
    f->opt("opt_t")->setValue(true);  // FB-6×65
    f->list("cbo2")->setListIndex(4);  // M24: 3.9 − 4.524 < 0
    // With no results shown, the store button stays disabled.
    ui.shown.clear();
    calculate();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), u("ボルト径が部材に対して大きすぎます。"));
    EXPECT_EQ(QApplication::focusWidget(), f->list("cbo2"));
    EXPECT_TRUE(shown("lbl2").isEmpty() && shown("lbl3").isEmpty());
    EXPECT_FALSE(f->cmd("cmd_H")->isEnabled());

    // M16 fits: the weld rows stay empty, ordinary bolts show no kind.
    f->list("cbo2")->setListIndex(1);
    // M16 leaves a net area of 3.9 − 2.011 = 1.889 cm2, and 23.5×1.889 = 44.3915 kN. Ordinary
    // bolts give 0.47 bolts, which rounds up to 1, and lbl5 shows no bolt kind.
    f->opt("opt_b2")->setValue(true);
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(shown("lbl2"), u("0.225"));  // 10/(23.5×1.889)
    EXPECT_EQ(shown("lbl3"), u("<  1 ∴O.K"));
    EXPECT_EQ(shown("lbl5"), QString());
    EXPECT_EQ(shown("lbl6"), u("1"));
    EXPECT_EQ(shown("lbl7"), u("－"));
    EXPECT_EQ(shown("lbl8"), u(" Ｍ１６"));
    for (const char* l : {"lbl9", "lbl10", "lbl11", "lbl12", "lbl13", "lbl14", "lbl15"})
        EXPECT_TRUE(shown(l).isEmpty()) << l;
}

// The worked case first: T 10, an HTB M16 capacity of 45.2475 gives one bolt, and ρ = 10/(5·0.6) =
// 3.333 against fw 13.5, with no beep.
TEST_F(BraceFormTest, ScreenVerdictsAtTheirLimits) {
    workedCase();
    calculate();
    EXPECT_EQ(shown("lbl2"), u("0.276"));
    EXPECT_EQ(shown("lbl3"), u("<  1 ∴O.K"));
    EXPECT_EQ(shown("lbl5"), u("HTB"));
    EXPECT_EQ(shown("lbl6"), u("1"));
    EXPECT_EQ(shown("lbl8"), u(" Ｍ１６"));
    EXPECT_EQ(shown("lbl11"), u("3.333"));
    EXPECT_EQ(shown("lbl12"), u("<"));
    EXPECT_EQ(shown("lbl14"), u("13.5"));
    EXPECT_EQ(shown("lbl15"), u("kN/cm2"));
    EXPECT_EQ(ui.beeps, 0);

    struct Row {
        const char* name;
        Typed a, b;
        const char* ratio;
        const char* verdict;
        int tensionColour;
        const char* bolts;
        const char* sign;
        int weldColour;
        int beeps;
    };
    // φ16, HTB M16 (fso·Ano 45.2475): P sets T, a and Lw set ρ.
    const Row rows[] = {
        // T 36.198 = Ta exactly; 0.80 bolts; ρ 36.198/2.681... < 13.5.
        {"ratio exactly 1", {"txt_P", "43.4376"}, {"txt_L", "5"}, "1.000", "<  1 ∴O.K", kColorOk, "1", "<", kColorOk,
         0},
        // T 3·45.2475 = 135.7425: ratio 3.75 NG, exactly 3 bolts; ρ huge.
        {"three bolts", {"txt_P", "162.891"}, {"txt_L", "100"}, "3.750", ">  1 ∴NG", kColorNg, "3", "<", kColorOk, 1},
        // ρ exactly 13.5 passes: T 10 over a 6 mm × (10/8.1) cm weld.
        {"weld at fw", {"txt_P", "12"}, {"txt_L", "1.23456790123457"}, "0.276", "<  1 ∴O.K", kColorOk, "1", "<",
         kColorOk, 0},
        {"weld over fw", {"txt_P", "12"}, {"txt_L", "1.2"}, "0.276", "<  1 ∴O.K", kColorOk, "1", ">", kColorNg, 1},
    };
    // Every row starts again from the worked case and then overrides P and Lw. T = (P/2)·5/3, so P
    // 43.4376 gives N 21.7188 and T 36.198.
    for (const Row& r : rows) {
        workedCase();
        type({r.a, r.b});
        // The beep count is reset for each row. One beep comes with each NG: the tension in "three
        // bolts", the weld in "weld over fw", where ρ = 10/(1.2·0.6) = 13.89.
        ui.beeps = 0;
        calculate();
        EXPECT_EQ(shown("lbl2"), u(r.ratio)) << r.name;
        EXPECT_EQ(shown("lbl3"), u(r.verdict)) << r.name;
        // The colour applies to the whole group: lbl1 to lbl3 for the tension and lbl9 to lbl15
        // for the weld.
        expectColour({"lbl1", "lbl2", "lbl3"}, r.tensionColour);
        EXPECT_EQ(shown("lbl6"), u(r.bolts)) << r.name;
        EXPECT_EQ(shown("lbl12"), u(r.sign)) << r.name;
        expectColour({"lbl9", "lbl10", "lbl11", "lbl12", "lbl13", "lbl14", "lbl15"}, r.weldColour);
        EXPECT_EQ(ui.beeps, r.beeps) << r.name;
    }
}

TEST_F(BraceFormTest, EditingClearsAsEachControlSaysAndEnterFollowsTheChain) {
    workedCase();
    calculate();
    store();
    // The stored case ticks slot 1, and the later check shows editing drops that tick to 0.
    ASSERT_EQ(f->slotTick(1)->value(), 1);

    // The § number and place clear only on a click; the material options
    // never on focus.
    f->box("txt_o")->setFocus();
    // Only a key, with no click, goes into the § box, so the results must survive. Focusing a
    // material option leaves them too.
    QTest::keyClick(f->box("txt_o"), Qt::Key_2);
    f->opt("opt_t")->button()->setFocus();
    EXPECT_FALSE(shown("lbl2").isEmpty());

    // Enter walks the round-bar chain and stops in txt_L.
    f->box("txt_o")->setFocus();
    // txt_L appears twice: Enter in the last round-bar box keeps the focus there.
    for (const char* next : {"txt_M", "txt_P", "txt_N", "txt_L1", "txt_L2", "txt_T", "txt_L", "txt_L"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), u(next));
    }
    EXPECT_TRUE(shown("lbl2").isEmpty());
    EXPECT_EQ(f->slotTick(1)->value(), 0);  // under change
    // While the case is under change, store, print, preview and delete are all disabled.
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"}) EXPECT_FALSE(f->cmd(b)->isEnabled());

    // Enter in the section list goes to "計　算" and keeps the results that
    // appeared while it had the focus.
    f->list("cbo1")->setFocus();
    // The three form methods are called directly rather than clicking cmd1, so results reappear
    // while cbo1 keeps the focus.
    f->Hensuu();
    f->Keisan_H1();
    f->GamenHyouji();
    ASSERT_FALSE(shown("lbl2").isEmpty());
    QTest::keyClick(f->list("cbo1")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(focusName(), u("cmd1"));
    EXPECT_FALSE(shown("lbl2").isEmpty());
    // The bolt options and the bolt list clear on focus.
    f->opt("opt_b2")->button()->setFocus();
    // Focusing the bolt option clears the results. The calculate that follows moves the focus to
    // cmd_H, so focusing cbo2 next is a real focus change.
    EXPECT_TRUE(shown("lbl2").isEmpty());
    calculate();
    f->list("cbo2")->setFocus();
    EXPECT_TRUE(shown("lbl2").isEmpty());

    // A click into the place clears.
    calculate();
    ASSERT_FALSE(shown("lbl2").isEmpty());
    // A mouse click into the place box clears the results, unlike the key typed into txt_o.
    QTest::mouseClick(f->box("txt_M"), Qt::LeftButton);
    EXPECT_TRUE(shown("lbl2").isEmpty());

    // With a flat bar Enter in txt_L2 stays there, and clears.
    f->opt("opt_t")->setValue(true);
    // cbo2 is set to row 1 after the material change, so the flat bar is calculated with M16.
    f->list("cbo2")->setListIndex(1);
    calculate();
    ASSERT_FALSE(shown("lbl2").isEmpty());
    f->box("txt_L2")->setFocus();
    // The same direct recalculation as above, so that Enter in txt_L2 meets shown results with the
    // focus already there.
    f->Hensuu();
    f->Keisan_H1();
    f->GamenHyouji();
    ASSERT_FALSE(shown("lbl2").isEmpty());
    QTest::keyClick(f->box("txt_L2"), Qt::Key_Return);
    EXPECT_EQ(focusName(), u("txt_L2"));
    EXPECT_TRUE(shown("lbl2").isEmpty());
}

TEST_F(BraceFormTest, TabVisitsTheWeldBoxesAfterThePrintButtons) {
    // Steps along the focus chain, skipping widgets that take no Tab focus and unnamed ones, such
    // as a list's own edit.
    auto nextStop = [](QWidget* w) {
        do w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty());  // a list's own edit
        return w->objectName();
    };
    // txt_L2 leads to opt_s, and cmd3 to txt_T, so the weld boxes sit at the end of the tab order,
    // just before cbo2.
    EXPECT_EQ(nextStop(f->box("txt_L2")), u("opt_s"));
    EXPECT_EQ(nextStop(f->list("cbo1")), u("cmd1"));
    EXPECT_EQ(nextStop(f->cmd("cmd_E")), u("opt_h1"));
    EXPECT_EQ(nextStop(f->slotTick(10)), u("cmd2"));
    EXPECT_EQ(nextStop(f->cmd("cmd3")), u("txt_T"));
    EXPECT_EQ(nextStop(f->box("txt_L")), u("cbo2"));
}

TEST_F(BraceFormTest, StoringWritesTheFilesAndReopeningRecalculates) {
    workedCase();
    calculate();
    store();
    EXPECT_EQ(f->slotOption(1)->text(), u("R1"));
    const QByteArray item = root->bytes("DataFile/J_Bresu.text");
    const QList<QByteArray> lines = item.split('\n');
    // Eleven pieces: ten slot lines, each ending in \r, plus the empty piece after the last
    // newline.
    ASSERT_EQ(lines.size(), 11);
    // Slot 1 holds the inputs, the three material and two bolt flags, the list rows 2 and 1, the
    // shown captions in the file's byte encoding, the section and bolt areas 2.011 and 2.011, and
    // two more flags.
    EXPECT_EQ(lines[0], QByteArray("\"7.1\",\"R1\",12,2,4,3,6,5,#TRUE#,#FALSE#,#FALSE#,2,1,"
                                   "\"0.276\",\"<  1 \x81\x88O.K\",\"HTB\",\"1\",\"\x81\x7c\",\" \x82l\x82P\x82U\","
                                   "\"\x97n\x90\xda\",\"\x83\xcf\x81\x81\",\"3.333\",\"<\",\"\x82\x86w\x81\x81\","
                                   "\"13.5\",\"kN/cm2\",\" \x83\xd3\x82P\x82U\",\" \x82l\x82P\x82U\",2.011,2.011,"
                                   "#TRUE#,#FALSE#\r"));
    // An unused slot is 31 commas, that is, 32 empty fields.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(lines[i], QByteArray(31, ',') + "\r") << i;
    const QList<QByteArray> job = root->bytes("J").split('\n');
    // Storing adds a block of twenty lines to the job file; after the delete at the end it has
    // twelve pieces again.
    ASSERT_EQ(job.size(), 11 + 20 + 1);
    EXPECT_EQ(job[7], QByteArray(" 1 \r"));
    EXPECT_EQ(job[11], QByteArray("R1\r"));
    EXPECT_EQ(job[12], QByteArray("\r"));
    EXPECT_EQ(job[21], QByteArray(" 1 \r"));
    EXPECT_EQ(job[22], QByteArray(" 0 \r"));

    // Reopen the job: the case comes back calculated afresh.
    main->FileNew();
    // Opening the job through form19's existing-job option loads the stored case afresh.
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    chooseBraces();
    // The reopened case is recalculated, not just read back: lbl2 shows again and preview is
    // enabled.
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    EXPECT_EQ(f->box("txt_P")->text(), u("12"));
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 2);
    EXPECT_EQ(f->list("cbo2")->ListIndex(), 1);
    EXPECT_EQ(shown("lbl2"), u("0.276"));
    EXPECT_EQ(shown("lbl8"), u(" Ｍ１６"));
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());

    // A never-used slot opens empty: no material, no bolt kind.
    f->slotOption(3)->setValue(true);
    // Slot 3 has never been stored, so it opens with empty boxes and no option chosen.
    EXPECT_TRUE(f->box("txt_o")->text().isEmpty());
    EXPECT_FALSE(f->opt("opt_s")->value() || f->opt("opt_t")->value() || f->opt("opt_y")->value());
    EXPECT_FALSE(f->opt("opt_b1")->value() || f->opt("opt_b2")->value());
    EXPECT_TRUE(f->slotOption(3)->text().isEmpty());

    // Deleting the only case deletes the item file and the brace block.
    f->slotOption(1)->setValue(true);
    // Deleting the only case removes the item file and the form2 tick, and resets the form to
    // round bar.
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Bresu.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Bresu)->value(), 0);
    EXPECT_TRUE(f->slotOption(1)->text().isEmpty());
    EXPECT_TRUE(f->opt("opt_s")->value());
    // The reset runs the round-bar Click although the round bar was chosen:
    // both lists back at row 0.
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 0);
    EXPECT_EQ(f->list("cbo2")->ListIndex(), 0);
    EXPECT_EQ(root->bytes("J").split('\n').size(), 12);
}

TEST_F(BraceFormTest, AHandEditedFileWithARowOutsideItsListIsRefusedWhole) {
    workedCase();
    calculate();
    store();
    QList<QByteArray> lines = root->bytes("DataFile/J_Bresu.text").split('\n');
    const QByteArray good = lines[0];
    struct Bad {
        const char* name;
        QByteArray from, to;
    };
    const Bad bad[] = {
        {"bolt row 5 of 5", ",2,1,\"0.276\"", ",2,5,\"0.276\""},
        {"round bar row 7 of 7", ",2,1,\"0.276\"", ",7,1,\"0.276\""},
        {"text for a number", "\"R1\",12,", "\"R1\",\"12\","},
    };
    // Each edit replaces one field of the good line. cbo2 has rows 0 to 4 and cbo1 rows 0 to 6, so
    // rows 5 and 7 are outside their lists.
    for (const Bad& b : bad) {
        lines[0] = QByteArray(good).replace(b.from, b.to);
        ASSERT_NE(lines[0], good) << b.name;
        root->write("DataFile/J_Bresu.text", lines.join('\n'));
        ui.shown.clear();
        // Switching slot 1 off and on makes the form read the edited file again.
        f->slotOption(1)->setValue(false);
        f->slotOption(1)->setValue(true);
        ASSERT_EQ(ui.shown.size(), 1u) << b.name;
        // The one message names the file, the form keeps the case it had, and the file is left as
        // edited.
        EXPECT_TRUE(ui.lastText().contains(u("J_Bresu.text"))) << b.name;
        EXPECT_EQ(f->box("txt_P")->text(), u("12")) << b.name;  // the form keeps its case
        EXPECT_EQ(root->bytes("DataFile/J_Bresu.text"), lines.join('\n')) << b.name;
    }
}

TEST_F(BraceFormTest, StoresOnlyTheMemberAndBoltTheShownResultsCameFrom) {
    workedCase();
    calculate();
    // The bolt row changed from code, without the list's focus clearing.
    f->list("cbo2")->setListIndex(4);
    // The results on screen came from M16 while cbo2 now shows M24, so storing is refused and
    // nothing is written.
    ui.shown.clear();
    store();
    EXPECT_EQ(ui.lastText(), u("「計算」をクリックしてください。"));
    EXPECT_FALSE(root->exists("DataFile/J_Bresu.text"));
    EXPECT_EQ(f->slotTick(1)->value(), 0);
    calculate();
    store();
    const QList<QByteArray> fields = root->bytes("DataFile/J_Bresu.text").split('\n')[0].split(',');
    // Field 29 is the bolt area and field 12 the bolt row, both now from M24.
    EXPECT_EQ(fields[29], QByteArray("4.524"));
    EXPECT_EQ(fields[12], QByteArray("4"));
}

TEST_F(BraceFormTest, PrintAllPutsTwoCasesAPage) {
    // Slots 1, 2 and 10 get § numbers 7.1, 7.2 and 8 and places B1, B2 and B10.
    for (int slot : {1, 2, 10}) {
        f->slotOption(slot)->setValue(true);
        workedCase(QByteArray::number(7.0 + slot / 10.0).constData(),
                   QByteArray("B").append(QByteArray::number(slot)).constData());
        calculate();
        store();
    }
    ASSERT_EQ(f->slotOption(10)->text(), u("B10"));
    QStringList printed;
    ui.printer = road::RecordingPrinter(&printed);
    State().CurrentItemNo = 4;
    f->cmd("cmd2")->click();
    EXPECT_EQ(State().CurrentItemNo, 9);
    // Returns the index of the first printed record ending in |text|, or −1 when there is none.
    auto at = [&](const QString& text) {
        for (int i = 0; i < printed.size(); ++i)
            if (printed[i].endsWith("|" + text + "|")) return i;
        return -1;
    };
    const int heading = at(u("            §7.1.ブレースの設計"));
    const int b1 = at(u("             ◇ B1ブレース")), b2 = at(u("             ◇ B2ブレース"));
    const int b10 = at(u("             ◇ B10ブレース")), page = printed.indexOf("NEWPAGE");
    EXPECT_EQ(heading, 5);
    ASSERT_TRUE(b1 > 0 && b2 > 0 && b10 > 0 && page > 0);
    // 1450 marks the upper block on a page and 8650 the lower one. B1 and B2 share page one, and
    // B10 opens page two after the single NEWPAGE.
    EXPECT_TRUE(printed[b1].startsWith("T 0 1450 "));
    EXPECT_TRUE(printed[b2].startsWith("T 0 8650 "));
    EXPECT_TRUE(printed[b10].startsWith("T 0 1450 "));
    EXPECT_LT(b2, page);
    EXPECT_LT(page, b10);
    EXPECT_EQ(printed.count("NEWPAGE"), 1);
    EXPECT_EQ(printed.last(), u("ENDDOC"));
    EXPECT_EQ(f->book().caseNo, 11);
    EXPECT_EQ(f->paging().PageOffsetY, 0);

    // The shown case alone prints as an upper block without the heading.
    printed.clear();
    // cmd3 prints slot 2 alone. Its place caption lands at record 15 as an upper block, with no
    // page break.
    f->slotOption(2)->setValue(true);
    f->cmd("cmd3")->click();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(at(u("             ◇ B2ブレース")), 15);
    EXPECT_TRUE(printed[15].startsWith("T 0 1450 "));
    EXPECT_EQ(printed.count("NEWPAGE"), 0);

    // The preview shows the selected case under its heading.
    f->cmd("cmd_I")->click();
    // The preview of one case has no next page, so nextAction is disabled.
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->nextAction()->isEnabled());
    // B2, the lower block of the print, previews as an upper block:
    // nothing is drawn where a lower block would start.
    const double twips = road::InkDepth(p->page()->image()) * p->page()->metrics().printableHeight;
    // The ink stops between 6000 and 8400 twips, above the 8650 where a lower block starts in the
    // print.
    EXPECT_GT(twips, 6000);
    EXPECT_LT(twips, 8400);
}
