#pragma once
// The main window's work area shows scroll bars when a child window does not
// fit, so that a small screen still reaches the whole form.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

inline void MakeWorkAreaScroll(QMdiArea* area) {
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Moves a child window to a place (pixels) of the area's content: while the
// area is scrolled, its content's origin lies off the viewport's corner.
inline void PlaceInWorkArea(QMdiSubWindow* sub, int x, int y) {
    QPoint origin;
    if (QMdiArea* area = sub->mdiArea())
        origin = QPoint(-area->horizontalScrollBar()->value(), -area->verticalScrollBar()->value());
    sub->move(origin + QPoint(x, y));
}
