#pragma once
// The main window's handle on the two preview windows.
#include <QList>

class QAction;
class QMdiArea;
class QWidget;
class DrawingSurface;

class PreviewHost {
public:
    explicit PreviewHost(QMdiArea* area);
    ~PreviewHost();
    DrawingSurface* ShowForm24();
    void DisableNext();
    void CloseBoth();
    // The menus to show while w is the active child; empty for other windows.
    QList<QAction*> menuActionsFor(QWidget* w) const;

private:
    QMdiArea* area_;
};
