#pragma once
// A form's fixed drawing (its explanatory sketch, its dividing lines), given
// in twips. Every form draws its own through a SketchPainter, on a
// FormSketch or under its controls.
#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <functional>

// Where a drawing's points fall: on the nearest whole pixel, or where the
// twips put them, between pixels.
enum class SketchPoints { WholePixels, AsGiven };

class SketchPainter {
public:
    // Points are twips from (originX, originY) of the painted widget: its
    // top-left corner, or the form's when a sketch is laid out in the form's
    // twips.
    SketchPainter(QPainter& p, SketchPoints points, double originX = 0, double originY = 0)
        : p_(p), points_(points), originX_(originX), originY_(originY) {}
    void pen(const QColor& colour, int width = 1, Qt::PenStyle style = Qt::SolidLine);
    void pen(const QPen& pen) { p_.setPen(pen); }
    void line(double x1, double y1, double x2, double y2);
    void rect(double x, double y, double width, double height);
    // A caption whose top-left corner stands at (x, y), as a label would.
    void text(double x, double y, const QString& s);
    void text(double x, double y, const char* utf8) { text(x, y, QString::fromUtf8(utf8)); }
    // A caption whose baseline starts at (x, y).
    void baselineText(double x, double y, const QString& s);
    void baselineText(double x, double y, const char* utf8) { baselineText(x, y, QString::fromUtf8(utf8)); }

private:
    QPointF at(double x, double y) const;

    QPainter& p_;
    SketchPoints points_;
    double originX_, originY_;
};

struct SketchOptions {
    SketchPoints points = SketchPoints::WholePixels;
    double originX = 0, originY = 0;  // twips, see SketchPainter
    bool smooth = false;              // antialiased
};

// Paints itself with the given drawing in "ＭＳ ゴシック" 9 pt, in the text
// colour of its palette until the drawing sets a pen; clicks pass through
// to the controls below it.
class FormSketch : public QWidget {
public:
    using Draw = std::function<void(SketchPainter&)>;
    using Options = SketchOptions;
    FormSketch(QWidget* parent, Draw draw, Options options = {});
    // The drawing painted onto a widget as a sketch paints it: for a form
    // that draws under its own controls, from its paint event.
    static void paint(QWidget* on, const Draw& draw, Options options = {});

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Draw draw_;
    Options options_;
};
