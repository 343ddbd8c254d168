/*
 * Walks the engineer's path through the real windows with clicks and typing: job K1 entered by
 * hand, the purlin form, cases calculated and stored, then preview and printing. typeCase sets
 * every input of one case, calculates, asserts that results appeared and stores, so each test
 * works on stored slots. Printed output is read back either as PDF text through pdftotext, which
 * skips the test when missing, or as lines recorded by road::RecordingPrinter.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/state.h"
#include "items/purlin/purlin_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/page_surface.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/item_road.h"
#include "support/road.h"

// The engineer's whole road through the real windows: new job, purlins, a
// case, calculate, store, show, print.
class PurlinRoadTest : public ItemRoad {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        f = enterJobByHand<Form3>("K1", ItemId::Moya);
    }
    // Text goes in through road::TypeOver here, not setText as in the form test.
    void typeInto(const char* box, const char* text) { road::TypeOver(f->box(box), QString::fromUtf8(text)); }
    // A 3/10 roof over a simple span; the eaves check as asked.
    void typeCase(const char* no, const char* place, bool eaves) {
        typeInto("txt_o", no);
        typeInto("txt_N", place);
        typeInto("txt_L1", "5");
        typeInto("txt_B", "1");
        typeInto("txt_G", "600");
        typeInto("txt_S", "300");
        typeInto("txt_W1", "500");
        typeInto("txt_W2", "1000");
        // Each option is clicked through its button, even where it matches a default, so the case
        // never relies on the form's starting state.
        click(f->opt("opt_A")->button());
        typeInto("txt_A", "3");
        click(f->opt("opt1")->button());
        click(f->opt("opt_rm")->button());
        click(f->opt(eaves ? "opt_ny" : "opt_nn")->button());
        // The eaves length and eaves wind are required only with opt_ny. Without them calculation
        // would stop at a message and the next assert would fail.
        if (eaves) {
            typeInto("txt_L2", "1");
            typeInto("txt_Wh", "1500");
        }
        // Rows 13 and 2 are the same as the form's loaded defaults.
        f->list("cbo1")->setCurrentIndex(13);  // Ｃ－100×50×20×2.3
        f->list("cbo2")->setCurrentIndex(2);
        click(f->cmd("cmd1"));
        // On failure the last message is printed to show which check stopped the case.
        ASSERT_FALSE(f->label("lbl2")->caption().isEmpty()) << ui.lastText().toStdString();
        click(f->cmd("cmd_H"));
    }

    Form3* f = nullptr;
};

// One stored case must appear in the item file, the job file and slot 1's caption, then on the
// shown sheet and in the printed PDF.
TEST_F(PurlinRoadTest, NewJobToPrintedSheet) {
    typeCase("4.1", "Y1通り", false);
    EXPECT_TRUE(root->exists("DataFile/K1_Moya.text"));
    EXPECT_TRUE(root->exists("K1"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("Y1通り"));

    ASSERT_TRUE(showsSheet(f, "purlin"));
    const std::optional<QString> read = printsPdf(f, "purlin");
    if (!read) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = *read;
    EXPECT_TRUE(text.contains(QStringLiteral("§4.1.母屋の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Y1通り")));
}

// Only slot 2 has the eaves check. Print all must give the heading, P2's main page, a break, P2's
// eaves page, a break and P5's main page, with no later break before ENDDOC.
TEST_F(PurlinRoadTest, PrintAllPutsEavesPagesAfterTheirMainPages) {
    click(f->slotOption(2));
    typeCase("4.2", "P2", true);
    click(f->slotOption(5));
    typeCase("4.5", "P5", false);
    ASSERT_EQ(f->slotOption(2)->text(), QStringLiteral("P2"));
    ASSERT_EQ(f->slotOption(5)->text(), QStringLiteral("P5"));

    QStringList lines;
    ui.printer = road::RecordingPrinter(&lines);
    click(f->cmd("cmd2"));
    ASSERT_FALSE(lines.isEmpty());
    // Index of the first recorded line at or after from that contains needle, or -1 when none.
    auto find = [&](const QString& needle, int from = 0) {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(needle)) return i;
        return -1;
    };
    const int heading = find(QStringLiteral("§4.2.母屋の設計"));
    const int main2 = find(QStringLiteral("◇ P2"));
    const int break1 = find(QStringLiteral("NEWPAGE"));
    const int eaves2 = find(QStringLiteral("・軒先部"));
    const int break2 = find(QStringLiteral("NEWPAGE"), break1 + 1);
    const int main5 = find(QStringLiteral("◇ P5"));
    // The heading is the sixth recorded line, and P2's main page text starts at x 0, y 1450.
    EXPECT_EQ(heading, 5);
    EXPECT_TRUE(lines[main2].contains(QStringLiteral("T 0 1450 ")));
    EXPECT_LT(heading, main2);
    EXPECT_LT(main2, break1);
    EXPECT_LT(break1, eaves2);
    EXPECT_LT(eaves2, break2);
    EXPECT_LT(break2, main5);
    EXPECT_EQ(find(QStringLiteral("NEWPAGE"), break2 + 1), -1);
    EXPECT_EQ(lines.back(), QStringLiteral("ENDDOC"));
    // No case stays current after printing all, so an open preview's page
    // menus cannot draw another case.
    EXPECT_EQ(f->book().caseNo, 9);
}

// A case with the eaves check: the preview's next-page menu shows the eaves
// page, and its previous-page menu the main page again.
TEST_F(PurlinRoadTest, PreviewPagesThroughTheEavesPage) {
    // Opens the stored eaves case's preview with cmd_I, pages forward and back, and compares the
    // road::Ink counts of the rendered page images.
    typeCase("4.2", "P2", true);
    click(f->cmd("cmd_I"));
    Previews& previews = main->previews().previews();
    PreviewWindow* first = previews.ExistingForm24();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->nextAction()->isEnabled());
    const int mainInk = road::Ink(first->page()->image());
    // An Ink value above 500 is taken as a drawn page, not a blank one.
    EXPECT_GT(mainInk, 500);

    first->nextAction()->trigger();
    PreviewWindow* next = previews.ExistingForm25();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isVisible());
    const int eavesInk = road::Ink(next->page()->image());
    EXPECT_GT(eavesInk, 500);
    // A count different from the main page shows that the next window drew the eaves page.
    EXPECT_NE(eavesInk, mainInk);

    next->previousAction()->trigger();
    PreviewWindow* again = previews.ExistingForm24();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->nextAction()->isEnabled());
    // Going back must redraw the main page with the same ink as before.
    EXPECT_EQ(road::Ink(again->page()->image()), mainInk);

    // Another load calculated on the screen: the page menus still draw the
    // stored case, not its inputs with the screen's results.
    typeInto("txt_G", "1200");
    // This calculation is not stored, so the preview pages must keep the ink counts of the stored
    // case.
    click(f->cmd("cmd1"));
    ASSERT_FALSE(f->label("lbl2")->caption().isEmpty()) << ui.lastText().toStdString();
    again->nextAction()->trigger();
    ASSERT_NE(previews.ExistingForm25(), nullptr);
    EXPECT_EQ(road::Ink(previews.ExistingForm25()->page()->image()), eavesInk);
    previews.ExistingForm25()->previousAction()->trigger();
    EXPECT_EQ(road::Ink(previews.ExistingForm24()->page()->image()), mainInk);
}
