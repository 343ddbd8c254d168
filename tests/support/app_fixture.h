#pragma once
// The running program over a fresh program folder, its window active, the
// dialogs scripted and the preview page A4.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <memory>

#include "common/state.h"
#include "items/framework/item_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/page_surface.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/start_screen.h"
#include "support/fake_dialogs.h"
#include "support/temp_root.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        State() = AppState{};
        root = std::make_unique<TempRoot>();
        main = std::make_unique<MDIForm1>();
        main->endProgram = [this] { ++ended; };
        main->previews().previews().setPageMetricsSource(A4PageMetrics);
        main->Load();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override {
        main.reset();
        State() = AppState{};
    }
    Form19* start() { return main->form19(); }
    // A new job entered from the start screen.
    void enterNewJob(const QString& name) {
        start()->opt1()->setValue(true);
        start()->txt_Kenmei()->setText(name);
        start()->Calculate();
    }
    // A new job typed and entered through the start screen's real controls,
    // and the item chosen with a click on the navigator.
    template <class Form = ItemForm>
    Form* enterJobByHand(const char* name, ItemId id) {
        QTest::keyClicks(start()->txt_Kenmei(), name);
        QTest::mouseClick(static_cast<QWidget*>(start()->control("cmd1")), Qt::LeftButton);
        QTest::mouseClick(main->form2()->option(id)->button(), Qt::LeftButton);
        return static_cast<Form*>(main->itemForm(id));
    }
    // Typing into a box as the engineer does: focus, whole text selected,
    // ASCII key by key, Japanese as the input method's commit.
    static void typeInto(TextBox* box, const char* text) {
        box->setFocus();
        box->selectWhole();
        const QString t = QString::fromUtf8(text);
        bool ascii = true;
        for (QChar c : t) ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(box, t);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(t);
            QApplication::sendEvent(box, &commit);
        }
    }
    // "計　算" refused: exactly one input message, titled as input messages
    // are, with the focus on the named control and, in a box, the caret at
    // the start and nothing selected.
    void expectOneInputMessage(const char* message, const char* focus) {
        ASSERT_EQ(ui.shown.size(), 1u) << message;
        EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(message));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        QWidget* w = QApplication::focusWidget();
        EXPECT_EQ(w ? w->objectName() : QString(), QString::fromUtf8(focus)) << message;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            QCoreApplication::processEvents();
            EXPECT_EQ(box->cursorPosition(), 0) << focus;
            EXPECT_FALSE(box->hasSelectedText()) << focus;
        }
    }
    // The item chosen on the navigator, as its form class.
    template <class Form = ItemForm>
    Form* choose(ItemId id) {
        main->form2()->option(id)->button()->click();
        return static_cast<Form*>(main->itemForm(id));
    }

    FakeUi ui;
    std::unique_ptr<TempRoot> root;
    std::unique_ptr<MDIForm1> main;
    int ended = 0;
};
