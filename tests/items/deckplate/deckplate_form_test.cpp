// The deck plate form on real widgets: defaults, checks, option handlers,
// screen verdicts, editing, item and job files, reopening and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <functional>

#include "common/palette.h"
#include "common/twips.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "items/deckplate/deckplate_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"
#include "support/road.h"

// Each test starts in a new job named "J" with the deck plate item chosen, so f is the live form;
// ui, root and main come from AppFixture.
class DeckFormTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        chooseDecks();
    }
    // This is called again after a job is reopened, so that f points at the form that is now
    // shown.
    void chooseDecks() { f = choose<Form7>(ItemId::Dekki); }
    // Texts are set straight through setText, one box after another in the order given.
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(QString::fromUtf8(t.text));
    }
    // Snow governs a simple 3 m span of a typed deck (Ix 80, Zx 20): σb/fb
    // 0.960 O.K, δ 2.251 cm > L/360 NG.
    void typedSnowCase(const char* no = "6.1", const char* place = "F2") {
        // With snow, simple span, typed section; this is the SnowGovernsSimpleSpan case of the
        // calculation test: σb/fb = 19.6875/20.5 = 0.960 and δ = 2.251 > 300/360 = 0.833.
        f->opt("opt_S2")->setValue(true);
        f->opt("opt1")->setValue(true);
        f->opt("opt_Z2")->setValue(true);
        type({{"txt_o", no}, {"txt_N", place}, {"txt_L", "3"}, {"txt_G", "2000"}, {"txt_S", "1500"},
              {"txt1", "QL"}, {"txt2", "80"}, {"txt3", "20"}});
    }
    // ＢＬＣ１２ (the default row) over two spans of 2.5 m, heavy snow: both O.K.
    void listedCase(const char* no, const char* place) {
        // With snow plus the heavy-snow tick, two spans, listed row 9. The stored line shows that
        // row's Ix 168 and Zx 35.9: w1 = 3 + 0.7·0.6 = 3.42 governs, M = 3.42·2.5²/8 = 2.672,
        // σb/fb = 267.19/35.9/13.6 = 0.547.
        f->opt("opt_S2")->setValue(true);
        f->tick("chk_yuki")->setValue(1);
        f->opt("opt2")->setValue(true);
        f->opt("opt_Z1")->setValue(true);
        f->list("cbo1")->setListIndex(9);
        type({{"txt_o", no}, {"txt_N", place}, {"txt_L", "2.5"}, {"txt_G", "3000"}, {"txt_S", "600"}});
    }
    void calculate() { f->cmd("cmd1")->click(); }
    void store() { f->cmd("cmd_H")->click(); }
    QString shown(const char* l) { return f->label(l)->caption(); }
    void expectColour(std::initializer_list<const char*> labels, int colour) {
        for (const char* l : labels) EXPECT_EQ(f->label(l)->foreColor(), colour) << l;
    }
    // A refusal means exactly one message box with the error title, the focus moved to the control
    // named, and no ratio shown in lbl2.
    void expectRefused(const char* message, const char* focus) {
        ASSERT_EQ(ui.shown.size(), 1u) << message;
        EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(message));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        EXPECT_EQ(focusName(), QString::fromUtf8(focus)) << message;
        EXPECT_TRUE(shown("lbl2").isEmpty()) << message;
    }

    Form7* f = nullptr;
};

TEST_F(DeckFormTest, LoadsWithItsDesignedDefaults) {
    EXPECT_TRUE(f->opt("opt1")->value());
    for (const char* o : {"opt2", "opt3", "opt_S1", "opt_S2", "opt_Z1", "opt_Z2"}) EXPECT_FALSE(f->opt(o)->value()) << o;
    EXPECT_EQ(f->list("cbo1")->count(), 19);
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 9);
    EXPECT_EQ(f->list("cbo1")->currentText(), QStringLiteral(" ＢＬＣ１２"));
    EXPECT_EQ(f->tick("chk_yuki")->value(), 0);
    for (const char* b : {"txt_S", "txt1", "txt2", "txt3"}) EXPECT_TRUE(f->box(b)->isEnabled()) << b;
    EXPECT_EQ(f->slotCount(), 10);
    EXPECT_EQ(f->lbl_k()->caption(), QStringLiteral("J"));
}

