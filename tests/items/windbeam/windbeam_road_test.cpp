#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "common/state.h"
#include "items/windbeam/windbeam_form.h"
#include "support/app_fixture.h"
#include "support/road.h"

// The engineer's road through the real windows: new job, wind beams, the
// worked case typed and calculated, stored, shown and printed to PDF.
class WindBeamRoadTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        f = enterJobByHand<Form6>("K6", ItemId::Taifubari);
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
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

    click(f->cmd("cmd_I"));
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(p->nextAction()->isEnabled());
    const QImage page = p->page()->image();
    EXPECT_GT(road::Ink(page), 500);
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty()) {
        f->grab().save(QString::fromLocal8Bit(dir) + "/windbeam_form.png");
        page.save(QString::fromLocal8Bit(dir) + "/windbeam_page.png");
    }
    p->closeAction()->trigger();

    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath("sheet.pdf");
    ui.printer = road::PdfPrinter(pdf);
    click(f->cmd("cmd2"));
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(State().CurrentItemNo, 7);
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(dir) + "/windbeam.pdf");
    const QString text = road::PdfText(pdf, true).value_or(QString());
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("§6.1.耐風梁の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("妻面 WB1")));
    EXPECT_TRUE(text.contains(QStringLiteral("=0.885 < 1 ∴O.K"))) << text.toStdString();
}
