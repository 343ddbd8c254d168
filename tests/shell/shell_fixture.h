/*
 * Answers shell tests' questions about the running program: whether a form shows, where its
 * sub-window sits in twips, and writes job files into the data folder.
 */
#pragma once
#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>

#include "common/twips.h"
#include "support/app_fixture.h"

// The running program, with the shell's own questions.
class ShellTest : public AppFixture {
protected:
    bool visible(QWidget* w) { return main->childVisible(w); }
    QPoint posTwips(QWidget* w) {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        // Pixels times 15 give twips; a widget outside any MDI sub-window reports (-1, -1), which
        // no placed form matches.
        return sub ? QPoint(sub->x() * 15, sub->y() * 15) : QPoint(-1, -1);
    }
    void writeJob(const QString& name, const QByteArray& bytes) { root->write(name, bytes); }
};
