// The stud form on real widgets: checks, screen verdicts, edits, item file,
// job file, reopening, and the sheet commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <functional>

#include "common/cp932.h"
#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "items/stud/stud_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"
#include "support/road.h"
#include "support/transcript.h"

namespace {

QByteArray Cp932(const char* utf8) { return EncodeCp932(QString::fromUtf8(utf8)).value(); }

}  // namespace

class StudFormTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        chooseStuds();
    }
    void chooseStuds() { f = choose<Form5>(ItemId::Mabasira); }
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(QString::fromUtf8(t.text));
    }
    // The worked stud on the default H section and limit 1/200.
    void workedCase(const char* no = "6.1", const char* mark = "X1") {
        type({{"txt_o", no}, {"txt_C", mark}, {"txt_H", "4"}, {"txt_LK", "4"}, {"txt_B", "3"}, {"txt_G", "500"},
              {"txt_J", "300"}, {"txt_W", "1000"}});
    }
    void calculate() { f->cmd("cmd1")->click(); }
    void store() { f->cmd("cmd_H")->click(); }
    QString shown(const char* l) { return f->label(l)->caption(); }
    void expectColour(std::initializer_list<const char*> labels, int colour) {
        for (const char* l : labels) EXPECT_EQ(f->label(l)->foreColor(), colour) << l;
    }
    // A click on the option's circle: a standard option takes clicks on its
    // circle and caption only.
    void clickOption(const char* name) {
        QAbstractButton* b = f->opt(name)->button();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void printWith(QStringList* printed) {
        ui.printer = road::RecordingPrinter(printed);
    }

    Form5* f = nullptr;
};

TEST_F(StudFormTest, LoadsWithItsDefaultsAndEachFamilyFillsTheList) {
    EXPECT_TRUE(f->opt("opt_h")->value());
    EXPECT_EQ(f->list("cbo1")->count(), 62);
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 15);
    EXPECT_EQ(f->list("cbo1")->currentText(), QStringLiteral("細Ｈ－250×125× 6× 9"));
    EXPECT_EQ(f->list("cbo2")->count(), 4);
    EXPECT_EQ(f->list("cbo2")->currentText(), QStringLiteral("1/200"));
    EXPECT_EQ(f->slotCount(), 10);
    EXPECT_EQ(State().CurrentItemNo, 6);

    struct Family {
        const char* option;
        int rows, row;
        const char* text;
    };
    const Family families[] = {
        {"opt_k1", 53, 17, "□－100×100× 2.3"},
        {"opt_rm", 45, 13, "Ｃ－100×50×20×2.3"},
        {"opt_rm1", 13, 4, "２Ｃ－100×50×20×2.3"},
        {"opt_rm2", 13, 4, "２Ｃ－100×50×20×2.3"},
        {"opt_h", 62, 15, "細Ｈ－250×125× 6× 9"},
    };
    for (const Family& fam : families) {
        clickOption(fam.option);
        EXPECT_TRUE(f->opt(fam.option)->value()) << fam.option;
        EXPECT_EQ(f->list("cbo1")->count(), fam.rows) << fam.option;
        EXPECT_EQ(f->list("cbo1")->ListIndex(), fam.row) << fam.option;
        EXPECT_EQ(f->list("cbo1")->currentText(), QString::fromUtf8(fam.text)) << fam.option;
    }
}

TEST_F(StudFormTest, InputChecksRunInTheirOrder) {
    f->opt("opt_h")->setValue(false);  // as after opening a never-used slot
    struct Step {
        std::function<void(Form5*)> fill;  // what is done before "計　算"
        const char* message;
        const char* focus;
    };
    auto text = [](const char* box, const char* t) {
        return [box, t](Form5* f) { f->box(box)->setText(QString::fromUtf8(t)); };
    };
    const Step steps[] = {
        {[](Form5*) {}, "§番号を入力してください。", "txt_o"},
        {text("txt_o", "6.1"), "間柱の記号を入力してください。", "txt_C"},
        {text("txt_C", "X1"), "間柱高さを入力してください。", "txt_H"},
        {text("txt_H", "4"), "負担巾を入力してください。", "txt_B"},
        {text("txt_B", "3"), "固定荷重を入力してください。", "txt_G"},
        {text("txt_G", "500"), "間柱自重を入力してください。", "txt_J"},
        {text("txt_J", "300"), "風荷重を入力してください。", "txt_W"},
        {text("txt_W", "1000"), "支点間長さを入力してください。", "txt_LK"},
        {text("txt_LK", "4"), "使用材料を選択してください。", "opt_h"},
    };
    for (const Step& s : steps) {
        s.fill(f);
        EXPECT_TRUE(road::RefusedAt(f, ui, s.focus, s.message));
        EXPECT_TRUE(shown("lbl2").isEmpty());
    }
    f->opt("opt_h")->setValue(true);
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.168"));
}

