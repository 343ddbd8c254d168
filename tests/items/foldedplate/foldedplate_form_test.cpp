// Form10 through its real widgets: checks, results, editing, case slots and files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "common/cp932.h"
#include "common/palette.h"
#include "common/state.h"
#include "items/foldedplate/foldedplate_form.h"
#include "support/app_fixture.h"
#include "support/road.h"

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

}  // namespace

// Every test starts from a new job named "J" with Form10 chosen, so the item file is
// DataFile/J_Seppan.text and the job file is "J" under root.
class FoldedPlateFormTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        f = choose<Form10>(ItemId::Seppan);
    }
    // Sets each text directly with setText, without key or mouse events; the editing test shows
    // that keys and clicks clear the results, so this helper is used where only the contents
    // matter.
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(u(t.text));
    }
    // The ordinary-region roof over a simple span of 4.5 m, no eaves check:
    // snow governs, σb/fb 0.208, δ 1.085 cm.
    void typeCase(const char* no = "2.1", const char* place = "Ａ棟") {
        type({{"txt_o", no}, {"txt_N", place}, {"txt_L1", "4.5"}, {"txt_G", "500"}, {"txt_S", "300"},
              {"txt_W1", "100"}, {"txt_W2", "400"}, {"txt1", "折板 ８８"}, {"txt2", "192"}, {"txt3", "41.5"},
              {"txt4", "148"}, {"txt5", "35.8"}});
        // Both options are set after the texts because a fresh form has no eaves option chosen,
        // and the check that requires one would otherwise stop the calculation.
        f->opt("opt_nn")->setValue(true);
        f->opt("opt1")->setValue(true);
    }
    void calculate() { f->cmd("cmd1")->click(); }
    QString shown(const char* l) { return f->label(l)->caption(); }
    // Returns an empty name when nothing has focus, so a comparison fails instead of dereferencing
    // null.
    QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // The slot is selected before typing so that cmd_H stores the case in that slot.
    void store(int slot, const char* no, const char* place) {
        f->slotOption(slot)->setValue(true);
        typeCase(no, place);
        calculate();
        // An ASSERT inside a void helper only returns from the helper, so a refused calculation
        // skips the cmd_H click while the calling test goes on; lastText is printed to show which
        // check refused it.
        ASSERT_FALSE(shown("lbl2").isEmpty()) << ui.lastText().toStdString();
        f->cmd("cmd_H")->click();
    }

    Form10* f = nullptr;
};

TEST_F(FoldedPlateFormTest, StartsFromItsDesignedState) {
    EXPECT_TRUE(f->opt("opt1")->value());
    // Neither eaves option is on at the start, which is why the check sequence below ends at
    // opt_ny.
    EXPECT_FALSE(f->opt("opt_ny")->value() || f->opt("opt_nn")->value());
    for (const char* n : {"txt_L2", "txt_Wh", "lbl_n1", "lbl_n4"})
        EXPECT_TRUE(f->ctl().widget(u(n))->isEnabled()) << n;
    EXPECT_EQ(f->chk_yuki()->value(), 0);
    EXPECT_TRUE(shown("lbl2").isEmpty());
}

