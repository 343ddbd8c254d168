// The wind beam form on real widgets: checks, screen verdicts, item file,
// reopen, delete and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <functional>

#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "common/textfile.h"
#include "items/windbeam/windbeam_form.h"
#include "items/windbeam/windbeam_record.h"
#include "items/windbeam/windbeam_sheet.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"
#include "support/road.h"

namespace {

// Kakunou's line for the worked case in slot 1 (CP932).
const QByteArray kWorkedLine =
    "\"6.1\",\"WB1\",5,5,1.5,1.5,200,200,200,1000,#TRUE#,#FALSE#,10,0,\"\x92Z\x8a\xfa\",\"0.885\",\"< 1 "
    "\x81\x88O.K\",\"0.082\",\"< 1 \x81\x88O.K\",\"2.460\",\"cm > L/300 \x81\x88NG\",\"\x82g\x81|\x82Q\x82O\x82O"
    "\x81~\x82P\x82O\x82O\x81~\x82T.\x82T\x81~\x82W\",1810,134,181,26.7,20,10,,0.8,0.55,8,7.59,16\r";

}  // namespace

class WindBeamFormTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        chooseWindBeams();
    }
    void chooseWindBeams() { f = choose<Form6>(ItemId::Taifubari); }
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(QString::fromUtf8(t.text));
    }
    // The worked example with its own § number and mark.
    void workedCase(const char* no = "6.1", const char* mark = "WB1") {
        type({{"txt_S", no}, {"txt_B", mark}, {"txt_L", "5"}, {"txt_LB", "5"}, {"txt_H1", "1.5"}, {"txt_H2", "1.5"},
              {"txt_G1", "200"}, {"txt_G2", "200"}, {"txt_J", "200"}, {"txt_W", "1000"}});
    }
    void calculate() { f->cmd("cmd1")->click(); }
    void store() { f->cmd("cmd_H")->click(); }
    QString shown(const char* l) { return f->label(l)->caption(); }
    void expectColour(std::initializer_list<const char*> labels, int colour) {
        for (const char* l : labels) EXPECT_EQ(f->label(l)->foreColor(), colour) << l;
    }
    // A printer that hands its transcript to `out` when the job is done.
    void recordPrints(QStringList* out) {
        ui.printer = road::RecordingPrinter(out);
    }

    Form6* f = nullptr;
};