// The default simple-span option is cleared so that the support check can be reached. The steps
// are cumulative: each one fills one more control, so the next check in order is the one that
// refuses.
TEST_F(DeckFormTest, InputChecksRunInTheirOrder) {
    f->opt("opt1")->setValue(false);  // as after opening a free slot
    struct Step {
        std::function<void(Form7*)> fill;  // what is done before "計　算"
        const char* message;
        const char* focus;
    };
    auto text = [](const char* box, const char* t) {
        return [box, t](Form7* f) { f->box(box)->setText(QString::fromUtf8(t)); };
    };
    auto on = [](const char* o) { return [o](Form7* f) { f->opt(o)->setValue(true); }; };
    // The order shows that the snow option is checked before the support, but the snow load only
    // after it.
    const Step steps[] = {
        {[](Form7*) {}, "§番号を入力してください。", "txt_o"},
        {text("txt_o", "6.1"), "使用箇所を入力してください。", "txt_N"},
        {text("txt_N", "F2"), "スパンを入力してください。", "txt_L"},
        {text("txt_L", "3"), "床荷重(固定＋積載)を入力してください。", "txt_G"},
        {text("txt_G", "2000"), "積雪荷重を選択してください。", "opt_S1"},
        {on("opt_S2"), "支持状態を選択してください。", "opt1"},
        {on("opt1"), "積雪荷重を入力してください。", "txt_S"},
        // No section option at all is refused, not calculated.
        {text("txt_S", "1500"), "使用材料を選択してください。", "opt_Z1"},
        {on("opt_Z2"), "使用材料を入力してください。", "txt1"},
        {text("txt1", "QL"), "Ｉxを入力してください。", "txt2"},
        {text("txt2", "80"), "Ｚxを入力してください。", "txt3"},
    };
    // Messages are cleared before each click, so expectRefused sees only the message from this
    // step.
    for (const Step& s : steps) {
        s.fill(f);
        ui.shown.clear();
        calculate();
        expectRefused(s.message, s.focus);
        // Events are processed first so that any queued focus handling has run before the cursor
        // is checked to be at the start of the box.
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            QCoreApplication::processEvents();
            EXPECT_EQ(box->cursorPosition(), 0) << s.focus;
        }
    }
    f->box("txt3")->setText("20");
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.960"));

    // Back to the list: "その他" emptied it, so no row is chosen.
    f->opt("opt_Z1")->setValue(true);
    // Choosing the listed option again empties the typed boxes and leaves the list with no row
    // (index -1 since opt_Z2), so the list itself refuses, with focus on cbo1.
    EXPECT_TRUE(f->box("txt3")->text().isEmpty());
    ui.shown.clear();
    calculate();
    expectRefused("使用材料を選択してください。", "cbo1");
    f->list("cbo1")->setListIndex(9);
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(shown("lbl2").isEmpty());
}

