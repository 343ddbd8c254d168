#pragma once
// A fixed drawing on a form (its explanatory sketch, its dividing lines),
// given in twips from the drawing's own top-left corner.
#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <functional>

class SketchPainter {
public:
    explicit SketchPainter(QPainter& p) : p_(p) {}
    void pen(const QColor& colour, int width = 1, Qt::PenStyle style = Qt::SolidLine);
    void line(double x1, double y1, double x2, double y2);
    // A caption whose top-left corner stands at (x, y), as a label would.
    void text(double x, double y, const QString& s);
    // A caption whose baseline starts at (x, y).
    void baselineText(double x, double y, const QString& s);

private:
    QPainter& p_;
};

// Paints itself with the given drawing in "ＭＳ ゴシック" 9 pt; clicks pass
// through to the controls below it.
class FormSketch : public QWidget {
public:
    FormSketch(QWidget* parent, std::function<void(SketchPainter&)> draw);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::function<void(SketchPainter&)> draw_;
};
