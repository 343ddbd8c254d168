/*
 * Owns the printer surface of one print job and ends it exactly once, either through finish or
 * through the destructor.
 */
#include "items/framework/print_job.h"

#include "common/fonts.h"
#include "common/state.h"

PrintJob::PrintJob(std::unique_ptr<DrawingSurface> printer) : printer_(std::move(printer)) {}

PrintJob::~PrintJob() {
    // A job that was never opened, or has already finished, needs nothing more. Otherwise the
    // document is aborted, and the output surface is reset only if begin had set it.
    if (!printer_ || finished_) return;
    printer_->Abort();
    if (begun_) SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
}

DrawingSurface& PrintJob::begin() {
    printer_->SetFontSize(11);
    printer_->SetFontName(QString::fromUtf8(kMincho));
    SetOutputSurface(printer_.get());
    begun_ = true;
    return *printer_;
}

bool PrintJob::finish() {
    if (!printer_) return false;
    finished_ = true;
    // EndDoc runs only while no call has failed; the second ok() also catches a failing EndDoc.
    if (printer_->ok()) printer_->EndDoc();
    const bool ok = printer_->ok();
    if (!ok) printer_->Abort();
    SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
    return ok;
}