// typedSnowCase is a valid baseline, and each bad value is put back afterwards, so every refusal
// belongs to that one box alone.
TEST_F(DeckFormTest, ZeroNegativeAndNonNumbersAreRefused) {
    typedSnowCase();
    struct Bad {
        const char* box;
        const char* text;
        const char* message;
    };
    // For instance a span of 1e80 gives (100L)^4 = 1e328 in the deflection, past the largest
    // double, which is why it gets the overflow message.
    const Bad bad[] = {
        {"txt_L", "0", "スパンを入力してください。"},
        {"txt_L", "-3", "スパンを入力してください。"},
        {"txt_L", "3m", "スパンを入力してください。"},
        {"txt_G", "0", "床荷重(固定＋積載)を入力してください。"},
        {"txt_G", "2,000", "床荷重(固定＋積載)を入力してください。"},
        // A load below 0 would read O.K with a negative ratio.
        {"txt_G", "-2000", "床荷重(固定＋積載)を入力してください。"},
        {"txt_S", "0", "積雪荷重を入力してください。"},
        {"txt_S", "abc", "積雪荷重を入力してください。"},
        {"txt_S", "-600", "積雪荷重を入力してください。"},
        // Values whose results overflow are refused at their own box.
        {"txt_L", "1e80", "入力値が大きすぎるか小さすぎるため、計算できません。"},
        {"txt_G", "1e306", "入力値が大きすぎるか小さすぎるため、計算できません。"},
        {"txt_S", "1e306", "入力値が大きすぎるか小さすぎるため、計算できません。"},
        // Typed section values are divisors: 0 or less is missing.
        {"txt2", "0", "Ｉxを入力してください。"},
        {"txt2", "0.0", "Ｉxを入力してください。"},
        {"txt2", "-80", "Ｉxを入力してください。"},
        {"txt3", "0.0", "Ｚxを入力してください。"},
        {"txt3", "x", "Ｚxを入力してください。"},
    };
    // The good text is saved before each change and restored after the refusal, so the next row
    // again differs from a valid case in one box only.
    for (const Bad& b : bad) {
        const QString good = f->box(b.box)->text();
        f->box(b.box)->setText(QString::fromUtf8(b.text));
        ui.shown.clear();
        calculate();
        expectRefused(b.message, b.box);
        f->box(b.box)->setText(good);
    }
    // A span of 0.0 is no span: its ratios would all read O.K.
    f->box("txt_L")->setText("0.0");
    ui.shown.clear();
    calculate();
    expectRefused("スパンを入力してください。", "txt_L");
    // What passes: no snow with an empty snow box.
    f->opt("opt_S1")->setValue(true);
    f->box("txt_L")->setText("3");
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(shown("lbl2").isEmpty());
}

// Every caption is whole: the ink of its text fits its label, and the label
// its frame.
TEST_F(DeckFormTest, CaptionsAreNotCut) {
    // Unnamed and blank labels are skipped. QRect::right() is inclusive, hence the comparison with
    // width − 1 both for the ink inside the label and for the label inside its parent.
    for (QLabel* l : f->findChildren<QLabel*>()) {
        if (l->text().trimmed().isEmpty() || l->objectName().isEmpty()) continue;
        const QRect ink = l->fontMetrics().tightBoundingRect(l->text().trimmed());
        EXPECT_LE(ink.right(), l->width() - 1) << l->objectName().toStdString();
        EXPECT_LE(l->geometry().right(), l->parentWidget()->width() - 1) << l->objectName().toStdString();
    }
}

// The ribs of the section view end with the beam they rest on (x 3180).
TEST_F(DeckFormTest, SectionSketchEndsWithTheBeam) {
    // The grabbed image is scanned over the rows between the converted positions 1440 and 1740 for
    // pixels of exactly this orange, and the rightmost is kept. A tolerance of −2 to +1 pixels
    // allows for rounding in the conversion of 3180.
    QWidget* sketch = f->findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_NE(sketch, nullptr);
    const QImage img = sketch->grab().toImage();
    const QColor orange(192, 64, 0);
    int last = -1;
    for (int y = Twips(1440); y <= Twips(1740); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == orange) last = std::max(last, x);
    EXPECT_GE(last, Twips(3180) - 2);
    EXPECT_LE(last, Twips(3180) + 1);
}

// Choosing no snow empties the snow box, clears the heavy-snow tick and disables the snow
// controls; choosing snow again enables them but keeps what was typed (700).
TEST_F(DeckFormTest, OptionsEnableAndEmptyTheirBoxes) {
    f->opt("opt_S2")->setValue(true);
    f->box("txt_S")->setText("600");
    f->tick("chk_yuki")->setValue(1);
    f->opt("opt_S1")->setValue(true);
    EXPECT_TRUE(f->box("txt_S")->text().isEmpty());
    EXPECT_EQ(f->tick("chk_yuki")->value(), 0);
    for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) EXPECT_FALSE(f->ctl().widget(n)->isEnabled()) << n;
    f->box("txt_S")->setText("700");
    f->opt("opt_S2")->setValue(true);
    EXPECT_EQ(f->box("txt_S")->text(), QStringLiteral("700"));
    for (const char* n : {"txt_S", "lbl_S1", "lbl_S2", "chk_yuki"}) EXPECT_TRUE(f->ctl().widget(n)->isEnabled()) << n;

    // The typed section disables the list and leaves it with no row; switching back to the list
    // empties and disables the typed boxes and their labels.
    f->opt("opt_Z2")->setValue(true);
    EXPECT_FALSE(f->list("cbo1")->isEnabled());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), -1);
    EXPECT_TRUE(f->list("cbo1")->currentText().isEmpty());
    for (const char* n : {"txt1", "txt2", "txt3", "lbl10", "lbl14"}) EXPECT_TRUE(f->ctl().widget(n)->isEnabled()) << n;
    type({{"txt1", "QL"}, {"txt2", "80"}, {"txt3", "20"}});
    f->opt("opt_Z1")->setValue(true);
    EXPECT_TRUE(f->list("cbo1")->isEnabled());
    for (const char* n : {"txt1", "txt2", "txt3"}) {
        EXPECT_TRUE(f->box(n)->text().isEmpty()) << n;
        EXPECT_FALSE(f->box(n)->isEnabled()) << n;
    }
    for (const char* n : {"lbl10", "lbl11", "lbl12", "lbl13", "lbl14"}) EXPECT_FALSE(f->ctl().widget(n)->isEnabled()) << n;
}

