/*
 * Drives one stud case through the real windows, from a job entered by hand to a printed PDF.
 * SetUp leaves the test on the stud form for job K1. The test then overwrites each input box and
 * calculates. It stores the case and checks the saved files, the slot list, the shown sheet and
 * the text pulled from the PDF. The PDF checks run only when printsPdf gives text back.
 */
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
#include "support/item_road.h"
#include "support/road.h"

// The engineer's whole road through the real windows: new job, studs, a
// case typed key by key, calculate, store, show, print to a PDF.
class StudRoadTest : public ItemRoad {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        f = enterJobByHand<Form5>("K1", ItemId::Mabasira);
    }
    void typeInto(const char* box, const char* text) { road::TypeOver(f->box(box), QString::fromUtf8(text)); }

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
    // The combined ratio shown after calculating. If it differs, the last UI message is printed so
    // the failure shows what the form reported.
    ASSERT_EQ(f->label("lbl2")->caption(), QStringLiteral("0.168")) << ui.lastText().toStdString();
    click(f->cmd("cmd_H"));
    // Storing writes both a record file under DataFile, named from the job and item, and an entry
    // named by the job.
    EXPECT_TRUE(root->exists("DataFile/K1_Mabasira.text"));
    EXPECT_TRUE(root->exists("K1"));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("妻面間柱"));

    ASSERT_TRUE(showsSheet(f, "stud"));
    const std::optional<QString> read = printsPdf(f, "stud");
    // An empty optional means there is no text to check, so the test is skipped rather than
    // failed.
    if (!read) GTEST_SKIP() << "pdftotext is not installed";
    const QString text = *read;
    EXPECT_TRUE(text.contains(QStringLiteral("§6.1.間柱の設計"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("妻面間柱")));
    EXPECT_TRUE(text.contains(QStringLiteral("=0.168 < 1 ∴O.K")));
}
