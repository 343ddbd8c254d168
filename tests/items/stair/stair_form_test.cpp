// The stair form on real widgets: checks, screen verdicts, snow frame,
// editing, item file, job-file block, reopening and the printed pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <functional>

#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "items/stair/stair_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/page_surface.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"
#include "support/road.h"

namespace {

// CP932 of "∴".
const QByteArray kTherefore("\x81\x88");

}  // namespace

// Each test opens a new job "J" and the stair form, and keeps that form in f.
class StairFormTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        chooseStairs();
    }
    // Called again after a job is reopened, to reach the stair form once more.
    void chooseStairs() { f = choose<Form9>(ItemId::Stairs); }
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(QString::fromUtf8(t.text));
    }
    // The worked stair without snow: landings of 1 m, 3 m run, 2 m rise.
    void workedCase(const char* no = "7.1", const char* place = "A1") {
        f->opt("opt_S1")->setValue(true);
        type({{"txt_o", no}, {"txt_N", place}, {"txt_G", "3000"}, {"txt_L1", "1"}, {"txt_L2", "3"},
              {"txt_L3", "1"}, {"txt_B", "1.2"}, {"txt_H", "2"}, {"txt_PT", "9"}, {"txt_PH", "200"}});
    }
    void calculate() { f->cmd("cmd1")->click(); }
    void store() { f->cmd("cmd_H")->click(); }
    // Selects the slot first, so that the calculation and the store both go to that slot.
    void storeCaseIn(int slot, const char* no, const char* place) {
        f->slotOption(slot)->setValue(true);
        workedCase(no, place);
        calculate();
        store();
    }
    QString shown(const char* l) { return f->label(l)->caption(); }
    void expectColour(std::initializer_list<const char*> labels, int colour) {
        for (const char* l : labels) EXPECT_EQ(f->label(l)->foreColor(), colour) << l;
    }
    // From here on, printed output goes to the recorder as text lines in printed and not to a
    // printer.
    void recordPrints() { ui.printer = road::RecordingPrinter(&printed); }

    Form9* f = nullptr;
    QStringList printed;
};

// Each step fills one more field, and the click must report exactly one message: the first check
// still failing, with focus on its control and the cursor at the start. A landing of 0 passes, a
// run of 0 does not, and an empty height passes.
TEST_F(StairFormTest, ChecksRunInOrderWithTheirFocusAndLandingsMayBeZero) {
    // A never-used slot: no snow option chosen.
    EXPECT_FALSE(f->opt("opt_S1")->value() || f->opt("opt_S2")->value());
    EXPECT_EQ(State().CurrentItemNo, std::nullopt);
    struct Step {
        std::function<void(Form9*)> fill;
        const char* message;
        const char* focus;
    };
    auto text = [](const char* box, const char* t) {
        return [box, t](Form9* f) { f->box(box)->setText(QString::fromUtf8(t)); };
    };
    const Step steps[] = {
        {[](Form9*) {}, "§番号を入力してください。", "txt_o"},
        {text("txt_o", "7.1"), "使用箇所を入力してください。", "txt_N"},
        {text("txt_N", "A1"), "荷重(固定＋積載)を入力してください。", "txt_G"},
        {text("txt_G", "3000"), "積雪荷重を選択してください。", "opt_S1"},
        {[](Form9* f) { f->opt("opt_S2")->setValue(true); }, "積雪荷重を入力してください。", "txt_S"},
        {text("txt_S", "600"), "階段長さを入力してください。", "txt_L1"},
        {text("txt_L1", "0"), "階段長さを入力してください。", "txt_L2"},
        {text("txt_L2", "0"), "階段長さを入力してください。", "txt_L2"},
        {text("txt_L2", "3"), "階段長さを入力してください。", "txt_L3"},
        {text("txt_L3", "0"), "階段巾を入力してください。", "txt_B"},
        {text("txt_B", "1.2"), "プレートの厚さを入力してください。", "txt_PT"},  // an empty height passes
        {text("txt_PT", "9"), "プレートの高さを入力してください。", "txt_PH"},
    };
    for (const Step& s : steps) {
        s.fill(f);
        // Cleared before every click, so only that click's messages are counted.
        ui.shown.clear();
        calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << s.message;
        EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(s.message));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        EXPECT_EQ(focusName(), QString::fromUtf8(s.focus)) << s.message;
        // Pending events are processed before the focused box's cursor position is read.
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            QCoreApplication::processEvents();
            EXPECT_EQ(box->cursorPosition(), 0) << s.focus;
        }
        // While input is refused, no bending ratio is shown.
        EXPECT_TRUE(shown("lbl2").isEmpty());
    }
    f->box("txt_PH")->setText("200");
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    // Flight only, level: L = 3 m.
    EXPECT_DOUBLE_EQ(f->session().shownResult<StairResults>().StairTotalLength, 3.0);
    EXPECT_FALSE(shown("lbl2").isEmpty());
}

