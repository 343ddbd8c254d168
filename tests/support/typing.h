#pragma once
// Typing into a text box as an engineer does: focus, the whole text
// selected, then keys; Japanese text arrives from the input method as one
// commit.
#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>

#include "items/framework/controls.h"

inline void TypeInto(TextBox* box, const QString& text) {
    box->setFocus();
    box->selectWhole();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(box, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    }
}