TEST_F(FoldedPlateFormTest, ChecksRunInTheirOrder) {
    struct Step {
        Typed fill;
        const char* message;
        const char* focus;
    };
    // Each step fills the box the previous message asked for, so every calculation fails at the
    // next check in order. The first step empties txt_N so that txt_o is the first box left empty.
    const Step steps[] = {
        {{"txt_N", ""}, "§番号を入力してください。", "txt_o"},
        {{"txt_o", "2.1"}, "使用箇所を入力してください。", "txt_N"},
        {{"txt_N", "Ａ棟"}, "折板スパンを入力してください。", "txt_L1"},
        {{"txt_L1", "4.5"}, "屋根荷重(固定＋積載)を入力してください。", "txt_G"},
        {{"txt_G", "500"}, "積雪荷重を入力してください。", "txt_S"},
        {{"txt_S", "300"}, "風圧力を入力してください。", "txt_W1"},
        {{"txt_W1", "100"}, "風圧力を入力してください。", "txt_W2"},
        {{"txt_W2", "400"}, "軒先部の検討の有無を選択してください。", "opt_ny"},
    };
    for (const Step& s : steps) {
        f->box(s.fill.box)->setText(u(s.fill.text));
        ui.shown.clear();
        calculate();
        // Exactly one message per click shows that the checks stop at the first failure.
        ASSERT_EQ(ui.shown.size(), 1u) << s.message;
        EXPECT_EQ(ui.shown[0].text, u(s.message));
        EXPECT_EQ(ui.shown[0].title, u("エラーメッセージ"));
        EXPECT_EQ(focused(), u(s.focus)) << s.message;
    }
    // The eaves boxes are checked only once opt_ny is on, so this second table starts after it.
    f->opt("opt_ny")->setValue(true);
    const Step rest[] = {
        {{"txt_L2", ""}, "折板軒先長さを入力してください。", "txt_L2"},
        {{"txt_L2", "0.6"}, "軒先部の風圧力を入力してください。", "txt_Wh"},
        {{"txt_Wh", "1500"}, "使用材料の名称を入力してください。", "txt1"},
        // Both Ix boxes empty: the positive one first.
        {{"txt1", "折板"}, "Ｉxを入力してください。", "txt2"},
        {{"txt2", "192"}, "Ｚxを入力してください。", "txt3"},
        {{"txt3", "41.5"}, "Ｉxを入力してください。", "txt4"},
        {{"txt4", "148"}, "Ｚxを入力してください。", "txt5"},
    };
    for (const Step& s : rest) {
        f->box(s.fill.box)->setText(u(s.fill.text));
        ui.shown.clear();
        calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << s.message;
        EXPECT_EQ(ui.shown[0].text, u(s.message));
        EXPECT_EQ(focused(), u(s.focus)) << s.message;
    }
    // With the last section box filled, every check passes: no message, a ratio in lbl2, focus
    // moved to cmd_H and the item's tick set in form2.
    f->box("txt5")->setText("35.8");
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(shown("lbl2").isEmpty());
    EXPECT_EQ(focused(), u("cmd_H"));
    EXPECT_EQ(main->form2()->tick(ItemId::Seppan)->value(), 1);
}

TEST_F(FoldedPlateFormTest, NumberBoxesRefuseWhatTheCalculationCannotUse) {
    struct Row {
        const char* box;
        const char* text;
        const char* message;  // "" when the text passes
    };
    // A text is refused or passed as typed: "0" for snow is refused, while "0.0" passes as no
    // snow. Zero wind in either box passes, and a thousands separator is refused.
    const Row rows[] = {
        {"txt_S", "0", "積雪荷重を入力してください。"},
        {"txt_S", "0.0", ""},  // no snow
        {"txt_W1", "0", ""},
        {"txt_W2", "0", ""},
        {"txt_W1", "1,800", "風圧力を入力してください。"},
        {"txt_L1", "0", "折板スパンを入力してください。"},
        {"txt_L1", "-4.5", "折板スパンを入力してください。"},
        {"txt_G", "abc", "屋根荷重(固定＋積載)を入力してください。"},
        {"txt_G", "-300", "屋根荷重(固定＋積載)を入力してください。"},
        {"txt_S", "-300", "積雪荷重を入力してください。"},
        {"txt_W2", "-400", "風圧力を入力してください。"},
        // Section values are divisors: 0 or less never reaches the calculation.
        {"txt2", "0.0", "Ｉxを入力してください。"},
        {"txt3", "0", "Ｚxを入力してください。"},
        {"txt4", "-148", "Ｉxを入力してください。"},
        {"txt5", "abc", "Ｚxを入力してください。"},
    };
    for (const Row& r : rows) {
        // Each row starts again from the full valid case, so only the one box in the row is wrong.
        typeCase();
        f->box(r.box)->setText(u(r.text));
        f->Hyouji_3();
        ui.shown.clear();
        calculate();
        // An empty message string means the text should pass, with no dialog and a ratio shown.
        if (*r.message) {
            ASSERT_EQ(ui.shown.size(), 1u) << r.box << " " << r.text;
            EXPECT_EQ(ui.shown[0].text, u(r.message)) << r.box << " " << r.text;
            EXPECT_EQ(focused(), u(r.box)) << r.box << " " << r.text;
            EXPECT_TRUE(shown("lbl2").isEmpty()) << r.box << " " << r.text;
        } else {
            EXPECT_TRUE(ui.shown.empty()) << r.box << " " << r.text;
            EXPECT_FALSE(shown("lbl2").isEmpty()) << r.box << " " << r.text;
        }
    }
    // Without the eaves check its boxes are not tested; with it "0" is refused.
    typeCase();
    f->opt("opt_ny")->setValue(true);
    type({{"txt_L2", "0"}, {"txt_Wh", "1500"}});
    calculate();
    EXPECT_EQ(ui.lastText(), u("折板軒先長さを入力してください。"));
}