// Each case keeps no snow and a typed section and changes only the support and the numbers. For
// example, in "deflection fails" (simple span, 3 m, 2.0 kN/m): M = 2·9/8 = 2.25, σb = 225/20 =
// 11.25, ratio 11.25/13.6 = 0.827; δ = 5·20·300^4/(787.2e7·80) = 1.286 > 0.833.
TEST_F(DeckFormTest, VerdictsColoursAndBeeps) {
    struct Case {
        const char* situation;
        const char *L, *G, *Ix, *Zx, *support;
        const char *ratio, *ratioVerdict, *delta, *deltaVerdict;
        int beeps;
    };
    // No snow; σb/fb and δ worked by hand (fb 13.6, δ limit 100L/360).
    const Case cases[] = {
        {"bending fails", "2", "4000", "40", "10", "opt3", "1.176", "> 1 ∴NG", "0.538", "cm < L/360 ∴O.K", 1},
        {"deflection fails", "3", "2000", "80", "20", "opt1", "0.827", "< 1 ∴O.K", "1.286", "cm > L/360 ∴NG", 1},
        {"both fail", "2", "4000", "20", "10", "opt3", "1.176", "> 1 ∴NG", "1.077", "cm > L/360 ∴NG", 2},
        {"both pass", "2", "4000", "80", "20", "opt2", "0.735", "< 1 ∴O.K", "0.211", "cm < L/360 ∴O.K", 0},
    };
    f->opt("opt_S1")->setValue(true);
    f->opt("opt_Z2")->setValue(true);
    // Cases run on the same form one after another; each one sets its own support option and every
    // box it reads, and resets the beep count.
    for (const Case& c : cases) {
        f->opt(c.support)->setValue(true);
        type({{"txt_o", "6.1"}, {"txt_N", "F2"}, {"txt_L", c.L}, {"txt_G", c.G}, {"txt1", "D"}, {"txt2", c.Ix},
              {"txt3", c.Zx}});
        ui.beeps = 0;
        calculate();
        EXPECT_EQ(shown("lbl2"), QString::fromUtf8(c.ratio)) << c.situation;
        EXPECT_EQ(shown("lbl3"), QString::fromUtf8(c.ratioVerdict)) << c.situation;
        EXPECT_EQ(shown("lbl5"), QString::fromUtf8(c.delta)) << c.situation;
        EXPECT_EQ(shown("lbl6"), QString::fromUtf8(c.deltaVerdict)) << c.situation;
        // The expected colour is derived from the verdict text: a '>' means that check failed and
        // takes kColorNg; otherwise kColorOk.
        const int ratioColour = c.ratioVerdict[0] == '>' ? kColorNg : kColorOk;
        const int deltaColour = QString::fromUtf8(c.deltaVerdict).contains('>') ? kColorNg : kColorOk;
        expectColour({"lbl1", "lbl2", "lbl3"}, ratioColour);
        expectColour({"lbl4", "lbl5", "lbl6"}, deltaColour);
        EXPECT_EQ(ui.beeps, c.beeps) << c.situation;
    }
    // After the last calculation the focus has moved to the store button, which is enabled, and
    // the deck plate tick on form2 is set.
    EXPECT_EQ(focusName(), QStringLiteral("cmd_H"));
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
    EXPECT_EQ(main->form2()->tick(ItemId::Dekki)->value(), 1);

    // Exactly at the limits: O.K; just above 1 shows 1.000 but fails.
    f->ctl().get<TextBox>("txt_L")->setText(QStringLiteral("3"));
    f->Hensuu();
    DeckPlateResults r = f->session().shownResult<DeckPlateResults>();
    r.valid = true;
    r.DeckBendingRatio = 1.0;
    r.DeckDeflection = 300.0 / 360.0;
    f->session().setShownResult(r);
    ui.beeps = 0;
    f->GamenHyouji();
    EXPECT_EQ(shown("lbl3"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("cm < L/360 ∴O.K"));
    r.DeckBendingRatio = 1.0004;
    f->session().setShownResult(r);
    f->GamenHyouji();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("1.000"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("> 1 ∴NG"));
    EXPECT_EQ(ui.beeps, 1);
}

// The focus chain is walked once round from txt_o, recording each expected name on its first visit
// only. The slot options come 1 to 10, the slot ticks 10 down to 1, and the section controls last,
// with the typed boxes in reverse.
TEST_F(DeckFormTest, TabOrderPutsTheSectionControlsLast) {
    QStringList expected = {"txt_o", "txt_N", "txt_L", "txt_G", "opt_S1", "opt_S2", "txt_S", "opt1", "opt2", "opt3",
                            "cbo1",  "cmd1",  "cmd_H", "cmd_I", "cmd_C",  "cmd_E"};
    for (int n = 1; n <= 10; ++n) expected << QStringLiteral("opt_h%1").arg(n);
    for (int n = 10; n >= 1; --n) expected << QStringLiteral("chk_h%1").arg(n);
    expected << "cmd2" << "cmd3" << "chk_yuki" << "opt_Z1" << "opt_Z2" << "txt3" << "txt2" << "txt1";
    QStringList got;
    QWidget* w = f->box("txt_o");
    do {
        if (expected.contains(w->objectName()) && !got.contains(w->objectName())) got << w->objectName();
        w = w->nextInFocusChain();
    } while (w != f->box("txt_o"));
    EXPECT_EQ(got, expected);
}

// A stored case is needed so that the store, show and print buttons start enabled and their
// disabling can be seen.
TEST_F(DeckFormTest, EditsClearTheResultsAsEachBoxSays) {
    typedSnowCase();
    calculate();
    store();
    ASSERT_TRUE(f->cmd("cmd_I")->isEnabled());
    ASSERT_FALSE(shown("lbl2").isEmpty());

    // Tabbing into the § box and typing there leave the results; Enter moves
    // along the chain § → place → span → floor load, which keeps Enter.
    f->box("txt_o")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->box("txt_o"), Qt::Key_1);
    EXPECT_FALSE(shown("lbl2").isEmpty());
    QTest::keyClick(f->box("txt_o"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_N"));
    QTest::keyClick(f->box("txt_N"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_L"));  // getting the focus clears here
    EXPECT_TRUE(shown("lbl2").isEmpty());
    for (const char* b : {"cmd_H", "cmd_I", "cmd_C", "cmd_E", "cmd2", "cmd3"}) EXPECT_FALSE(f->cmd(b)->isEnabled()) << b;
    // The slot tick drops to 0 while the case is being changed, yet the item file stays on disk.
    EXPECT_EQ(f->slotTick(1)->value(), 0);  // under change
    EXPECT_TRUE(root->exists("DataFile/J_Dekki.text"));
    QTest::keyClick(f->box("txt_L"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_G"));
    QTest::keyClick(f->box("txt_G"), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("txt_G"));

    // A key in the floor load box clears results shown while it has the focus.
    f->box("txt_o")->setText("6.1");
    calculate();
    ASSERT_FALSE(shown("lbl2").isEmpty());
    // The results are drawn again after the focus has moved, so that clearing them can only come
    // from the key pressed next.
    f->box("txt_G")->setFocus();
    f->Hensuu();
    f->Keisan_H1();
    f->GamenHyouji();
    ASSERT_FALSE(shown("lbl2").isEmpty());
    QTest::keyClick(f->box("txt_G"), Qt::Key_0);
    EXPECT_TRUE(shown("lbl2").isEmpty());

    // A click into the § box clears; the typed chain ends in "計　算".
    f->box("txt_G")->setText("2000");
    calculate();
    ASSERT_FALSE(shown("lbl2").isEmpty()) << ui.lastText().toStdString();
    QTest::mouseClick(f->box("txt_o"), Qt::LeftButton);
    EXPECT_TRUE(shown("lbl2").isEmpty());
    f->box("txt1")->setFocus();
    // From the first typed box, Enter moves txt1 → txt2 → txt3 → cmd1.
    for (const char* next : {"txt2", "txt3", "cmd1"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), QString::fromUtf8(next));
    }
}

// The item file has ten slot lines ending in "\r" before each "\n", so the split gives eleven
// parts, the last one empty. An unused slot holds 24 empty fields (23 commas). The list index is
// -1 for a typed section.
TEST_F(DeckFormTest, ItemAndJobFileBytesAndReopening) {
    typedSnowCase();
    calculate();
    store();
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("F2"));
    EXPECT_EQ(f->slotTick(1)->value(), 1);
    QList<QByteArray> lines = root->bytes("DataFile/J_Dekki.text").split('\n');
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QByteArray("\"6.1\",\"F2\",3,2000,1500,#TRUE#,#FALSE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,#TRUE#,"
                                   "-1,\"QL\",80,20,\"0.960\",\"< 1 \x81\x88O.K\",\"2.251\","
                                   "\"cm > L/360 \x81\x88NG\",\"\",,,0\r"));
    for (int i = 1; i < 10; ++i) EXPECT_EQ(lines[i], QByteArray(23, ',') + "\r") << i;
    EXPECT_TRUE(lines[10].isEmpty());

    // A listed case into slot 2: the catalogue row goes with it.
    f->slotOption(2)->setValue(true);
    listedCase("6.2", "R1");
    calculate();
    ASSERT_EQ(shown("lbl2"), QStringLiteral("0.547"));
    store();
    lines = root->bytes("DataFile/J_Dekki.text").split('\n');
    EXPECT_EQ(lines[1], QByteArray("\"6.2\",\"R1\",2.5,3000,600,#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,#TRUE#,#FALSE#,"
                                   "9,\"\",0,0,\"0.547\",\"< 1 \x81\x88O.K\",\"0.210\",\"cm < L/360 \x81\x88O.K\","
                                   "\" \x82\x61\x82\x6b\x82\x62\x82\x50\x82\x51\",168,35.9,1\r"));

    // Job file: eleven ticks (deck plates on line 7), then the deck block.
    const QList<QByteArray> job = root->bytes("J").split('\n');
    ASSERT_EQ(job.size(), 11 + 20 + 1);
    EXPECT_EQ(job[6], QByteArray(" 1 \r"));
    EXPECT_EQ(job[11], QByteArray("F2\r"));
    EXPECT_EQ(job[12], QByteArray("R1\r"));
    EXPECT_EQ(job[13], QByteArray("\r"));
    EXPECT_EQ(job[21], QByteArray(" 1 \r"));
    EXPECT_EQ(job[22], QByteArray(" 1 \r"));
    EXPECT_EQ(job[23], QByteArray(" 0 \r"));

    // Reopen the job: slot 1 comes back recalculated with its options.
    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    ui.beeps = 0;
    chooseDecks();
    EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("R1"));
    EXPECT_TRUE(f->opt("opt_S2")->value() && f->opt("opt1")->value() && f->opt("opt_Z2")->value());
    EXPECT_FALSE(f->list("cbo1")->isEnabled());
    EXPECT_EQ(f->box("txt_L")->text(), QStringLiteral("3"));
    EXPECT_EQ(f->box("txt_S")->text(), QStringLiteral("1500"));
    EXPECT_EQ(f->box("txt2")->text(), QStringLiteral("80"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("cm > L/360 ∴NG"));
    // Recalculated, not only the stored texts: the new form's labels take
    // the failing colour and beep (once more for the navigator's reload).
    expectColour({"lbl4", "lbl5", "lbl6"}, kColorNg);
    // At least one beep rather than exactly one, since the navigator's reload may sound it again.
    EXPECT_GE(ui.beeps, 1);

    // Slot 2: the listed case with its heavy-snow tick and disabled typed boxes.
    f->slotOption(2)->setValue(true);
    // Selecting slot 2 restores its listed options, the heavy-snow tick and row 9, and
    // recalculates the ratio.
    EXPECT_TRUE(f->opt("opt_Z1")->value() && f->opt("opt2")->value());
    EXPECT_EQ(f->tick("chk_yuki")->value(), 1);
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 9);
    EXPECT_FALSE(f->box("txt1")->isEnabled());
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.547"));
}

// Deleting the only stored case removes the item file, clears the item tick and the slot, resets
// the form, and drops the deck block from the job file, which leaves only the 11 item ticks.
TEST_F(DeckFormTest, DeletingTheOnlyCaseDeletesItsFile) {
    typedSnowCase();
    calculate();
    store();
    ASSERT_TRUE(root->exists("DataFile/J_Dekki.text"));
    f->cmd("cmd_E")->click();
    EXPECT_FALSE(root->exists("DataFile/J_Dekki.text"));
    EXPECT_EQ(main->form2()->tick(ItemId::Dekki)->value(), 0);
    EXPECT_TRUE(f->slotOption(1)->text().isEmpty());
    EXPECT_EQ(f->slotTick(1)->value(), 0);
    // The form is reset: simple span, no snow, the default row.
    EXPECT_TRUE(f->opt("opt1")->value() && f->opt("opt_S1")->value());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 9);
    EXPECT_TRUE(f->box("txt_L")->text().isEmpty());
    EXPECT_EQ(root->bytes("J").split('\n').size(), 11 + 1);  // no deck block
    // "表示" now has nothing to show.
    ui.shown.clear();
    f->cmd("cmd_I")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("計算データがありません。"));
}

