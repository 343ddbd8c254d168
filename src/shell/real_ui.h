#pragma once
#include "common/ui_seam.h"

class QWidget;

// Message boxes, the beep and the printer dialog of the running program.
class RealUi : public UiSeam {
public:
    MsgAnswer message(const MessageRequest& request) override;
    void beep() override;
    std::unique_ptr<DrawingSurface> openPrinter() override;
};

// Once the main window has painted, loads the print plugin and keeps the
// default page, so that the first preview and printer dialog do not wait.
void PreparePrintingWhenIdle(QWidget* mainWindow);