TEST_F(StudFormTest, ZeroNegativeNonNumbersAndUnlistedSectionsAreRefused) {
    workedCase();
    struct Bad {
        const char* box;
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"txt_H", "0", "間柱高さを入力してください。"},    {"txt_H", "-4", "間柱高さを入力してください。"},
        {"txt_B", "-1", "負担巾を入力してください。"},      {"txt_G", "abc", "固定荷重を入力してください。"},
        {"txt_J", "0", "間柱自重を入力してください。"},     {"txt_W", "1,000", "風荷重を入力してください。"},
        {"txt_LK", "", "支点間長さを入力してください。"},   {"txt_LK", "0", "支点間長さを入力してください。"},
        {"txt_LK", "0.0", "支点間長さを入力してください。"}, {"txt_LK", "abc", "支点間長さを入力してください。"},
        {"txt_LK", "-4", "支点間長さを入力してください。"},
        // Negative loads would lower the ratio and the deflection below their
        // limits: suction of 30000 N/m2 deflects 3.7 cm, and would read O.K.
        {"txt_G", "-500", "固定荷重を入力してください。"},    {"txt_J", "-300", "間柱自重を入力してください。"},
        {"txt_W", "-30000", "風荷重を入力してください。"},
    };
    for (const Bad& b : bad) {
        const QString good = f->box(b.box)->text();
        f->box(b.box)->setText(QString::fromUtf8(b.text));
        SCOPED_TRACE(std::string(b.box) + " " + b.text);
        EXPECT_TRUE(road::RefusedAt(f, ui, b.box, b.message));
        EXPECT_TRUE(shown("lbl2").isEmpty());
        f->box(b.box)->setText(good);
    }

    // A text typed into the section list is no section.
    f->list("cbo1")->setEditText(QStringLiteral("H-250"));
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("使用材料を選択してください。"));
    EXPECT_EQ(QApplication::focusWidget(), f->list("cbo1"));
    EXPECT_TRUE(shown("lbl2").isEmpty());

    // A height of 0.0 is no stud.
    f->list("cbo1")->setListIndex(15);
    f->box("txt_H")->setText("0.0");
    ui.shown.clear();
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("間柱高さを入力してください。"));
    EXPECT_EQ(QApplication::focusWidget(), f->box("txt_H"));
    EXPECT_TRUE(shown("lbl6").isEmpty());
}

TEST_F(StudFormTest, ShowsTheCombinedRatioAndDeflectionWithVerdicts) {
    workedCase();
    calculate();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.168"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl5"), QStringLiteral("0.123"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("cm < L/200 ∴O.K"));
    expectColour({"lbl1", "lbl2", "lbl3", "lbl4", "lbl5", "lbl6"}, kColorOk);
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("cmd_H"));
    EXPECT_EQ(main->form2()->tick(ItemId::Mabasira)->value(), 1);
    EXPECT_DOUBLE_EQ(val(State().SectionSlots[6].SectionFlangeArea), 11.25);

    // Lipped channel under a strong wind, 1/300: both fail, one beep each.
    clickOption("opt_rm");
    f->list("cbo2")->setListIndex(0);
    type({{"txt_B", "1.5"}, {"txt_G", "300"}, {"txt_J", "50"}, {"txt_W", "1200"}});
    calculate();
    EXPECT_EQ(shown("lbl3"), QStringLiteral("> 1 ∴NG"));
    EXPECT_EQ(shown("lbl5"), QStringLiteral("3.627"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("cm > L/300 ∴NG"));
    expectColour({"lbl1", "lbl2", "lbl3", "lbl4", "lbl5", "lbl6"}, kColorNg);
    EXPECT_EQ(ui.beeps, 2);

    // A closed section leaves the slot's flange area as it was.
    clickOption("opt_k1");
    State().SectionSlots[6].SectionFlangeArea = 7.0;
    calculate();
    EXPECT_FALSE(shown("lbl2").isEmpty());
    EXPECT_DOUBLE_EQ(val(State().SectionSlots[6].SectionFlangeArea), 7.0);

    // A text typed into the limit list: the deflection without a verdict.
    f->list("cbo2")->setFocus();
    f->list("cbo2")->setEditText(QStringLiteral("1/100"));
    calculate();
    EXPECT_FALSE(shown("lbl5").isEmpty());
    EXPECT_TRUE(shown("lbl6").isEmpty());
}

