#include "common/file_owner.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<uid_t> g_testUser;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Whether this process may change any file whatever its owner: the kernel
// asks for CAP_FOWNER (root has it).
bool privileged() {
    if (g_testUser) return false;
    if (::geteuid() == 0) return true;
    FILE* f = std::fopen("/proc/self/status", "re");
    if (!f) return false;
    char line[256];
    bool has = false;
    while (std::fgets(line, sizeof line, f)) {
        unsigned long long caps = 0;
        if (std::sscanf(line, "CapEff: %llx", &caps) == 1) {
            has = (caps >> 3) & 1;  // CAP_FOWNER
            break;
        }
    }
    std::fclose(f);
    return has;
}

uid_t thisUser() { return g_testUser ? *g_testUser : ::geteuid(); }

// Whether this user can make and remove names in the folder. A read-only
// disk is not a question of whose the folder is: it says so elsewhere.
bool canWriteFolder(const QString& folder, const struct stat& st) {
    if (!g_testUser) return ::access(native(folder).constData(), W_OK | X_OK) == 0 || errno != EACCES;
    // Judged for another user by the mode alone (it is in no group).
    const mode_t need = st.st_uid == *g_testUser ? (S_IWUSR | S_IXUSR) : (S_IWOTH | S_IXOTH);
    return (st.st_mode & need) == need;
}

}  // namespace

QString UserNameOf(uid_t uid) {
    struct passwd pw {};
    struct passwd* found = nullptr;
    char buf[4096];
    if (::getpwuid_r(uid, &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

bool IsAnotherUsersInStickyFolder(const QString& path, QString* owner) {
    struct stat file {}, folder {};
    if (::lstat(native(path).constData(), &file) != 0) return false;
    if (::stat(native(QFileInfo(path).absolutePath()).constData(), &folder) != 0) return false;
    if (!(folder.st_mode & S_ISVTX)) return false;
    const uid_t me = thisUser();
    if (file.st_uid == me || folder.st_uid == me || privileged()) return false;
    if (owner) *owner = UserNameOf(file.st_uid);
    return true;
}

std::vector<ForeignFile> FilesThisUserCannotChange(const QStringList& files, const QStringList& folders) {
    std::vector<ForeignFile> out;
    for (const QString& f : folders) {
        struct stat st {};
        if (::stat(native(f).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        // Only another user's: this user's own folder it can make writable.
        if (st.st_uid != thisUser() && !canWriteFolder(f, st) && !privileged())
            out.push_back({f, UserNameOf(st.st_uid), true});
    }
    for (const QString& f : files) {
        QString owner;
        if (IsAnotherUsersInStickyFolder(f, &owner)) out.push_back({f, owner, false});
    }
    return out;
}

QString AnotherUsersFileReason(const QString& path, int error) {
    QString owner;
    if ((error != EPERM && error != EACCES) || !IsAnotherUsersInStickyFolder(path, &owner)) return {};
    return QStringLiteral("ファイル「%1」は別のユーザー（ユーザー「%2」）のファイルで、このユーザーでは書き換えられません"
                          "（フォルダにスティッキービットがあり、ほかのユーザーのファイルは置き換えも削除もできません）。\n"
                          "ユーザー「%2」か管理者に、ファイルをこのユーザーのものにしてもらってから、やり直してください。")
        .arg(QFileInfo(path).fileName(), owner);
}

void SetFileUserForTests(std::optional<uid_t> uid) { g_testUser = uid; }
