#pragma once
// A scripted stand-in for message boxes, the beep and the printer dialog.
//
// Strict: a message that the test never looks at fails the test when the
// fake goes away. Reading `shown` (its size, emptiness, an entry) or
// lastText() counts as looking at every message shown so far; so does
// clear(), which a test calls to say that what came before does not matter.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QStringList>

#include "common/drawing_surface.h"
#include "common/ui_seam.h"

class ShownMessages {
public:
    size_t size() const { return look().size(); }
    bool empty() const { return look().empty(); }
    const MessageRequest& operator[](size_t i) const { return look()[i]; }
    const MessageRequest& back() const { return look().back(); }
    void clear() {
        all_.clear();
        seen_ = 0;
    }
    void add(const MessageRequest& r) { all_.push_back(r); }
    // Messages shown since the test last looked.
    std::vector<MessageRequest> unseen() const {
        return {all_.begin() + static_cast<std::ptrdiff_t>(seen_), all_.end()};
    }

private:
    const std::vector<MessageRequest>& look() const {
        seen_ = all_.size();
        return all_;
    }
    std::vector<MessageRequest> all_;
    mutable size_t seen_ = 0;
};

class FakeUi : public UiSeam {
public:
    FakeUi() { SetUi(this); }
    ~FakeUi() override;

    // Every message shown, in order.
    ShownMessages shown;
    int beeps = 0;
    int printerDialogs = 0;
    QStringList printDocuments;  // the document name of each printer dialog
    // Answers to give, in order; when empty, the box's default button.
    std::deque<MsgAnswer> answers;
    // What the printer dialog gives: nullptr means the user cancelled.
    std::function<std::unique_ptr<DrawingSurface>()> printer;
    // Called as each message is shown, to look at what lies on disk meanwhile.
    std::function<void(const MessageRequest&)> whileShown;

    MsgAnswer message(const MessageRequest& r) override;
    void beep() override { ++beeps; }
    std::unique_ptr<DrawingSurface> openPrinter(const QString& documentName) override;

    QString lastText() const { return shown.empty() ? QString() : shown.back().text; }
};

#include <ostream>
// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