// Deleting one of two cases resets its line and keeps the other; a free
// slot opened afterwards leaves every option group without a choice.
TEST_F(DeckFormTest, DeletingOneOfTwoCasesAndOpeningAFreeSlot) {
    typedSnowCase();
    calculate();
    store();
    f->slotOption(2)->setValue(true);
    listedCase("6.2", "R1");
    calculate();
    store();
    const QByteArray second = root->bytes("DataFile/J_Dekki.text").split('\n')[1];

    f->slotOption(1)->setValue(true);
    f->cmd("cmd_E")->click();
    const QList<QByteArray> lines = root->bytes("DataFile/J_Dekki.text").split('\n');
    EXPECT_EQ(lines[0], QByteArray("\"\",\"\",0,0,0,#TRUE#,#FALSE#,#FALSE#,#TRUE#,#FALSE#,#FALSE#,#TRUE#,9,\"\",0,0,"
                                   "\"\",\"\",\"\",\"\",\"\",,,0\r"));
    EXPECT_EQ(lines[1], second);
    EXPECT_EQ(main->form2()->tick(ItemId::Dekki)->value(), 1);

    // A slot never stored opens with no option chosen and the list at row 0, not the default row
    // 9, so the first check to fail is the snow option.
    f->slotOption(3)->setValue(true);
    for (const char* o : {"opt1", "opt2", "opt3", "opt_S1", "opt_S2", "opt_Z1", "opt_Z2"})
        EXPECT_FALSE(f->opt(o)->value()) << o;
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 0);
    EXPECT_TRUE(f->box("txt_L")->text().isEmpty());
    type({{"txt_o", "6.3"}, {"txt_N", "F3"}, {"txt_L", "2"}, {"txt_G", "3000"}});
    ui.shown.clear();
    calculate();
    expectRefused("積雪荷重を選択してください。", "opt_S1");
}

