// An engineer's road through the real windows: new job, braces, two cases
// typed and stored, preview, print to PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "items/brace/brace_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/page_surface.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/printer_surface.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"

class BraceRoadTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        QTest::keyClicks(start()->txt_Kenmei(), "B1");
        QTest::mouseClick(static_cast<QWidget*>(start()->control("cmd1")), Qt::LeftButton);
        QTest::mouseClick(main->form2()->option(ItemId::Bresu)->button(), Qt::LeftButton);
        f = static_cast<Form8*>(main->itemForm(ItemId::Bresu));
    }
    // Keys into the § box, then Enter from box to box as the chain goes.
    void typeChain(const QStringList& texts) {
        QTest::mouseClick(f->box("txt_o"), Qt::LeftButton);
        for (const QString& t : texts) {
            QWidget* box = QApplication::focusWidget();
            if (t.front().unicode() < 128) {
                QTest::keyClicks(box, t);
            } else {
                QInputMethodEvent commit;  // Japanese arrives from the input method
                commit.setCommitString(t);
                QApplication::sendEvent(box, &commit);
            }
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

    QTest::mouseClick(f->cmd("cmd_I"), Qt::LeftButton);
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    const QImage page = p->page()->image();
    int ink = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y).lightness() < 128;
    EXPECT_GT(ink, 500);
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty()) {
        f->grab().save(QString::fromLocal8Bit(dir) + "/brace_form.png");
        page.save(QString::fromLocal8Bit(dir) + "/brace_page.png");
    }
    p->closeAction()->trigger();

    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath("brace.pdf");
    ui.printer = [&] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return std::make_unique<PrinterSurface>(std::move(printer));
    };
    QTest::mouseClick(f->cmd("cmd2"), Qt::LeftButton);
    ASSERT_TRUE(QFile::exists(pdf));
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(dir) + "/brace.pdf");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess proc;
    proc.start(pdftotext, {"-layout", pdf, "-"});
    ASSERT_TRUE(proc.waitForFinished(20000));
    const QString text = QString::fromUtf8(proc.readAllStandardOutput());
    EXPECT_EQ(text.count('\f'), 1) << "both cases on one page";
    EXPECT_TRUE(text.contains(QStringLiteral("§7.1.ブレースの設計")));
    EXPECT_TRUE(text.contains(QStringLiteral("屋根面ブレース")));
    EXPECT_TRUE(text.contains(QStringLiteral("床面ブレース")));
    EXPECT_TRUE(text.contains(QStringLiteral("=0.850 < 1 ∴O.K"))) << text.toStdString();
}
