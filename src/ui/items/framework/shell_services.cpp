#include "items/framework/shell_services.h"

namespace {
ShellServices* g_shell = nullptr;

// Forms built without the main window (tests of a form alone).
class NoShell : public ShellServices {
public:
    DrawingSurface* ShowPreview(bool) override { return nullptr; }
    void ReloadItem(ItemId) override {}
};
}  // namespace

ShellServices* Shell() {
    static NoShell none;
    return g_shell ? g_shell : &none;
}

void SetShell(ShellServices* shell) { g_shell = shell; }
