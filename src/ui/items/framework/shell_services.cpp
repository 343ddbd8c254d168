#include "items/framework/shell_services.h"

#include <QFileInfo>

#include "common/state.h"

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
    const bool store = command == FileCommand::Store;
    switch (guard) {
        case FileGuard::Ok: break;
        case FileGuard::Changed:
            return QStringLiteral("%1が、このウィンドウの外で変更されています。\n"
                                  "%2せずに、件名を読み込み直します。入力した値はそのまま残します。")
                .arg(what, store ? QStringLiteral("保存") : QStringLiteral("削除"));
        case FileGuard::Refused:
            // The way out the read gave, then this command again.
            return QStringLiteral("%1は読み込めなかったファイルのため、内容を失わないよう%2しませんでした。\n")
                       .arg(what, store ? QStringLiteral("保存") : QStringLiteral("削除")) +
                   UnreadableFileWayOut(path, store ? QStringLiteral("計算結果の保存") : QStringLiteral("削除"));
        case FileGuard::ReadOnly:
            return QStringLiteral("%1は読み取り専用のため、%2しませんでした。")
                .arg(what, store ? QStringLiteral("保存") : QStringLiteral("削除"));
        case FileGuard::NotHeld:
            // Whatever became of the folder since: another window may have
            // taken the job meanwhile.
            return QStringLiteral("件名「%1」は、このウィンドウでは読み取りと印刷のためだけに開いているため、%2しませんでした。")
                .arg(State().JobName, store ? QStringLiteral("保存") : QStringLiteral("削除"));
    }
    return {};
}
