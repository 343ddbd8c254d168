#include "items/framework/shell_services.h"

#include <QFileInfo>

#include "common/state.h"
#include "job/file_messages.h"

namespace {
ShellServices* g_shell = nullptr;

// Forms built without the main window (tests of a form alone).
class NoShell : public ShellServices {
public:
    DrawingSurface* ShowPreview(bool) override { return nullptr; }
    bool ReloadItem(ItemId, bool, QString*) override { return true; }
};
}  // namespace

ShellServices* Shell() {
    static NoShell none;
    return g_shell ? g_shell : &none;
}

void SetShell(ShellServices* shell) { g_shell = shell; }

QString FileGuardRefusal(FileGuard guard, const QString& what, FileCommand command, const QString& path) {
    const bool deleting = command == FileCommand::Delete;
    switch (guard) {
        case FileGuard::Ok: break;
        case FileGuard::Changed: return FileMessages::ChangedOutside(what, deleting);
        case FileGuard::Refused:
            // The way out the read gave, then this command again.
            return FileMessages::UnreadNotWritten(
                what, deleting, UnreadableFileWayOut(path, deleting ? QStringLiteral("削除") : QStringLiteral("計算結果の保存")));
        case FileGuard::ReadOnly: return FileMessages::ReadOnlyNotWritten(what, deleting);
        case FileGuard::HeldOpen: return FileMessages::HeldOpenNotWritten(what, deleting);
        case FileGuard::NotHeld:
            // Whatever became of the folder since: another window may have
            // taken the job meanwhile.
            return FileMessages::OpenedToReadNotWritten(State().JobName, deleting);
    }
    return {};
}
