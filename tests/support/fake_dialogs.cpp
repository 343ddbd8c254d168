#include "fake_dialogs.h"

MsgAnswer FakeUi::message(const MessageRequest& r) {
    shown.push_back(r);
    if (answers.empty()) return r.defaultButton;
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
}

std::unique_ptr<DrawingSurface> FakeUi::openPrinter() {
    ++printerDialogs;
    return printer ? printer() : nullptr;
}