TEST_F(StudFormTest, EditsClearTheResultsAsEachControlSays) {
    workedCase();
    calculate();
    store();
    ASSERT_TRUE(f->cmd("cmd_I")->isEnabled());

    // Typing in the width box leaves the results; a double click clears.
    QTest::keyClick(f->box("txt_B"), Qt::Key_5);
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.168"));
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
    QTest::mouseDClick(f->box("txt_B"), Qt::LeftButton);
    EXPECT_TRUE(shown("lbl2").isEmpty());
    EXPECT_EQ(f->slotTick(1)->value(), 0);
    EXPECT_TRUE(root->exists("DataFile/J_Mabasira.text"));  // the case under change keeps its file

    // A key in another box clears and disables the six buttons.
    f->box("txt_B")->setText("3");
    calculate();
    QTest::keyClick(f->box("txt_G"), Qt::Key_0);
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl6"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"})
        EXPECT_FALSE(f->cmd(b)->isEnabled()) << b;

    // A key in the section list empties the four captions only: "計算結果の
    // 保存" stays enabled and then asks for a calculation.
    f->box("txt_G")->setText("500");
    calculate();
    f->list("cbo1")->setFocus();  // the focus clears too
    EXPECT_TRUE(shown("lbl2").isEmpty());
    calculate();
    QTest::keyClick(f->list("cbo1")->lineEdit(), Qt::Key_A);
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl6"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
    store();
    EXPECT_EQ(ui.lastText(), QStringLiteral("「計算」をクリックしてください。"));
    EXPECT_EQ(focusName(), QStringLiteral("cmd1"));

    // The Enter chain, and Enter in the section list moves to "計　算".
    f->box("txt_o")->setFocus();
    for (const char* next : {"txt_C", "txt_H", "txt_LK", "txt_B", "txt_G", "txt_J", "txt_W", "cbo2"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), QString::fromUtf8(next));
    }
    f->list("cbo1")->setListIndex(15);
    f->list("cbo1")->setFocus();
    QTest::keyClick(f->list("cbo1")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmd1"));

    // A family option getting the focus clears.
    calculate();
    ASSERT_FALSE(shown("lbl2").isEmpty());
    f->opt("opt_k1")->button()->setFocus();
    EXPECT_TRUE(shown("lbl2").isEmpty());
}

TEST_F(StudFormTest, StoringWritesTheItemAndJobFilesAndReopeningRecalculates) {
    QTest::mouseClick(f->slotOption(3), Qt::LeftButton);  // a free slot before any file exists
    workedCase();
    calculate();
    store();
    EXPECT_EQ(f->slotOption(3)->text(), QStringLiteral("X1"));
    EXPECT_EQ(f->slotTick(3)->value(), 1);

    const QByteArray item = root->bytes("DataFile/J_Mabasira.text");
    EXPECT_TRUE(item.endsWith("\r\n"));
    const QList<QByteArray> lines = item.split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[2], "\"6.1\",\"X1\",4,3,500,300,1000,#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,15,2,"
                        "\"0.168\",\"" + Cp932("< 1 ∴O.K") + "\",\"0.123\",\"" + Cp932("cm < L/200 ∴O.K") + "\",\""
                        + Cp932("Ｈ－２５０×１２５×６×９")
                        + "\",36.97,3960,294,317,47,10.4,2.82,25,12.5,,0.9,0.6,11.25,4\r");
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(lines[i], QByteArray(32, ',') + "\r") << i;

    // Job file: eleven ticks (studs on line 5), then the stud block.
    const QList<QByteArray> job = root->bytes("J").split('\n');
    ASSERT_EQ(job.size(), 11 + 20 + 1);
    EXPECT_EQ(job[4], " 1 \r");
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(job[10 + k], k == 3 ? QByteArray("X1\r") : QByteArray("\r")) << k;
        EXPECT_EQ(job[20 + k], k == 3 ? QByteArray(" 1 \r") : QByteArray(" 0 \r")) << k;
    }

    // Reopen the job from the start screen and choose studs again.
    CaseSessionOf(ItemId::Mabasira).setShownResult(StudResults{});
    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    chooseStuds();
    EXPECT_EQ(f->selectedSlot(), 3);
    EXPECT_EQ(f->slotOption(3)->text(), QStringLiteral("X1"));
    EXPECT_EQ(f->slotTick(3)->value(), 1);
    EXPECT_EQ(f->box("txt_LK")->text(), QStringLiteral("4"));
    EXPECT_EQ(f->box("txt_J")->text(), QStringLiteral("300"));
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 15);
    EXPECT_EQ(f->list("cbo2")->ListIndex(), 2);
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.168"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("cm < L/200 ∴O.K"));
    // Recalculated, not only the stored captions: entering the job emptied
    // the screen's result.
    EXPECT_TRUE(f->session().shownResult<StudResults>().valid);
    EXPECT_NEAR(f->session().shownResult<StudResults>().StudCombinedRatio, 0.1678, 1e-4);
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());
    EXPECT_EQ(main->form2()->tick(ItemId::Mabasira)->value(), 1);

    // Deleting the only case deletes the file and unticks the navigator; the
    // job file keeps no stud block.
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Mabasira.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Mabasira)->value(), 0);
    EXPECT_TRUE(f->slotOption(3)->text().isEmpty());
    EXPECT_TRUE(f->box("txt_LK")->text().isEmpty());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 15);
    const QList<QByteArray> after = root->bytes("J").split('\n');
    ASSERT_EQ(after.size(), 12);
    EXPECT_EQ(after[4], " 0 \r");
}

