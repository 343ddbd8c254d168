// A box selects its whole text when it gets the focus, whatever brings it:
// not only where the toolkit selects by itself (Tab, Backtab, a shortcut),
// but also the Enter chains' moves, a focus given by code and the window
// becoming active again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "items/framework/controls.h"

namespace {

TEST(TextBoxFocus, SelectsTheWholeTextWhateverBringsTheFocus) {
    QWidget window;
    auto* from = new TextBox(&window);
    auto* box = new TextBox(&window);
    box->move(0, 40);
    box->setText(QStringLiteral("12.5"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ShortcutFocusReason,
                                         Qt::OtherFocusReason, Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        from->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        box->setCursorPosition(1);
        box->setFocus(reason);
        EXPECT_EQ(box->selectedText(), QStringLiteral("12.5")) << reason;
        QCoreApplication::processEvents();
        EXPECT_EQ(box->selectedText(), QStringLiteral("12.5")) << reason;
    }
}

}  // namespace
