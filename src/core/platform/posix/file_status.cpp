/*
 * Fills FileStatus from stat, lstat or fstat, and names users by their numeric ids. User and group
 * ids are kept as decimal text, which UserNameOf turns back into a passwd name.
 */
#include "platform/file_status.h"

#include <QFile>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

UserId userOfNumber(uid_t uid) { return {QByteArray::number(quint64(uid))}; }

FileKind kindOf(mode_t mode) {
    // S_IFMT drops the permission bits; character and block devices both count as Device.
    switch (mode & S_IFMT) {
        case S_IFREG: return FileKind::Regular;
        case S_IFDIR: return FileKind::Folder;
        case S_IFLNK: return FileKind::Link;
        case S_IFIFO: return FileKind::Pipe;
        case S_IFCHR:
        case S_IFBLK: return FileKind::Device;
        case S_IFSOCK: return FileKind::Socket;
        default: return FileKind::Other;
    }
}

void take(const struct stat& st, FileStatus* s) {
    s->kind = kindOf(st.st_mode);
    // 07777 keeps the setuid, setgid and sticky bits along with the rwx bits.
    s->permissions = st.st_mode & 07777;
    s->size = st.st_size;
    s->modifiedSeconds = st.st_mtim.tv_sec;
    // tv_nsec stays below one billion, so it fits in qint32.
    s->modifiedNanoseconds = qint32(st.st_mtim.tv_nsec);
    s->changedSeconds = st.st_ctim.tv_sec;
    s->changedNanoseconds = qint32(st.st_ctim.tv_nsec);
    s->device = quint64(st.st_dev);
    s->inode = quint64(st.st_ino);
    s->links = quint64(st.st_nlink);
    s->owner = userOfNumber(st.st_uid);
    s->group = {QByteArray::number(quint64(st.st_gid))};
}

}  // namespace

UserId CurrentUser() { return userOfNumber(::geteuid()); }

QString UserNameOf(const UserId& user) {
    bool number = false;
    const qulonglong uid = user.key.toULongLong(&number);
    if (number) {
        struct passwd pw {};
        struct passwd* found = nullptr;
        char buf[4096];
        // getpwuid_r returns 0 with found null when there is no such user. An entry too big for
        // the 4096-byte buffer fails, and both cases fall back to the key.
        if (::getpwuid_r(uid_t(uid), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name && *found->pw_name)
            return QString::fromLocal8Bit(found->pw_name);
    }
    // The fallback is the key itself, for example "1000" for a uid with no passwd entry.
    return QString::fromLatin1(user.key);
}

bool StatusOf(const QString& path, Links links, FileStatus* status) {
    struct stat st {};
    const QByteArray p = QFile::encodeName(path);
    // Followed stats a link's target; otherwise lstat describes the link itself. On failure,
    // status is left untouched.
    if ((links == Links::Followed ? ::stat(p.constData(), &st) : ::lstat(p.constData(), &st)) != 0) return false;
    take(st, status);
    return true;
}

bool StatusOfOpen(int fd, FileStatus* status) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    take(st, status);
    return true;
}

}  // namespace platform
