#pragma once
// The one interface calculation sheets draw on: preview page, printer, or a
// recording for tests. Positions are twips from the top-left of the page.
#include <QString>
#include <utility>
#include <variant>
#include <vector>

#include "common/twips.h"

// One item of a Print statement: a ready text, or a raw number that gets the
// Print number form (space or minus before, space after).
using PrintItem = std::variant<QString, double>;

// The printable area a surface draws on, in twips; A4 portrait unless the
// surface knows its paper.
struct PageSize {
    double width = 11906;
    double height = 16838;
};

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;
    virtual void Print(const std::vector<PrintItem>& items = {}) = 0;
    virtual void SetCurrentX(double twips) = 0;
    virtual void SetCurrentY(double twips) = 0;
    virtual void Line(double x1, double y1, double x2, double y2) = 0;
    virtual void SetDrawWidth(int pixels) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetForeColor(int paletteIndex) = 0;
    // Printer only; no-ops elsewhere.
    virtual void SetFontName(const QString&) {}
    virtual void NewPage() {}
    virtual void EndDoc() {}
    // A printer reports failures here; Abort ends a job without output.
    virtual bool ok() const { return true; }
    virtual void Abort() {}
    // Why a printer failed, in the engineer's words; empty when not told.
    virtual QString failure() const { return {}; }
    virtual PageSize pageSize() const { return {}; }

    // Convenience for the common one-text statement.
    void PrintText(const QString& s) { Print({PrintItem{s}}); }

    // A sheet drew a failing check. The sheet only reports it; whoever shows
    // or prints the sheet sounds the beep for it.
    virtual void ReportFailingCheck() { ++failingChecks_; }
    int failingChecks() const { return failingChecks_; }
    // The failing checks reported since the last call.
    int TakeFailingChecks() { return std::exchange(failingChecks_, 0); }

private:
    int failingChecks_ = 0;
};

// One text line advances by the font's em height: 20 twips per point.
inline double lineAdvanceTwips(double points) { return TwipsOfPoints(points); }
