#include "shell/printer_surface.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>

#include <cerrno>

#include "common/fonts.h"
#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/textfile.h"

namespace {
// A PDF printer's dots per inch in QPrinter::HighResolution, as every job's
// printer is made.
constexpr int kOwnPdfResolution = 1200;
}  // namespace

PrinterSurface::PrinterSurface(QPrinter* printer) : printer_(printer) { begin(); }

PrinterSurface::PrinterSurface(std::unique_ptr<QPrinter> printer)
    : owned_(std::move(printer)), printer_(owned_.get()) {
    begin();
}

PrinterSurface::PrinterSurface(const QString& pdfFile, const QString& title) : ownPdf_(pdfFile), title_(title) {
    begin();
}

QPagedPaintDevice* PrinterSurface::device() const {
    if (printer_) return printer_;
    return writer_.get();
}

QString ThroughLinks(const QString& path) {
    QString name = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(name);
        if (!info.isSymLink()) return name;
        name = info.symLinkTarget();
    }
    return {};
}

void PrinterSurface::begin() {
    fontName_ = QString::fromUtf8(kMincho);
    if ((!printer_ && ownPdf_.isEmpty()) || !beginFile() || !painter_.begin(device())) {
        ok_ = false;
        dropFile();
        return;
    }
    // The painter's origin is the top-left of the printable area.
    dotsPerTwip_ = DotsPerTwip(printer_ ? printer_->resolution() : writer_->resolution());
}

bool PrinterSurface::beginFile() {
    if (printer_ && (printer_->outputFormat() != QPrinter::PdfFormat || printer_->outputFileName().isEmpty()))
        return true;
    chosen_ = printer_ ? printer_->outputFileName() : ownPdf_;
    target_ = ThroughLinks(chosen_);
    const QFileInfo target(target_);
    QString why;
    if (target_.isEmpty()) {
        why = FileMakingReason(ELOOP);
    } else if (target.exists() && !target.isFile()) {
        why = FileMakingReason(EISDIR);
    } else if (target.exists() && !(target.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther))) {
        // Marked read-only by its owner: kept, as the job's own files are.
        why = QStringLiteral("ファイルが読み取り専用です。");
    } else {
        int error = 0;
        why = made_.make(target_, &error);
        if (DiskIsFull(error)) {
            failWritten(why, error);
            return false;
        }
    }
    if (!why.isEmpty()) {
        fail(why);
        return false;
    }
    if (printer_) {
        printer_->setOutputFileName(made_.writerName());
        return true;
    }
    writer_ = std::make_unique<QPdfWriter>(made_.writerName());
    writer_->setResolution(kOwnPdfResolution);
    writer_->setTitle(title_);
    return true;
}

void PrinterSurface::fail(const QString& why) {
    ok_ = false;
    if (failure_.isEmpty())
        failure_ = QStringLiteral("PDF ファイル「%1」を保存できませんでした。\n%2").arg(QFileInfo(chosen_).fileName(), why);
}

// A PDF whose file was not put in place says that nothing was printed, and
// where the disk is full, what to do.
void PrinterSurface::failWritten(const QString& why, int error) {
    fail(why + QStringLiteral("\n何も印刷していません。") +
         (DiskIsFull(error) ? QStringLiteral("ディスクに空きを作ってから、もう一度印刷してください。") : QString()));
}

void PrinterSurface::dropFile() {
    if (!made_.made()) return;
    made_.drop();
    if (printer_) printer_->setOutputFileName(chosen_);
}

PrinterSurface::~PrinterSurface() {
    // A started job is always ended or aborted.
    if (painter_.isActive() || made_.made()) {
        if (!ok_) {
            Abort();
        } else {
            EndDoc();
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
        it = fonts_.emplace(key, CachedFont{font, QFontMetricsF(font, device()).ascent()}).first;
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
    if (!device()->newPage()) writeFailed();
    x_ = 0;
    y_ = 0;
}

void PrinterSurface::EndDoc() {
    if (painter_.isActive() && !painter_.end()) writeFailed();
    if (!made_.made()) return;
    // Neither a page nor the end tells of a write the PDF printer lost (a
    // full disk): the file itself is checked before it takes the place.
    if (ok_) {
        if (printer_) printer_->setOutputFileName(chosen_);
        int error = 0;
        if (const QString why = made_.putInPlace(&error); !why.isEmpty()) failWritten(why, error);
    }
    dropFile();
}

void PrinterSurface::writeFailed() {
    // Where the PDF printer does fail a page or the end, its file is short.
    if (made_.made()) {
        int error = 0;
        const QString why = made_.cutShortReason(&error);
        failWritten(why, error);
    }
    ok_ = false;
}

PageSize PrinterSurface::pageSize() const {
    // The painter's device is the printable area.
    const QPagedPaintDevice* on = device();
    if (!on || on->width() <= 0 || on->height() <= 0) return {};
    return {on->width() / dotsPerTwip_, on->height() / dotsPerTwip_};
}

void PrinterSurface::Abort() {
    const bool active = painter_.isActive();
    if (printer_ && active) printer_->abort();
    // A PDF printer cannot abort: it writes its file whole with whatever was
    // drawn. That file is the job's own, never the earlier one, and goes.
    if (active) painter_.end();
    ok_ = false;
    dropFile();
}
