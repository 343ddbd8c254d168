// The secondary beam form on real widgets: defaults, checks, screen verdicts,
// the input area and the sketch following the options, and the Enter chains.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>

#include "common/palette.h"
#include "common/state.h"
#include "items/secondarybeam/secondarybeam_form.h"
#include "support/app_fixture.h"

class SecondaryBeamFormTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        enterNewJob("J");
        f = choose<Form11>(ItemId::Kobari);
    }
    // Writes each entry's UTF-8 text straight into the named box with setText rather than key
    // presses. Several boxes can be filled in one call.
    void type(std::initializer_list<Typed> boxes) {
        for (const Typed& t : boxes) f->box(t.box)->setText(QString::fromUtf8(t.text));
    }
    // The worked simple beam: w 10 kN/m over 6 m on Ｈ－200×100×5.5×8.
    void uniformCase() {
        // opt1 (simple beam), opt_L and opt_h are already on by default. Turning on the uniform
        // load type and filling these four boxes is enough for a case that calculates.
        f->opt("opt4")->setValue(true);
        type({{"txt_o", "1"}, {"txt_B", "B1"}, {"txt_w12", "10"}, {"txt_L", "6"}});
    }
    void calculate() { f->cmd("cmd1")->click(); }
    QString shown(const char* l) { return f->label(l)->caption(); }
    // isHidden reports only the widget's own hidden flag, so a control counts as visible here even
    // while its parent is hidden.
    bool visible(const QString& name) { return !f->widget(name.toUtf8().constData())->isHidden(); }
    // The shown lines of the sketch, by number.
    std::vector<int> shownLines() {
        std::vector<int> out;
        // The sketch lines are named Line100 to Line151. Every number in that range is probed, so
        // the result comes out in ascending order, the same order Join produces.
        for (int n = 100; n <= 151; ++n)
            if (visible(QStringLiteral("Line%1").arg(n))) out.push_back(n);
        return out;
    }
    // Shown sketch labels that carry a caption, with it.
    QStringList shownLabels() {
        QStringList out;
        // A label is listed only when it is visible and its caption is non-empty. Each entry reads
        // "name=caption", in this fixed order, so tests can compare whole lists.
        for (const char* n : {"lbl_A", "lbl_B", "lbl_L", "lbl_W", "lbl_Pa", "lbl_Pb", "lbl_Pc", "lbl_Pd", "lbl_Pe",
                              "lbl_Pf", "lbl_aa", "lbl_ab", "lbl_ac", "lbl_ad", "lbl_ae", "lbl_af", "lbl_ag",
                              "lbl_ah", "lbl_ai"})
            if (visible(QString::fromLatin1(n)) && !shown(n).isEmpty()) out << QStringLiteral("%1=%2").arg(QString::fromLatin1(n), shown(n));
        return out;
    }
    // A refusal means exactly one message box with the given text and the error title, focus left
    // on the named control, and no result in lbl2. The ASSERT stops that step's checks when the
    // box count is wrong, so shown[0] is never read out of range.
    void expectRefused(const char* message, const char* focus) {
        ASSERT_EQ(ui.shown.size(), 1u) << message;
        EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(message));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        EXPECT_EQ(focusName(), QString::fromUtf8(focus)) << message;
        EXPECT_TRUE(shown("lbl2").isEmpty()) << message;
    }

    Form11* f = nullptr;
};

// Inclusive at both ends: Range(102, 107) yields the six numbers 102 to 107.
static std::vector<int> Range(int a, int b) {
    std::vector<int> v;
    for (int n = a; n <= b; ++n) v.push_back(n);
    return v;
}
// Concatenates the parts and sorts them. Argument order therefore does not matter, and the result
// can be compared with shownLines' ascending list. Duplicates are kept.
static std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    std::sort(v.begin(), v.end());
    return v;
}