// Each row puts one bad or borderline text into one box of the worked stair, calculates, and then
// puts the good text back, so every row tests that field alone.
TEST_F(StairFormTest, PlateSizesNonNumbersNegativeAndZeroLengthsAreRefused) {
    workedCase();
    struct Row {
        const char* box;
        const char* text;
        const char* message;  // null: passes
    };
    // For the load and the snow load only the text "0" counts as missing, so "0.0" passes; a run
    // or width of "0.0" or "00" is refused all the same.
    const Row rows[] = {
        {"txt_G", "0", "荷重(固定＋積載)を入力してください。"},
        {"txt_G", "-3000", "荷重(固定＋積載)を入力してください。"},
        {"txt_G", "3,000", "荷重(固定＋積載)を入力してください。"},
        {"txt_L1", "", "階段長さを入力してください。"},
        {"txt_L1", "-1", "階段長さを入力してください。"},
        {"txt_L3", "abc", "階段長さを入力してください。"},
        {"txt_L2", "-3", "階段長さを入力してください。"},
        {"txt_B", "0", "階段巾を入力してください。"},
        {"txt_H", "abc", "階段高さを入力してください。"},
        {"txt_H", "-2", "階段高さを入力してください。"},
        {"txt_PT", "0", "プレートの厚さを入力してください。"},
        {"txt_PT", "0.0", "プレートの厚さを入力してください。"},
        {"txt_PT", "-9", "プレートの厚さを入力してください。"},
        {"txt_PH", "0.0", "プレートの高さを入力してください。"},
        {"txt_PH", "2OO", "プレートの高さを入力してください。"},
        // A flight or a width of no size leaves a stringer that reads O.K.
        {"txt_L2", "0.0", "階段長さを入力してください。"},
        {"txt_L2", "00", "階段長さを入力してください。"},
        {"txt_B", "0.0", "階段巾を入力してください。"},
        {"txt_B", "00", "階段巾を入力してください。"},
        {"txt_G", "0.0", nullptr},
        // No landing.
        {"txt_L1", "0", nullptr},
        {"txt_L1", "0.0", nullptr},
        {"txt_L3", "00", nullptr},
        {"txt_H", "", nullptr},
    };
    for (const Row& r : rows) {
        const QString good = f->box(r.box)->text();
        f->box(r.box)->setText(QString::fromUtf8(r.text));
        ui.shown.clear();
        calculate();
        if (r.message) {
            ASSERT_EQ(ui.shown.size(), 1u) << r.box << " " << r.text;
            EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(r.message)) << r.box << " " << r.text;
            EXPECT_EQ(focusName(), QString::fromUtf8(r.box)) << r.text;
            EXPECT_TRUE(shown("lbl2").isEmpty()) << r.box << " " << r.text;
        } else {
            EXPECT_TRUE(ui.shown.empty()) << r.box << " " << r.text;
            EXPECT_FALSE(shown("lbl2").isEmpty()) << r.box << " " << r.text;
        }
        f->box(r.box)->setText(good);
    }
    // Snow chosen: an empty or "0" snow load is missing, "0.0" passes.
    f->opt("opt_S2")->setValue(true);
    // With "有り" chosen, the snow box is checked: "", "0" and "-1" are refused and "0.0" passes.
    for (auto [s, refused] : {std::pair{"", true}, {"0", true}, {"-1", true}, {"0.0", false}}) {
        f->box("txt_S")->setText(QString::fromUtf8(s));
        ui.shown.clear();
        calculate();
        EXPECT_EQ(!ui.shown.empty(), refused) << s;
        if (refused) { EXPECT_EQ(ui.lastText(), QStringLiteral("積雪荷重を入力してください。")); }
    }
}

