#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTest>

#include "common/state.h"
#include "common/twips.h"
#include "support/fake_dialogs.h"
#include "items/framework/item_form.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/start_screen.h"
#include "support/temp_root.h"

// A running program over a fresh program folder, dialogs scripted.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        State() = AppState{};
        root = std::make_unique<TempRoot>();
        main = std::make_unique<MDIForm1>();
        main->endProgram = [this] { ++ended; };
        main->Load();
    }
    void TearDown() override {
        main.reset();
        State() = AppState{};
    }
    Form19* start() { return main->form19(); }
    bool visible(QWidget* w) { return main->childVisible(w); }
    QPoint posTwips(QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        return sub ? QPoint(sub->x() * 15, sub->y() * 15) : QPoint(-1, -1);
    }
    void enterNewJob(const QString& name) {
        start()->opt1()->setValue(true);
        start()->txt_Kenmei()->setText(name);
        start()->Calculate();
    }
    void writeJob(const QString& name, const QByteArray& bytes) { root->write(name, bytes); }

    FakeUi ui;
    std::unique_ptr<TempRoot> root;
    std::unique_ptr<MDIForm1> main;
    int ended = 0;
};
