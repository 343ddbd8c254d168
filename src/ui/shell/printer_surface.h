#pragma once
// The printer as a drawing surface: twips from the top-left of the printable
// area, converted with the printer's resolution. The caller configures the
// QPrinter (printer dialog, or a PDF file), or names the PDF the program
// writes itself; the job starts here.
// A PDF is written whole or not at all: into a new file of its own (see
// PrintedFile), which takes the chosen one's place only once the job ends
// with every page drawn and every byte of it written. A job aborted, cut
// short by a full disk, or one that never began, leaves the earlier file of
// that name as it was and no file of its own.
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <map>
#include <memory>
#include <utility>

#include "common/drawing_surface.h"
#include "common/printed_file.h"
#include "common/twips.h"

// The file a chosen name stands for: a link is written through, as an editor
// does, so that it still points at the new sheets (a link to no file yet
// too: the PDF is made where it points); empty for a loop.
QString ThroughLinks(const QString& path);

class PrinterSurface : public DrawingSurface {
public:
    explicit PrinterSurface(QPrinter* printer);            // not owned
    explicit PrinterSurface(std::unique_ptr<QPrinter> printer);  // owned
    // A PDF the program writes itself, titled title, without asking the
    // printer system (each QPrinter asks it for the default printer): A4
    // portrait with the margins of the PDF printer of a computer without
    // printers, at that printer's resolution, so that its sheets lie where
    // that printer's do.
    PrinterSurface(const QString& pdfFile, const QString& title);
    ~PrinterSurface() override;
    PrinterSurface(const PrinterSurface&) = delete;
    PrinterSurface& operator=(const PrinterSurface&) = delete;

    void Print(const std::vector<PrintItem>& items = {}) override;
    void SetCurrentX(double twips) override { x_ = twips; }
    void SetCurrentY(double twips) override { y_ = twips; }
    void Line(double x1, double y1, double x2, double y2) override;
    void SetDrawWidth(int pixels) override { width_ = pixels; }
    void SetFontSize(double points) override { fontSize_ = points; }
    void SetForeColor(int paletteIndex) override { color_ = paletteIndex; }
    void SetFontName(const QString& name) override { fontName_ = name; }
    void NewPage() override;
    void EndDoc() override;
    bool ok() const override { return ok_; }
    void Abort() override;
    QString failure() const override { return failure_; }
    PageSize pageSize() const override;

    QPrinter* printer() const { return printer_; }  // none for the program's own PDF

private:
    struct CachedFont {
        QFont font;
        double ascent;  // on the printer, in its dots
    };
    const CachedFont& fontFor(const QString& family, double points);
    void begin();
    bool beginFile();
    void fail(const QString& why);
    void failWritten(const QString& why, int error);
    void writeFailed();
    void dropFile();
    bool drawing() const { return ok_ && painter_.isActive(); }
    double px(double twips) const { return twips * dotsPerTwip_; }
    QPagedPaintDevice* device() const;

    std::unique_ptr<QPrinter> owned_;
    QPrinter* printer_ = nullptr;
    // The program's own PDF: its file and title, and its writer once the job's file is made.
    QString ownPdf_, title_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    double dotsPerTwip_ = Pixels(1.0);
    double x_ = 0, y_ = 0;
    double fontSize_ = 11;
    int color_ = 0;
    int width_ = 1;
    QString fontName_;
    std::map<std::pair<QString, double>, CachedFont> fonts_;
    bool ok_ = true;
    QString failure_;
    // A PDF: the file chosen, the one it names through any links, and the new
    // file the job writes meanwhile (none once it is put in place or removed).
    QString chosen_, target_;
    PrintedFile made_;
};