// Worked stair: ratio 0.755 passes, δ 1.881 cm is over L/300 = 1.869 cm and fails. That one
// failure gives one beep and paints only the deflection labels in the NG colour. Focus moves to
// "cmd_H" and the navigator ticks the stairs, but nothing is written to the job file yet.
TEST_F(StairFormTest, WorkedCaseShowsItsVerdictsAndTicksTheNavigator) {
    workedCase();
    calculate();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.755"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl5"), QStringLiteral("1.881"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("cm > L/300 ∴NG"));
    expectColour({"lbl1", "lbl2", "lbl3"}, kColorOk);
    expectColour({"lbl4", "lbl5", "lbl6"}, kColorNg);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("cmd_H"));
    EXPECT_EQ(main->form2()->tick(ItemId::Stairs)->value(), 1);
    EXPECT_FALSE(root->exists("J"));  // nothing saved yet
}

// The shown result is altered and redrawn with GamenHyouji and no recalculation. There is one beep
// per failing verdict: none at the limits and two when both checks fail.
TEST_F(StairFormTest, VerdictsOnScreenAtTheirLimits) {
    workedCase();
    calculate();
    struct Row {
        double ratio, delta;
        const char *value, *bending, *deflection;
        int beeps;
    } rows[] = {
        {1.0, 1.0, "1.000", "< 1 ∴O.K", "cm < L/300 ∴O.K", 0},
        {1.0004, 1.0004, "1.000", "> 1 ∴NG", "cm > L/300 ∴NG", 2},
    };
    for (const Row& row : rows) {
        StairResults r = f->session().shownResult<StairResults>();
        // L/300 = 300 cm / 300 = 1 cm, so δ = 1.0 sits exactly at the limit.
        r.StairTotalLength = 3.0;  // L/300 = 1 cm
        r.StairBendingRatio = row.ratio;
        r.StairDeflection = row.delta;
        f->session().setShownResult(r);
        ui.beeps = 0;
        f->GamenHyouji();
        EXPECT_EQ(shown("lbl2"), QString::fromUtf8(row.value));
        EXPECT_EQ(shown("lbl3"), QString::fromUtf8(row.bending));
        EXPECT_EQ(shown("lbl6"), QString::fromUtf8(row.deflection));
        expectColour({"lbl1", "lbl2", "lbl3"}, row.beeps ? kColorNg : kColorOk);
        EXPECT_EQ(ui.beeps, row.beeps);
    }
}

// "無し" empties the snow box, resets the heavy-snow tick to 0 and disables all four snow controls;
// "有り" enables them again and keeps whatever was set while they were disabled.
TEST_F(StairFormTest, SnowOptionsDisableAndEnableTheSnowControls) {
    // As designed: neither chosen, everything enabled.
    for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) EXPECT_TRUE(f->ctl().widget(n)->isEnabled()) << n;
    f->opt("opt_S2")->setValue(true);
    f->box("txt_S")->setText("600");
    f->heavySnow()->setValue(1);
    f->opt("opt_S1")->setValue(true);
    EXPECT_TRUE(f->box("txt_S")->text().isEmpty());
    EXPECT_EQ(f->heavySnow()->value(), 0);
    for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) EXPECT_FALSE(f->ctl().widget(n)->isEnabled()) << n;
    f->box("txt_S")->setText("600");  // kept by "有り"
    f->heavySnow()->setValue(1);
    f->opt("opt_S2")->setValue(true);
    for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) EXPECT_TRUE(f->ctl().widget(n)->isEnabled()) << n;
    EXPECT_EQ(f->box("txt_S")->text(), QStringLiteral("600"));
    EXPECT_EQ(f->heavySnow()->value(), 1);
}

