#pragma once
// The running program over a fresh program folder, its window active, the
// dialogs scripted and the preview page A4.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "support/patience.h"

class AppFixture : public ::testing::Test {
protected:
    // A text for a box, in tables of typed cases.
    struct Typed {
        const char* box;
        const char* text;
    };
    static QString focusName() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }

    void SetUp() override {
        State() = AppState{};
        ResetJobState();
        root = std::make_unique<TempRoot>();
        main = std::make_unique<MDIForm1>();
        main->endProgram = [this] { ++ended; };
        main->previews().previews().setPageMetricsSource(A4PageMetrics);
        main->Load();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), kPatienceMs));
    }
    void TearDown() override {
        main.reset();
        State() = AppState{};
        ResetJobState();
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
