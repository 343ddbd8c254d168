// The scripted dialogs fail a test that shows a message it never looks at.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "common/ui_seam.h"
#include "support/fake_dialogs.h"

TEST(FakeUi, AMessageTheTestNeverLooksAtFailsIt) {
    EXPECT_NONFATAL_FAILURE(
        {
            FakeUi ui;
            ShowError(QStringLiteral("unexpected"));
        },
        "a message no test expected: \"unexpected\"");
    // Looking covers only what was shown so far.
    EXPECT_NONFATAL_FAILURE(
        {
            FakeUi ui;
            ShowError(QStringLiteral("first"));
            EXPECT_EQ(ui.shown.size(), 1u);
            ShowError(QStringLiteral("second"));
        },
        "\"second\"");
}

TEST(FakeUi, AMessageLookedAtOrClearedPasses) {
    {
        FakeUi ui;
        ShowError(QStringLiteral("a"));
        EXPECT_EQ(ui.lastText(), QStringLiteral("a"));
    }
    {
        FakeUi ui;
        ShowError(QStringLiteral("b"));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
    }
    {
        FakeUi ui;
        ShowError(QStringLiteral("c"));
        ui.shown.clear();
    }
}