// The case is stored first, so there are results and enabled commands for the edits below to
// clear.
TEST_F(StairFormTest, EditingClearsAsEachBoxSaysAndEnterWalksItsChains) {
    workedCase();
    calculate();
    store();
    ASSERT_TRUE(f->cmd("cmd_I")->isEnabled());

    // § number and place: focus, typing and Enter keep the results.
    f->box("txt_o")->setFocus();
    QTest::keyClick(f->box("txt_o"), Qt::Key_2);
    QTest::keyClick(f->box("txt_o"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_N"));
    QTest::keyClick(f->box("txt_N"), Qt::Key_Return);
    // Focus reaching the load box clears the shown results, disables the commands and takes the
    // slot's tick away.
    EXPECT_EQ(focusName(), QStringLiteral("txt_G"));  // the focus clears here
    EXPECT_TRUE(shown("lbl2").isEmpty());
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"})
        EXPECT_FALSE(f->cmd(b)->isEnabled()) << b;
    EXPECT_EQ(f->slotTick(1)->value(), 0);

    // Enter in the load box stays there; the second chain runs to "計　算".
    QTest::keyClick(f->box("txt_G"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_G"));
    f->box("txt_L1")->setFocus();
    for (const char* next : {"txt_L2", "txt_L3", "txt_B", "txt_H", "txt_PT", "txt_PH", "cmd1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), QString::fromUtf8(next));
        // Each text box reached with Enter has its whole text selected.
        if (auto* t = dynamic_cast<TextBox*>(QApplication::focusWidget())) {
            QCoreApplication::processEvents();
            EXPECT_EQ(t->selectedText(), t->text()) << next;
        }
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // presses "計　算"
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.755"));

    // Tab from the width skips the height, which is the form's last stop.
    for (auto [from, to] : {std::pair<QWidget*, QWidget*>{f->box("txt_B"), f->box("txt_PT")},
                            {f->slotOption(8), f->box("txt_H")}}) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), to) << from->objectName().toStdString();
    }

    // Giving the snow option the focus clears.
    f->opt("opt_S1")->button()->setFocus();
    EXPECT_TRUE(shown("lbl2").isEmpty());
    // The options take one stop, at "無し"; the disabled snow controls none.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("txt_L1"));
}

// Stores the worked case in slot 1 and reads back the item file and the job file as raw bytes.
TEST_F(StairFormTest, StoreWritesTheItemFileAndTheJobBlock) {
    workedCase();
    calculate();
    store();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("A1"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    // Eighteen fields: quoted § number and place, G+P, #TRUE#/#FALSE# for the two snow options,
    // snow load, heavy-snow tick, the six lengths and widths, the two plate sizes, then the four
    // verdict captions. "∴" is stored in CP932, and every line ends in "\r\n".
    const QByteArray worked = "\"7.1\",\"A1\",3000,#TRUE#,#FALSE#,0,0,1,3,1,1.2,2,9,200,\"0.755\",\"< 1 " +
                              kTherefore + "O.K\",\"1.881\",\"cm > L/300 " + kTherefore + "NG\"\r";
    QList<QByteArray> lines = root->bytes("DataFile/J_Stairs.text").split('\n');
    // Eight records plus the empty piece after the last newline; each unused record is 18 empty
    // fields.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], worked);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(lines[i], QByteArray(17, ',') + "\r") << i;

    // The stair block: eight captions and eight ticks after the eleven ticks.
    QList<QByteArray> job = root->bytes("J").split('\n');
    // Eleven lines of item ticks, of which job[8] is the stairs, then eight slot captions (job[11]
    // to job[18]) and eight slot ticks (job[19] to job[26]), then the empty piece after the last
    // newline.
    ASSERT_EQ(job.size(), 11 + 16 + 1);
    EXPECT_EQ(job[8], QByteArray(" 1 \r"));
    EXPECT_EQ(job[11], QByteArray("A1\r"));
    EXPECT_EQ(job[12], QByteArray("\r"));
    EXPECT_EQ(job[19], QByteArray(" 1 \r"));
    EXPECT_EQ(job[20], QByteArray(" 0 \r"));

    // A second case, then the first deleted: its line is the cleared record.
    storeCaseIn(2, "7.2", "B2");
    f->slotOption(1)->setValue(true);
    f->cmd("cmd_E")->click();
    lines = root->bytes("DataFile/J_Stairs.text").split('\n');
    // A deleted slot is written back as a cleared record: empty texts, "無し" chosen and zeros
    // everywhere else.
    EXPECT_EQ(lines[0], QByteArray("\"\",\"\",0,#TRUE#,#FALSE#,0,0,0,0,0,0,0,0,0,\"\",\"\",\"\",\"\"\r"));
    EXPECT_EQ(lines[1], QByteArray(worked).replace("7.1", "7.2").replace("A1", "B2"));
    EXPECT_EQ(lines[2], QByteArray(17, ',') + "\r");
    job = root->bytes("J").split('\n');
    EXPECT_EQ(job[11], QByteArray("\r"));
    EXPECT_EQ(job[12], QByteArray("B2\r"));

    // Reopening the deleted slot: lengths "0", "無し", no results; a
    // never-used slot: empty boxes and no snow choice.
    f->slotOption(2)->setValue(true);
    f->slotOption(1)->setValue(true);
    for (const char* b : {"txt_L1", "txt_L2", "txt_L3"}) EXPECT_EQ(f->box(b)->text(), QStringLiteral("0")) << b;
    for (const char* b : {"txt_o", "txt_G", "txt_B", "txt_H", "txt_PT"}) EXPECT_TRUE(f->box(b)->text().isEmpty()) << b;
    EXPECT_TRUE(f->opt("opt_S1")->value());
    EXPECT_FALSE(f->box("txt_S")->isEnabled());
    EXPECT_TRUE(shown("lbl2").isEmpty());
    // Slot 3 was never written, so its boxes are empty and neither snow option is chosen.
    f->slotOption(3)->setValue(true);
    for (const char* b : {"txt_L1", "txt_L2", "txt_G"}) EXPECT_TRUE(f->box(b)->text().isEmpty()) << b;
    EXPECT_FALSE(f->opt("opt_S1")->value() || f->opt("opt_S2")->value());
}

// Stores a case where snow governs (G+P 1000, S 600), then opens the job again from the start
// screen.
TEST_F(StairFormTest, ReopenedJobRecalculatesAndDeletingTheOnlyCaseRemovesItsFile) {
    f->opt("opt_S2")->setValue(true);
    workedCase();
    f->opt("opt_S2")->setValue(true);
    type({{"txt_G", "1000"}, {"txt_S", "600"}});
    calculate();
    store();
    const std::optional<int> before = State().CurrentItemNo;

    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    ui.beeps = 0;
    chooseStairs();
    EXPECT_EQ(State().CurrentItemNo, before);  // stairs have no item number
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("A1"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    EXPECT_TRUE(f->opt("opt_S2")->value());
    EXPECT_EQ(f->box("txt_S")->text(), QStringLiteral("600"));
    EXPECT_EQ(f->box("txt_L1")->text(), QStringLiteral("1"));
    // The reopened case is calculated again: 0.267 and an O.K deflection are the snow-governed
    // figures, so the design load equals the snow load.
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.267"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("cm < L/300 ∴O.K"));
    const StairResults& onScreen = f->session().shownResult<StairResults>();
    EXPECT_DOUBLE_EQ(onScreen.StairLoadDesign, onScreen.StairLoadSnow);
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());

    // Deleting the only stored case removes the item file, the navigator tick and the stair block,
    // leaving the eleven tick lines and the empty piece after the last newline.
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Stairs.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Stairs)->value(), 0);
    EXPECT_EQ(root->bytes("J").split('\n').size(), 12);  // no stair block
    EXPECT_TRUE(f->slotOption(1)->text().isEmpty());
    EXPECT_TRUE(f->opt("opt_S1")->value());

    // Print commands need a stored case: refused before the printer dialog.
    recordPrints();
    // The command is forced on so that the click itself must refuse: with no stored case, no
    // printer dialog opens.
    f->cmd("cmd2")->setEnabled(true);
    f->cmd("cmd2")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("計算データがありません。"));
    EXPECT_EQ(ui.printerDialogs, 0);
}

// Slot 2's record is replaced with one whose plate thickness is 0, and the job's caption and tick
// are set to match.
TEST_F(StairFormTest, UnusableStoredRecordsShowNoVerdict) {
    workedCase();
    calculate();
    store();
    QList<QByteArray> lines = root->bytes("DataFile/J_Stairs.text").split('\n');
    // Slot 2: a stored case whose plate thickness is 0.
    lines[1] = "\"7.2\",\"B2\",3000,#TRUE#,#FALSE#,0,0,1,3,1,1.2,2,0,200,\"0.755\",\"\",\"\",\"\"\r";
    root->write("DataFile/J_Stairs.text", lines.join('\n'));
    f->book().setCaption(2, QStringLiteral("B2"));
    f->book().setTick(2, 1);
    ui.shown.clear();
    // Opening that slot fills the boxes but shows no verdicts; the message gives the slot number,
    // its caption and the first check that fails.
    f->slotOption(2)->setValue(true);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), QStringLiteral("2番目の計算データ「B2」は入力値のチェックを通らないため、判定を表示しません。\n"
                                            "プレートの厚さを入力してください。"));
    EXPECT_EQ(f->box("txt_o")->text(), QStringLiteral("7.2"));
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl6"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
    // Keisan_P1 recalculates the stored records: slot 1 gets a valid result and slot 2 an invalid
    // one.
    f->Keisan_P1();
    EXPECT_TRUE(StairResultArrays()[1].valid);
    EXPECT_FALSE(StairResultArrays()[2].valid);

    // A heavy-snow tick of 2 cannot come from the program: the file is refused.
    lines[1] = "\"7.2\",\"B2\",3000,#FALSE#,#TRUE#,600,2,1,3,1,1.2,2,9,200,\"\",\"\",\"\",\"\"\r";
    root->write("DataFile/J_Stairs.text", lines.join('\n'));
    ui.shown.clear();
    f->slotOption(1)->setValue(true);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("J_Stairs.text")));
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("2行目")));
}

