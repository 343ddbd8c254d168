#include "items/framework/form_sketch.h"

#include "common/fonts.h"
#include "common/twips.h"

void SketchPainter::pen(const QColor& colour, int width, Qt::PenStyle style) {
    p_.setPen(QPen(colour, width, style));
}

void SketchPainter::line(double x1, double y1, double x2, double y2) {
    p_.drawLine(QPoint(Twips(x1), Twips(y1)), QPoint(Twips(x2), Twips(y2)));
}

void SketchPainter::text(double x, double y, const QString& s) {
    const QRect room(Twips(x), Twips(y), p_.fontMetrics().horizontalAdvance(s) + 2, p_.fontMetrics().height());
    p_.drawText(room, Qt::AlignLeft | Qt::AlignTop, s);
}

void SketchPainter::baselineText(double x, double y, const QString& s) {
    p_.drawText(QPointF(Pixels(x), Pixels(y)), s);
}

FormSketch::FormSketch(QWidget* parent, std::function<void(SketchPainter&)> draw)
    : QWidget(parent), draw_(std::move(draw)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FormSketch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(FormFont(QString::fromUtf8(kGothic), 9));
    SketchPainter s(p);
    draw_(s);
}
