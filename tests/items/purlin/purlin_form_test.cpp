/*
 * Drives the purlin item form directly through its widgets. Each test sets box texts, options and
 * list rows, clicks calculate, then reads the messages the fixture's ui logged, the focused
 * widget, the result labels and the job files under root. SetUp enters a new job J and opens the
 * Moya item form, so each test starts from that form's loaded defaults. typeCase fills one
 * complete valid case that later tests break or change. The storing tests rely on cmd_H having
 * written DataFile/J_Moya.text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QListWidget>
#include <QTest>

#include "common/palette.h"
#include "common/state.h"
#include "items/purlin/purlin_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"

class PurlinFormTest : public AppFixture {
protected:
    // AppFixture::SetUp must run before a job can be entered. choose opens the Moya item and its
    // result is kept in f, which every helper below dereferences, so the helpers work only after
    // this.
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        f = choose<Form3>(ItemId::Moya);
    }
    // Sets each box in list order with setText rather than simulated keys. The texts are UTF-8 C
    // strings.
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(QString::fromUtf8(t.text));
    }
    // A 3/10 roof, simple span, lipped channel C-100×50×20×2.3, limit 1/200.
    void typeCase(const char* no, const char* place, const char* l1, const char* g, const char* s,
                  const char* w1, const char* w2) {
        // txt_B is always 1 here, so cases made by this helper differ only in the other loads and
        // the span.
        type({{"txt_o", no}, {"txt_N", place}, {"txt_L1", l1}, {"txt_B", "1"}, {"txt_G", g}, {"txt_S", s},
              {"txt_W1", w1}, {"txt_W2", w2}});
        // Choosing opt_A and then typing txt_A gives slope value 3. Choosing opt_nn skips the
        // eaves inputs, which InputChecksRunInTheirOrder shows are otherwise required.
        f->opt("opt_A")->setValue(true);
        f->box("txt_A")->setText("3");
        f->opt("opt_nn")->setValue(true);
    }
    // cmd1 is the calculate button: after a click either ui.shown gains a message or lbl2 and the
    // other result labels fill.
    void calculate() { f->cmd("cmd1")->click(); }
    // An empty caption means no result is shown in that label.
    QString shown(const char* l) { return f->label(l)->caption(); }

    Form3* f = nullptr;
};

// Neither slope mode nor eaves choice is preset, which is why typeCase picks opt_A and opt_nn
// explicitly before calculating.
TEST_F(PurlinFormTest, LoadsWithItsDesignedDefaults) {
    EXPECT_TRUE(f->opt("opt1")->value());
    EXPECT_TRUE(f->opt("opt_rm")->value());
    EXPECT_FALSE(f->opt("opt_A")->value() || f->opt("opt_B")->value());
    EXPECT_FALSE(f->opt("opt_ny")->value() || f->opt("opt_nn")->value());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 13);
    EXPECT_EQ(f->list("cbo1")->currentText(), QStringLiteral("Ｃ－100×50×20×2.3"));
    EXPECT_EQ(f->list("cbo2")->ListIndex(), 2);
    EXPECT_EQ(f->list("cbo2")->count(), 4);
}

// Each click must give exactly one message with the error title and leave focus on the input it
// names; all boxes start empty, so the first row's empty txt_L1 changes nothing.
TEST_F(PurlinFormTest, InputChecksRunInTheirOrder) {
    struct Step {
        Typed fill;           // what is typed before "計　算"
        const char* message;  // the message that "計　算" then shows
        const char* focus;
    };
    // Each row's fill satisfies the previous row's check, so its message and focus name the next
    // missing input. W1 and W2 share one message but focus different boxes.
    const Step steps[] = {
        {{"txt_L1", ""}, "§番号を入力してください。", "txt_o"},
        {{"txt_o", "4.1"}, "使用箇所を入力してください。", "txt_N"},
        {{"txt_N", "Y1"}, "母屋スパンを入力してください。", "txt_L1"},
        {{"txt_L1", "5"}, "母屋ピッチを入力してください。", "txt_B"},
        {{"txt_B", "1"}, "屋根荷重(固定＋積載)を入力してください。", "txt_G"},
        {{"txt_G", "600"}, "積雪荷重を入力してください。", "txt_S"},
        {{"txt_S", "300"}, "風圧力を入力してください。", "txt_W1"},
        {{"txt_W1", "500"}, "風圧力を入力してください。", "txt_W2"},
        {{"txt_W2", "1000"}, "屋根勾配の入力方法をチェックしてください。", "opt_A"},
    };
    for (const Step& s : steps) {
        f->box(s.fill.box)->setText(QString::fromUtf8(s.fill.text));
        // Clearing the log before each click makes the size check count only this click's
        // messages.
        ui.shown.clear();
        calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << s.message;
        EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(s.message));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        // focusWidget may be null, so an empty name is compared instead of dereferencing it.
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QString::fromUtf8(s.focus));
    }
    // Once a slope mode is picked, the slope value, then with opt_ny the eaves length and the
    // eaves wind, become required in turn.
    f->opt("opt_A")->setValue(true);
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("屋根勾配を入力してください。"));
    f->box("txt_A")->setText("3");
    f->opt("opt_ny")->setValue(true);
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("母屋軒先長さを入力してください。"));
    f->box("txt_L2")->setText("1");
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("軒先部の風圧力を入力してください。"));
    f->opt("opt_nn")->setValue(true);  // the eaves boxes are no longer tested
    ui.shown.clear();
    calculate();
    // Switching to opt_nn lets the case through even though the eaves wind box is still empty.
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(shown("lbl2").isEmpty());
}

// Each bad entry replaces one good value of a valid case; the click must give one message, focus
// that very box and show no result. The good text is put back before the next entry. txt_o accepts
// 0.
TEST_F(PurlinFormTest, TheTextZeroNonNumbersAndNegativeLengthsAndLoadsAreRefused) {
    typeCase("4.1", "Y1", "5", "600", "300", "500", "1000");
    const Typed bad[] = {{"txt_L1", "0"}, {"txt_L1", "1,800"}, {"txt_L1", "abc"}, {"txt_L1", "-5"},
                         {"txt_B", "-1"}, {"txt_G", "0"},      {"txt_A", "0"},   {"txt_A", "3m"},
                         {"txt_G", "-600"}, {"txt_S", "-1"},   {"txt_W1", "-500"}, {"txt_W2", "-1000"}};
    for (const Typed& b : bad) {
        // Saved so that the next entry meets only its own error.
        const QString good = f->box(b.box)->text();
        f->box(b.box)->setText(QString::fromUtf8(b.text));
        ui.shown.clear();
        calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << b.box << " " << b.text;
        EXPECT_EQ(QApplication::focusWidget(), f->box(b.box)) << b.box << " " << b.text;
        EXPECT_TRUE(shown("lbl2").isEmpty());
        f->box(b.box)->setText(good);
    }
    // The § number and the place may be "0".
    f->box("txt_o")->setText("0");
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
}

// txt_A refuses the bare text 0 (previous test), yet 0.0 and 00 calculate. The refusal therefore
// depends on the typed text, not only on its number.
TEST_F(PurlinFormTest, AFlatRoofAndOtherZeroNumbersCalculate) {
    typeCase("4.1", "Y1", "5", "600", "300", "500", "1000");
    for (const char* zero : {"0.0", "00"}) {
        f->box("txt_A")->setText(QString::fromUtf8(zero));
        ui.shown.clear();
        calculate();
        EXPECT_TRUE(ui.shown.empty()) << zero << " " << ui.lastText().toStdString();
        EXPECT_FALSE(shown("lbl2").isEmpty()) << zero;
        // A successful calculation ticks the Moya entry in form2.
        EXPECT_EQ(main->form2()->tick(ItemId::Moya)->value(), 1);
    }
    f->box("txt_S")->setText("0.0");  // no snow
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
}

// 1e300 passes the input checks, but the results leave the number range. The form then shows the
// range message and focuses the span box instead of showing results.
TEST_F(PurlinFormTest, ResultsBeyondTheNumberRangeNameTheCauseAndFocusTheBox) {
    typeCase("4.1", "Y1", "1e300", "600", "300", "500", "1000");
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("入力値が大きすぎるか小さすぎるため、計算できません。"));
    EXPECT_EQ(QApplication::focusWidget(), f->box("txt_L1"));
    EXPECT_TRUE(shown("lbl2").isEmpty());
}

// setEditText puts free text into the editable section list without choosing a row, and
// calculation refuses it.
TEST_F(PurlinFormTest, ASectionTypedIntoTheListIsRefused) {
    typeCase("4.1", "Y1", "5", "600", "300", "500", "1000");
    f->list("cbo1")->setEditText(QStringLiteral("C-100"));
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("使用材料を選択してください。"));
    EXPECT_EQ(QApplication::focusWidget(), f->list("cbo1"));
    EXPECT_TRUE(shown("lbl2").isEmpty());
}

// The first case passes every check with no beep. The second fails bending and deflection, and the
// beep count reaches 2, one per failing check. The third checks that the deflection verdict uses
// the resultant δ, as the comment above works out.
TEST_F(PurlinFormTest, ResultsShowRatiosVerdictsColoursAndBeeps) {
    typeCase("4.1", "Y1", "3", "300", "200", "100", "100");  // snow governs, all O.K
    calculate();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.245"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl5"), QStringLiteral("0.030"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl8"), QStringLiteral("0.474"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm < L/200 ∴O.K"));
    EXPECT_EQ(ui.beeps, 0);
    // cmd_H stores the case and is used by the later tests.
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
    EXPECT_EQ(main->form2()->tick(ItemId::Moya)->value(), 1);

    typeCase("4.2", "Y2", "5", "600", "300", "500", "1000");  // wind governs: bending and deflection NG
    calculate();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("1.230"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("> 1 ∴NG"));
    EXPECT_EQ(shown("lbl5"), QStringLiteral("0.101"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl8"), QStringLiteral("6.213"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm > L/200 ∴NG"));
    EXPECT_EQ(ui.beeps, 2);
    // Labels come in threes, lbl1-3, lbl4-6 and lbl7-9. All three labels of a failing check take
    // kColorNg, while the passing shear group keeps kColorOk.
    for (const char* l : {"lbl1", "lbl2", "lbl3", "lbl7", "lbl8", "lbl9"}) EXPECT_EQ(f->label(l)->foreColor(), kColorNg) << l;
    for (const char* l : {"lbl4", "lbl5", "lbl6"}) EXPECT_EQ(f->label(l)->foreColor(), kColorOk) << l;

    // A 45° roof over 3 m under G+P alone: wx = wy = 1000 N/m, δx = 0.638 cm
    // is within L/200 = 1.500 cm, δ = √(0.638² + 2.708²) = 2.782 cm is not.
    typeCase("4.3", "Y3", "3", "2000", "0.0", "0.0", "0.0");
    // Typed after typeCase, which had set 3. A ratio of 10 is the 45° roof of the comment.
    f->box("txt_A")->setText("10");
    calculate();
    EXPECT_EQ(shown("lbl8"), QStringLiteral("2.782"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm > L/200 ∴NG"));
    for (const char* l : {"lbl7", "lbl8", "lbl9"}) EXPECT_EQ(f->label(l)->foreColor(), kColorNg) << l;
}

// One key in txt_G after storing must clear every result, disable all six listed buttons and mark
// slot 1 as changed.
TEST_F(PurlinFormTest, AnEditClearsTheResultsAndDisablesTheButtons) {
    typeCase("4.1", "Y1", "3", "300", "200", "100", "100");
    calculate();
    f->cmd("cmd_H")->click();
    ASSERT_TRUE(f->cmd("cmd_I")->isEnabled());
    QTest::keyClick(f->box("txt_G"), Qt::Key_5);
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"}) EXPECT_FALSE(f->cmd(b)->isEnabled()) << b;
    EXPECT_EQ(f->slotTick(1)->value(), 0);  // under change
    // The edit leaves the file written by cmd_H on disk.
    EXPECT_TRUE(root->exists("DataFile/J_Moya.text"));
}

// Stores one case, checks the item file byte for byte, reopens the job through the start screen
// and finally deletes the case.
TEST_F(PurlinFormTest, StoringWritesTheItemFileAndReopeningRecalculates) {
    typeCase("4.1", "Y1", "5", "600", "300", "500", "1000");
    calculate();
    f->cmd("cmd_H")->click();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("Y1"));

    // The file has eight slot lines of 47 comma-separated fields, each ending CR LF, so splitting
    // on LF leaves 9 pieces with an empty last one.
    const QByteArray item = root->bytes("DataFile/J_Moya.text");
    QList<QByteArray> lines = item.split('\n');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(item.endsWith("\r\n"));
    EXPECT_EQ(lines[0].count(','), 46);
    EXPECT_EQ(lines[0],
              QByteArray("\"4.1\",\"Y1\",5,1,600,300,500,1000,0,0,3,#FALSE#,#TRUE#,#TRUE#,#FALSE#,#TRUE#,#FALSE#,"
                         "#FALSE#,#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,13,2,\"A=\",\"\",0,\"1.230\","
                         "\"> 1 \x81\x88NG\",\"0.101\",\"< 1 \x81\x88O.K\",\"6.213\",\"cm > L/200 \x81\x88NG\","
                         "\"\x82\x62\x81\x7c\x82\x50\x82\x4f\x82\x4f\x81\x7e\x82\x54\x82\x4f\x81\x7e\x82\x51\x82\x4f"
                         "\x81\x7e\x82\x51.\x82\x52\",80.7,19,16.1,6.06,10,5,2,0.23,0.23,2.2563,2.0884\r"));
    // Slots 2 to 8 are empty: 46 separators with nothing between them.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(lines[i], QByteArray(46, ',') + "\r");
    EXPECT_EQ(root->bytes("J").split('\n').size(), 11 + 16 + 1);

    // Reopen the job from the start screen and choose purlins again.
    main->FileNew();
    // With opt2 set and row 0 of File1 chosen, the start screen's Calculate reopens the stored
    // job.
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    main->form2()->option(ItemId::Moya)->button()->click();
    // f is taken again from itemForm, so the checks below read the form opened by the navigator
    // button.
    f = static_cast<Form3*>(main->itemForm(ItemId::Moya));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("Y1"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    EXPECT_EQ(f->box("txt_L1")->text(), QStringLiteral("5"));
    EXPECT_EQ(f->box("txt_A")->text(), QStringLiteral("3"));
    // Results show without a click on cmd1: opening the case recalculates it from the stored
    // fields.
    EXPECT_EQ(shown("lbl2"), QStringLiteral("1.230"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm > L/200 ∴NG"));
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());

    // Deleting the only case deletes the file and unticks the navigator.
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Moya.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Moya)->value(), 0);
    EXPECT_TRUE(f->slotOption(1)->text().isEmpty());
    // After deletion cbo1 stands at row 3, not at the load default 13.
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 3);
}

// Before each key the case is recalculated and the cursor put at the start of the box. Any key
// that reaches a clearing box wipes the results, even one that changes no text, while an arrow key
// does not.
TEST_F(PurlinFormTest, EveryKeyInAClearingBoxClearsAndSomeBoxesOnlyOnFocus) {
    struct Key {
        const char* box;
        Qt::Key key;
        bool clears;
    };
    const Key keys[] = {
        {"txt_W2", Qt::Key_Return, true},     // no successor: Enter is passed on, still a key
        {"txt_A", Qt::Key_Return, true},
        {"txt_G", Qt::Key_Backspace, true},   // a key that changes nothing at the start
        {"txt_L1", Qt::Key_Escape, true},
        {"txt_o", Qt::Key_Left, false},       // arrows carry no character
    };
    typeCase("4.1", "Y1", "3", "300", "200", "100", "100");
    for (const Key& k : keys) {
        calculate();
        ASSERT_FALSE(shown("lbl2").isEmpty());
        f->box(k.box)->setFocus();
        // At position 0 Backspace deletes nothing, so any clearing must come from the key itself,
        // not from a text change.
        f->box(k.box)->setCursorPosition(0);
        QTest::keyClick(f->box(k.box), k.key);
        EXPECT_EQ(shown("lbl2").isEmpty(), k.clears) << k.box << " " << k.key;
    }
}

// Ctrl+V with a CR LF in the clipboard must leave neither character in txt_N, so the box text
// holds no line break.
TEST_F(PurlinFormTest, APastedLineBreakNeverReachesTheFiles) {
    TextBox* place = f->box("txt_N");
    place->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("Y1\r\n通り"));
    QTest::keyClick(place, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(place->text(), QStringLiteral("Y1通り"));
}
