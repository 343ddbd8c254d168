#include "shell/printer_surface.h"

#include <QFile>
#include <QFontMetricsF>

#include "common/fonts.h"
#include "common/palette.h"
#include "common/recording_surface.h"

PrinterSurface::PrinterSurface(QPrinter* printer) : printer_(printer) { begin(); }

PrinterSurface::PrinterSurface(std::unique_ptr<QPrinter> printer)
    : owned_(std::move(printer)), printer_(owned_.get()) {
    begin();
}

void PrinterSurface::begin() {
    fontName_ = QString::fromUtf8(kMincho);
    if (!printer_ || !painter_.begin(printer_)) {
        ok_ = false;
        return;
    }
    // The painter's origin is the top-left of the printable area.
    dotsPerTwip_ = DotsPerTwip(printer_->resolution());
}

PrinterSurface::~PrinterSurface() {
    // A started job is always ended or aborted.
    if (painter_.isActive()) {
        if (!ok_) {
            Abort();
        } else {
            painter_.end();
        }
    }
}

void PrinterSurface::Print(const std::vector<PrintItem>& items) {
    const QString text = PrintStatementText(items);
    if (drawing() && !text.isEmpty()) {
        const CachedFont& font = fontFor(fontName_.isEmpty() ? QString::fromUtf8(kMincho) : fontName_,
                                         fontSize_ > 0 ? fontSize_ : 11);
        painter_.setFont(font.font);
        painter_.setPen(PaletteColor(color_));
        painter_.drawText(QPointF(px(x_), px(y_) + font.ascent), text);
    }
    x_ = 0;
    y_ += lineAdvanceTwips(fontSize_);
}

const PrinterSurface::CachedFont& PrinterSurface::fontFor(const QString& family, double points) {
    // A sheet uses two or three fonts over thousands of lines.
    auto key = std::make_pair(family, points);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) {
        QFont font = NamedFont(family, points);
        it = fonts_.emplace(key, CachedFont{font, QFontMetricsF(font, printer_).ascent()}).first;
    }
    return it->second;
}

void PrinterSurface::Line(double x1, double y1, double x2, double y2) {
    if (!drawing()) return;
    // A sketch line keeps the weight it has on the preview, whatever the
    // printer's resolution.
    QPen pen(Qt::black);
    pen.setWidthF(px(TwipsOfPixels(std::max(1, width_))));
    painter_.setPen(pen);
    painter_.drawLine(QPointF(px(x1), px(y1)), QPointF(px(x2), px(y2)));
}

void PrinterSurface::NewPage() {
    if (!drawing()) return;
    if (!printer_->newPage()) ok_ = false;
    x_ = 0;
    y_ = 0;
}

void PrinterSurface::EndDoc() {
    if (painter_.isActive() && !painter_.end()) ok_ = false;
}

PageSize PrinterSurface::pageSize() const {
    // The painter's device is the printable area.
    if (!printer_ || printer_->width() <= 0 || printer_->height() <= 0) return {};
    return {printer_->width() / dotsPerTwip_, printer_->height() / dotsPerTwip_};
}

void PrinterSurface::Abort() {
    const bool active = painter_.isActive();
    if (printer_ && active) printer_->abort();
    if (active) painter_.end();
    ok_ = false;
    // A PDF printer cannot abort: it writes the file whole with whatever was
    // drawn. No file of a job that did not print may look like its sheets.
    if (active && printer_ && printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty())
        QFile::remove(printer_->outputFileName());
}
