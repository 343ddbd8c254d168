#pragma once
// The sheets draw through this onto a page: a sketch scaled from the inputs
// (a side of 123456789 m is accepted) would put its lines and dimension
// numbers millions of twips off the paper, and PDF readers refuse
// coordinates that large. A position more than a page beyond the page is
// drawn clamped to the page instead: a line is cut at the page's edge (or
// laid on the edge when it misses the page), a text is moved onto the page
// whole and printed as it is. Anything nearer the page passes unchanged.
#include <optional>

#include "common/drawing_surface.h"

class PageClamp : public DrawingSurface {
public:
    explicit PageClamp(DrawingSurface& page);
    ~PageClamp() override;
    PageClamp(const PageClamp&) = delete;
    PageClamp& operator=(const PageClamp&) = delete;

    void Print(const std::vector<PrintItem>& items = {}) override;
    // The position reaches the page with the next text, when the text's
    // width is known.
    void SetCurrentX(double twips) override { x_ = twips; }
    void SetCurrentY(double twips) override { y_ = twips; }
    void Line(double x1, double y1, double x2, double y2) override;
    void SetDrawWidth(int pixels) override { page_.SetDrawWidth(pixels); }
    void SetFontSize(double points) override;
    void SetForeColor(int paletteIndex) override { page_.SetForeColor(paletteIndex); }
    void SetFontName(const QString& name) override { page_.SetFontName(name); }
    void NewPage() override;
    void EndDoc() override;
    bool ok() const override { return page_.ok(); }
    void Abort() override { page_.Abort(); }
    PageSize pageSize() const override { return size_; }
    void ReportFailingCheck() override { page_.ReportFailingCheck(); }

private:
    bool far(double v, double extent) const;
    void flushPosition(double textWidth);

    DrawingSurface& page_;
    PageSize size_;
    std::optional<double> x_, y_;
    double points_ = 11;
};

// Twips a text takes at a font size, taken wide: half-width characters half
// an em, all others a whole one.
double EstimatedTextWidth(const QString& text, double points);
