// The girt form on real widgets: checks, screen verdicts, item file, reopen
// and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <functional>

#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "items/girt/girt_form.h"
#include "items/girt/girt_sheet.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"
#include "support/road.h"

class GirtFormTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterJob("J");
    }
    void enterJob(const QString& name) {
        enterNewJob(name);
        chooseGirts();
    }
    void chooseGirts() { f = choose<Form4>(ItemId::Doubuti); }
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(QString::fromUtf8(t.text));
    }
    // The worked wall girt: C-100×50×20×2.3 (the list's default row), B 1 m,
    // limit 1/200 (the default row).
    void horizontalCase(const char* no, const char* place, const char* span, const char* g, const char* w) {
        f->opt("opt_dy")->setValue(true);
        type({{"txt_S", no}, {"txt_M", place}, {"txt_L", span}, {"txt_B", "1"}, {"txt_G", g}, {"txt_W", w}});
    }
    void verticalCase(const char* no, const char* place, const char* height, const char* g, const char* w) {
        f->opt("opt_dt")->setValue(true);
        type({{"txt_S", no}, {"txt_M", place}, {"txt_L", height}, {"txt_B", "1"}, {"txt_G", g}, {"txt_W", w}});
    }
    void calculate() { f->cmd("cmd1")->click(); }
    void store() { f->cmd("cmd_H")->click(); }
    QString shown(const char* l) { return f->label(l)->caption(); }
    void expectColour(std::initializer_list<const char*> labels, int colour) {
        for (const char* l : labels) EXPECT_EQ(f->label(l)->foreColor(), colour) << l;
    }

    Form4* f = nullptr;
};

TEST_F(GirtFormTest, LoadsWithoutAGirtTypeAndWithItsDesignedDefaults) {
    EXPECT_FALSE(f->opt("opt_dy")->value() || f->opt("opt_dt")->value());
    EXPECT_TRUE(f->opt("opt1")->value());
    EXPECT_TRUE(f->opt("opt_rm")->value());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 13);
    EXPECT_EQ(f->list("cbo1")->currentText(), QStringLiteral("Ｃ－100×50×20×2.3"));
    EXPECT_EQ(f->list("cbo2")->ListIndex(), 2);
    EXPECT_EQ(f->list("cbo2")->count(), 4);
    EXPECT_EQ(f->label("Label4")->caption(), QStringLiteral("胴縁スパン：L＝"));
    EXPECT_FALSE(f->label("lbl1")->isHidden());
    EXPECT_FALSE(f->label("lbl10")->isHidden());
    EXPECT_EQ(f->slotCount(), 10);

    // Every box filled, still no type: the type is asked for first.
    type({{"txt_S", "5.1"}, {"txt_M", "W1"}, {"txt_L", "5"}, {"txt_B", "1"}, {"txt_G", "200"}, {"txt_W", "1000"}});
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("胴縁の種類を選択してください。"));
    EXPECT_EQ(focusName(), QStringLiteral("opt_dy"));
    EXPECT_TRUE(shown("lbl2").isEmpty());
}

TEST_F(GirtFormTest, InputChecksRunInTheirOrder) {
    // As after opening a free slot: no support and no family on.
    for (const char* o : {"opt1", "opt_rm"}) f->opt(o)->setValue(false);
    struct Step {
        std::function<void(Form4*)> fill;  // what is done before "計　算"
        const char* message;
        const char* focus;
    };
    auto text = [](const char* box, const char* t) {
        return [box, t](Form4* f) { f->box(box)->setText(QString::fromUtf8(t)); };
    };
    const Step steps[] = {
        {[](Form4*) {}, "§番号を入力してください。", "txt_S"},
        {text("txt_S", "5.1"), "使用箇所を入力してください。", "txt_M"},
        {text("txt_M", "W1"), "胴縁の種類を選択してください。", "opt_dy"},
        {[](Form4* f) { f->opt("opt_dy")->setValue(true); }, "胴縁スパンを入力してください。", "txt_L"},
        {text("txt_L", "5"), "胴縁ピッチを入力してください。", "txt_B"},
        {text("txt_B", "1"), "固定荷重を入力してください。", "txt_G"},
        {text("txt_G", "200"), "風圧力を入力してください。", "txt_W"},
        {text("txt_W", "1000"), "支持状態を選択してください。", "opt1"},
        {[](Form4* f) { f->opt("opt1")->setValue(true); }, "使用材料を選択してください。", "opt_rm"},
    };
    for (const Step& s : steps) {
        s.fill(f);
        ui.shown.clear();
        calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << s.message;
        EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(s.message));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        EXPECT_EQ(focusName(), QString::fromUtf8(s.focus)) << s.message;
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            QCoreApplication::processEvents();
            EXPECT_EQ(box->cursorPosition(), 0) << s.focus;
            EXPECT_FALSE(box->hasSelectedText()) << s.focus;
        }
        EXPECT_TRUE(shown("lbl2").isEmpty());
    }
    f->opt("opt_rm")->setValue(true);  // fills the lipped channels, row 13
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(shown("lbl2"), QStringLiteral("1.265"));
}

