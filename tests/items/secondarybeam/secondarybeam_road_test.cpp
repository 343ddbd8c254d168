// The engineer's road through the real windows: new job, secondary beams, a
// beam with two point loads typed and clicked in, calculate, store, show,
// reopen the job and print to PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

#include "common/state.h"
#include "items/secondarybeam/secondarybeam_form.h"
#include "shell/printer_surface.h"
#include "support/item_road.h"
#include "support/road.h"

// The tests drive the real windows by mouse and keys. SetUp types the job name K1 on the start
// screen (Form19), confirms it with its cmd1, and opens the beam item.
class SecondaryBeamRoadTest : public ItemRoad {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Form19* s = main->form19();
        QTest::keyClicks(s->txt_Kenmei(), "K1");
        click(static_cast<QWidget*>(s->control("cmd1")));
        chooseBeams();
    }
    void chooseBeams() {
        // Clicks the beam option on form2 and fetches the form afresh. This also works after the
        // job has been reopened, because the pointer is never reused.
        click(main->form2()->option(ItemId::Kobari)->button());
        f = static_cast<Form11*>(main->itemForm(ItemId::Kobari));
    }
    void typeInto(const char* box, const char* text) { road::TypeInto(f->box(box), QString::fromUtf8(text)); }
    // Sends Return to whichever widget holds focus, so each call follows the form's own Enter
    // chain.
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    Form11* f = nullptr;
};

