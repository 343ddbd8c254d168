/*
 * PreviewHost creates a Previews controller on the given MDI area, deletes it with itself and
 * forwards each call to it; menuActionsFor answers only for preview windows.
 */
#include "shell/preview_host.h"

#include "shell/page_surface.h"
#include "shell/preview_window.h"

PreviewHost::PreviewHost(QMdiArea* area) : previews_(new Previews(area)) {}
PreviewHost::~PreviewHost() { delete previews_; }
DrawingSurface* PreviewHost::ShowForm24() { return previews_->ShowForm24(); }
void PreviewHost::DisableNext() { previews_->DisableNext(); }
void PreviewHost::CloseBoth() { previews_->CloseBoth(); }

QList<QAction*> PreviewHost::menuActionsFor(QWidget* w) const {
    if (auto* p = qobject_cast<PreviewWindow*>(w)) return p->menuActions();
    return {};
}
