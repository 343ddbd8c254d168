#pragma once
// The end every item's road through the real windows takes once its cases
// are stored, written once: "表示" shows the selected case's page on the
// preview, "全頁印刷" prints every stored case into a PDF. Each item's road
// test types its own cases and checks its own texts in the PDF.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "common/state.h"
#include "support/app_fixture.h"
#include "support/road.h"

class ItemRoad : public AppFixture {
protected:
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static QString shotDir() { return qEnvironmentVariable("VARDENEL_SHOT_DIR"); }

    // "表示": the preview's first page in front, inked, without a next page,
    // then closed again. With VARDENEL_SHOT_DIR the main window and the page
    // are kept as <shot>_form.png and <shot>_page.png.
    ::testing::AssertionResult showsSheet(ItemForm* f, const QString& shot) {
        click(f->cmd("cmd_I"));
        PreviewWindow* p = main->previews().previews().ExistingForm24();
        if (!p) return ::testing::AssertionFailure() << "no preview";
        if (!p->isVisible()) return ::testing::AssertionFailure() << "preview hidden";
        if (p->nextAction()->isEnabled()) return ::testing::AssertionFailure() << "a next page offered";
        const QImage page = p->page()->image();
        if (const QString dir = shotDir(); !dir.isEmpty()) {
            main->grab().save(dir + "/" + shot + "_form.png");
            page.save(dir + "/" + shot + "_page.png");
        }
        const int ink = road::Ink(page);
        p->closeAction()->trigger();
        if (ink <= 500) return ::testing::AssertionFailure() << "a page of " << ink << " dark dots";
        return ::testing::AssertionSuccess();
    }

    // "全頁印刷" into a PDF: printed without a message, the item current
    // (when it has a number). The PDF's text, in its page layout when asked;
    // none without pdftotext. With VARDENEL_SHOT_DIR the PDF is kept as
    // <shot>.pdf.
    std::optional<QString> printsPdf(ItemForm* f, const QString& shot, bool layout = false) {
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(shot + ".pdf");
        ui.printer = road::PdfPrinter(pdf);
        click(f->cmd("cmd2"));
        EXPECT_TRUE(ui.shown.unseen().empty()) << ui.lastText().toStdString();
        if (f->item().itemNo) {
            EXPECT_EQ(State().CurrentItemNo, f->item().itemNo);
        }
        if (!QFile::exists(pdf)) {
            ADD_FAILURE() << "no PDF printed";
            return QString();
        }
        if (const QString dir = shotDir(); !dir.isEmpty()) {
            QFile::remove(dir + "/" + shot + ".pdf");
            QFile::copy(pdf, dir + "/" + shot + ".pdf");
        }
        return road::PdfText(pdf, layout);
    }
};