// Cases in slots 1, 4 and 7 print two to a page: A1 in the upper block at 1450, D4 in the lower at
// 1450 + 6800 = 8250, then one NEWPAGE and G7 at the top of the next page. The heading comes
// before all of them.
TEST_F(StairFormTest, PrintAllPutsTwoCasesOnAPage) {
    storeCaseIn(1, "7.1", "A1");
    storeCaseIn(4, "7.4", "D4");
    storeCaseIn(7, "7.7", "G7");
    ASSERT_EQ(f->slotOption(4)->text(), QStringLiteral("D4"));
    ASSERT_EQ(f->slotOption(7)->text(), QStringLiteral("G7"));
    recordPrints();
    State().CurrentItemNo = 4;
    f->cmd("cmd2")->click();
    // Printing all cases puts the current item number back as it was.
    EXPECT_EQ(State().CurrentItemNo, 4);
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.indexOf(QStringLiteral("T 0 1100 11 0 |            §7.1.階段ささら桁の設計|")), 5);
    const int a1 = printed.indexOf(QStringLiteral("T 0 1450 11 0 |             ◇ A1|"));
    const int d4 = printed.indexOf(QStringLiteral("T 0 8250 11 0 |             ◇ D4|"));
    const int page = printed.indexOf(QStringLiteral("NEWPAGE"));
    const int g7 = printed.indexOf(QStringLiteral("T 0 1450 11 0 |             ◇ G7|"));
    EXPECT_TRUE(a1 > 0 && a1 < d4 && d4 < page && page < g7) << a1 << " " << d4 << " " << page << " " << g7;
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 1);
    EXPECT_EQ(printed.count(QStringLiteral("ENDDOC")), 1);
    // The lower block's body starts 6800 lower.
    EXPECT_TRUE(printed.contains(QStringLiteral("T 0 8600 11 0 |                荷重（固定＋積載）･･･ G+P=3.000kN/m2|")));
    // The body line at 8600 is the upper block's 1800 plus 6800.
    EXPECT_EQ(f->book().caseNo, 9);

    // Two stored cases share one page: no new page.
    f->slotOption(7)->setValue(true);
    f->cmd("cmd_E")->click();
    f->cmd("cmd2")->click();
    EXPECT_TRUE(printed.contains(QStringLiteral("T 0 8250 11 0 |             ◇ D4|")));
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 0);

    // The shown case alone: its block at 1450, no heading.
    f->slotOption(4)->setValue(true);
    printed.clear();
    f->cmd("cmd3")->click();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.first(), QStringLiteral("T 0 1450 11 0 |             ◇ D4|"));
    EXPECT_EQ(printed.last(), QStringLiteral("ENDDOC"));

    // The preview: heading and the selected case's upper block.
    f->cmd("cmd_I")->click();
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->nextAction()->isEnabled());
    // D4, the lower block of the print, previews as an upper block:
    // nothing is drawn where a lower block would start.
    const double twips = road::InkDepth(p->page()->image()) * p->page()->metrics().printableHeight;
    EXPECT_GT(twips, 6000);
    EXPECT_LT(twips, 8250);
}