// Three listed cases are stored in slots 2, 5 and 9 for the printing and showing below.
TEST_F(DeckFormTest, ShowAndPrintDrawTwoCasesAPage) {
    for (int slot : {2, 5, 9}) {
        f->slotOption(slot)->setValue(true);
        listedCase(qPrintable(QStringLiteral("6.%1").arg(slot)), qPrintable(QStringLiteral("P%1").arg(slot)));
        calculate();
        store();
        ASSERT_EQ(f->slotOption(slot)->text(), QStringLiteral("P%1").arg(slot));
    }

    QStringList printed;
    ui.printer = road::RecordingPrinter(&printed);
    State().CurrentItemNo = 4;
    f->cmd("cmd2")->click();
    EXPECT_EQ(State().CurrentItemNo, 8);
    QStringList blocks;
    for (const QString& l : printed)
        if (l.contains(QStringLiteral("◇")) || l == "NEWPAGE") blocks << l;
    // Two blocks fit on a page: the second starts 6800 below the first (1900 → 8700), and the
    // third opens a new page.
    EXPECT_EQ(blocks, QStringList({QStringLiteral("T 0 1900 11 0 |             ◇ P2|"),
                                   QStringLiteral("T 0 8700 11 0 |             ◇ P5|"), QStringLiteral("NEWPAGE"),
                                   QStringLiteral("T 0 1900 11 0 |             ◇ P9|")}));
    EXPECT_TRUE(printed.contains(QStringLiteral("T 0 1100 11 0 |            §6.2.デッキプレートの設計|")));
    EXPECT_TRUE(printed.contains(QStringLiteral("T 0 1540 11 0 |            　　巾１ｍ当たりにて計算する|")));
    // The lower block's body stands 6800 lower too.
    EXPECT_TRUE(printed.contains(QStringLiteral("T 0 10400 11 0 |                床荷重（固定＋積載）･･･ G+P=3.000kN/m2|")));
    EXPECT_EQ(printed.last(), QStringLiteral("ENDDOC"));

    // The shown case alone, slot 5: an upper block without the heading.
    f->slotOption(5)->setValue(true);
    printed.clear();
    f->cmd("cmd3")->click();
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_EQ(printed.first(), QStringLiteral("T 0 1900 11 0 |             ◇ P5|"));
    EXPECT_TRUE(printed.contains(QStringLiteral("T 0 3600 11 0 |                床荷重（固定＋積載）･･･ G+P=3.000kN/m2|")));
    EXPECT_EQ(printed.count(QStringLiteral("NEWPAGE")), 0);
    EXPECT_EQ(printed.last(), QStringLiteral("ENDDOC"));

    // A cancelled printer dialog prints nothing and says nothing.
    ui.printer = [] { return std::unique_ptr<DrawingSurface>(); };
    ui.shown.clear();
    f->cmd("cmd2")->click();
    EXPECT_TRUE(ui.shown.empty());

    // The preview: heading and the per-metre line, then the block.
    f->cmd("cmd_I")->click();
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->nextAction()->isEnabled());
}

