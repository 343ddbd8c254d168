// An engineer's road through the real windows: new job, braces, two cases
// typed and stored, preview, print to PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "items/brace/brace_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/page_surface.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/linux_only.h"
#include "support/item_road.h"
#include "support/road.h"

class BraceRoadTest : public ItemRoad {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        f = enterJobByHand<Form8>("B1", ItemId::Bresu);
    }
    // Keys into the § box, then Enter from box to box as the chain goes.
    void typeChain(const QStringList& texts) {
        QTest::mouseClick(f->box("txt_o"), Qt::LeftButton);
        for (const QString& t : texts) {
            QWidget* box = QApplication::focusWidget();
            road::TypeText(box, t);
            QTest::keyClick(box, Qt::Key_Return);
        }
    }

    Form8* f = nullptr;
};

TEST_F(BraceRoadTest, TwoCasesToOnePrintedPage) {
    typeChain({"7.1", QStringLiteral("屋根面"), "12", "2", "4", "3", "6", "5"});
    f->list("cbo1")->setCurrentIndex(2);  // φ16
    f->list("cbo2")->setCurrentIndex(1);  // M16
    QTest::mouseClick(f->cmd("cmd1"), Qt::LeftButton);
    ASSERT_EQ(f->label("lbl2")->caption(), QStringLiteral("0.276")) << ui.lastText().toStdString();
    if (const QString shots = qEnvironmentVariable("VARDENEL_SHOT_DIR"); !shots.isEmpty())
        f->grab().save(shots + "/brace_round_bar.png");
    QTest::keyClick(f->cmd("cmd_H"), Qt::Key_Return);  // the focus is on the save button
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("屋根面"));

    // A free slot opens empty: no material and no bolt kind until chosen.
    QTest::mouseClick(f->slotOption(2), Qt::LeftButton);
    QTest::mouseClick(f->opt("opt_t")->button(), Qt::LeftButton);
    QTest::mouseClick(f->opt("opt_b2")->button(), Qt::LeftButton);
    typeChain({"7.2", QStringLiteral("床面"), "20", "1", "0.8", "0.5"});
    f->list("cbo2")->setCurrentIndex(1);
    QTest::mouseClick(f->cmd("cmd1"), Qt::LeftButton);
    ASSERT_EQ(f->label("lbl2")->caption(), QStringLiteral("0.850")) << ui.lastText().toStdString();
    QTest::mouseClick(f->cmd("cmd_H"), Qt::LeftButton);
    EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("床面"));
    EXPECT_TRUE(root->exists("DataFile/B1_Bresu.text"));

    ASSERT_TRUE(showsSheet(f, "brace"));
    const std::optional<QString> read = printsPdf(f, "brace", true);
    if (!read) GTEST_SKIP() << "pdftotext is not installed";
    const QString& text = *read;
    EXPECT_EQ(text.count('\f'), 1) << "both cases on one page";
    EXPECT_TRUE(text.contains(QStringLiteral("§7.1.ブレースの設計")));
    EXPECT_TRUE(text.contains(QStringLiteral("屋根面ブレース")));
    EXPECT_TRUE(text.contains(QStringLiteral("床面ブレース")));
    EXPECT_TRUE(text.contains(QStringLiteral("=0.850 < 1 ∴O.K"))) << text.toStdString();
}

// A side of 123456789 m is accepted: its sheet prints a PDF readers take, the
// panel drawn to the page's edge and the side's length printed as it is.
TEST_F(BraceRoadTest, AHugePanelPrintsAPdfReadersTake) {
    SKIP_UNLESS_LINUX("qpdf, which checks the PDF's structure");
    typeChain({"7.1", QStringLiteral("屋根面"), "12", "2", "4", "123456789", "6", "5"});
    f->list("cbo1")->setCurrentIndex(2);  // φ16
    f->list("cbo2")->setCurrentIndex(1);  // M16
    ui.shown.clear();
    QTest::mouseClick(f->cmd("cmd1"), Qt::LeftButton);
    ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    QTest::mouseClick(f->cmd("cmd_H"), Qt::LeftButton);

    QTemporaryDir out;
    const QString pdf = out.filePath("brace.pdf");
    ui.printer = road::PdfPrinter(pdf);
    QTest::mouseClick(f->cmd("cmd2"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(road::PdfFaults(pdf).toStdString(), "");
    const std::optional<QString> text = road::PdfText(pdf);
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text->contains(QStringLiteral("123,456,789,000"))) << text->toStdString();
}