TEST_F(GirtFormTest, ZeroNumbersCalculateAndOutOfRangeResultsNameTheCause) {
    verticalCase("5.1", "W1", "4", "0.0", "1000");  // no dead load
    calculate();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_FALSE(shown("lbl2").isEmpty());

    const Typed huge[] = {{"txt_L", "1e300"}, {"txt_W", "1e308"}};
    for (const Typed& t : huge) {
        verticalCase("5.1", "W1", "4", "200", "1000");
        f->box(t.box)->setText(QString::fromUtf8(t.text));
        ui.shown.clear();
        calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << t.box;
        EXPECT_EQ(ui.shown[0].text, QStringLiteral("入力値が大きすぎるか小さすぎるため、計算できません。"));
        EXPECT_EQ(focusName(), QString::fromUtf8(t.box));
        EXPECT_TRUE(shown("lbl2").isEmpty());
    }
}

TEST_F(GirtFormTest, ZeroNonNumbersAndUnlistedSectionsAreRefused) {
    horizontalCase("5.1", "W1", "5", "200", "1000");
    struct Bad {
        const char* box;
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"txt_L", "0", "胴縁スパンを入力してください。"},   {"txt_L", "0.0", "胴縁スパンを入力してください。"},
        {"txt_L", "-5", "胴縁スパンを入力してください。"},  {"txt_B", "-1", "胴縁ピッチを入力してください。"},
        {"txt_B", "0", "胴縁ピッチを入力してください。"},
        {"txt_G", "abc", "固定荷重を入力してください。"},    {"txt_W", "1,000", "風圧力を入力してください。"},
        {"txt_G", "-200", "固定荷重を入力してください。"},   {"txt_W", "-1000", "風圧力を入力してください。"},
    };
    for (const Bad& b : bad) {
        const QString good = f->box(b.box)->text();
        f->box(b.box)->setText(QString::fromUtf8(b.text));
        ui.shown.clear();
        calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << b.box << " " << b.text;
        EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(b.message)) << b.text;
        EXPECT_EQ(focusName(), QString::fromUtf8(b.box)) << b.text;
        QCoreApplication::processEvents();
        EXPECT_EQ(f->box(b.box)->cursorPosition(), 0) << b.text;
        EXPECT_FALSE(f->box(b.box)->hasSelectedText()) << b.text;
        f->box(b.box)->setText(good);
    }

    // A text typed into the section list is no section.
    f->list("cbo1")->setEditText(QStringLiteral("C-100"));
    calculate();
    EXPECT_EQ(ui.lastText(), QStringLiteral("使用材料を選択してください。"));
    EXPECT_EQ(QApplication::focusWidget(), f->list("cbo1"));
    EXPECT_TRUE(shown("lbl2").isEmpty());

    // The § number and the place may be "0".
    f->list("cbo1")->setListIndex(13);
    type({{"txt_S", "0"}, {"txt_M", "0"}});
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(shown("lbl2").isEmpty());
}

