/*
 * Records each message and printer dialog that the code under test asks for, and answers each from
 * the test's script.
 */
#include "fake_dialogs.h"

#include <gtest/gtest.h>

// Unhooks the fake first, then fails the test once for each message shown since the test last read
// them.
FakeUi::~FakeUi() {
    SetUi(nullptr);
    for (const MessageRequest& r : shown.unseen())
        ADD_FAILURE() << "a message no test expected: \"" << r.text.toStdString() << "\" titled \""
                      << r.title.toStdString() << "\"";
}

MsgAnswer FakeUi::message(const MessageRequest& r) {
    shown.add(r);
    if (whileShown) whileShown(r);
    // With no scripted answer left, the box's own default button is the answer.
    if (answers.empty()) return r.defaultButton;
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

std::unique_ptr<DrawingSurface> FakeUi::openPrinter(const QString& documentName) {
    ++printerDialogs;
    printDocuments << documentName;
    return printer ? printer() : nullptr;
}