TEST_F(FoldedPlateFormTest, ResultsShowRatioDeflectionVerdictsAndColours) {
    typeCase();
    calculate();
    EXPECT_EQ(shown("lbl2"), u("0.208"));
    EXPECT_EQ(shown("lbl3"), u("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl8"), u("1.085"));
    EXPECT_EQ(shown("lbl9"), u("cm < L/300 ∴O.K"));
    // One beep per NG verdict, so a passing case gives none and the failing case below gives two.
    EXPECT_EQ(ui.beeps, 0);

    // A 6 m span on a weak Zx+: both checks fail, two beeps.
    type({{"txt_L1", "6"}, {"txt3", "10"}});
    calculate();
    EXPECT_EQ(shown("lbl2"), u("1.532"));
    EXPECT_EQ(shown("lbl3"), u("> 1 ∴NG"));
    EXPECT_EQ(shown("lbl8"), u("3.430"));
    EXPECT_EQ(shown("lbl9"), u("cm > L/300 ∴NG"));
    EXPECT_EQ(ui.beeps, 2);
    // All six result labels take the NG colour together. The heavy-snow case below passes and sets
    // them back to kColorOk.
    for (const char* l : {"lbl1", "lbl2", "lbl3", "lbl7", "lbl8", "lbl9"}) EXPECT_EQ(f->label(l)->foreColor(), kColorNg) << l;

    // Heavy snow: the no-snow suction |③| = 2200 governs on the negative
    // section, on screen as on the sheet.
    type({{"txt_L1", "2"}, {"txt_G", "300"}, {"txt_S", "1000"}, {"txt_W1", "500"}, {"txt_W2", "2500"}, {"txt2", "100"},
          {"txt3", "20"}, {"txt4", "80"}, {"txt5", "16"}});
    // chk_yuki is an integer box, and 1 selects the heavy-snow case.
    f->chk_yuki()->setValue(1);
    calculate();
    EXPECT_EQ(shown("lbl2"), u("0.293"));
    EXPECT_EQ(shown("lbl8"), u("0.279"));
    for (const char* l : {"lbl1", "lbl2", "lbl3", "lbl7", "lbl8", "lbl9"}) EXPECT_EQ(f->label(l)->foreColor(), kColorOk) << l;
}

TEST_F(FoldedPlateFormTest, EavesOptionsEmptyAndDisableTheirBoxes) {
    type({{"txt_L2", "0.6"}, {"txt_Wh", "1500"}});
    // Choosing opt_nn empties both eaves boxes and disables them together with lbl_n3.
    f->opt("opt_nn")->setValue(true);
    for (const char* n : {"txt_L2", "txt_Wh"}) {
        EXPECT_TRUE(f->box(n)->text().isEmpty()) << n;
        EXPECT_FALSE(f->box(n)->isEnabled()) << n;
    }
    EXPECT_FALSE(f->ctl().widget("lbl_n3")->isEnabled());
    // Choosing opt_ny again enables the boxes but does not bring back the texts that opt_nn
    // erased.
    f->opt("opt_ny")->setValue(true);
    for (const char* n : {"txt_L2", "txt_Wh"}) {
        EXPECT_TRUE(f->box(n)->text().isEmpty()) << n;
        EXPECT_TRUE(f->box(n)->isEnabled()) << n;
    }
}

