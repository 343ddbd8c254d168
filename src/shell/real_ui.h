#pragma once
#include "common/ui_seam.h"

// Message boxes, the beep and the printer dialog of the running program.
class RealUi : public UiSeam {
public:
    MsgAnswer message(const MessageRequest& request) override;
    void beep() override;
    std::unique_ptr<DrawingSurface> openPrinter() override;
};
