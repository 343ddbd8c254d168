#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "common/state.h"
#include "items/stud/stud_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/app_fixture.h"
#include "support/road.h"

// The engineer's whole road through the real windows: new job, studs, a
// case typed key by key, calculate, store, show, print to a PDF.
class StudRoadTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        f = enterJobByHand<Form5>("K1", ItemId::Mabasira);
    }
    void typeInto(const char* box, const char* text) { road::TypeOver(f->box(box), QString::fromUtf8(text)); }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    Form5* f = nullptr;
};

TEST_F(StudRoadTest, NewJobToPrintedSheet) {
    typeInto("txt_o", "6.1");
    typeInto("txt_C", "妻面間柱");
    typeInto("txt_H", "4");
    typeInto("txt_LK", "4");
    typeInto("txt_B", "3");
    typeInto("txt_G", "500");
    typeInto("txt_J", "300");
    typeInto("txt_W", "1000");
    click(f->cmd("cmd1"));
    ASSERT_EQ(f->label("lbl2")->caption(), QStringLiteral("0.168")) << ui.lastText().toStdString();
    click(f->cmd("cmd_H"));
    EXPECT_TRUE(root->exists("DataFile/K1_Mabasira.text"));
    EXPECT_TRUE(root->exists("K1"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("妻面間柱"));
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty())
        main->grab().save(QString::fromLocal8Bit(dir) + "/stud_form.png");

    click(f->cmd("cmd_I"));
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isVisible());
    const QImage page = p->page()->image();
    EXPECT_GT(road::Ink(page), 500);
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty())
        page.save(QString::fromLocal8Bit(dir) + "/stud_page.png");
    p->closeAction()->trigger();

    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath("sheet.pdf");
    ui.printer = road::PdfPrinter(pdf);
    click(f->cmd("cmd2"));
    EXPECT_TRUE(QFile::exists(pdf));
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty()) QFile::copy(pdf, QString::fromLocal8Bit(dir) + "/stud.pdf");
    const std::optional<QString> read = road::PdfText(pdf);
    if (!read) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = *read;
    EXPECT_TRUE(text.contains(QStringLiteral("§6.1.間柱の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("妻面間柱")));
    EXPECT_TRUE(text.contains(QStringLiteral("=0.168 < 1 ∴O.K")));
}
