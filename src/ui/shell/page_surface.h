#pragma once
// The preview page picture: a white, paper-sized image that the sheets draw
// on in twips from the top-left of the printer's printable area, stretched
// over the whole paper so that a position lands where it lands on paper.
#include <QFont>
#include <QImage>
#include <QWidget>

#include <map>

#include "common/drawing_surface.h"
#include "common/twips.h"

// Paper and printable area, in twips (whole numbers).
struct PageMetrics {
    double paperWidth = 0;
    double paperHeight = 0;
    double printableWidth = 0;
    double printableHeight = 0;
};

// A4 portrait with the printable area the whole sheet: the page without a printer.
PageMetrics A4PageMetrics();
// The default printer's paper and printable area; A4 when no printer is
// installed. Asked once per run and kept; waits for the question when
// AskDefaultPrinterInBackground started it.
PageMetrics DefaultPageMetrics();
// Starts asking the printer system on a worker thread, which then makes a
// white page image of the default paper for the first preview: the window's
// thread waits for neither unless it needs the answer.
void AskDefaultPrinterInBackground();
// Whether DefaultPageMetrics would answer without waiting.
bool DefaultPrinterKnown();
// The sheets' font at one of its sizes, as the page draws it, with its
// figures and signs: font engines and their glyphs are kept per thread, so
// this runs on the window's thread.
void PreparePageFont(double points);

class PageSurface : public QWidget, public DrawingSurface {
    Q_OBJECT
public:
    explicit PageSurface(const PageMetrics& metrics, QWidget* parent = nullptr);
    ~PageSurface() override;

    void Print(const std::vector<PrintItem>& items = {}) override;
    void SetCurrentX(double twips) override { x_ = twips; }
    void SetCurrentY(double twips) override { y_ = twips; }
    void Line(double x1, double y1, double x2, double y2) override;
    void SetDrawWidth(int pixels) override { width_ = pixels; }
    void SetFontSize(double points) override { fontSize_ = points; }
    void SetForeColor(int paletteIndex) override { color_ = paletteIndex; }
    PageSize pageSize() const override { return {metrics_.printableWidth, metrics_.printableHeight}; }

    // Erases the page and returns to (0, 0); font size, pen width and colour stay.
    void Clear();

    const QImage& image() const { return image_; }
    const PageMetrics& metrics() const { return metrics_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointF toPixels(double x, double y) const;
    struct CachedFont {
        QFont font;
        double ascent;  // in image pixels
    };

    PageMetrics metrics_;
    QImage image_;
    double sx_ = Pixels(1.0), sy_ = Pixels(1.0);  // pixels per twip of the printable area
    double x_ = 0, y_ = 0;
    double fontSize_ = 11;
    int color_ = 0;
    int width_ = 1;
    bool blank_ = true;  // nothing drawn since the last fill
    std::map<double, CachedFont> fonts_;
};
