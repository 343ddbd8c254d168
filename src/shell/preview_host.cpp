/*
 * Every method is empty: ShowForm24 returns nullptr, and no menus are offered.
 */
#include "shell/preview_host.h"

PreviewHost::PreviewHost(QMdiArea* area) : area_(area) {}
PreviewHost::~PreviewHost() = default;
DrawingSurface* PreviewHost::ShowForm24() { return nullptr; }
void PreviewHost::DisableNext() {}
void PreviewHost::CloseBoth() {}
QList<QAction*> PreviewHost::menuActionsFor(QWidget*) const { return {}; }
