/*
 * Gives print previews a paper-sized white image to draw on, with positions in twips mapped to
 * pixels. The page size comes from the default printer once per run, or is A4 when there is no
 * printer or it reports no paper. Print and Line paint into the image and ask for a repaint, and
 * paintEvent copies the image onto the widget. A closed preview's image is kept and reused by the
 * next preview whose page has the same pixel size.
 */
#include "shell/page_surface.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "common/fonts.h"
#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "common/twips.h"

namespace {
// 1440 twips per inch over 25.4 mm per inch: about 56.69 twips per millimetre.
constexpr double kTwipsPerMm = 1440.0 / 25.4;
// 96 dpi, so that one pixel is 15 twips and point sizes match the screen.
constexpr int kDotsPerMeter = 3780;
}  // namespace

// A4 is 210 by 297 mm; 210 × 56.69 rounds to 11906 and 297 × 56.69 to 16838 twips, with the whole
// sheet printable.
PageMetrics A4PageMetrics() { return {11906, 16838, 11906, 16838}; }

namespace {
PageMetrics askDefaultPrinter() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return A4PageMetrics();
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    QRectF paper = layout.fullRect(QPageLayout::Millimeter);
    QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    PageMetrics m{std::round(paper.width() * kTwipsPerMm), std::round(paper.height() * kTwipsPerMm),
                  std::round(paint.width() * kTwipsPerMm), std::round(paint.height() * kTwipsPerMm)};
    if (m.paperWidth <= 0 || m.paperHeight <= 0) return A4PageMetrics();
    // A printer that reports no printable area has the whole sheet treated as printable.
    if (m.printableWidth <= 0 || m.printableHeight <= 0) {
        m.printableWidth = m.paperWidth;
        m.printableHeight = m.paperHeight;
    }
    return m;
}

// The last closed preview's page, for the next preview: no new paper-sized
// image to allocate.
QImage& spareImage() {
    static QImage spare;
    return spare;
}
}  // namespace

PageMetrics DefaultPageMetrics() {
    // Asking the printer system costs tens of milliseconds: once per run.
    static const PageMetrics metrics = askDefaultPrinter();
    return metrics;
}

PageSurface::PageSurface(const PageMetrics& metrics, QWidget* parent) : QWidget(parent), metrics_(metrics) {
    setObjectName(QStringLiteral("Picture2"));
    const int w = std::max(1, Twips(metrics.paperWidth));
    const int h = std::max(1, Twips(metrics.paperHeight));
    // The spare is reused only when its size matches exactly, and is emptied so that no two pages
    // share one image.
    if (spareImage().size() == QSize(w, h)) {
        image_ = std::move(spareImage());
        spareImage() = QImage();
    } else {
        image_ = QImage(w, h, QImage::Format_RGB32);
        image_.setDotsPerMeterX(kDotsPerMeter);
        image_.setDotsPerMeterY(kDotsPerMeter);
    }
    image_.fill(Qt::white);
    blank_ = true;
    // With the whole A4 sheet printable, 11906 / 11906 / 15 gives 1/15: one pixel for every 15
    // twips.
    if (metrics.printableWidth > 0) sx_ = metrics.paperWidth / metrics.printableWidth / 15.0;
    if (metrics.printableHeight > 0) sy_ = metrics.paperHeight / metrics.printableHeight / 15.0;
    setFixedSize(w, h);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PageSurface::~PageSurface() {
    // A closed preview leaves nothing to draw on: OutputSurface must not dangle.
    if (State().Surface == static_cast<DrawingSurface*>(this)) SetOutputSurface(static_cast<DrawingSurface*>(nullptr));
    // Kept for the next preview of the same size.
    spareImage() = std::move(image_);
}

QPointF PageSurface::toPixels(double x, double y) const { return {x * sx_, y * sy_}; }

void PageSurface::Print(const std::vector<PrintItem>& items) {
    const QString text = PrintStatementText(items);
    if (!text.isEmpty()) {
        QPainter p(&image_);
        p.setRenderHint(QPainter::TextAntialiasing);
        // A font size of 0 or less prints at 11 points.
        const double points = fontSize_ > 0 ? fontSize_ : 11;
        // Fonts are cached per point size together with their ascent, which is measured against
        // the image's 96 dpi.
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
    // The position moves to the left edge of the next line whether or not text was drawn, so an
    // empty Print only advances a line.
    x_ = 0;
    y_ += lineAdvanceTwips(fontSize_);
}

void PageSurface::Line(double x1, double y1, double x2, double y2) {
    QPainter p(&image_);
    QPen pen(Qt::black);
    // A width below 1 still draws one pixel wide.
    pen.setWidth(std::max(1, width_));
    p.setPen(pen);
    p.drawLine(toPixels(x1, y1), toPixels(x2, y2));
    blank_ = false;
    update();
}

void PageSurface::Clear() {
    // A page just made is white already.
    if (!blank_) image_.fill(Qt::white);
    // The position goes back to the top left.
    blank_ = true;
    x_ = 0;
    y_ = 0;
    update();
}

void PageSurface::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}