// Each malformed variant is written over the good file, and selecting slot 2 must then show one
// message naming the file while leaving the form's boxes as they were.
TEST_F(DeckFormTest, AMalformedItemFileIsRefusedWithItsName) {
    typedSnowCase();
    calculate();
    store();
    const QByteArray good = root->bytes("DataFile/J_Dekki.text");
    QList<QByteArray> lines = good.split('\n');
    struct Bad {
        const char* situation;
        QByteArray line0;  // replaces line 1; empty: drop the last line instead
    };
    const Bad bad[] = {
        {"list row past the 19 designations", QByteArray(lines[0]).replace(",-1,", ",19,")},
        {"heavy-snow value 2", QByteArray(lines[0]).replace(",,,0\r", ",,,2\r")},
        {"text for the span", QByteArray(lines[0]).replace(",3,", ",\"3\",")},
        {"field missing", QByteArray(lines[0]).replace(",,,0\r", ",,0\r")},
        {"nine lines", QByteArray()},
    };
    for (const Bad& b : bad) {
        QList<QByteArray> changed = lines;
        // Removing part 9 leaves nine slot lines plus the empty part after the last newline.
        if (b.line0.isEmpty())
            changed.removeAt(9);
        else
            changed[0] = b.line0;
        root->write("DataFile/J_Dekki.text", changed.join('\n'));
        f->box("txt_o")->setText("kept");
        ui.shown.clear();
        f->slotOption(2)->setValue(true);
        ASSERT_EQ(ui.shown.size(), 1u) << b.situation;
        EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("J_Dekki.text"))) << b.situation;
        EXPECT_EQ(f->box("txt_o")->text(), QStringLiteral("kept")) << b.situation;  // nothing was put back
        // Slot 2 is deselected again so that the next iteration's selection is a real change.
        f->slotOption(2)->setValue(false);
    }
}
