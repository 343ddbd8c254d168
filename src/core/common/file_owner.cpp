/*
 * Judges whether this user may replace or remove a file, and words the cause where it may not.
 * There are three causes: the sticky-bit rule (only the file's owner, the folder's owner or a
 * privileged user passes), a folder this user cannot write, and an attribute that protects the
 * file or its folder. The public checks build on IsAnotherUsersInStickyFolder, ProtectionOfFile
 * and ProtectionReason. A user set through SetFileUserForTests replaces the process's user and
 * turns privilege off, so every check then judges for that user by the mode bits alone.
 */
#include "common/file_owner.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "common/shown_path.h"
#include "platform/file_system.h"

namespace {

// Set only by the test seam; while it holds a user, thisUser() gives that user and privileged() is
// false.
std::optional<platform::UserId> g_testUser;

// Whether this process may change any file whatever its owner.
bool privileged() { return !g_testUser && platform::Privileged(); }

platform::UserId thisUser() { return g_testUser ? *g_testUser : platform::CurrentUser(); }

constexpr quint32 kSticky = 01000;
// Write and search bits for the owner (0200|0100) and for others (0002|0001); a name is added or
// removed in a folder only with both.
constexpr quint32 kOwnerWriteSearch = 0300, kOthersWriteSearch = 0003;

// Whether this user can make and remove names in the folder. A read-only
// disk is not a question of whose the folder is: it says so elsewhere.
bool canWriteFolder(const QString& folder, const platform::FileStatus& st) {
    // For the real user the platform decides; a refusal with any errno but EACCES (a read-only
    // disk, say) still counts as writable here, so only a permission refusal marks the folder.
    if (!g_testUser) return platform::MayChangeNamesIn(folder) || errno != EACCES;
    // Judged for another user by the mode alone (it is in no group).
    const quint32 need = st.owner == *g_testUser ? kOwnerWriteSearch : kOthersWriteSearch;
    return (st.permissions & need) == need;
}

}  // namespace

QString UserNameOf(quint64 userNumber) { return platform::UserNameOf({QByteArray::number(userNumber)}); }

bool IsAnotherUsersInStickyFolder(const QString& path, QString* owner) {
    platform::FileStatus file, folder;
    // Links are not followed, so a symbolic link's own owner is judged; an absent file fails here
    // and returns false, so it passes.
    if (!platform::StatusOf(path, platform::Links::NotFollowed, &file)) return false;
    if (!platform::StatusOf(QFileInfo(path).absolutePath(), platform::Links::Followed, &folder)) return false;
    // Without the sticky bit the folder's write permission alone governs, and this is not the
    // cause.
    if (!(folder.permissions & kSticky)) return false;
    const platform::UserId me = thisUser();
    if (file.owner == me || folder.owner == me || privileged()) return false;
    if (owner) *owner = platform::UserNameOf(file.owner);
    return true;
}

std::vector<ForeignFile> FilesThisUserCannotChange(const QStringList& files, const QStringList& folders) {
    std::vector<ForeignFile> out;
    for (const QString& f : folders) {
        platform::FileStatus st;
        // Absent paths and names that are not folders are skipped.
        if (!platform::StatusOf(f, platform::Links::Followed, &st) || !st.folder()) continue;
        // Only another user's: this user's own folder it can make writable.
        if (st.owner != thisUser() && !canWriteFolder(f, st) && !privileged())
            out.push_back({f, platform::UserNameOf(st.owner), true});
    }
    for (const QString& f : files) {
        QString owner;
        if (IsAnotherUsersInStickyFolder(f, &owner)) out.push_back({f, owner, false});
    }
    return out;
}

QString AnotherUsersFileReason(const QString& path, int error) {
    QString owner;
    // The sticky rule shows only as EPERM or EACCES; any other error, or a file the rule does not
    // stop, gives an empty reason.
    if ((error != EPERM && error != EACCES) || !IsAnotherUsersInStickyFolder(path, &owner)) return {};
    return QStringLiteral("ファイル「%1」は別のユーザー（ユーザー「%2」）のファイルで、このユーザーでは書き換えられません"
                          "（フォルダにスティッキービットがあり、ほかのユーザーのファイルは置き換えも削除もできません）。\n"
                          "ユーザー「%2」か管理者に、ファイルをこのユーザーのものにしてもらってから、やり直してください。")
        .arg(QFileInfo(path).fileName(), owner);
}

FileProtection ProtectionOfFile(const QString& path) {
    switch (platform::ProtectionOf(path)) {
        case platform::Protection::Immutable: return FileProtection::Immutable;
        case platform::Protection::AppendOnly: return FileProtection::AppendOnly;
        case platform::Protection::ReadOnly: return FileProtection::ReadOnly;
        case platform::Protection::None: break;
    }
    return FileProtection::None;
}

QString ProtectionReason(FileProtection protection, const QString& name, bool folder) {
    switch (protection) {
        case FileProtection::Immutable:
            return folder ? QStringLiteral("フォルダ「%1」は、変更できないように保護されていて、中のファイルの名前の変更も削除もできません"
                                           "（変更不可の属性）。\n管理者がその属性を外してから（chattr -i）、やり直してください。")
                                .arg(name)
                          : QStringLiteral("ファイル「%1」は、変更も削除もできないように保護されています（変更不可の属性）。\n"
                                           "管理者がその属性を外してから（chattr -i）、やり直してください。")
                                .arg(name);
        case FileProtection::AppendOnly:
            return folder ? QStringLiteral("フォルダ「%1」は、ファイルの追加しかできないように保護されていて、中のファイルの名前の変更も削除もできません"
                                           "（追記のみの属性）。\n管理者がその属性を外してから（chattr -a）、やり直してください。")
                                .arg(name)
                          : QStringLiteral("ファイル「%1」は、追記しかできないように保護されていて、名前の変更も削除もできません（追記のみの属性）。\n"
                                           "管理者がその属性を外してから（chattr -a）、やり直してください。")
                                .arg(name);
        case FileProtection::ReadOnly:
            // A folder's read-only attribute keeps nothing (Windows).
            if (folder) return {};
            return QStringLiteral("ファイル「%1」は読み取り専用で、置き換えも削除もできません（読み取り専用の属性）。\n"
                                  "ファイルのプロパティで「読み取り専用」のチェックを外してから、やり直してください。")
                .arg(name);
        case FileProtection::None: break;
    }
    return {};
}

QString ProtectedFileReason(const QString& path, int error) {
    // Only 0 (judged before any call) or EPERM can come from an attribute.
    if (error != 0 && error != EPERM) return {};
    // The file's own attribute first: it says which file to set free.
    if (const QString own = ProtectionReason(ProtectionOfFile(path), QFileInfo(path).fileName(), false); !own.isEmpty())
        return own;
    const QString folder = QFileInfo(path).absolutePath();
    // The folder is named by its shown path rather than its bare name, as ProtectionReason's
    // folder wording expects.
    return ProtectionReason(ProtectionOfFile(folder), ShownPath(folder), true);
}

platform::UserId ThisFileUser() { return thisUser(); }

// Passing nullopt goes back to judging for this process.
void SetFileUserForTests(std::optional<platform::UserId> user) { g_testUser = std::move(user); }
