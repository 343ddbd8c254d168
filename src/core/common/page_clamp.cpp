#include "common/page_clamp.h"

#include <algorithm>
#include <cmath>

#include "common/recording_surface.h"

double EstimatedTextWidth(const QString& text, double points) {
    double ems = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool half = u < 0x100 || (u >= 0xFF61 && u <= 0xFF9F);
        ems += half ? 0.5 : 1.0;
    }
    return ems * lineAdvanceTwips(points);
}

PageClamp::PageClamp(DrawingSurface& page) : page_(page), size_(page.pageSize()) {
    // A surface that cannot tell its page gets the page without a printer.
    if (!(size_.width > 0 && size_.height > 0)) size_ = PageSize{};
}

PageClamp::~PageClamp() {
    // A position set last still reaches the page.
    flushPosition(0);
}

bool PageClamp::far(double v, double extent) const {
    // Written so that NaN counts as far.
    return !(v >= -extent && v <= 2 * extent);
}

void PageClamp::flushPosition(double textWidth) {
    if (x_) {
        double x = *x_;
        if (far(x, size_.width)) x = x > 0 ? std::max(0.0, size_.width - textWidth) : 0.0;
        page_.SetCurrentX(x);
    }
    if (y_) {
        double y = *y_;
        if (far(y, size_.height)) y = y > 0 ? std::max(0.0, size_.height - lineAdvanceTwips(points_)) : 0.0;
        page_.SetCurrentY(y);
    }
    x_.reset();
    y_.reset();
}

void PageClamp::Print(const std::vector<PrintItem>& items) {
    if (x_ || y_) flushPosition(EstimatedTextWidth(PrintStatementText(items), points_));
    page_.Print(items);
}

void PageClamp::SetFontSize(double points) {
    if (points > 0) points_ = points;
    page_.SetFontSize(points);
}

void PageClamp::NewPage() {
    flushPosition(0);
    page_.NewPage();
}

void PageClamp::EndDoc() {
    flushPosition(0);
    page_.EndDoc();
}

void PageClamp::Line(double x1, double y1, double x2, double y2) {
    const double w = size_.width, h = size_.height;
    if (!far(x1, w) && !far(x2, w) && !far(y1, h) && !far(y2, h)) {
        page_.Line(x1, y1, x2, y2);
        return;
    }
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) return;
    // The part of the line on the page (Liang-Barsky): the parameter range
    // [t0, t1] of x1 + t dx, y1 + t dy inside 0..w and 0..h.
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    auto keep = [&](double p, double q) {  // p t <= q
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    if (std::isfinite(dx) && std::isfinite(dy) && keep(-dx, x1) && keep(dx, w - x1) && keep(-dy, y1) &&
        keep(dy, h - y1)) {
        page_.Line(x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy);
        return;
    }
    // A line that misses the page is laid on its nearest edge.
    page_.Line(std::clamp(x1, 0.0, w), std::clamp(y1, 0.0, h), std::clamp(x2, 0.0, w), std::clamp(y2, 0.0, h));
}