TEST_F(FoldedPlateFormTest, EditingClearsOnClickAndKeysOnly) {
    typeCase();
    struct Event {
        const char* name;
        std::function<void()> act;
        bool clears;
    };
    // clears gives the expected state of lbl2 after the action. Focus by Tab, a double click and
    // the Delete key keep the results, while a click, a typed key, Backspace, Enter on txt_W2 and
    // focus moving to an option or to chk_yuki empty them.
    const Event events[] = {
        {"focus by tab", [&] { f->box("txt_G")->setFocus(Qt::TabFocusReason); }, false},
        {"double click", [&] { QTest::mouseDClick(f->box("txt1"), Qt::LeftButton); }, false},
        {"click", [&] { QTest::mouseClick(f->box("txt_S"), Qt::LeftButton); }, true},
        {"key", [&] { QTest::keyClick(f->box("txt_o"), Qt::Key_A); }, true},
        {"backspace", [&] { QTest::keyClick(f->box("txt_L1"), Qt::Key_Backspace); }, true},
        {"enter without successor", [&] { QTest::keyClick(f->box("txt_W2"), Qt::Key_Return); }, true},
        {"delete key", [&] { QTest::keyClick(f->box("txt_N"), Qt::Key_Delete); }, false},
        {"focus on an option", [&] { f->opt("opt2")->button()->setFocus(Qt::TabFocusReason); }, true},
        {"focus on the heavy-snow box", [&] { f->chk_yuki()->setFocus(Qt::TabFocusReason); }, true},
    };
    for (const Event& e : events) {
        typeCase();
        // Focus is put on cmd1 first so that each action below is a real change of focus or input
        // after the calculation.
        f->cmd("cmd1")->setFocus();
        calculate();
        ASSERT_FALSE(shown("lbl2").isEmpty()) << e.name;
        e.act();
        // Lets the queued focus and input events be delivered before lbl2 is read.
        QApplication::processEvents();
        EXPECT_EQ(shown("lbl2").isEmpty(), e.clears) << e.name;
    }
}

