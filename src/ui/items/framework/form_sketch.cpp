/*
 * SketchPainter converts twips, counted from a chosen origin, into pixels on a QPainter.
 * FormSketch stores a drawing callback and its options. On each paint event it runs the callback
 * through paint(), which sets the 9 pt font and, when asked, antialiasing.
 */
#include "items/framework/form_sketch.h"

#include "common/fonts.h"
#include "common/twips.h"

void SketchPainter::pen(const QColor& colour, int width, Qt::PenStyle style) {
    p_.setPen(QPen(colour, width, style));
}

QPointF SketchPainter::at(double x, double y) const { return {Pixels(x - originX_), Pixels(y - originY_)}; }

void SketchPainter::line(double x1, double y1, double x2, double y2) {
    // Whole-pixel mode rounds both ends through Twips. The other mode keeps fractional pixels
    // through Pixels.
    if (points_ == SketchPoints::WholePixels) {
        p_.drawLine(QPoint(Twips(x1 - originX_), Twips(y1 - originY_)),
                    QPoint(Twips(x2 - originX_), Twips(y2 - originY_)));
        return;
    }
    p_.drawLine(at(x1, y1), at(x2, y2));
}

void SketchPainter::rect(double x, double y, double width, double height) {
    p_.drawRect(QRectF(at(x, y), QSizeF(Pixels(width), Pixels(height))));
}

void SketchPainter::text(double x, double y, const QString& s) {
    // The box for the text is its measured width plus 2 pixels and one line high.
    const QRect room(Twips(x - originX_), Twips(y - originY_), p_.fontMetrics().horizontalAdvance(s) + 2,
                     p_.fontMetrics().height());
    p_.drawText(room, Qt::AlignLeft | Qt::AlignTop, s);
}

void SketchPainter::baselineText(double x, double y, const QString& s) { p_.drawText(at(x, y), s); }

FormSketch::FormSketch(QWidget* parent, Draw draw, Options options)
    : QWidget(parent), draw_(std::move(draw)), options_(options) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FormSketch::paint(QWidget* on, const Draw& draw, Options options) {
    QPainter p(on);
    if (options.smooth) p.setRenderHint(QPainter::Antialiasing);
    p.setFont(FormFont(QString::fromUtf8(kGothic), 9));
    SketchPainter s(p, options.points, options.originX, options.originY);
    draw(s);
}

void FormSketch::paintEvent(QPaintEvent*) { paint(this, draw_, options_); }
