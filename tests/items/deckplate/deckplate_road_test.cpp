#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "common/state.h"
#include "items/deckplate/deckplate_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/page_surface.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/item_road.h"
#include "support/road.h"

// The engineer's road through the real windows: new job, deck plates, two
// cases, calculate, store, show, print to a PDF.
class DeckRoadTest : public ItemRoad {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        f = enterJobByHand<Form7>("K7", ItemId::Dekki);
    }
    // An option button takes clicks on its indicator and caption only.
    void choose(const char* option) {
        QWidget* b = f->opt(option)->button();
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    void typeInto(const char* box, const char* text) { road::TypeInto(f->box(box), QString::fromUtf8(text)); }

    Form7* f = nullptr;
};

TEST_F(DeckRoadTest, NewJobToPrintedSheet) {
    // Slot 1: a listed deck over two spans with heavy snow.
    typeInto("txt_o", "6.1");
    typeInto("txt_N", "屋上 X1-X3");
    typeInto("txt_L", "2.5");
    typeInto("txt_G", "3000");
    choose("opt_S2");
    typeInto("txt_S", "600");
    QTest::mouseClick(f->tick("chk_yuki"), Qt::LeftButton, {}, QPoint(6, 8));
    choose("opt2");
    choose("opt_Z1");
    click(f->cmd("cmd1"));
    ASSERT_EQ(f->label("lbl2")->caption(), QStringLiteral("0.547")) << ui.lastText().toStdString();
    EXPECT_EQ(f->label("lbl6")->caption(), QStringLiteral("cm < L/360 ∴O.K"));
    click(f->cmd("cmd_H"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("屋上 X1-X3"));

    // Slot 2: a typed deck without snow that fails in bending.
    click(f->slotOption(2));
    typeInto("txt_o", "6.2");
    typeInto("txt_N", "機械室床");
    typeInto("txt_L", "2");
    typeInto("txt_G", "4000");
    choose("opt_S1");
    choose("opt3");
    choose("opt_Z2");
    typeInto("txt1", "D-50");
    typeInto("txt2", "40");
    typeInto("txt3", "10");
    click(f->cmd("cmd1"));
    ASSERT_EQ(f->label("lbl3")->caption(), QStringLiteral("> 1 ∴NG")) << ui.lastText().toStdString();
    click(f->cmd("cmd_H"));
    EXPECT_TRUE(root->exists("DataFile/K7_Dekki.text"));
    EXPECT_EQ(f->slotTick(2)->value(), 1);

    ASSERT_TRUE(showsSheet(f, "deck"));
    const std::optional<QString> read = printsPdf(f, "deck");
    if (!read) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = *read;
    EXPECT_TRUE(text.contains(QStringLiteral("§6.1.デッキプレートの設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("巾１ｍ当たりにて計算する")));
    EXPECT_TRUE(text.contains(QStringLiteral("屋上 X1-X3")));
    EXPECT_TRUE(text.contains(QStringLiteral("機械室床")));
    EXPECT_EQ(text.count(QChar('\f')), 1);  // both cases on one page
}
