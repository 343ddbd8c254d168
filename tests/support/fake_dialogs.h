#pragma once
// A scripted stand-in for message boxes, the beep and the printer dialog.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QStringList>

#include "common/drawing_surface.h"
#include "common/ui_seam.h"

class FakeUi : public UiSeam {
public:
    FakeUi() { SetUi(this); }
    ~FakeUi() override { SetUi(nullptr); }

    // Every message shown, in order.
    std::vector<MessageRequest> shown;
    int beeps = 0;
    int printerDialogs = 0;
    // Answers to give, in order; when empty, the box's default button.
    std::deque<MsgAnswer> answers;
    // What the printer dialog gives: nullptr means the user cancelled.
    std::function<std::unique_ptr<DrawingSurface>()> printer;

    MsgAnswer message(const MessageRequest& r) override;
    void beep() override { ++beeps; }
    std::unique_ptr<DrawingSurface> openPrinter() override;

    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
};

#include <ostream>
// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
