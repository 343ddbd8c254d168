#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "common/state.h"
#include "items/windbeam/windbeam_form.h"
#include "support/item_road.h"
#include "support/road.h"

// The engineer's road through the real windows: new job, wind beams, the
// worked case typed and calculated, stored, shown and printed to PDF.
class WindBeamRoadTest : public ItemRoad {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        f = enterJobByHand<Form6>("K6", ItemId::Taifubari);
    }
    void typeInto(const char* box, const char* text) { road::TypeInto(f->box(box), QString::fromUtf8(text)); }

    Form6* f = nullptr;
};

TEST_F(WindBeamRoadTest, NewJobToPrintedSheet) {
    ASSERT_NE(f, nullptr);
    typeInto("txt_S", "6.1");
    typeInto("txt_B", "妻面 WB1");
    for (auto [box, text] : {std::pair{"txt_L", "5"}, {"txt_LB", "5"}, {"txt_H1", "1.5"}, {"txt_H2", "1.5"},
                             {"txt_G1", "200"}, {"txt_G2", "200"}, {"txt_J", "200"}, {"txt_W", "1000"}})
        typeInto(box, text);
    click(f->cmd("cmd1"));
    ASSERT_EQ(f->label("lbl3")->caption(), QStringLiteral("0.885")) << ui.lastText().toStdString();
    EXPECT_EQ(f->label("lbl1")->caption(), QStringLiteral("短期"));
    EXPECT_EQ(f->label("lbl10")->caption(), QStringLiteral("cm > L/300 ∴NG"));
    EXPECT_EQ(ui.beeps, 1);
    click(f->cmd("cmd_H"));
    EXPECT_TRUE(root->exists("DataFile/K6_Taifubari.text"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("妻面 WB1"));

    // The failing δ beeps where the sheet is shown and where it is printed;
    // printing first recalculates the case on the form, which beeps as well.
    ASSERT_TRUE(showsSheet(f, "windbeam"));
    EXPECT_EQ(ui.beeps, 2);
    const QString text = printsPdf(f, "windbeam", true).value_or(QString());
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(ui.beeps, 4);
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("§6.1.耐風梁の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("妻面 WB1")));
    EXPECT_TRUE(text.contains(QStringLiteral("=0.885 < 1 ∴O.K"))) << text.toStdString();
}
