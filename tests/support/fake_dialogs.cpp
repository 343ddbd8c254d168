#include "fake_dialogs.h"

#include <QPrinter>

#include "common/recording_surface.h"
#include "shell/printer_surface.h"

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

void FakeUi::recordPrintsInto(QStringList* lines) {
    printer = [lines] {
        struct Keep : RecordingSurface {
            QStringList* out;
            explicit Keep(QStringList* o) : out(o) {}
            ~Keep() override { *out = this->lines(); }
        };
        return std::unique_ptr<DrawingSurface>(std::make_unique<Keep>(lines));
    };
}

void FakeUi::printToPdf(const QString& path) {
    printer = [path] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(path);
        return std::unique_ptr<DrawingSurface>(std::make_unique<PrinterSurface>(std::move(p)));
    };
}