TEST_F(SecondaryBeamFormTest, LoadsWithItsDesignedDefaults) {
    EXPECT_TRUE(f->opt("opt1")->value());
    EXPECT_TRUE(f->opt("opt_L")->value());
    EXPECT_TRUE(f->opt("opt_h")->value());
    for (const char* o : {"opt4", "opt5", "opt6", "opt_p1", "opt_p2", "opt_p3", "opt_S"})
        EXPECT_FALSE(f->opt(o)->value()) << o;
    EXPECT_TRUE(f->opt("opt3")->button()->isHidden());
    EXPECT_TRUE(f->opt("opt_p")->button()->isHidden());
    // The section list holds 62 rows, and row 10 is the default section that the form's checks and
    // results rely on.
    EXPECT_EQ(f->list("cbo1")->count(), 62);
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 10);
    EXPECT_EQ(f->list("cbo1")->currentText(), QStringLiteral("細Ｈ－200×100×5.5×8"));
    EXPECT_EQ(f->slotCount(), 30);
    EXPECT_EQ(f->selectedSlot(), 1);  // the navigator turned slot 1 on
    // Slot 21 heads the third column; the print buttons sit right.
    EXPECT_EQ(f->slotOption(21)->geometry().topLeft(), QPoint(8280 / 15, 3780 / 15));
    EXPECT_EQ(f->slotOption(10)->geometry().topLeft(), QPoint(6000 / 15, (3780 + 9 * 300) / 15));
    EXPECT_EQ(f->cmd("cmd2")->geometry().left(), 7020 / 15);
    // A beam on two pin supports, no load, no labels.
    EXPECT_EQ(shownLines(), Join({{100}, Range(102, 107)}));
    EXPECT_TRUE(shownLabels().isEmpty());
    for (const char* l : {"lbl_A", "lbl_B", "lbl_L"}) EXPECT_FALSE(visible(QString::fromLatin1(l))) << l;
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"}) EXPECT_TRUE(shown(l).isEmpty());
}

TEST_F(SecondaryBeamFormTest, InputChecksRunInTheirOrder) {
    struct Step {
        std::function<void(Form11*)> before;
        const char* message;
        const char* focus;
    };
    auto text = [](const char* box, const char* t) {
        return [box, t](Form11* f) { f->box(box)->setText(QString::fromUtf8(t)); };
    };
    auto off = [](const char* o) { return [o](Form11* f) { f->opt(o)->setValue(false); }; };
    // Each step changes the form only as far as clearing the previous refusal, sometimes not at
    // all because the refused control's focus already set an option. It then names the next
    // check's message and focus, so the array pins down the order of the checks.
    const Step steps[] = {
        {off("opt1"), "§番号を入力してください。", "txt_o"},
        {text("txt_o", "1"), "小梁の記号を入力してください。", "txt_B"},
        {text("txt_B", "B1"), "梁の種類を選択してください。", "opt1"},
        // The focus turned opt1 on; no load type yet.
        {[](Form11*) {}, "荷重の種類を選択してください。", "opt4"},
        // The focus turned "等分布荷重" on.
        {[](Form11* f) { f->opt("opt_L")->setValue(false); }, "荷重を入力してください。", "txt_w12"},
        {text("txt_w12", "10"), "長期または短期を選択してください。", "opt_L"},
        {[](Form11*) {}, "小梁の長さを入力してください。", "txt_L"},
        {[](Form11* f) {
             f->box("txt_L")->setText("6");
             f->opt("opt_h")->setValue(false);
         },
         "使用材料を選択してください。", "opt_h"},
        // Point loads.
        {[](Form11* f) { f->opt("opt5")->setValue(true); }, "集中荷重の数を選択してください。", "opt_p1"},
        {[](Form11*) {}, "荷重を入力してください。", "txt_p12"},
        {text("txt_p12", "10"), "支点間長さを入力してください。", "txt_a1"},
        {text("txt_a1", "2"), "支点間長さを入力してください。", "txt_a2"},
        {[](Form11* f) { f->opt("opt_p3")->setValue(true); }, "荷重を入力してください。", "txt_p22"},
        {text("txt_p22", "0"), "荷重を入力してください。", "txt_p32"},
        {text("txt_p32", "5"), "支点間長さを入力してください。", "txt_a2"},
        {text("txt_a2", "1"), "支点間長さを入力してください。", "txt_a3"},
        {text("txt_a3", "1"), "支点間長さを入力してください。", "txt_a4"},
    };
    for (const Step& s : steps) {
        // The step's change runs before the message list is cleared. Only the box shown by this
        // calculation is then counted.
        s.before(f);
        ui.shown.clear();
        calculate();
        expectRefused(s.message, s.focus);
        // When the refused control is a line edit, its cursor must end at position 0. Pending
        // events are processed first, so queued focus handling has run before the cursor is read.
        if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            QCoreApplication::processEvents();
            EXPECT_EQ(box->cursorPosition(), 0) << s.focus;
        }
    }
    // The options turned on when focus landed on them (opt1, opt_L, opt_h) are still on after
    // every step.
    EXPECT_TRUE(f->opt("opt1")->value());
    EXPECT_TRUE(f->opt("opt_L")->value());
    EXPECT_TRUE(f->opt("opt_h")->value());
    EXPECT_EQ(f->list("cbo1")->ListIndex(), 10);  // the focus ran opt_h's Click
    // The last refusal was on txt_a4. With 2 the spacings 2, 1, 1, 2 add up to the 6 m span, and
    // the three loads are 10, 0 and 5, so this calculation passes.
    f->box("txt_a4")->setText("2");
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_FALSE(shown("lbl2").isEmpty());
    // A passing calculation moves focus to cmd_H and ticks the beam item on form2 with value 1.
    EXPECT_EQ(focusName(), QStringLiteral("cmd_H"));
    EXPECT_EQ(main->form2()->tick(ItemId::Kobari)->value(), 1);
}

