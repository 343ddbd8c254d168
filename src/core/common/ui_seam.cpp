#include "common/ui_seam.h"

#include "common/drawing_surface.h"

namespace {
UiSeam* g_override = nullptr;
UiSeam* g_real = nullptr;
}  // namespace

// Before the shell installs the real seam: answer every question with its
// default and print nothing.
class DefaultSeam : public UiSeam {
public:
    MsgAnswer message(const MessageRequest& r) override { return r.defaultButton; }
    void beep() override {}
    std::unique_ptr<DrawingSurface> openPrinter(const QString&) override { return nullptr; }
};

void SetRealUi(UiSeam* seam) { g_real = seam; }

UiSeam& Ui() {
    static DefaultSeam fallback;
    if (g_override) return *g_override;
    return g_real ? *g_real : fallback;
}

void SetUi(UiSeam* seam) { g_override = seam; }

void ShowError(const QString& text) {
    MessageRequest r;
    r.text = text;
    r.title = QString::fromUtf8(kErrorTitle);
    Ui().message(r);
}
