#include "platform/file_system.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

// Keeps errno across a call that may change it (a close after a failure).
struct KeepErrno {
    int saved = errno;
    ~KeepErrno() { errno = saved; }
};

// The file name encoding of the system.
QByteArray NativeName(const QString& path) { return QFile::encodeName(path); }

}  // namespace

int CreateNew(const QString& path, NewFile how) {
    const int access = how == NewFile::Write ? O_WRONLY : O_RDWR;
    return ::open(NativeName(path).constData(), access | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

int OpenToRead(const QString& path) { return ::open(NativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

qint64 Read(int fd, char* to, qint64 size) {
    for (;;) {
        const ssize_t n = ::read(fd, to, size_t(size));
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

qint64 Write(int fd, const char* from, qint64 size) { return ::write(fd, from, size_t(size)); }

qint64 ReadAt(int fd, char* to, qint64 size, qint64 at) { return ::pread(fd, to, size_t(size), off_t(at)); }

qint64 WriteAt(int fd, const char* from, qint64 size, qint64 at) { return ::pwrite(fd, from, size_t(size), off_t(at)); }

bool SyncFile(int fd) { return ::fsync(fd) == 0; }

bool Close(int fd) { return ::close(fd) == 0; }

bool Rename(const QString& from, const QString& to) {
    return ::rename(NativeName(from).constData(), NativeName(to).constData()) == 0;
}

bool RenameNoReplace(const QString& from, const QString& to) {
    return ::renameat2(AT_FDCWD, NativeName(from).constData(), AT_FDCWD, NativeName(to).constData(),
                       RENAME_NOREPLACE) == 0;
}

bool Link(const QString& existing, const QString& name) {
    return ::link(NativeName(existing).constData(), NativeName(name).constData()) == 0;
}

bool Remove(const QString& path) { return ::unlink(NativeName(path).constData()) == 0; }

bool SyncFolder(const QString& folder) {
    const int fd = ::open(NativeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const KeepErrno keep;
    ::close(fd);
    return ok;
}

bool KeepOwnerAndMode(int fd, const QString& path, int* error) {
    struct stat old {}, made {};
    if (::stat(NativeName(path).constData(), &old) != 0 || ::fstat(fd, &made) != 0) return true;
    // The permissions first: given to another owner, the file is no longer
    // this user's to change (unless privileged).
    if (::fchmod(fd, old.st_mode & 0777) != 0) {
        *error = errno;
        return false;
    }
    if (old.st_uid == made.st_uid && old.st_gid == made.st_gid) return true;
    // Another owner only a privileged user may give (root, CAP_CHOWN); a
    // group, any user that is in it. Where neither is this user's to give,
    // the file stays its own, as any file it makes, and the write goes on.
    if (::fchown(fd, old.st_uid, old.st_gid) == 0 || old.st_gid == made.st_gid) return true;
    const int groupGiven = ::fchown(fd, uid_t(-1), old.st_gid);
    static_cast<void>(groupGiven);
    return true;
}

bool MayChangeNamesIn(const QString& folder) { return ::access(NativeName(folder).constData(), W_OK | X_OK) == 0; }

bool MayWrite(const QString& path) { return ::faccessat(AT_FDCWD, NativeName(path).constData(), W_OK, AT_EACCESS) == 0; }

bool HeldOpenByAnother(const QString&) { return false; }

bool OpenByAnother(const QString&) { return false; }

// The kernel asks for CAP_FOWNER (root has it).
bool Privileged() {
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

Protection ProtectionOf(const QString& path) {
    const int fd = ::open(NativeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Protection::None;
    int flags = 0;
    const bool told = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    if (!told) return Protection::None;
    return (flags & FS_IMMUTABLE_FL) ? Protection::Immutable
           : (flags & FS_APPEND_FL)  ? Protection::AppendOnly
                                     : Protection::None;
}

int CreateUnnamed(const QString& folder, QString* writerName) {
    const int fd = ::open(NativeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    // Opened by name through /proc, where that shows this very file.
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(fd);
    struct stat made {}, seen {};
    if (::fstat(fd, &made) == 0 && ::stat(NativeName(name).constData(), &seen) == 0 && made.st_dev == seen.st_dev &&
        made.st_ino == seen.st_ino) {
        *writerName = name;
        return fd;
    }
    ::close(fd);
    errno = ENOTSUP;
    return -1;
}

bool NameUnnamed(const QString& writerName, const QString& name) {
    return ::linkat(AT_FDCWD, NativeName(writerName).constData(), AT_FDCWD, NativeName(name).constData(),
                    AT_SYMLINK_FOLLOW) == 0;
}

bool Unhide(const QString&) { return true; }

namespace {

// The whole file under an open-file-description lock of that type: EAGAIN
// (or EACCES) where another description holds one it meets.
bool lockWhole(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

bool MarkInUse(int fd) {
    if (lockWhole(fd, F_RDLCK)) return true;
    if (errno != EAGAIN && errno != EACCES) return true;
    errno = EBUSY;
    return false;
}

int OpenToMarkInUse(const QString& path) {
    const int fd = OpenToRead(path);
    if (fd >= 0 && !MarkInUse(fd)) {
        const KeepErrno keep;
        ::close(fd);
        return -1;
    }
    return fd;
}

qintptr ClaimName(const QString& key) {
    // The abstract name space: nothing in any folder, gone with the socket.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = "vardenel-name/" + key.toUtf8();
    if (qsizetype(sizeof address.sun_path) < name.size() + 1) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::copy(name.begin(), name.end(), address.sun_path + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        const int error = errno == EADDRINUSE ? EBUSY : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

void ReleaseName(qintptr claim) {
    if (claim >= 0) ::close(int(claim));
}

bool RemoveIfUnused(const QString& path) {
    const QByteArray name = NativeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {}, named {};
    bool removed = false;
    int error = 0;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error = errno ? errno : EINVAL;
    } else if (!lockWhole(fd, F_WRLCK)) {
        error = errno == EAGAIN || errno == EACCES ? EBUSY : ENOLCK;
    } else if (::lstat(name.constData(), &named) != 0 || named.st_dev != opened.st_dev ||
               named.st_ino != opened.st_ino) {
        // Another file took the name meanwhile: not the one found unused.
        error = EBUSY;
    } else {
        removed = ::unlink(name.constData()) == 0;
        error = errno;
    }
    ::close(fd);
    if (!removed) errno = error;
    return removed;
}

}  // namespace platform