TEST_F(FoldedPlateFormTest, EnterWalksThreeChains) {
    f->box("txt_o")->setFocus();
    // txt_W2 appears twice: Enter there with no eaves option chosen leaves the focus on txt_W2.
    for (const char* next : {"txt_N", "txt_L1", "txt_G", "txt_S", "txt_W1", "txt_W2", "txt_W2"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focused(), u(next));
    }
    // From the eaves wind to the first support option, the selection kept.
    f->opt("opt3")->setValue(true);
    f->opt("opt_ny")->setValue(true);
    f->box("txt_L2")->setFocus();
    QTest::keyClick(f->box("txt_L2"), Qt::Key_Return);
    EXPECT_EQ(focused(), u("txt_Wh"));
    QTest::keyClick(f->box("txt_Wh"), Qt::Key_Return);
    // Enter moves the focus to opt1 without selecting it, so opt3 keeps the selection.
    EXPECT_EQ(focused(), u("opt1"));
    EXPECT_TRUE(f->opt("opt3")->value());
    EXPECT_FALSE(f->opt("opt1")->value());

    f->box("txt1")->setFocus();
    for (const char* next : {"txt2", "txt3", "txt4", "txt5", "cmd1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focused(), u(next));
    }
}

TEST_F(FoldedPlateFormTest, StoringWritesTheFilesAndReopeningRecalculates) {
    typeCase();
    // "41.50" must come back unchanged in the record and in the reopened box, not as 41.5.
    f->box("txt3")->setText("41.50");  // section texts are kept as typed
    calculate();
    f->cmd("cmd_H")->click();
    EXPECT_EQ(f->slotOption(1)->text(), u("Ａ棟"));

    const QByteArray item = root->bytes("DataFile/J_Seppan.text");
    QList<QByteArray> lines = item.split('\n');
    // Eight records, each ending in "\r\n", so splitting on '\n' gives 8 lines plus an empty one
    // after the last newline.
    ASSERT_EQ(lines.size(), 9);
    // Fields in order: §, place, L1, G, S, W1, W2, L2 and W3 (both 0 under opt_nn), the Booleans
    // opt_ny, opt_nn, opt1, opt2 and opt3, the four result texts, the name, the four section
    // texts, and the heavy-snow value.
    EXPECT_EQ(lines[0], *EncodeCp932(u("\"2.1\",\"Ａ棟\",4.5,500,300,100,400,0,0,#FALSE#,#TRUE#,#TRUE#,#FALSE#,#FALSE#,"
                                        "\"0.208\",\"< 1 ∴O.K\",\"1.085\",\"cm < L/300 ∴O.K\",\"折板 ８８\","
                                        "\"192\",\"41.50\",\"148\",\"35.8\",0\r")));
    // An unused record has 24 empty fields, which is 23 commas.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(lines[i], QByteArray(23, ',') + "\r");
    EXPECT_TRUE(lines[8].isEmpty());

    // The job file: eleven ticks, the folded-plate tick last, then its block.
    const QList<QByteArray> job = root->bytes("J").split('\n');
    // Eleven item tick lines, then the folded-plate block of 8 place lines and 8 slot ticks, then
    // the empty piece after the final newline: 11 + 16 + 1 = 28.
    ASSERT_EQ(job.size(), 11 + 16 + 1);
    EXPECT_EQ(job[10], QByteArray(" 1 \r"));
    EXPECT_EQ(job[11], *EncodeCp932(u("Ａ棟\r")));
    for (int i = 12; i < 19; ++i) EXPECT_EQ(job[i], QByteArray("\r"));
    EXPECT_EQ(job[19], QByteArray(" 1 \r"));
    // job[19] is the tick for slot 1, and slots 2 to 8 are " 0 ".
    for (int i = 20; i < 27; ++i) EXPECT_EQ(job[i], QByteArray(" 0 \r"));

    // Reopen the job from the start screen and choose the folded plates.
    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    f = choose<Form10>(ItemId::Seppan);
    // Reopening reads the stored record and recalculates, so the results show again without
    // clicking cmd1.
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    EXPECT_EQ(f->box("txt_L1")->text(), u("4.5"));
    EXPECT_EQ(f->box("txt3")->text(), u("41.50"));
    EXPECT_TRUE(f->opt("opt_nn")->value());
    EXPECT_FALSE(f->box("txt_L2")->isEnabled());
    EXPECT_EQ(shown("lbl2"), u("0.208"));
    EXPECT_EQ(shown("lbl9"), u("cm < L/300 ∴O.K"));
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());

    // Deleting the only case deletes the file, unticks the navigator and
    // leaves no folded-plate block in the job file.
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Seppan.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Seppan)->value(), 0);
    EXPECT_TRUE(f->slotOption(1)->text().isEmpty());
    EXPECT_TRUE(f->opt("opt_ny")->value());
    // After the delete only the eleven tick lines and the empty trailing piece are left: 11 + 1 =
    // 12.
    EXPECT_EQ(root->bytes("J").split('\n').size(), 12);
}

