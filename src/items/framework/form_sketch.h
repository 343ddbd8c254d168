#pragma once
// The fixed explanatory drawing of an item form, drawn in the form's twips
// from the widget's own top-left corner. Nothing in it changes at run time.
#include <QPainter>
#include <QWidget>

class FormSketch : public QWidget {
public:
    using QWidget::QWidget;

protected:
    virtual void draw() = 0;
    void line(double x1, double y1, double x2, double y2);
    void text(double x, double y, const char* s);  // baseline at y
    void pen(const QColor& colour, int pixels = 1);
    void paintEvent(QPaintEvent*) override;

private:
    QPainter* painter_ = nullptr;
};