TEST_F(SecondaryBeamRoadTest, NewJobToPrintedSheet) {
    typeInto("txt_o", "7.1");
    enter();
    typeInto("txt_B", "小梁B1");
    // opt6 combines a uniform load with point loads, and opt_p2 chooses two of them.
    click(f->opt("opt6")->button());
    click(f->opt("opt_p2")->button());
    // txt_w11 takes the load's written form and txt_w12 its value.
    typeInto("txt_w11", "2.5×1.0");
    enter();
    QTest::keyClicks(f->box("txt_w12"), "2.5");
    typeInto("txt_p11", "大梁反力");
    enter();
    QTest::keyClicks(f->box("txt_p12"), "10");
    enter();
    // A lone "-" serves as P2's written form.
    QTest::keyClicks(f->box("txt_p21"), "-");
    enter();
    QTest::keyClicks(f->box("txt_p22"), "10");
    enter();  // Enter goes on to "長期"
    EXPECT_TRUE(f->opt("opt_L")->value());
    typeInto("txt_L", "6");
    enter();
    // The three spacings of 2 m add up to the 6 m span for two loads.
    QTest::keyClicks(f->box("txt_a1"), "2");
    enter();
    QTest::keyClicks(f->box("txt_a2"), "2");
    enter();
    QTest::keyClicks(f->box("txt_a3"), "2");
    click(f->opt("opt_h")->button());
    f->list("cbo1")->setCurrentIndex(15);  // Ｈ－250×125×6×9
    // Calculation must succeed before storing, and lbl2 holds its first ratio. On failure, the
    // last message the fake UI showed is printed.
    click(f->cmd("cmd1"));
    ASSERT_FALSE(f->label("lbl2")->caption().isEmpty()) << ui.lastText().toStdString();
    // Storing names slot 1 after the beam's mark and writes the job's beam file under the test
    // root.
    click(f->cmd("cmd_H"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("小梁B1"));
    EXPECT_TRUE(root->exists("DataFile/K1_Kobari.text"));

    ASSERT_TRUE(showsSheet(f, "kobari"));

    // Reopen the job and print the stored beam.
    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    chooseBeams();
    EXPECT_EQ(f->box("txt_p11")->text(), QStringLiteral("大梁反力"));
    EXPECT_EQ(f->box("txt_a3")->text(), QStringLiteral("2"));

    State().CurrentItemNo = 4;  // printing makes the beams current again
    const std::optional<QString> printed = printsPdf(f, "kobari");
    // The PDF text is read with pdftotext, so without that tool the test is skipped rather than
    // failed.
    if (!printed) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = *printed;
    EXPECT_TRUE(text.contains(QStringLiteral("§7.1.小梁の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("小梁B1")));
    EXPECT_TRUE(text.contains(QStringLiteral("大梁反力")));
}

namespace {

// One control of an item form: a box typed into, or (no text) an option or
// tick box clicked.
struct Entry {
    const char* control;
    // A null text means the control is clicked instead of typed into.
    const char* text = nullptr;
};

// A case of another item, as its own road typed it.
struct OtherItem {
    ItemId id;
    std::vector<Entry> entries;
    std::vector<const char*> chain;  // typed from txt_o on, Enter after each
    // -1 leaves that list at its own default row.
    int sectionRow = -1, boltRow = -1;
    const char* mark;
};

}  // namespace

// A job whose every item holds a case: print-all of the secondary beams, and
// reopening the job, give exactly the beam pages of the job with beams alone.
TEST_F(SecondaryBeamRoadTest, PrintAllAmongEveryOtherItemPrintsOnlyTheBeams) {
    // Stores one beam into a slot. The simple beam carries 2.5 kN/m over 6 m; the cantilever
    // carries the same load over 2 m plus a 3 kN point load with spacings 1.5 and 0.5. Each is
    // calculated, stored, and checked as ticked.
    auto storeBeam = [this](int slot, const char* no, const char* mark, bool cantilever) {
        f->slotOption(slot)->setValue(true);
        f->opt(cantilever ? "opt2" : "opt1")->setValue(true);
        f->opt(cantilever ? "opt6" : "opt4")->setValue(true);
        if (cantilever) f->opt("opt_p1")->setValue(true);
        f->opt("opt_L")->setValue(true);
        f->opt("opt_h")->setValue(true);
        f->list("cbo1")->setCurrentIndex(15);
        f->box("txt_o")->setText(QString::fromUtf8(no));
        f->box("txt_B")->setText(QString::fromUtf8(mark));
        f->box("txt_w12")->setText("2.5");
        f->box("txt_L")->setText(cantilever ? "2" : "6");
        if (cantilever) {
            f->box("txt_p12")->setText("3");
            f->box("txt_a1")->setText("1.5");
            f->box("txt_a2")->setText("0.5");
        }
        click(f->cmd("cmd1"));
        ASSERT_FALSE(f->label("lbl2")->caption().isEmpty()) << ui.lastText().toStdString();
        click(f->cmd("cmd_H"));
        ASSERT_EQ(f->slotTick(slot)->value(), 1);
    };
    auto printAll = [this] {
        // The printer is swapped for a recorder that collects each printed line. The list is
        // returned after cmd2 prints every stored beam.
        QStringList lines;
        ui.printer = road::RecordingPrinter(&lines);
        click(f->cmd("cmd2"));
        return lines;
    };
    storeBeam(1, "8.1", "小梁B1", false);
    storeBeam(2, "8.2", "片持CB1", true);
    const QStringList alone = printAll();
    // The two stored beams share a single page break in the print-all output.
    ASSERT_EQ(alone.count(QStringLiteral("NEWPAGE")), 1);

    const std::vector<OtherItem> others = {
        {ItemId::Moya,
         {{"txt_o", "4.1"}, {"txt_N", "Y1通り"}, {"txt_L1", "5"}, {"txt_B", "1"}, {"txt_G", "600"}, {"txt_S", "300"},
          {"txt_W1", "500"}, {"txt_W2", "1000"}, {"opt_A"}, {"txt_A", "3"}, {"opt1"}, {"opt_rm"}, {"opt_nn"}},
         {}, 13, 2, "Y1通り"},
        {ItemId::Doubuti,
         {{"opt_dy"}, {"txt_S", "5.1"}, {"txt_M", "東面胴縁"}, {"txt_L", "4"}, {"txt_B", "1"}, {"txt_G", "200"},
          {"txt_W", "1000"}},
         {}, -1, -1, "東面胴縁"},
        {ItemId::Mabasira,
         {{"txt_o", "6.1"}, {"txt_C", "妻面間柱"}, {"txt_H", "4"}, {"txt_LK", "4"}, {"txt_B", "3"}, {"txt_G", "500"},
          {"txt_J", "300"}, {"txt_W", "1000"}},
         {}, -1, -1, "妻面間柱"},
        {ItemId::Taifubari,
         {{"txt_S", "6.2"}, {"txt_B", "妻面 WB1"}, {"txt_L", "5"}, {"txt_LB", "5"}, {"txt_H1", "1.5"}, {"txt_H2", "1.5"},
          {"txt_G1", "200"}, {"txt_G2", "200"}, {"txt_J", "200"}, {"txt_W", "1000"}},
         {}, -1, -1, "妻面 WB1"},
        {ItemId::Dekki,
         {{"txt_o", "6.3"}, {"txt_N", "屋上 X1-X3"}, {"txt_L", "2.5"}, {"txt_G", "3000"}, {"opt_S2"}, {"txt_S", "600"},
          {"chk_yuki"}, {"opt2"}, {"opt_Z1"}},
         {}, -1, -1, "屋上 X1-X3"},
        {ItemId::Bresu, {}, {"7.1", "屋根面", "12", "2", "4", "3", "6", "5"}, 2, 1, "屋根面"},
        {ItemId::Stairs,
         {{"txt_o", "7.2"}, {"txt_N", "A階段"}, {"txt_G", "3000"}, {"opt_S1"}, {"txt_L1", "1"}, {"txt_L2", "3"},
          {"txt_L3", "1"}, {"txt_B", "1.2"}, {"txt_H", "2"}, {"txt_PT", "9"}, {"txt_PH", "200"}},
         {}, -1, -1, "A階段"},
        {ItemId::Seppan,
         {{"txt_o", "2.1"}, {"txt_N", "Ｂ棟屋根"}, {"chk_yuki"}, {"txt_L1", "2"}, {"txt_G", "300"}, {"txt_S", "1000"},
          {"txt_W1", "500"}, {"txt_W2", "2500"}, {"opt_ny"}, {"txt_L2", "0.6"}, {"txt_Wh", "500"}, {"opt2"},
          {"txt1", "折板８８"}, {"txt2", "100"}, {"txt3", "20"}, {"txt4", "80"}, {"txt5", "16"}},
         {}, -1, -1, "Ｂ棟屋根"},
    };
    // For each other item: open its form, apply its entries, type its Enter chain, set any list
    // rows, calculate, store, and check that slot 1 carries the item's mark.
    for (const OtherItem& o : others) {
        click(main->form2()->option(o.id)->button());
        ItemForm* form = main->itemForm(o.id);
        ASSERT_NE(form, nullptr);
        for (const Entry& e : o.entries) {
            QWidget* w = form->ctl().widget(QString::fromUtf8(e.control));
            ASSERT_NE(w, nullptr) << e.control;
            if (e.text) {
                road::TypeOver(static_cast<TextBox*>(w), QString::fromUtf8(e.text));
            } else if (auto* option = dynamic_cast<OptionBase*>(w)) {
                QWidget* b = option->button();
                // Options are clicked at x 6, halfway down their button, where the click is sure
                // to hit the button.
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            } else {
                QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, 8));
            }
        }
        if (!o.chain.empty()) {
            // The chain starts by clicking txt_o. Each value is typed into the focused widget, and
            // Return then moves on along that form's chain.
            click(form->ctl().widget("txt_o"));
            for (const char* t : o.chain) {
                road::TypeText(QApplication::focusWidget(), QString::fromUtf8(t));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        }
        if (o.sectionRow >= 0) form->ctl().get<ListBox>("cbo1")->setCurrentIndex(o.sectionRow);
        if (o.boltRow >= 0) form->ctl().get<ListBox>("cbo2")->setCurrentIndex(o.boltRow);
        click(form->cmd("cmd1"));
        ASSERT_TRUE(form->hasResult()) << o.mark << ": " << ui.lastText().toStdString();
        click(form->cmd("cmd_H"));
        ASSERT_EQ(form->slotOption(1)->text(), QString::fromUtf8(o.mark));
    }

    chooseBeams();
    // With every other item holding a stored case, print-all of the beams gives exactly the same
    // lines as before.
    EXPECT_EQ(printAll(), alone);

    // The job taken up again from the start screen: every block read back,
    // the beams' among them, and the same beam pages.
    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    // After reopening, every item is ticked again, so every block was read back from the job file.
    for (const OtherItem& o : others) EXPECT_EQ(main->form2()->tick(o.id)->value(), 1) << o.mark;
    chooseBeams();
    EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("片持CB1"));
    EXPECT_EQ(printAll(), alone);
}
