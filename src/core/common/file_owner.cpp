#include "common/file_owner.h"

#include <QFile>
#include <QFileInfo>

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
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

namespace {

// The attributes of a file or folder that forbid its change (FS_IMMUTABLE_FL,
// FS_APPEND_FL); 0 where none is set or the file system does not tell.
int protectionOf(const QString& path) {
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    int flags = 0;
    const bool told = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    return told ? flags & (FS_IMMUTABLE_FL | FS_APPEND_FL) : 0;
}

}  // namespace

FileProtection ProtectionOfFile(const QString& path) {
    const int file = protectionOf(path);
    return (file & FS_IMMUTABLE_FL) ? FileProtection::Immutable
           : file                  ? FileProtection::AppendOnly
                                   : FileProtection::None;
}

QString ProtectedFileReason(const QString& path, int error) {
    if (error != 0 && error != EPERM) return {};
    // The file's own attribute first: it says which file to set free.
    if (const int file = protectionOf(path))
        return ((file & FS_IMMUTABLE_FL)
                    ? QStringLiteral("ファイル「%1」は、変更も削除もできないように保護されています（変更不可の属性）。\n"
                                     "管理者がその属性を外してから（chattr -i）、やり直してください。")
                    : QStringLiteral("ファイル「%1」は、追記しかできないように保護されていて、名前の変更も削除もできません（追記のみの属性）。\n"
                                     "管理者がその属性を外してから（chattr -a）、やり直してください。"))
            .arg(QFileInfo(path).fileName());
    const QString folder = QFileInfo(path).absolutePath();
    if (const int dir = protectionOf(folder))
        return ((dir & FS_IMMUTABLE_FL)
                    ? QStringLiteral("フォルダ「%1」は、変更できないように保護されていて、中のファイルの名前の変更も削除もできません"
                                     "（変更不可の属性）。\n管理者がその属性を外してから（chattr -i）、やり直してください。")
                    : QStringLiteral("フォルダ「%1」は、ファイルの追加しかできないように保護されていて、中のファイルの名前の変更も削除もできません"
                                     "（追記のみの属性）。\n管理者がその属性を外してから（chattr -a）、やり直してください。"))
            .arg(QDir::toNativeSeparators(folder));
    return {};
}

uid_t ThisFileUser() { return thisUser(); }

void SetFileUserForTests(std::optional<uid_t> uid) { g_testUser = uid; }