TEST_F(FoldedPlateFormTest, DeletingOneOfSeveralCasesResetsOnlyItsRecord) {
    store(1, "2.1", "Ａ棟");
    store(2, "2.2", "Ｂ棟");
    const QList<QByteArray> before = root->bytes("DataFile/J_Seppan.text").split('\n');
    f->slotOption(1)->setValue(true);
    f->cmd("cmd_E")->click();

    const QList<QByteArray> after = root->bytes("DataFile/J_Seppan.text").split('\n');
    // The file keeps all eight records; only the deleted slot's record changes.
    ASSERT_EQ(after.size(), 9);
    // The reset form: no § number (so no case), zeros, "する" and "単純支持" on.
    EXPECT_EQ(after[0], QByteArray("\"\",\"\",0,0,0,0,0,0,0,#TRUE#,#FALSE#,#TRUE#,#FALSE#,#FALSE#,"
                                   "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0\r"));
    // Slot 2's record is unchanged byte for byte, which is why the item tick stays at 1.
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(main->form2()->tick(ItemId::Seppan)->value(), 1);
    EXPECT_EQ(f->slotTick(2)->value(), 1);
    // The job file still carries the block, with slot 1 free.
    const QList<QByteArray> job = root->bytes("J").split('\n');
    ASSERT_EQ(job.size(), 11 + 16 + 1);
    EXPECT_EQ(job[11], QByteArray("\r"));
    EXPECT_EQ(job[12], *EncodeCp932(u("Ｂ棟\r")));
    // Slot 1's tick drops to 0 while slot 2 keeps its place and tick.
    EXPECT_EQ(job[19], QByteArray(" 0 \r"));
    EXPECT_EQ(job[20], QByteArray(" 1 \r"));
}

TEST_F(FoldedPlateFormTest, TabStopsOnceInEachOptionGroupAtItsSelectedOption) {
    auto walk = [&](const char* from, int steps) {
        f->box(from)->setFocus();
        QStringList seen;
        for (int i = 0; i < steps; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << focused();
        }
        return seen.join(' ').toStdString();
    };
    // Fresh form: "単純支持" selected, no eaves option chosen yet.
    EXPECT_EQ(walk("txt_W2", 5), "opt1 opt_ny txt_L2 txt_Wh txt1");
    // "しない" disables the eaves boxes, which Tab then passes over.
    f->opt("opt3")->setValue(true);
    f->opt("opt_nn")->setValue(true);
    // Disabled eaves boxes are skipped, so Tab goes from opt_nn straight to txt1.
    EXPECT_EQ(walk("txt_W2", 3), "opt3 opt_nn txt1");
    // The case slots: one stop, at the selected slot.
    f->slotOption(4)->setValue(true);
    f->cmd("cmd1")->setFocus();
    QTest::keyClick(f->cmd("cmd1"), Qt::Key_Tab);
    // Tab is pressed again, at most five times, while the focus is still on a command button and
    // has not reached opt_h4.
    for (int i = 0; i < 5 && focused() != u("opt_h4") && focused().startsWith(u("cmd")); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), u("opt_h4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // One Tab from the selected slot leaves the slot group and lands on chk_h8.
    EXPECT_EQ(focused(), u("chk_h8"));
}

TEST_F(FoldedPlateFormTest, AStoredZeroReopensAsAnEmptyBoxAndAStoredSectionAsTyped) {
    store(1, "2.1", "Ａ棟");
    // A hand-edited record: eaves length 0 and a section text "0".
    QByteArray item = root->bytes("DataFile/J_Seppan.text");
    // QByteArray::replace changes every occurrence; only the stored case holds "192", so only its
    // Ix+ becomes "0". Its eaves length is already 0 because typeCase sets opt_nn.
    item.replace("\"192\"", "\"0\"");
    root->write("DataFile/J_Seppan.text", item);
    // A never-used record leaves every option off and every box empty.
    f->slotOption(2)->setValue(true);
    for (const char* o : {"opt_ny", "opt_nn", "opt1", "opt2", "opt3"}) EXPECT_FALSE(f->opt(o)->value()) << o;
    EXPECT_TRUE(f->box("txt_L1")->text().isEmpty());
    EXPECT_EQ(main->form2()->tick(ItemId::Seppan)->value(), 1);
    f->slotOption(1)->setValue(true);
    // The stored 0 for the eaves length reopens as an empty box, while the section text "0"
    // reopens as typed.
    EXPECT_TRUE(f->box("txt_L2")->text().isEmpty());
    EXPECT_EQ(f->box("txt2")->text(), u("0"));
    // The record can no longer be calculated: no verdict rather than a false O.K.
    EXPECT_TRUE(shown("lbl2").isEmpty());
    EXPECT_TRUE(shown("lbl3").isEmpty());
    // ... and the engineer is told which case and which check.
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), u("1番目の計算データ「Ａ棟」は入力値のチェックを通らないため、判定を表示しません。\n"
                               "Ｉxを入力してください。"));
}