TEST_F(GirtFormTest, HorizontalGirtShowsRatiosVerdictsColoursAndBeeps) {
    horizontalCase("5.1", "W1", "5", "200", "1000");  // bending and deflection NG
    calculate();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("1.265"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("> 1 ∴NG"));
    EXPECT_EQ(shown("lbl5"), QStringLiteral("0.100"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl8"), QStringLiteral("6.454"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm > L/200 ∴NG"));
    EXPECT_EQ(ui.beeps, 2);
    expectColour({"lbl1", "lbl2", "lbl3", "lbl7", "lbl8", "lbl9"}, kColorNg);
    expectColour({"lbl4", "lbl5", "lbl6"}, kColorOk);
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("cmd_H"));
    EXPECT_EQ(main->form2()->tick(ItemId::Doubuti)->value(), 1);
    EXPECT_NEAR(val(CurrentSection().SectionShearAreaX), 2.2563, 1e-12);
    EXPECT_NEAR(val(CurrentSection().SectionShearAreaY), 2.0884, 1e-12);

    // W 500: bending 0.852 passes; δx = 2.460 cm is within L/200 = 2.500 cm,
    // but δ = √(2.460² + 4.179²) = 4.849 cm is not.
    f->box("txt_W")->setText("500");
    calculate();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.852"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl8"), QStringLiteral("4.849"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm > L/200 ∴NG"));
    EXPECT_EQ(ui.beeps, 3);
    expectColour({"lbl7", "lbl8", "lbl9"}, kColorNg);
    expectColour({"lbl1", "lbl2", "lbl3"}, kColorOk);

    // Three spans of 2 m, L/150: every check O.K, names back in colour 0.
    f->opt("opt3")->setValue(true);
    f->list("cbo2")->setListIndex(3);
    f->box("txt_L")->setText("2");
    calculate();
    EXPECT_EQ(shown("lbl3"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm < L/150 ∴O.K"));
    expectColour({"lbl1", "lbl2", "lbl3", "lbl7", "lbl8", "lbl9"}, kColorOk);
    EXPECT_EQ(ui.beeps, 3);

    // A text typed into the limit list: the deflection without a verdict.
    f->list("cbo2")->setFocus();
    f->list("cbo2")->setEditText(QStringLiteral("1/100"));
    calculate();
    EXPECT_FALSE(shown("lbl8").isEmpty());
    EXPECT_TRUE(shown("lbl9").isEmpty());
}

TEST_F(GirtFormTest, VerticalGirtLocksTheSupportsAndShowsTheCombinedCheck) {
    horizontalCase("5.1", "W1", "5", "200", "1000");
    f->opt("opt2")->setValue(true);
    calculate();
    ASSERT_FALSE(shown("lbl5").isEmpty());

    verticalCase("5.2", "T1", "3", "500", "1000");
    EXPECT_TRUE(shown("lbl2").isEmpty());  // the type change cleared the results
    EXPECT_EQ(f->label("Label4")->caption(), QStringLiteral("胴縁スパン：H＝"));
    EXPECT_TRUE(f->opt("opt1")->value());
    EXPECT_FALSE(f->opt("opt2")->value() || f->opt("opt3")->value());
    EXPECT_FALSE(f->opt("opt2")->button()->isEnabled() || f->opt("opt3")->button()->isEnabled());
    EXPECT_TRUE(f->label("lbl1")->isHidden());
    EXPECT_TRUE(f->label("lbl4")->isHidden());
    EXPECT_FALSE(f->label("lbl10")->isHidden());

    ui.beeps = 0;
    calculate();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.373"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl8"), QStringLiteral("0.638"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm < L/200 ∴O.K"));
    EXPECT_TRUE(shown("lbl5").isEmpty());
    EXPECT_TRUE(shown("lbl6").isEmpty());
    EXPECT_EQ(ui.beeps, 0);

    // W 4000: combined 1.189 + 0.076 and δ 2.55 cm > 1.5 cm.
    f->box("txt_W")->setText("4000");
    calculate();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("1.265"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("> 1 ∴NG"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm > L/200 ∴NG"));
    expectColour({"lbl2", "lbl3", "lbl7", "lbl8", "lbl9"}, kColorNg);
    expectColour({"lbl10"}, kColorOk);
    EXPECT_EQ(ui.beeps, 2);

    // Back to horizontal: the supports open again, the simple span stays.
    f->opt("opt_dy")->setValue(true);
    EXPECT_TRUE(f->opt("opt2")->button()->isEnabled() && f->opt("opt3")->button()->isEnabled());
    EXPECT_TRUE(f->opt("opt1")->value());
    EXPECT_EQ(f->label("Label4")->caption(), QStringLiteral("胴縁スパン：L＝"));
    EXPECT_TRUE(f->label("lbl10")->isHidden());
}

TEST_F(GirtFormTest, EditsClearTheResultsAsEachBoxSays) {
    horizontalCase("5.1", "W1", "5", "200", "1000");
    calculate();
    store();
    ASSERT_TRUE(f->cmd("cmd_I")->isEnabled());

    // Focus and typing in the § box do not clear; Enter there moves on to
    // the place, and Enter in the place stays.
    f->box("txt_S")->setFocus();
    ASSERT_FALSE(shown("lbl2").isEmpty());
    QTest::keyClick(f->box("txt_S"), Qt::Key_1);
    EXPECT_FALSE(shown("lbl2").isEmpty());
    QTest::keyClick(f->box("txt_S"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_M"));
    QTest::keyClick(f->box("txt_M"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_M"));
    EXPECT_FALSE(shown("lbl2").isEmpty());

    // A key in a number box clears, disables the buttons and puts the stored
    // slot under change.
    QTest::keyClick(f->box("txt_G"), Qt::Key_5);
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"})
        EXPECT_FALSE(f->cmd(b)->isEnabled()) << b;
    EXPECT_EQ(f->slotTick(1)->value(), 0);
    EXPECT_TRUE(root->exists("DataFile/J_Doubuti.text"));  // the case under change keeps its file

    // Enter chain of the number boxes ends in the wind box.
    f->box("txt_L")->setFocus();
    for (const char* next : {"txt_B", "txt_G", "txt_W", "txt_W"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), QString::fromUtf8(next));
    }

    // In the section list every key clears, Enter included, which moves on
    // to "計　算".
    f->box("txt_G")->setText("200");
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Return}) {
        // Results that appear while the list has the focus, as after a reload.
        f->list("cbo1")->setFocus();
        f->list("cbo1")->setListIndex(13);
        f->Hensuu();
        f->Keisan_H1();
        f->GamenHyouji();
        ASSERT_FALSE(shown("lbl2").isEmpty());
        QTest::keyClick(f->list("cbo1")->lineEdit(), key);
        EXPECT_TRUE(shown("lbl2").isEmpty()) << key;
    }
    EXPECT_EQ(focusName(), QStringLiteral("cmd1"));
}

TEST_F(GirtFormTest, StoringWritesTheItemFileAndReopeningTheJobRecalculates) {
    horizontalCase("5.1", "W1", "5", "200", "1000");
    calculate();
    store();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("W1"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);

    const QByteArray item = root->bytes("DataFile/J_Doubuti.text");
    QList<QByteArray> lines = item.split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(item.endsWith("\r\n"));
    EXPECT_EQ(lines[0],
              QByteArray("\"5.1\",\"W1\",5,1,200,1000,#TRUE#,#FALSE#,#TRUE#,#FALSE#,#FALSE#,"
                         "#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,13,2,"
                         "\"1.265\",\"> 1 \x81\x88NG\",\"0.100\",\"< 1 \x81\x88O.K\",\"6.454\","
                         "\"cm > L/200 \x81\x88NG\","
                         "\"\x82\x62\x81\x7c\x82\x50\x82\x4f\x82\x4f\x81\x7e\x82\x54\x82\x4f\x81\x7e\x82\x51\x82\x4f"
                         "\x81\x7e\x82\x51.\x82\x52\",5.172,80.7,19,3.95,1.92,16.1,6.06,10,5,2,0.23,0.23,"
                         "2.2563,2.0884\r"));
    for (int i = 1; i < 10; ++i) EXPECT_EQ(lines[i], QByteArray(39, ',') + "\r") << i;
    // Job file: eleven ticks, then the girt block of 10 captions and 10 ticks.
    const QList<QByteArray> job = root->bytes("J").split('\n');
    ASSERT_EQ(job.size(), 11 + 20 + 1);
    EXPECT_EQ(job[3], QByteArray(" 1 \r"));
    EXPECT_EQ(job[11], QByteArray("W1\r"));
    EXPECT_EQ(job[21], QByteArray(" 1 \r"));

    // Reopen the job from the start screen and choose girts again.
    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    ui.beeps = 0;
    chooseGirts();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("W1"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    EXPECT_TRUE(f->opt("opt_dy")->value());
    EXPECT_EQ(f->box("txt_L")->text(), QStringLiteral("5"));
    EXPECT_EQ(f->box("txt_W")->text(), QStringLiteral("1000"));
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 13);
    EXPECT_EQ(shown("lbl2"), QStringLiteral("1.265"));
    EXPECT_EQ(shown("lbl5"), QStringLiteral("0.100"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm > L/200 ∴NG"));
    expectColour({"lbl1", "lbl2", "lbl3", "lbl7", "lbl8", "lbl9"}, kColorNg);
    EXPECT_EQ(ui.beeps, 2);  // recalculated, not only the stored texts
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());

    // Deleting the only case deletes the file and unticks the navigator.
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Doubuti.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Doubuti)->value(), 0);
    EXPECT_TRUE(f->slotOption(1)->text().isEmpty());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 13);
    EXPECT_TRUE(f->box("txt_L")->text().isEmpty());
}

TEST_F(GirtFormTest, AStoredCaseWithoutASectionShowsNoVerdict) {
    horizontalCase("5.1", "W1", "5", "200", "1000");
    calculate();
    store();
    // Slot 2 holds a stored horizontal girt whose list row is -1 and whose
    // section values are empty: nothing to calculate with.
    QList<QByteArray> lines = root->bytes("DataFile/J_Doubuti.text").split('\n');
    lines[1] = "\"5.2\",\"W2\",5,1,200,1000,#TRUE#,#FALSE#,#TRUE#,#FALSE#,#FALSE#,"
               "#TRUE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#,-1,2,"
               "\"1.265\",\"\",\"\",\"\",\"\",\"\",\"\"" + QByteArray(14, ',') + "\r";
    root->write("DataFile/J_Doubuti.text", lines.join('\n'));
    f->book().setCaption(2, QStringLiteral("W2"));
    f->book().setTick(2, 1);
    f->slotOption(2)->setValue(true);  // opens and recalculates slot 2
    // Why, as "計　算" would say it.
    EXPECT_EQ(ui.lastText(), QStringLiteral("2番目の計算データ「W2」は入力値のチェックを通らないため、判定を表示しません。\n"
                                            "使用材料を選択してください。"));
    EXPECT_EQ(f->box("txt_S")->text(), QStringLiteral("5.2"));
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl8", "lbl9"}) EXPECT_TRUE(shown(l).isEmpty()) << l;

    f->Keisan_P1();
    EXPECT_TRUE(GirtResultArrays()[1].valid);
    EXPECT_FALSE(GirtResultArrays()[2].valid);
}

TEST_F(GirtFormTest, PrintAllDrawsEachStoredCaseOnItsOwnPageByType) {
    horizontalCase("5.1", "W1", "5", "200", "1000");
    calculate();
    store();
    f->slotOption(2)->setValue(true);  // a free slot: every option goes off
    f->opt("opt_rm")->setValue(true);
    verticalCase("5.2", "T1", "3", "500", "1000");
    calculate();
    store();
    ASSERT_EQ(f->slotOption(1)->text(), QStringLiteral("W1"));
    ASSERT_EQ(f->slotOption(2)->text(), QStringLiteral("T1"));

    // The preview of the selected vertical case never offers a next page.
    f->cmd("cmd_I")->click();
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->nextAction()->isEnabled());

    QStringList printed;
    ui.printer = road::RecordingPrinter(&printed);
    State().CurrentItemNo = 4;
    f->cmd("cmd2")->click();
    EXPECT_EQ(State().CurrentItemNo, 5);

    // What the print must be: heading, the horizontal page of case 1 at 1450,
    // a new page, the vertical page of case 2 at 1450, the end.
    const auto& recs = CaseBookOf(ItemId::Doubuti).records;
    RecordingSurface expected;
    for (int i = 0; i < 5; ++i) expected.Print();
    expected.PrintText(QStringLiteral("            §5.1.胴縁の設計"));
    expected.Print();
    expected.SetCurrentX(0);
    expected.SetCurrentY(1450);
    DrawGirtHorizontalPage(expected, recs[0], CalculateGirt(GirtInputsFromRecord(recs[0])));
    expected.NewPage();
    expected.SetCurrentX(0);
    expected.SetCurrentY(1450);
    DrawGirtVerticalPage(expected, recs[1], CalculateGirt(GirtInputsFromRecord(recs[1])));
    expected.EndDoc();
    EXPECT_EQ(printed, expected.lines());
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 1);
    EXPECT_TRUE(printed.contains(QStringLiteral("T 0 1450 11 0 |             ◇ W1|")));
    EXPECT_TRUE(printed.contains(QStringLiteral("T 0 1450 11 0 |             ◇ T1|")));

    // The shown case alone: its page at 1450 without the heading.
    printed.clear();
    f->cmd("cmd3")->click();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.first(), QStringLiteral("T 0 1450 11 0 |             ◇ T1|"));
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 0);
    EXPECT_EQ(printed.last(), QStringLiteral("ENDDOC"));
}
