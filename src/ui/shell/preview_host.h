#pragma once
// The main window's handle on the two preview windows.
#include <QList>
#include <functional>

class QAction;
class QMdiArea;
class QWidget;
class DrawingSurface;
class Previews;

class PreviewHost {
public:
    explicit PreviewHost(QMdiArea* area);
    ~PreviewHost();
    DrawingSurface* ShowForm24();
    void DisableNext();
    void CloseBoth();
    // The menus to show while w is the active child; empty for other windows.
    QList<QAction*> menuActionsFor(QWidget* w) const;
    Previews& previews() { return *previews_; }

private:
    Previews* previews_;
};
