#pragma once
#include <optional>
// The preview page picture: a white, paper-sized page that the sheets draw
// on in twips from the top-left of the printer's printable area, stretched
// over the whole paper so that a position lands where it lands on paper. It
// keeps what was drawn and draws the part the window shows when it shows it.
#include <QFont>
#include <QImage>
#include <QWidget>

#include <map>
#include <vector>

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
// Whether any printer is installed; asked with the default printer, once per run.
bool PrintersInstalled();
// Test seam: answers PrintersInstalled in place of the printer system
// (nullopt: the printer system again).
void SetPrintersInstalledForTests(std::optional<bool> installed);
// Whether the printer dialog prints to a PDF file of the program's own, or
// only to the system's printers (Windows).
bool PrinterDialogPrintsToFile();
// Test seam: answers PrinterDialogPrintsToFile in place of the system
// (nullopt: the system's answer again).
void SetPrinterDialogPrintsToFileForTests(std::optional<bool> prints);
// Starts asking the printer system on a worker thread: the window's thread
// waits for it only when it needs the answer.
void AskDefaultPrinterInBackground();
// Whether DefaultPageMetrics would answer without waiting.
bool DefaultPrinterKnown();
// At the program's end, before its application goes: waits for a worker
// that has its answer, which then only ends, and says whether no question is
// left. One still inside the printer system can be neither stopped nor waited
// for (a server that never answers holds it for ever): false.
bool SettlePrinterQuestion();
// The sheets' font at one of its sizes, as the page draws it: font engines
// are kept per thread, so this runs on the window's thread.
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

    // The whole page as the window shows it.
    QImage image() const;
    const PageMetrics& metrics() const { return metrics_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPointF toPixels(double x, double y) const;
    // Draws what falls in area (page pixels) on band, whose top-left is area's.
    void draw(QImage& band, const QRect& area) const;
    struct CachedFont {
        QFont font;
        double ascent, descent;  // in page pixels
    };
    // A text or a line as drawn, in page pixels, with the rows it can touch.
    struct Mark {
        enum class Kind { Text, Line } kind;
        QPointF from, to;  // a text's baseline start; a line's ends
        double points;     // a text's size
        int color;         // a text's palette index
        int width;         // a line's pen
        QString text;
        double top, bottom;
    };

    PageMetrics metrics_;
    double sx_ = Pixels(1.0), sy_ = Pixels(1.0);  // pixels per twip of the printable area
    double x_ = 0, y_ = 0;
    double fontSize_ = 11;
    int color_ = 0;
    int width_ = 1;
    std::vector<Mark> marks_;
    std::map<double, CachedFont> fonts_;
};