TEST_F(StudFormTest, RecordsHoldTheCalculatedValuesAndADeletedSlotTheResetForm) {
    workedCase("6.1", "X1");
    calculate();
    // Typing in the width box after the calculation keeps the result, and
    // the record keeps the width that was calculated.
    f->box("txt_B")->setCursorPosition(1);
    QTest::keyClick(f->box("txt_B"), Qt::Key_5);
    ASSERT_EQ(f->box("txt_B")->text(), QStringLiteral("35"));
    store();
    workedCase("6.2", "X2");
    calculate();
    store();
    ASSERT_EQ(f->slotOption(2)->text(), QStringLiteral("X2"));
    EXPECT_TRUE(root->bytes("DataFile/J_Mabasira.text").startsWith("\"6.1\",\"X1\",4,3,500,300,1000,"));

    // Deleting slot 1 stores the reset form with the section of the moment.
    f->slotOption(1)->setValue(true);
    f->cmd("cmd_E")->click();
    const QList<QByteArray> lines = root->bytes("DataFile/J_Mabasira.text").split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "\"\",\"\",0,0,0,0,0,#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,15,2,\"\",\"\",\"\",\"\",\""
                        + Cp932("Ｈ－２５０×１２５×６×９") + "\",36.97,3960,294,317,47,10.4,2.82,25,12.5,,0.9,0.6,11.25,0\r");
    EXPECT_TRUE(lines[1].startsWith("\"6.2\",\"X2\","));
    EXPECT_EQ(f->slotTick(2)->value(), 1);
    EXPECT_EQ(main->form2()->tick(ItemId::Mabasira)->value(), 1);
    EXPECT_TRUE(f->opt("opt_h")->value());
    EXPECT_TRUE(f->box("txt_o")->text().isEmpty());
}

TEST_F(StudFormTest, AStoredZeroBucklingLengthIsNotCalculated) {
    workedCase();
    calculate();
    store();
    // Slot 2 holds a stored case whose Lk is 0: nothing may divide by it.
    QList<QByteArray> lines = root->bytes("DataFile/J_Mabasira.text").split('\n');
    QByteArray zeroLk = lines[0];
    zeroLk.replace("\"X1\"", "\"X2\"");
    zeroLk.replace(",11.25,4\r", ",11.25,0\r");
    lines[1] = zeroLk;
    root->write("DataFile/J_Mabasira.text", lines.join('\n'));
    f->book().setCaption(2, QStringLiteral("X2"));
    f->book().setTick(2, 1);
    f->slotOption(2)->setValue(true);  // opens and recalculates slot 2
    EXPECT_EQ(f->box("txt_C")->text(), QStringLiteral("X2"));
    EXPECT_TRUE(f->box("txt_LK")->text().isEmpty());
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl6"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
    EXPECT_EQ(ui.lastText(), QStringLiteral("2番目の計算データ「X2」は入力値のチェックを通らないため、判定を表示しません。\n"
                                            "支点間長さを入力してください。"));

    f->Keisan_P1();
    EXPECT_TRUE(StudResultArrays()[1].valid);
    EXPECT_FALSE(StudResultArrays()[2].valid);
    EXPECT_EQ(f->book().caseNo, 11);
}

