#pragma once
// A drawing surface that keeps its position, font size, colour and pen width
// as a real page would, and writes one transcript line per call that puts
// something on the page. Sheet tests compare the transcript with a file.
//
//   T <x> <y> <size> <colour> |<text>|   a Print statement, at its start
//   L <x1> <y1> <x2> <y2> w<width>        a Line
//   NEWPAGE / ENDDOC / ABORT
#include <QString>
#include <QStringList>

#include "common/drawing_surface.h"

class RecordingSurface : public DrawingSurface {
public:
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

    // Simulates a printer that fails: the n-th page call (Print, Line,
    // NewPage; counted from 1) fails, ok() turns false and nothing more is
    // drawn. EndDoc and Abort are still recorded so tests see how the job ended.
    void failAt(int n) { failAt_ = n; }

    QString transcript() const;  // lines joined with "\n", trailing "\n"
    QStringList lines() const { return lines_; }

    double currentX() const { return x_; }
    double currentY() const { return y_; }
    double fontSize() const { return fontSize_; }
    int foreColor() const { return color_; }
    int drawWidth() const { return width_; }
    QString fontName() const { return fontName_; }

private:
    bool pageCall();  // counts a page call; false once the surface has failed

    QStringList lines_;
    double x_ = 0, y_ = 0;
    double fontSize_ = 11;
    int color_ = 0;
    int width_ = 1;
    QString fontName_;
    bool ok_ = true;
    int calls_ = 0;
    int failAt_ = 0;
};

// The text a Print statement draws: the items joined without a gap, numbers
// in their Print form. Shared by every surface.
QString PrintStatementText(const std::vector<PrintItem>& items);