TEST_F(SecondaryBeamFormTest, NumbersWithoutADefinedResultAreRefused) {
    struct Bad {
        const char* situation;
        std::function<void(Form11*)> set;
        const char* message;
        const char* focus;
    };
    // Builds a one-point-load case from the given spacings and span, on top of the uniform case
    // set up by the loop.
    auto onePoint = [](const char* a1, const char* a2, const char* span) {
        return [=](Form11* f) {
            f->opt("opt5")->setValue(true);
            f->opt("opt_p1")->setValue(true);
            f->box("txt_p12")->setText("10");
            f->box("txt_a1")->setText(QString::fromUtf8(a1));
            f->box("txt_a2")->setText(QString::fromUtf8(a2));
            f->box("txt_L")->setText(QString::fromUtf8(span));
        };
    };
    auto span = [](const char* t) { return [t](Form11* f) { f->box("txt_L")->setText(QString::fromUtf8(t)); }; };
    // Each row's situation string only labels the case. The message and focus are what the refusal
    // must show.
    const Bad bad[] = {
        {"span 0", span("0"), "小梁の長さを入力してください。", "txt_L"},
        {"span 0.0", span("0.0"), "小梁の長さを入力してください。", "txt_L"},
        {"span abc", span("abc"), "小梁の長さを入力してください。", "txt_L"},
        {"negative span", span("-6"), "小梁の長さを入力してください。", "txt_L"},
        {"uniform load 1,800", [](Form11* f) { f->box("txt_w12")->setText("1,800"); }, "荷重を入力してください。",
         "txt_w12"},
        {"negative uniform load", [](Form11* f) { f->box("txt_w12")->setText("-10"); }, "荷重を入力してください。",
         "txt_w12"},
        {"spacings all 0", onePoint("0", "0.0", "6"), "支点間長さを入力してください。", "txt_a1"},
        {"negative spacing", onePoint("2", "-4", "6"), "支点間長さを入力してください。", "txt_a2"},
        {"shorter part beyond the span", onePoint("7", "8", "6"), "支点間長さを入力してください。", "txt_a1"},
        {"both loads, uniform load abc",
         [](Form11* f) {
             f->opt("opt6")->setValue(true);
             f->opt("opt_p1")->setValue(true);
             f->box("txt_w12")->setText("abc");
             f->box("txt_p12")->setText("1");
             f->box("txt_a1")->setText("2");
             f->box("txt_a2")->setText("4");
         },
         "荷重を入力してください。", "txt_w12"},
        {"typed section", [](Form11* f) { f->list("cbo1")->setEditText(QStringLiteral("H-200")); },
         "使用材料を選択してください。", "cbo1"},
        {"hidden fixed-pinned type with a point load",
         [onePoint](Form11* f) {
             onePoint("2", "4", "6")(f);
             f->opt("opt3")->setValue(true);
         },
         "梁の種類を選択してください。", "opt1"},
    };
    for (const Bad& b : bad) {
        // Syoukyo resets the form before each row, so no row's entries leak into the next. The
        // reset also turns opt4 off, which uniformCase turns back on.
        f->Syoukyo();
        uniformCase();
        b.set(f);
        ui.shown.clear();
        calculate();
        expectRefused(b.message, b.focus);
    }
    // Spacings that do not add up to the span, a load at 0 and an empty
    // uniform load with both loads are fine.
    f->Syoukyo();
    uniformCase();
    f->opt("opt6")->setValue(true);
    f->opt("opt_p1")->setValue(true);
    // The spacings 2 and 3 total 5 against a 6 m span, the point load is 0, and the uniform load
    // is empty. All are accepted, and lbl2 shows 0.000 because no load acts.
    type({{"txt_w12", ""}, {"txt_p12", "0"}, {"txt_a1", "2"}, {"txt_a2", "3"}});
    ui.shown.clear();
    calculate();
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(shown("lbl2"), QStringLiteral("0.000"));
}

