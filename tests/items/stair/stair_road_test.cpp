/*
 * Drives one stair case through the real windows. SetUp enters job "K1" by hand and opens the
 * stairs form. The test then types the worked values and presses Enter along the form's chain
 * until the calculate button has the focus, and checks the ratio and deflection captions. After
 * storing, it checks the item file and the slot caption, shows the sheet, and prints it to a PDF
 * whose text is read back. When printsPdf returns no text, the PDF checks are skipped.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "common/state.h"
#include "items/stair/stair_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/item_road.h"
#include "support/road.h"

// The engineer's road through the real windows: new job, stairs, the worked
// case typed and calculated, stored, shown and printed to a PDF.
class StairRoadTest : public ItemRoad {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Every helper below dereferences f, so nothing may type into the form before SetUp has
        // set it.
        f = enterJobByHand<Form9>("K1", ItemId::Stairs);
    }
    // TypeOver replaces the box's text, and the argument is read as UTF-8 so the Japanese place
    // name arrives intact.
    void typeInto(const char* box, const char* text) { road::TypeOver(f->box(box), QString::fromUtf8(text)); }

    Form9* f = nullptr;
};

TEST_F(StairRoadTest, WorkedCaseToPrintedSheet) {
    typeInto("txt_o", "7.1");
    typeInto("txt_N", "A階段");
    typeInto("txt_G", "3000");
    click(f->opt("opt_S1")->button());
    // The second Enter chain, as an engineer types it.
    f->box("txt_L1")->setFocus();
    // Each value goes to whichever widget has the focus, and Return moves it on. The order must
    // match the chain from txt_L1: L1 1, L2 3, L3 1, B 1.2, H 2, thickness 9, depth 200, after
    // which the focus sits on cmd1.
    for (const char* v : {"1", "3", "1", "1.2", "2", "9", "200"}) {
        QTest::keyClicks(QApplication::focusWidget(), v);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), f->cmd("cmd1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The last message shown is streamed so a refused calculation explains the failure.
    ASSERT_EQ(f->label("lbl2")->caption(), QStringLiteral("0.755")) << ui.lastText().toStdString();
    EXPECT_EQ(f->label("lbl6")->caption(), QStringLiteral("cm > L/300 ∴NG"));
    click(f->cmd("cmd_H"));
    // Storing writes the job's stairs file under the test root and names slot 1 after the place.
    EXPECT_TRUE(root->exists("DataFile/K1_Stairs.text"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("A階段"));

    ASSERT_TRUE(showsSheet(f, "stair"));
    const std::optional<QString> read = printsPdf(f, "stair");
    // Skipping marks the remaining PDF checks as skipped rather than failed.
    if (!read) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = *read;
    EXPECT_TRUE(text.contains(QStringLiteral("§7.1.階段ささら桁の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("A階段")));
    EXPECT_TRUE(text.contains(QStringLiteral("HTB 1-M16")));
}
