/*
 * Paints an item's fixed drawing by handing draw() a painter that exists only for the length of
 * one paint event.
 */
#include "items/framework/form_sketch.h"

#include "common/fonts.h"

namespace {
// There are 15 twips to a pixel, so a line drawn from 1500 twips starts at 100 pixels.
double Px(double twips) { return twips / 15.0; }
}  // namespace

void FormSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(NamedFont(QString::fromUtf8(kGothic), 9));
    painter_ = &p;
    draw();
    painter_ = nullptr;
}

void FormSketch::line(double x1, double y1, double x2, double y2) {
    painter_->drawLine(QPointF(Px(x1), Px(y1)), QPointF(Px(x2), Px(y2)));
}

void FormSketch::text(double x, double y, const char* s) {
    painter_->drawText(QPointF(Px(x), Px(y)), QString::fromUtf8(s));
}

void FormSketch::pen(const QColor& colour, int pixels) { painter_->setPen(QPen(colour, pixels)); }