TEST_F(FoldedPlateFormTest, PrintAllOfSlotsThreeAndFive) {
    store(3, "2.3", "Ｃ棟");
    store(5, "2.5", "Ｅ棟");
    QStringList lines;
    // The recording printer adds each printer command to lines, so the test can check their order.
    ui.printer = road::RecordingPrinter(&lines);
    f->cmd("cmd2")->click();
    ASSERT_FALSE(lines.isEmpty());
    // Two cases give one page break, between Ｃ棟 and Ｅ棟.
    EXPECT_EQ(lines.count(u("NEWPAGE")), 1);
    EXPECT_EQ(lines.back(), u("ENDDOC"));
    const int heading = lines.indexOf(u("T 0 1100 11 0 |            §2.3.折板の設計|"));
    const int perWidth = lines.indexOf(u("T 0 1320 11 0 |            　　巾１ｍ当たりにて計算する|"));
    const int first = lines.indexOf(u("T 0 1650 11 0 |             ◇ Ｃ棟|"));
    const int page = lines.indexOf(u("NEWPAGE"));
    const int second = lines.indexOf(u("T 0 1650 11 0 |             ◇ Ｅ棟|"));
    // The heading and per-width lines sit at the indices 5 and 6, the same as in the heading
    // transcript.
    EXPECT_EQ(heading, 5);
    EXPECT_EQ(perWidth, 6);
    EXPECT_LT(perWidth, first);
    EXPECT_LT(first, page);
    EXPECT_LT(page, second);
    EXPECT_EQ(State().CurrentItemNo, 3);
}

TEST_F(FoldedPlateFormTest, AMalformedItemFileIsReportedAndChangesNothing) {
    store(1, "2.1", "Ａ棟");
    const QByteArray good = root->bytes("DataFile/J_Seppan.text");
    struct Bad {
        const char* name;
        QByteArray from, to;
    };
    const Bad bad[] = {
        {"heavy-snow value 2", "\",0\r\n", "\",2\r\n"},
        {"text in a Boolean field", "#FALSE#,#TRUE#,#TRUE#", "\"x\",#TRUE#,#TRUE#"},
        {"a field missing", ",0\r\n", "\r\n"},
        // Screen and sheet would each take another option of the group.
        {"both eaves options on", "#FALSE#,#TRUE#,#TRUE#", "#TRUE#,#TRUE#,#TRUE#"},
        {"two supports on", "#TRUE#,#FALSE#,#FALSE#", "#TRUE#,#TRUE#,#FALSE#"},
    };
    for (const Bad& b : bad) {
        QByteArray item = good;
        ASSERT_TRUE(item.contains(b.from)) << b.name;
        // Only the first occurrence of from is replaced, so each case damages exactly one field.
        item.replace(item.indexOf(b.from), b.from.size(), b.to);
        root->write("DataFile/J_Seppan.text", item);
        f->box("txt_N")->setText(u("編集中"));
        ui.shown.clear();
        // The engineer's click: the empty slot 2 stays chosen once refused.
        f->slotOption(2)->button()->click();
        ASSERT_EQ(ui.shown.size(), 1u) << b.name;
        EXPECT_EQ(f->selectedSlot(), 2) << b.name;
        EXPECT_TRUE(ui.shown[0].text.contains(u("J_Seppan.text"))) << b.name;
        EXPECT_EQ(f->box("txt_N")->text(), u("編集中")) << b.name;
        // The form's record 0 keeps its 24 fields, so the refused read changed nothing in memory.
        EXPECT_EQ(f->book().records[0].size(), 24u) << b.name;
        f->slotOption(1)->button()->click();
        EXPECT_TRUE(ui.lastText().contains(u("J_Seppan.text"))) << b.name;  // slot 1 reads the same file
        // Its case is not on the form: the selection goes back to the slot chosen before.
        EXPECT_EQ(f->selectedSlot(), 2) << b.name;
    }
}
