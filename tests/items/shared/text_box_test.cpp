// A box selects its whole text when it gets the focus, whatever brings it:
// not only where the toolkit selects by itself (Tab, Backtab, a shortcut),
// but also the Enter chains' moves, a focus given by code and the window
// becoming active again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <functional>

#include "items/framework/controls.h"
#include "support/patience.h"

namespace {

TEST(TextBoxFocus, SelectsTheWholeTextWhateverBringsTheFocus) {
    QWidget window;
    auto* from = new TextBox(&window);
    auto* box = new TextBox(&window);
    box->move(0, 40);
    box->setText(QStringLiteral("12.5"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatienceMs));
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

// Keys that come in one batch with the Enter that moves the focus (typed
// ahead of the window) all go into the next box: its text is selected as the
// focus comes, so the first key replaces it, and nothing selects the typed
// keys afterwards for the next key to type over. A click that brings the
// focus still selects the whole text, on its release.
TEST(TextBoxFocus, KeysTypedAheadOfTheFocusAreKept) {
    QWidget window;
    auto* from = new TextBox(&window);
    auto* box = new TextBox(&window);
    box->move(0, 40);
    from->onEnter = [box] {
        box->setFocus(Qt::TabFocusReason);
        return true;
    };
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatienceMs));
    box->setText(QStringLiteral("12.5"));
    from->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    // Enter, 3 and 4 in one batch, then 5 once the window has caught up.
    QTest::keyClick(from, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("34"));
    QCoreApplication::processEvents();
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_EQ(box->text(), QStringLiteral("345"));

    from->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    box->setCursorPosition(1);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, 5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), QStringLiteral("345"));
}

// Text that code puts into the box after the focus came (an opened case
// fills its boxes after the options gave one the focus) is selected whole,
// also when it is the text already there; once the engineer has typed or
// clicked, or code has put the caret, code that sets the text leaves the
// caret after it.
TEST(TextBoxFocus, TextPutInAfterTheFocusIsSelectedUntilTheEngineerActs) {
    QWidget window;
    auto* from = new TextBox(&window);
    auto* box = new TextBox(&window);
    box->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatienceMs));
    box->setFocus(Qt::OtherFocusReason);
    for (const QString& text : {QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("12.5")}) {
        box->setText(text);
        EXPECT_EQ(box->selectedText(), text);
    }
    // Code that puts the caret somewhere has the last word.
    box->setCursorPosition(1);
    EXPECT_FALSE(box->hasSelectedText());
    QTest::keyClick(box, Qt::Key_4);
    EXPECT_EQ(box->text(), QStringLiteral("142.5"));
    box->setText(QStringLiteral("45"));
    EXPECT_FALSE(box->hasSelectedText());
    EXPECT_EQ(box->cursorPosition(), 2);

    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, 5));
    ASSERT_EQ(box->selectedText(), QStringLiteral("45"));
    box->setText(QStringLiteral("6"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("6"));
    QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(3, 5));
    box->setText(QStringLiteral("7"));
    EXPECT_FALSE(box->hasSelectedText());

    // Not where the caret was put at the start, and not after the focus left.
    box->focusCaretAtStart();
    box->setText(QStringLiteral("8"));
    EXPECT_FALSE(box->hasSelectedText());
    box->selectWhole();
    from->setFocus(Qt::OtherFocusReason);
    box->setText(QStringLiteral("9"));
    EXPECT_FALSE(box->hasSelectedText());
}

// What ends the mark that selects a text put in by code: the engineer's
// input, whichever way it comes, and a caret code puts anywhere, also at the
// start of an empty box. Once ended, a text put in by code leaves the caret
// after it, and the next key is added, not typed over.
TEST(TextBoxFocus, TheEngineersInputOrACaretPutByCodeEndsTheWholeSelection) {
    QWidget window;
    auto* box = new TextBox(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatienceMs));
    const auto commit = [box](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(box, &e);
    };
    struct Row {
        const char* name;
        const char* before;  // the marked box's text
        std::function<void()> act;
        const char* put;    // then put in by code ("" for none)
        const char* typed;  // then typed
        bool throughInputMethod;
        const char* want;
    };
    const Row rows[] = {
        // Through an input method "5" then "6" is "56", as from the keyboard.
        {"input method text", "3", [&] { commit(QStringLiteral("5")); }, "", "6", true, "56"},
        {"a caret put by code inside the text", "12.5", [box] { box->setCursorPosition(1); }, "45", "6", false, "456"},
        {"the caret put at the start of an empty box", "", [box] { box->focusCaretAtStart(); }, "12", "5", false, "125"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        box->clearFocus();
        box->setText(QString::fromUtf8(row.before));
        box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(box->hasFocus());
        ASSERT_EQ(box->selectedText(), box->text());
        row.act();
        if (*row.put) box->setText(QString::fromUtf8(row.put));
        if (row.throughInputMethod) {
            commit(QString::fromUtf8(row.typed));
        } else {
            QTest::keyClicks(box, QString::fromUtf8(row.typed));
        }
        EXPECT_EQ(box->text(), QString::fromUtf8(row.want));
    }
}

}  // namespace