TEST_F(WindBeamFormTest, FreshFormCalculatesTheWorkedExampleWithItsDefaults) {
    EXPECT_TRUE(f->opt("opt_h")->value());
    EXPECT_FALSE(f->opt("opt_m")->value());
    EXPECT_EQ(f->list("cbo1")->count(), 62);
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 10);
    EXPECT_EQ(f->list("cbo1")->currentText(), QStringLiteral("細Ｈ－200×100×5.5×8"));
    EXPECT_EQ(f->list("cbo2")->ListIndex(), 0);
    EXPECT_EQ(f->list("cbo2")->currentText(), QStringLiteral("1/300"));
    EXPECT_EQ(f->slotCount(), 10);
    EXPECT_EQ(shown("lbl2"), QStringLiteral("σb/ｆb＋σc/ｆc＝"));

    workedCase();
    calculate();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(shown("lbl1"), QStringLiteral("短期"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("0.885"));
    EXPECT_EQ(shown("lbl4"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("0.082"));
    EXPECT_EQ(shown("lbl7"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("2.460"));
    EXPECT_EQ(shown("lbl10"), QStringLiteral("cm > L/300 ∴NG"));
    expectColour({"lbl1", "lbl2", "lbl3", "lbl4", "lbl5", "lbl6", "lbl7"}, kColorOk);
    expectColour({"lbl8", "lbl9", "lbl10"}, kColorNg);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
    EXPECT_EQ(focusName(), QStringLiteral("cmd_H"));
    EXPECT_EQ(main->form2()->tick(ItemId::Taifubari)->value(), 1);
    // The slot carries the section with its computed areas.
    const SectionProperties& s = State().SectionSlots[7];
    EXPECT_EQ(s.SectionName, QStringLiteral("Ｈ－２００×１００×５.５×８"));
    EXPECT_NEAR(val(s.SectionFlangeArea), 8, 1e-12);
    EXPECT_NEAR(val(s.SectionShearAreaX), 7.59, 1e-12);
    EXPECT_NEAR(val(s.SectionShearAreaY), 16, 1e-12);
}

TEST_F(WindBeamFormTest, ShowsTheGoverningTermAndVerdictsOverBothTerms) {
    // No wall strip: the long term governs with its own ratios.
    workedCase();
    type({{"txt_H1", "0"}, {"txt_H2", "0"}});
    calculate();
    EXPECT_EQ(shown("lbl1"), QStringLiteral("長期"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("0.150"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("0.003"));
    EXPECT_EQ(shown("lbl10"), QStringLiteral("cm < L/300 ∴O.K"));
    expectColour({"lbl8", "lbl9", "lbl10"}, kColorOk);

    // A heavy wall on the channel row 8 under L/250: long-term bending 1.080
    // fails, lbl1 ends in the (passing) shear colour.
    f->opt("opt_m")->setValue(true);
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 8);
    EXPECT_EQ(f->list("cbo1")->count(), 16);
    f->list("cbo2")->setListIndex(1);
    type({{"txt_H1", "1.5"}, {"txt_H2", "1.5"}, {"txt_G1", "700"}, {"txt_G2", "700"}, {"txt_J", "300"},
          {"txt_W", "600"}});
    ui.beeps = 0;
    calculate();
    EXPECT_EQ(shown("lbl1"), QStringLiteral("長期"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("1.080"));
    EXPECT_EQ(shown("lbl4"), QStringLiteral("> 1 ∴NG"));
    EXPECT_EQ(shown("lbl7"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl10"), QStringLiteral("cm > L/250 ∴NG"));
    expectColour({"lbl2", "lbl3", "lbl4", "lbl8", "lbl9", "lbl10"}, kColorNg);
    expectColour({"lbl1", "lbl5", "lbl6", "lbl7"}, kColorOk);
    EXPECT_EQ(ui.beeps, 2);

    // A limit typed over: δ shown, no new verdict or colour.
    f->list("cbo2")->setFocus();
    f->list("cbo2")->setEditText(QStringLiteral("1/100"));
    calculate();
    EXPECT_EQ(shown("lbl9"), QStringLiteral("3.245"));
    EXPECT_TRUE(shown("lbl10").isEmpty());
}

TEST_F(WindBeamFormTest, InputChecksRunInTheirOrder) {
    // A never-used slot of a job with a stored case: both families go off.
    workedCase("6.0", "WB0");
    calculate();
    store();
    f->slotOption(2)->setValue(true);
    ASSERT_FALSE(f->opt("opt_h")->value() || f->opt("opt_m")->value());
    ASSERT_TRUE(f->box("txt_S")->text().isEmpty());
    EXPECT_EQ(f->list("cbo1")->count(), 62);  // the list keeps its rows
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 0);
    EXPECT_EQ(f->list("cbo2")->ListIndex(), 0);
    EXPECT_EQ(main->form2()->tick(ItemId::Taifubari)->value(), 1);

    struct Step {
        const char* box;  // filled with text after its check failed
        const char* text;
        const char* message;
    };
    const Step steps[] = {
        {"txt_S", "6.1", "§番号を入力してください。"},
        {"txt_B", "WB1", "耐風梁の記号を入力してください。"},
        {"txt_L", "5", "耐風梁の長さを入力してください。"},
        {"txt_LB", "5", "支点間長さを入力してください。"},
        {"txt_H1", "1.5", "負担高さを入力してください。"},
        {"txt_H2", "1.5", "負担高さを入力してください。"},
        {"txt_G1", "200", "固定荷重を入力してください。"},
        {"txt_G2", "200", "固定荷重を入力してください。"},
        {"txt_J", "200", "耐風梁自重を入力してください。"},
        {"txt_W", "1000", "風荷重を入力してください。"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(road::RefusedAt(f, ui, s.box, s.message)) << s.message;
        f->box(s.box)->setText(QString::fromUtf8(s.text));
    }
    EXPECT_TRUE(road::RefusedAt(f, ui, "opt_h", "使用材料を選択してください。"));
    EXPECT_TRUE(shown("lbl3").isEmpty());

    f->opt("opt_h")->setValue(true);  // fills the H-sections, row 13
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(shown("lbl3").isEmpty());
}

TEST_F(WindBeamFormTest, ZeroNegativeAndNonNumbersAreRefusedWhereTheyMustBe) {
    workedCase();
    struct Bad {
        const char* box;
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"txt_L", "0", "耐風梁の長さを入力してください。"},  {"txt_L", "-5", "耐風梁の長さを入力してください。"},
        {"txt_LB", "0", "支点間長さを入力してください。"},    {"txt_LB", "0.0", "支点間長さを入力してください。"},
        {"txt_LB", "-2", "支点間長さを入力してください。"},   {"txt_H1", "-1", "負担高さを入力してください。"},
        {"txt_H2", "abc", "負担高さを入力してください。"},    {"txt_G1", "2 00", "固定荷重を入力してください。"},
        {"txt_J", "0", "耐風梁自重を入力してください。"},    {"txt_W", "1,000", "風荷重を入力してください。"},
        // A suction typed as a negative wind (or a negative wall load) would
        // lower the short-term ratio: W -3000 reads 長期 0.600 O.K where
        // 3000 fails.
        {"txt_W", "-3000", "風荷重を入力してください。"},   {"txt_G1", "-200", "固定荷重を入力してください。"},
        {"txt_G2", "-0.5", "固定荷重を入力してください。"},  {"txt_J", "-200", "耐風梁自重を入力してください。"},
    };
    for (const Bad& b : bad) {
        const QString good = f->box(b.box)->text();
        f->box(b.box)->setText(QString::fromUtf8(b.text));
        EXPECT_TRUE(road::RefusedAt(f, ui, b.box, b.message)) << b.box << " " << b.text;
        EXPECT_TRUE(shown("lbl3").isEmpty()) << b.text;
        f->box(b.box)->setText(good);
    }

    // A span of 0.0 is no beam: its ratios would all read O.K.
    for (const char* zero : {"0.0", " 0"}) {
        const QString good = f->box("txt_L")->text();
        f->box("txt_L")->setText(QString::fromUtf8(zero));
        EXPECT_TRUE(road::RefusedAt(f, ui, "txt_L", "耐風梁の長さを入力してください。")) << zero;
        f->box("txt_L")->setText(good);
    }

    // What the checks let through: heights and wall loads of 0, zero loads
    // written otherwise than "0", a § number "0".
    const Typed pass[] = {{"txt_H1", "0"}, {"txt_G2", "0"},
                          {"txt_J", "0.0"}, {"txt_W", "00"}, {"txt_S", "0"}};
    for (const Typed& p : pass) {
        const QString good = f->box(p.box)->text();
        f->box(p.box)->setText(QString::fromUtf8(p.text));
        ui.shown.clear();
        calculate();
        EXPECT_TRUE(ui.shown.empty()) << p.box << " " << p.text << ": " << ui.lastText().toStdString();
        EXPECT_FALSE(shown("lbl3").isEmpty()) << p.box << " " << p.text;
        f->box(p.box)->setText(good);
    }

    // A text typed into the section list is no section.
    f->list("cbo1")->setEditText(QStringLiteral("H-200"));
    EXPECT_TRUE(road::RefusedAt(f, ui, "cbo1", "使用材料を選択してください。"));
    EXPECT_TRUE(shown("lbl3").isEmpty());
}

TEST_F(WindBeamFormTest, EditsClearTheResultsAsEachControlSays) {
    workedCase();
    calculate();
    store();
    ASSERT_TRUE(f->cmd("cmd_I")->isEnabled());

    // Keys and Enter in the § box and the mark leave the result; Enter runs
    // down the chain.
    f->box("txt_S")->setFocus();
    QTest::keyClick(f->box("txt_S"), Qt::Key_1);
    QTest::keyClick(f->box("txt_S"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_B"));
    QTest::keyClick(f->box("txt_B"), Qt::Key_X);
    EXPECT_FALSE(shown("lbl3").isEmpty());
    QTest::keyClick(f->box("txt_B"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_L"));
    // Getting into a number box clears, disables the six buttons and puts the
    // stored slot under change; the item file stays for it.
    for (const char* l : {"lbl1", "lbl3", "lbl4", "lbl6", "lbl7", "lbl9", "lbl10"})
        EXPECT_TRUE(shown(l).isEmpty()) << l;
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"})
        EXPECT_FALSE(f->cmd(b)->isEnabled()) << b;
    EXPECT_EQ(f->slotTick(1)->value(), 0);
    EXPECT_TRUE(root->exists("DataFile/J_Taifubari.text"));

    for (const char* next : {"txt_LB", "txt_H1", "txt_H2", "txt_G1", "txt_G2", "txt_J", "txt_W", "txt_W"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), QString::fromUtf8(next));
    }

    // Enter in the section list goes to "計　算"; other keys leave a result.
    f->list("cbo1")->setFocus();
    f->Hensuu();
    f->Keisan_H1();
    f->GamenHyouji();
    ASSERT_FALSE(shown("lbl3").isEmpty());
    QTest::keyClick(f->list("cbo1")->lineEdit(), Qt::Key_A);
    EXPECT_FALSE(shown("lbl3").isEmpty());
    QTest::keyClick(f->list("cbo1")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmd1"));
}

TEST_F(WindBeamFormTest, StoringWritesTheFilesAndReopeningTheJobRecalculates) {
    // Slot 3 of an empty case table: ten lines, the others 33 commas.
    f->slotOption(3)->setValue(true);
    workedCase();
    calculate();
    store();
    EXPECT_EQ(f->slotOption(3)->text(), QStringLiteral("WB1"));
    EXPECT_EQ(f->slotTick(3)->value(), 1);
    const QList<QByteArray> lines = root->bytes("DataFile/J_Taifubari.text").split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[2], kWorkedLine);
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9}) EXPECT_EQ(lines[i], QByteArray(33, ',') + "\r") << i;

    // Job file: eleven ticks (the wind beams on line 6), then the block of
    // ten captions and ten ticks.
    const QList<QByteArray> job = root->bytes("J").split('\n');
    ASSERT_EQ(job.size(), 11 + 20 + 1);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(job[i], QByteArray(i == 5 ? " 1 \r" : " 0 \r")) << i;
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(job[11 + k], QByteArray(k == 2 ? "WB1\r" : "\r")) << k;
        EXPECT_EQ(job[21 + k], QByteArray(k == 2 ? " 1 \r" : " 0 \r")) << k;
    }

    // Reopen the job: the case comes back on the form and is recalculated.
    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    ui.beeps = 0;
    State().SectionSlots[7] = {};
    chooseWindBeams();
    EXPECT_TRUE(f->slotOption(3)->value());
    EXPECT_EQ(f->box("txt_B")->text(), QStringLiteral("WB1"));
    EXPECT_EQ(f->box("txt_LB")->text(), QStringLiteral("5"));
    EXPECT_EQ(f->box("txt_G1")->text(), QStringLiteral("200"));
    EXPECT_TRUE(f->opt("opt_h")->value());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 10);
    EXPECT_EQ(shown("lbl1"), QStringLiteral("短期"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("0.885"));
    EXPECT_EQ(shown("lbl10"), QStringLiteral("cm > L/300 ∴NG"));
    expectColour({"lbl8", "lbl9", "lbl10"}, kColorNg);
    // Recalculated, not only the stored texts: once on opening the slot and
    // once by the navigator's reload, the job pick having made it current.
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_TRUE(f->cmd("cmd_I")->isEnabled());

    // Deleting the only case: no item file, navigator unticked, job file
    // with 0 on the wind beam line and no block.
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Taifubari.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Taifubari)->value(), 0);
    EXPECT_TRUE(f->slotOption(3)->text().isEmpty());
    EXPECT_EQ(root->bytes("J"), QByteArray(" 0 \r\n").repeated(11));
    EXPECT_TRUE(f->box("txt_L")->text().isEmpty());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 10);
}

TEST_F(WindBeamFormTest, ADeletedSlotReopensWithItsHeightsAndLoadsAsZero) {
    workedCase("6.1", "WB1");
    calculate();
    store();
    f->slotOption(2)->setValue(true);
    f->opt("opt_m")->setValue(true);
    f->list("cbo2")->setListIndex(2);
    workedCase("6.2", "WB2");
    calculate();
    store();
    ASSERT_EQ(f->slotOption(2)->text(), QStringLiteral("WB2"));
    f->cmd("cmd_E")->click();  // slot 2 goes, slot 1 stays

    const QList<QByteArray> lines = root->bytes("DataFile/J_Taifubari.text").split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_TRUE(lines[1].startsWith("\"\",\"\",0,0,0,0,0,0,0,0,#TRUE#,#FALSE#,10,2,\"\",\"\",\"\",\"\",\"\",\"\",\"\","))
        << lines[1].toStdString();
    f->slotOption(1)->setValue(true);
    f->slotOption(2)->setValue(true);
    for (const char* b : {"txt_L", "txt_LB", "txt_J", "txt_W", "txt_S", "txt_B"})
        EXPECT_TRUE(f->box(b)->text().isEmpty()) << b;
    for (const char* b : {"txt_H1", "txt_H2", "txt_G1", "txt_G2"}) EXPECT_EQ(f->box(b)->text(), QStringLiteral("0")) << b;
    EXPECT_TRUE(f->opt("opt_h")->value());
}

// Hand-edited item files: an unbraced length of 0 is refused as "計　算"
// refuses it and shows no verdict; a section row outside its list refuses
// the file.
TEST_F(WindBeamFormTest, StoredRecordsThatCannotBeCalculatedOrReadAreHandled) {
    workedCase();
    calculate();
    store();
    QList<QByteArray> lines = root->bytes("DataFile/J_Taifubari.text").split('\n');
    lines[1] = kWorkedLine;
    lines[1].replace("\"6.1\",\"WB1\",5,5,", "\"6.2\",\"WB2\",5,0,");
    root->write("DataFile/J_Taifubari.text", lines.join('\n'));
    f->book().setCaption(2, QStringLiteral("WB2"));
    f->book().setTick(2, 1);
    ui.beeps = 0;
    ui.shown.clear();
    f->slotOption(2)->setValue(true);  // opens slot 2, which "計　算" would refuse
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.lastText().startsWith(QStringLiteral("2番目の計算データ「WB2」"))) << ui.lastText().toStdString();
    EXPECT_TRUE(ui.lastText().endsWith(QStringLiteral("\n支点間長さを入力してください。"))) << ui.lastText().toStdString();
    EXPECT_EQ(f->box("txt_B")->text(), QStringLiteral("WB2"));
    EXPECT_TRUE(f->box("txt_LB")->text().isEmpty());
    for (const char* l : {"lbl1", "lbl3", "lbl4", "lbl6", "lbl7", "lbl9", "lbl10"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
    EXPECT_EQ(ui.beeps, 0);
    f->Keisan_P1();
    EXPECT_TRUE(WindBeamResultArrays()[1].valid);
    EXPECT_FALSE(WindBeamResultArrays()[2].valid);

    // Section row 62 of the 62 H-sections: the file is refused with a
    // message naming it, and the form keeps what it shows.
    lines[1].replace(",#TRUE#,#FALSE#,10,0,", ",#TRUE#,#FALSE#,62,0,");
    root->write("DataFile/J_Taifubari.text", lines.join('\n'));
    ui.shown.clear();
    f->slotOption(1)->setValue(true);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("J_Taifubari.text")));
    EXPECT_TRUE(ui.lastText().contains(QStringLiteral("使用材料の番号が正しくありません。")));
    EXPECT_EQ(f->box("txt_B")->text(), QStringLiteral("WB2"));
}

TEST_F(WindBeamFormTest, APrintAllOfThreeCasesBreaksAfterEachButTheLast) {
    const char* marks[] = {"WB1", "WB2", "WB3"};
    for (int n = 1; n <= 3; ++n) {
        f->slotOption(n)->setValue(true);
        f->opt("opt_h")->setValue(true);
        workedCase(QStringLiteral("6.%1").arg(n).toUtf8().constData(), marks[n - 1]);
        calculate();
        store();
        ASSERT_EQ(f->slotOption(n)->text(), QString::fromUtf8(marks[n - 1]));
    }
    QStringList printed;
    recordPrints(&printed);
    State().CurrentItemNo = 4;
    f->cmd("cmd2")->click();
    EXPECT_EQ(State().CurrentItemNo, 7);

    const auto& recs = CaseBookOf(ItemId::Taifubari).records;
    RecordingSurface expected;
    for (int i = 0; i < 5; ++i) expected.Print();
    expected.PrintText(QStringLiteral("            §6.1.耐風梁の設計"));
    expected.Print();
    for (int n = 0; n < 3; ++n) {
        if (n) expected.NewPage();
        expected.SetCurrentX(0);
        expected.SetCurrentY(1450);
        DrawWindBeamPage(expected, recs[n], CalculateWindBeam(WindBeamInputsFromRecord(recs[n])));
    }
    expected.EndDoc();
    EXPECT_EQ(printed, expected.lines());
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 2);
    EXPECT_EQ(f->book().caseNo, 11);

    // The shown case alone: its block at 1450 without the heading.
    printed.clear();
    f->slotOption(2)->setValue(true);
    f->cmd("cmd3")->click();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.first(), QStringLiteral("T 0 1450 11 0 |             ◇ WB2|"));
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 0);
    EXPECT_EQ(printed.last(), QStringLiteral("ENDDOC"));

    // The preview shows the stored case below the heading, no next page.
    f->box("txt_W")->setText("2000");
    f->Hensuu();
    f->Keisan_H1();
    f->GamenHyouji();
    f->cmd("cmd_I")->setEnabled(true);
    f->cmd("cmd_I")->click();
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->nextAction()->isEnabled());
}