TEST_F(StudFormTest, AHandEditedItemFileIsRefusedWithItsNameAndChangesNothing) {
    workedCase();
    calculate();
    store();
    const QByteArray good = root->bytes("DataFile/J_Mabasira.text");
    const QByteArray worked = good.split('\n')[0];
    f->book().setCaption(2, QStringLiteral("X2"));
    f->book().setTick(2, 1);

    struct Bad {
        const char* name;
        QByteArray from, to;  // slot 2's line is the worked line edited so
        const char* why;
    };
    const Bad bad[] = {
        // Two families on: the form would show one and the sheet compute the
        // other.
        {"two families", ",#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,", ",#TRUE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,",
         "8番目と12番目の項目が両方とも選ばれています。"},
        {"section row", ",#FALSE#,15,2,", ",#FALSE#,62,2,", "使用材料の番号が正しくありません。"},
        {"limit row", ",#FALSE#,15,2,", ",#FALSE#,15,4,", "たわみの限度の番号が正しくありません。"},
        {"text for a number", ",4,3,500,", ",4,\"3m\",500,", ""},
        {"short line", ",11.25,4\r", "\r", ""},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        QList<QByteArray> lines = good.split('\n');
        QByteArray line = worked;
        line.replace("\"X1\"", "\"X2\"");
        ASSERT_TRUE(line.contains(b.from));
        line.replace(b.from, b.to);
        lines[1] = line;
        root->write("DataFile/J_Mabasira.text", lines.join('\n'));
        ui.shown.clear();
        f->slotOption(2)->setValue(true);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("J_Mabasira.text")));
        EXPECT_TRUE(ui.lastText().contains(QString::fromUtf8(b.why)));
        EXPECT_EQ(f->box("txt_C")->text(), QStringLiteral("X1"));
        EXPECT_EQ(shown("lbl2"), QStringLiteral("0.168"));
        EXPECT_EQ(root->bytes("DataFile/J_Mabasira.text"), lines.join('\n'));
        f->slotOption(1)->setValue(true);
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("J_Mabasira.text")));  // slot 1 reads the same file
    }
}

TEST_F(StudFormTest, PrintAllPutsTwoCasesOnAPage) {
    // Cases in slots 2, 5 and 9 only.
    QTest::mouseClick(f->slotOption(2), Qt::LeftButton);
    workedCase("6.2", "S2");
    calculate();
    store();
    QList<QByteArray> lines = root->bytes("DataFile/J_Mabasira.text").split('\n');
    for (int n : {5, 9}) {
        QByteArray line = lines[1];
        line.replace("\"6.2\",\"S2\"", QStringLiteral("\"6.%1\",\"S%1\"").arg(n).toLatin1());
        lines[n - 1] = line;
        f->book().setCaption(n, QStringLiteral("S%1").arg(n));
        f->book().setTick(n, 1);
    }
    root->write("DataFile/J_Mabasira.text", lines.join('\n'));

    QStringList printed;
    printWith(&printed);
    State().CurrentItemNo = 5;
    f->cmd("cmd2")->click();
    EXPECT_EQ(State().CurrentItemNo, 6);
    ASSERT_TRUE(MatchesTranscriptFile(printed.join('\n') + '\n', QStringLiteral("stud/print_all_2_5_9.txt")));
    EXPECT_EQ(TextOf(printed.value(5)), QStringLiteral("            §6.2.間柱の設計"));
    const int s2 = printed.indexOf(QStringLiteral("T 0 1450 11 0 |              ☆S2|"));
    const int s5 = printed.indexOf(QStringLiteral("T 0 8450 11 0 |              ☆S5|"));
    const int page = printed.indexOf(QStringLiteral("NEWPAGE"));
    const int s9 = printed.indexOf(QStringLiteral("T 0 1450 11 0 |              ☆S9|"));
    EXPECT_TRUE(s2 > 5 && s5 > s2 && page > s5 && s9 > page) << s2 << " " << s5 << " " << page << " " << s9;
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 1);
    EXPECT_TRUE(printed.value(s5 + 1).startsWith(QStringLiteral("L 9200 8800 9200 10300 w2")));
    EXPECT_EQ(printed.last(), QStringLiteral("ENDDOC"));
    EXPECT_EQ(f->book().caseNo, 11);

    // The shown case alone, at the top without the heading, also one that
    // print-all puts lower.
    f->slotOption(5)->setValue(true);
    ASSERT_EQ(f->box("txt_C")->text(), QStringLiteral("S5"));
    printed.clear();
    f->cmd("cmd3")->click();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.first(), QStringLiteral("T 0 1450 11 0 |              ☆S5|"));
    EXPECT_EQ(printed.value(1), QStringLiteral("L 9200 1800 9200 3300 w2"));
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 0);
    EXPECT_EQ(printed.last(), QStringLiteral("ENDDOC"));

    // The preview draws the selected case under its heading, with no next page.
    f->cmd("cmd_I")->click();
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->nextAction()->isEnabled());
}