TEST_F(SecondaryBeamFormTest, ScreenResultsWithVerdictsColoursAndBeeps) {
    uniformCase();
    calculate();
    // Under 10 kN/m over 6 m the default section fails bending (4.190 > 1) and deflection (4.548
    // cm against 600/300 = 2.0 cm), but passes shear (0.439). The two failures give the two beeps.
    EXPECT_EQ(shown("lbl2"), QStringLiteral("4.190"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("> 1 ∴NG"));
    EXPECT_EQ(shown("lbl5"), QStringLiteral("0.439"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(shown("lbl8"), QStringLiteral("4.548"));
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm > L/300 ∴NG"));
    EXPECT_EQ(ui.beeps, 2);
    // Every label of a failing check takes the NG colour, and every label of the passing shear
    // check takes the OK colour.
    for (const char* l : {"lbl1", "lbl2", "lbl3", "lbl7", "lbl8", "lbl9"}) EXPECT_EQ(f->label(l)->foreColor(), kColorNg);
    for (const char* l : {"lbl4", "lbl5", "lbl6"}) EXPECT_EQ(f->label(l)->foreColor(), kColorOk);
    EXPECT_EQ(CurrentSection().SectionShearArea.value_or(0), 7.59);
    EXPECT_EQ(CurrentSection().SectionFlangeArea.value_or(0), 8);

    // Verdicts on the unrounded values: exactly 1 and the limit pass, 1.0004 fails.
    BeamResults r = f->session().shownResult<BeamResults>();
    r.BendingRatio = 1.0;
    r.ShearRatio = 1.0004;
    r.BeamDeflection = r.DeflectionLimit;
    f->session().setShownResult(r);
    ui.beeps = 0;
    f->GamenHyouji();
    EXPECT_EQ(shown("lbl2"), QStringLiteral("1.000"));
    EXPECT_EQ(shown("lbl3"), QStringLiteral("< 1 ∴O.K"));
    EXPECT_EQ(f->label("lbl2")->foreColor(), kColorOk);
    EXPECT_EQ(shown("lbl5"), QStringLiteral("1.000"));
    EXPECT_EQ(shown("lbl6"), QStringLiteral("> 1 ∴NG"));
    EXPECT_EQ(f->label("lbl6")->foreColor(), kColorNg);
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm < L/300 ∴O.K"));
    EXPECT_EQ(ui.beeps, 1);

    // A cantilever is held to L/250; a case that cannot be analysed shows none.
    f->opt("opt2")->setValue(true);
    f->box("txt_w12")->setText("0.1");
    calculate();
    EXPECT_EQ(shown("lbl9"), QStringLiteral("cm < L/250 ∴O.K"));
    // An empty BeamResults stands for a case that cannot be analysed. All six result labels go
    // blank.
    f->session().setShownResult(BeamResults{});
    f->GamenHyouji();
    for (const char* l : {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"}) EXPECT_TRUE(shown(l).isEmpty()) << l;
}

TEST_F(SecondaryBeamFormTest, LoadTypeAndCountSetTheInputAreaAndTheSketch) {
    // Reports the widget's enabled state, which decides whether the test fills it with text.
    auto enabled = [this](const char* n) { return f->widget(n)->isEnabled(); };
    // Named groups of sketch lines: pins are 102 to 107, bracket is 108 to 110, and hatch is 117
    // to 136. The hatch shows only while a uniform load is chosen.
    const std::vector<int> pins = Range(102, 107), bracket = Range(108, 110), hatch = Range(117, 136);

    f->opt("opt4")->setValue(true);
    EXPECT_TRUE(enabled("txt_w12"));
    EXPECT_FALSE(enabled("txt_p12") || enabled("opt_p1") || enabled("txt_a1"));
    EXPECT_EQ(shownLines(), Join({{100}, pins, bracket, hatch}));
    EXPECT_EQ(shownLabels(), QStringList({"lbl_A=A", "lbl_B=B", "lbl_L=L", "lbl_W=ｗ"}));

    // Point loads: the uniform row empties and greys; the counts open.
    f->box("txt_w12")->setText("10");
    // The 10 typed into the uniform box must be emptied once the point-load type is chosen.
    f->opt("opt5")->setValue(true);
    EXPECT_TRUE(f->box("txt_w12")->text().isEmpty());
    EXPECT_FALSE(enabled("txt_w12"));
    EXPECT_TRUE(enabled("opt_p1"));
    EXPECT_FALSE(enabled("txt_a1"));  // until a count is chosen
    EXPECT_EQ(shownLines(), Join({{100}, pins, bracket}));

    struct Count {
        const char* option;
        std::vector<int> marks;
        QStringList labels;
        std::vector<const char*> open, shut;
    };
    // The counts run 3, then 1, then 2. Each row lists the point-mark lines, the captioned labels,
    // the boxes that must open, and the boxes that must shut and empty.
    const Count counts[] = {
        {"opt_p3", {111, 112, 114, 116, 137, 138, 139, 143, 144, 145, 149, 150, 151},
         {"lbl_A=A", "lbl_B=B", "lbl_L=L", "lbl_Pa=P1", "lbl_Pc=P2", "lbl_Pe=P3", "lbl_aa=a1", "lbl_ad=a2",
          "lbl_af=a3", "lbl_ai=a4"},
         {"txt_p32", "txt_a4"}, {}},
        {"opt_p1", {111, 114, 143, 144, 145},
         {"lbl_A=A", "lbl_B=B", "lbl_L=L", "lbl_Pc=P1", "lbl_ac=a1", "lbl_ag=a2"},
         {"txt_p12", "txt_a2"}, {"txt_p22", "txt_p32", "txt_a3", "txt_a4"}},
        {"opt_p2", {111, 113, 115, 140, 141, 142, 146, 147, 148},
         {"lbl_A=A", "lbl_B=B", "lbl_L=L", "lbl_Pb=P1", "lbl_Pd=P2", "lbl_ab=a1", "lbl_ae=a2", "lbl_ah=a3"},
         {"txt_p22", "txt_a3"}, {"txt_p32", "txt_a4"}},
    };
    for (const Count& c : counts) {
        // Every enabled box gets "1" before the count changes. Empty shut boxes then prove the
        // change cleared them, and not that they were never filled.
        for (const char* b : {"txt_p12", "txt_p22", "txt_p32", "txt_a1", "txt_a2", "txt_a3", "txt_a4"})
            if (enabled(b)) f->box(b)->setText("1");
        f->opt(c.option)->setValue(true);
        EXPECT_EQ(shownLines(), Join({{100}, pins, bracket, c.marks})) << c.option;
        EXPECT_EQ(shownLabels(), c.labels) << c.option;
        for (const char* b : c.open) EXPECT_TRUE(enabled(b)) << c.option << " " << b;
        for (const char* b : c.shut) {
            EXPECT_FALSE(enabled(b)) << c.option << " " << b;
            EXPECT_TRUE(f->box(b)->text().isEmpty()) << c.option << " " << b;
        }
    }
    // Going from 1 to 3 kept P1, a1 and a2 (the 1 typed before).
    EXPECT_EQ(f->box("txt_a1")->text(), QStringLiteral("1"));

    // Both loads: the hatch comes back over the two loads; the cantilever
    // swaps the pins for the wall and leaves the loads.
    f->opt("opt6")->setValue(true);
    // Switching opt_p2 off and on again makes the count's own handling run under the both-loads
    // type, so its marks are drawn alongside the hatch.
    f->opt("opt_p2")->setValue(false);
    f->opt("opt_p2")->setValue(true);
    f->opt("opt2")->setValue(true);
    EXPECT_EQ(shownLines(), Join({{100, 101}, bracket, hatch, counts[2].marks}));
    EXPECT_TRUE(enabled("txt_w12") && enabled("txt_p22"));

    // Uniform again: every point-load and spacing box empties and greys.
    f->opt("opt4")->setValue(true);
    // Returning to the uniform type also clears the chosen count option.
    EXPECT_FALSE(f->opt("opt_p2")->value());
    for (const char* b : {"txt_p12", "txt_p22", "txt_a1", "txt_a2", "txt_a3"}) {
        EXPECT_TRUE(f->box(b)->text().isEmpty()) << b;
        EXPECT_FALSE(enabled(b)) << b;
    }
    // The reset keeps the sketch of the loads but brings the pins back.
    f->Syoukyo();
    EXPECT_EQ(shownLines(), Join({{100}, pins, bracket, hatch}));
    // After the reset the hatch still shows, yet no load type is chosen.
    EXPECT_FALSE(f->opt("opt4")->value());
}

TEST_F(SecondaryBeamFormTest, EnterChainsAndClearing) {
    // Focuses the starting box, then presses Return once per expected name and checks the focus
    // after each press. When the last name repeats, the second Return leaves the focus where it
    // was.
    auto chain = [this](const char* start, std::vector<const char*> expected) {
        f->box(start)->setFocus();
        for (const char* next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(focusName(), QString::fromUtf8(next)) << start;
        }
    };
    chain("txt_o", {"txt_B", "txt_B"});
    chain("txt_w11", {"txt_w12", "txt_w12"});
    chain("txt_L", {"txt_L"});  // no count chosen: Enter stays
    f->opt("opt5")->setValue(true);
    f->opt("opt_p3")->setValue(true);
    f->opt("opt_S")->setValue(true);
    // With three loads and short term chosen, the chain runs through every point-load name and
    // value box and ends on opt_L.
    chain("txt_p11", {"txt_p12", "txt_p21", "txt_p22", "txt_p31", "txt_p32", "opt_L"});
    EXPECT_TRUE(f->opt("opt_L")->value());  // Enter onto "長期" chooses it
    // With three loads there are four spacings, and Enter stays on txt_a4.
    chain("txt_L", {"txt_a1", "txt_a2", "txt_a3", "txt_a4", "txt_a4"});
    f->opt("opt_p1")->setValue(true);
    // With one load, Enter in its value box goes straight on to opt_L.
    chain("txt_p12", {"opt_L"});
    chain("txt_a1", {"txt_a2", "txt_a2"});
    f->opt("opt_p2")->setValue(true);
    // With two loads there are three spacings, and Enter stays on txt_a3.
    chain("txt_L", {"txt_a1", "txt_a2", "txt_a3", "txt_a3"});

    // Results: focus and Tab keep them, a key clears them; Enter in the list
    // goes to "計　算" and a key there clears nothing.
    f->Syoukyo();
    uniformCase();
    calculate();
    f->box("txt_o")->setFocus();
    EXPECT_FALSE(shown("lbl2").isEmpty());
    // Return in txt_o clears the shown results and also disables cmd_H.
    QTest::keyClick(f->box("txt_o"), Qt::Key_Return);
    EXPECT_TRUE(shown("lbl2").isEmpty());
    EXPECT_FALSE(f->cmd("cmd_H")->isEnabled());
    calculate();
    f->list("cbo1")->setFocus();
    EXPECT_TRUE(shown("lbl2").isEmpty());  // getting the focus clears
    calculate();
    // Return in the list's line edit moves focus to cmd1 without clearing the results that the
    // previous calculation showed.
    QTest::keyClick(f->list("cbo1")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(focusName(), QStringLiteral("cmd1"));
    EXPECT_FALSE(shown("lbl2").isEmpty());
    // Choosing "3" empties the results but keeps the case buttons.
    f->opt("opt5")->setValue(true);
    type({{"txt_p12", "1"}});
    f->opt("opt_p1")->setValue(true);
    f->box("txt_a1")->setText("2");
    f->box("txt_a2")->setText("4");
    calculate();
    ASSERT_TRUE(f->cmd("cmd_H")->isEnabled());
    // A case with one point load has been calculated, so cmd_H is enabled. Changing the count to
    // three clears the results, yet cmd_H stays enabled.
    f->opt("opt_p3")->setValue(true);
    EXPECT_TRUE(shown("lbl2").isEmpty());
    EXPECT_TRUE(f->cmd("cmd_H")->isEnabled());
}
