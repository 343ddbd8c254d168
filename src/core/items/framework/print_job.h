#pragma once
// A print job from the printer dialog to its end. Whatever happens between
// (a draw that fails, an early return, an exception), a job that was opened
// is ended with end-of-document only when every call went through and is
// aborted otherwise, and the output surface it took is given back.
#include <memory>

#include "common/drawing_surface.h"

class PrintJob {
public:
    // The printer the dialog opened; null when the dialog was cancelled.
    explicit PrintJob(std::unique_ptr<DrawingSurface> printer);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    bool opened() const { return printer_ != nullptr; }
    // Sets the sheets' font on the printer and makes it the output surface;
    // drawing starts here, after any reload that may change the output.
    DrawingSurface& begin();
    // Ends the document, or aborts it when a call failed, and resets the
    // output surface. True when the job printed.
    bool finish();
    // Why a job that did not print failed, when the printer told.
    QString failure() const { return printer_ ? printer_->failure() : QString(); }

private:
    std::unique_ptr<DrawingSurface> printer_;
    bool begun_ = false;
    bool finished_ = false;
};
