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

#include "common/state.h"
#include "items/secondarybeam/secondarybeam_form.h"
#include "shell/printer_surface.h"
#include "support/app_fixture.h"
#include "support/road.h"

class SecondaryBeamRoadTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Form19* s = main->form19();
        QTest::keyClicks(s->txt_Kenmei(), "K1");
        click(static_cast<QWidget*>(s->control("cmd1")));
        chooseBeams();
    }
    void chooseBeams() {
        click(main->form2()->option(ItemId::Kobari)->button());
        f = static_cast<Form11*>(main->itemForm(ItemId::Kobari));
    }
    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    void typeInto(const char* box, const char* text) { road::TypeInto(f->box(box), QString::fromUtf8(text)); }
    void enter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }

    Form11* f = nullptr;
};

TEST_F(SecondaryBeamRoadTest, NewJobToPrintedSheet) {
    typeInto("txt_o", "7.1");
    enter();
    typeInto("txt_B", "小梁B1");
    click(f->opt("opt6")->button());
    click(f->opt("opt_p2")->button());
    typeInto("txt_w11", "2.5×1.0");
    enter();
    QTest::keyClicks(f->box("txt_w12"), "2.5");
    typeInto("txt_p11", "大梁反力");
    enter();
    QTest::keyClicks(f->box("txt_p12"), "10");
    enter();
    QTest::keyClicks(f->box("txt_p21"), "-");
    enter();
    QTest::keyClicks(f->box("txt_p22"), "10");
    enter();  // Enter goes on to "長期"
    EXPECT_TRUE(f->opt("opt_L")->value());
    typeInto("txt_L", "6");
    enter();
    QTest::keyClicks(f->box("txt_a1"), "2");
    enter();
    QTest::keyClicks(f->box("txt_a2"), "2");
    enter();
    QTest::keyClicks(f->box("txt_a3"), "2");
    click(f->opt("opt_h")->button());
    f->list("cbo1")->setCurrentIndex(15);  // Ｈ－250×125×6×9
    click(f->cmd("cmd1"));
    ASSERT_FALSE(f->label("lbl2")->caption().isEmpty()) << ui.lastText().toStdString();
    click(f->cmd("cmd_H"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("小梁B1"));
    EXPECT_TRUE(root->exists("DataFile/K1_Kobari.text"));

    click(f->cmd("cmd_I"));
    PreviewWindow* p = main->previews().previews().ExistingForm24();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->nextAction()->isEnabled());
    const QImage page = p->page()->image();
    EXPECT_GT(road::Ink(page), 500);
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty()) {
        f->grab().save(QString::fromLocal8Bit(dir) + "/form11.png");
        page.save(QString::fromLocal8Bit(dir) + "/kobari_page.png");
    }
    p->closeAction()->trigger();

    // Reopen the job and print the stored beam.
    main->FileNew();
    Form19* s = main->form19();
    s->opt2()->setValue(true);
    s->File1()->setCurrentRow(0);
    s->Calculate();
    chooseBeams();
    EXPECT_EQ(f->box("txt_p11")->text(), QStringLiteral("大梁反力"));
    EXPECT_EQ(f->box("txt_a3")->text(), QStringLiteral("2"));

    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath("kobari.pdf");
    ui.printer = road::PdfPrinter(pdf);
    State().CurrentItemNo = 4;
    click(f->cmd("cmd2"));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(State().CurrentItemNo, 11);
    if (QByteArray dir = qgetenv("VARDENEL_SHOT_DIR"); !dir.isEmpty()) QFile::copy(pdf, QString::fromLocal8Bit(dir) + "/kobari.pdf");
    const std::optional<QString> printed = road::PdfText(pdf);
    if (!printed) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = *printed;
    EXPECT_TRUE(text.contains(QStringLiteral("§7.1.小梁の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("小梁B1")));
    EXPECT_TRUE(text.contains(QStringLiteral("大梁反力")));
}
