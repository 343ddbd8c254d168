/*
 * Drives one heavy-snow folded-plate case through the real windows with simulated typing and
 * clicks, from a job entered by hand to a stored slot, the sheet on screen and a PDF. SetUp calls
 * AppFixture::SetUp directly, then enterJobByHand opens Form10 for job K1, which gives the item
 * file name checked after storing.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "common/state.h"
#include "items/foldedplate/foldedplate_form.h"
#include "support/item_road.h"
#include "support/road.h"

// The engineer's road through the real windows: new job, folded plates, the
// heavy-snow case with its eaves, calculate, store, show, print to PDF.
class FoldedPlateRoadTest : public ItemRoad {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        f = enterJobByHand<Form10>("K1", ItemId::Seppan);
    }
    void typeInto(const char* box, const char* text) { road::TypeInto(f->box(box), QString::fromUtf8(text)); }

    Form10* f = nullptr;
};

TEST_F(FoldedPlateRoadTest, NewJobToPrintedSheet) {
    typeInto("txt_o", "2.1");
    typeInto("txt_N", "Ｂ棟屋根");
    // chk_yuki is clicked before the loads are typed.
    click(f->chk_yuki());
    for (auto [box, text] : {std::pair{"txt_L1", "2"}, {"txt_G", "300"}, {"txt_S", "1000"}, {"txt_W1", "500"},
                             {"txt_W2", "2500"}})
        typeInto(box, text);
    click(f->opt("opt_ny")->button());
    typeInto("txt_L2", "0.6");
    typeInto("txt_Wh", "500");
    click(f->opt("opt2")->button());
    typeInto("txt1", "折板８８");
    for (auto [box, text] : {std::pair{"txt2", "100"}, {"txt3", "20"}, {"txt4", "80"}, {"txt5", "16"}})
        typeInto(box, text);
    click(f->cmd("cmd1"));
    // lastText is printed with a failure, so a refused check shows its message.
    ASSERT_EQ(f->label("lbl2")->caption(), QStringLiteral("0.293")) << ui.lastText().toStdString();
    click(f->cmd("cmd_H"));
    EXPECT_TRUE(root->exists("DataFile/K1_Seppan.text"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("Ｂ棟屋根"));

    ASSERT_TRUE(showsSheet(f, "foldedplate"));
    const std::optional<QString> read = printsPdf(f, "foldedplate");
    // The PDF text needs pdftotext; without it, the test is skipped after the storing and the
    // on-screen sheet have already been checked.
    if (!read) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = *read;
    EXPECT_TRUE(text.contains(QStringLiteral("§2.1.折板の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ｂ棟屋根")));
    EXPECT_TRUE(text.contains(QStringLiteral("(風圧時)にて決定する。")));
}
