#pragma once
#include <functional>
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
// The printer system (the printers, the default one and its paper) is asked
// on a worker thread, and the window's thread never waits on it but for a
// print command's few seconds (AwaitPrinterSystem). An answer that comes
// within those seconds of the question is the printer system's for the rest
// of the run; one that comes later tells of a system too slow to ask from
// the window (each of Qt's printer classes asks it again, on the thread that
// uses them): the run goes on as without printers, and the next print
// command asks again. Until an answer is kept the window's thread uses none
// of Qt's printer classes, so that they never run on two threads at once.

// How long a print command waits for the printer system's answer, counted
// from the question; an answer after it is not kept.
inline constexpr int kPrinterAnswerSeconds = 3;
// The default printer's paper and printable area, as the printer system
// answered; A4 where no printer is installed, and while no answer is kept.
// Never waits.
PageMetrics DefaultPageMetrics();
// Whether any printer is installed, as the printer system answered; false
// while no answer is kept. Never waits.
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
// Starts asking the printer system on a worker thread, unless an answer is
// kept or a question is still asked.
void AskDefaultPrinterInBackground();
// Whether an answer of the printer system is kept: the window's thread may
// use Qt's printer classes.
bool PrinterSystemAnswered();
// For a print command: asks where no answer is kept and no question is
// asked, and waits until the answer comes or kPrinterAnswerSeconds have
// passed since the question began. Whether an answer is kept.
bool AwaitPrinterSystem();
// Whether no question is left inside the printer system.
bool DefaultPrinterKnown();
// Test seam: each question runs hold first on its worker, as a printer
// system that is slow to answer (empty: none).
void SetPrinterQuestionHeldForTests(std::function<void()> hold);
// Test seam: forgets the answer kept, once the question asked has ended, so
// that the printer system is asked again.
void ForgetPrinterAnswerForTests();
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
