#include "shell/page_surface.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <future>
#include <mutex>

#include "common/fonts.h"
#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "common/twips.h"

PageMetrics A4PageMetrics() { return {11906, 16838, 11906, 16838}; }

namespace {
PageMetrics askDefaultPrinter() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return A4PageMetrics();
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    PageMetrics m{std::round(TwipsOfMm(paper.width())), std::round(TwipsOfMm(paper.height())),
                  std::round(TwipsOfMm(paint.width())), std::round(TwipsOfMm(paint.height()))};
    if (m.paperWidth <= 0 || m.paperHeight <= 0) return A4PageMetrics();
    if (m.printableWidth <= 0 || m.printableHeight <= 0) {
        m.printableWidth = m.paperWidth;
        m.printableHeight = m.paperHeight;
    }
    return m;
}

QImage whitePage(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(kPixelsPerMetre);
    image.setDotsPerMeterY(kPixelsPerMetre);
    image.fill(Qt::white);
    return image;
}

QSize pageImageSize(const PageMetrics& m) { return {std::max(1, Twips(m.paperWidth)), std::max(1, Twips(m.paperHeight))}; }

// What runs beside the window's thread: the question to the printer system,
// then a white page image for the next preview (a paper-sized image costs
// page faults to touch). A closed preview leaves its page here too.
// Members go in reverse order at exit: the worker is waited for first.
struct Background {
    std::mutex mutex;
    QImage spare;
    bool spareWhite = false;  // nothing drawn on it since it was filled
    std::shared_future<PageMetrics> metrics;
    std::future<void> worker;
};
Background& background() {
    static Background b;
    return b;
}
}  // namespace

PageMetrics DefaultPageMetrics() {
    // Asking the printer system costs tens of milliseconds: once per run.
    static const PageMetrics metrics = [] {
        std::shared_future<PageMetrics> asked;
        {
            std::lock_guard<std::mutex> lock(background().mutex);
            asked = background().metrics;
        }
        return asked.valid() ? asked.get() : askDefaultPrinter();
    }();
    return metrics;
}

bool DefaultPrinterKnown() {
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    return !b.metrics.valid() || b.metrics.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AskDefaultPrinterInBackground() {
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    if (b.metrics.valid()) return;
    auto answer = std::make_shared<std::promise<PageMetrics>>();
    b.metrics = answer->get_future().share();
    b.worker = std::async(std::launch::async, [answer, &b] {
        const PageMetrics m = askDefaultPrinter();
        answer->set_value(m);
        QImage page = whitePage(pageImageSize(m));
        std::lock_guard<std::mutex> lock(b.mutex);
        if (b.spare.isNull()) {
            b.spare = std::move(page);
            b.spareWhite = true;
        }
    });
}

void PreparePageFont(double points) {
    QImage scratch(64, 32, QImage::Format_RGB32);
    scratch.setDotsPerMeterX(kPixelsPerMetre);
    scratch.setDotsPerMeterY(kPixelsPerMetre);
    QPainter p(&scratch);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(NamedFont(QString::fromUtf8(kMincho), points));
    p.drawText(QPointF(0, 24), QStringLiteral("§0123456789.,-+=()/:<>∴"));
}

PageSurface::PageSurface(const PageMetrics& metrics, QWidget* parent) : QWidget(parent), metrics_(metrics) {
    setObjectName(QStringLiteral("Picture2"));
    const QSize size = pageImageSize(metrics);
    {
        Background& b = background();
        std::lock_guard<std::mutex> lock(b.mutex);
        if (b.spare.size() == size) {
            image_ = std::move(b.spare);
            b.spare = QImage();
            if (!b.spareWhite) image_.fill(Qt::white);
        }
    }
    if (image_.isNull()) image_ = whitePage(size);
    blank_ = true;
    if (metrics.printableWidth > 0) sx_ = Pixels(metrics.paperWidth / metrics.printableWidth);
    if (metrics.printableHeight > 0) sy_ = Pixels(metrics.paperHeight / metrics.printableHeight);
    setFixedSize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PageSurface::~PageSurface() {
    // A closed preview leaves nothing to draw on: OutputSurface must not dangle.
    if (State().Surface == static_cast<DrawingSurface*>(this)) SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
    Background& b = background();
    std::lock_guard<std::mutex> lock(b.mutex);
    b.spare = std::move(image_);
    b.spareWhite = blank_;
}

QPointF PageSurface::toPixels(double x, double y) const { return {x * sx_, y * sy_}; }

void PageSurface::Print(const std::vector<PrintItem>& items) {
    const QString text = PrintStatementText(items);
    if (!text.isEmpty()) {
        QPainter p(&image_);
        p.setRenderHint(QPainter::TextAntialiasing);
        const double points = fontSize_ > 0 ? fontSize_ : 11;
        auto font = fonts_.find(points);
        if (font == fonts_.end()) {
            QFont f = NamedFont(QString::fromUtf8(kMincho), points);
            font = fonts_.emplace(points, CachedFont{f, QFontMetricsF(f, &image_).ascent()}).first;
        }
        p.setFont(font->second.font);
        p.setPen(PaletteColor(color_));
        const QPointF at = toPixels(x_, y_);
        // CurrentY is the top of the text line.
        p.drawText(QPointF(at.x(), at.y() + font->second.ascent), text);
        blank_ = false;
        update();
    }
    x_ = 0;
    y_ += lineAdvanceTwips(fontSize_);
}

void PageSurface::Line(double x1, double y1, double x2, double y2) {
    QPainter p(&image_);
    QPen pen(Qt::black);
    pen.setWidth(std::max(1, width_));
    p.setPen(pen);
    p.drawLine(toPixels(x1, y1), toPixels(x2, y2));
    blank_ = false;
    update();
}

void PageSurface::Clear() {
    // A page just made is white already.
    if (!blank_) image_.fill(Qt::white);
    blank_ = true;
    x_ = 0;
    y_ = 0;
    update();
}

void PageSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}
