/*
 * Opens, reads, writes and removes files through raw descriptors, and locks whole files with
 * open-file-description locks, which belong to the descriptor rather than the process. Two
 * descriptors in one program therefore contend for them. FlockedElsewhere asks separately about
 * flock locks. Both OpenFilesCanBeReplaced and HeldFilesCanBeRemoved answer yes on this system.
 */
#include "platform/file_lock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The zero-initialized l_start and l_len mean from offset 0 to the end, however far the file
// grows.
struct flock wholeFile(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return fl;
}

}  // namespace

int CreateNewFile(const QString& path, bool readable) {
    // O_EXCL makes this fail where the path already exists; mode 0644 is narrowed by the umask.
    return ::open(native(path).constData(), (readable ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

int OpenToLook(const QString& path) {
    // Only a regular file is opened: opening a pipe, even without blocking,
    // lets through a program blocked writing into it.
    struct stat st {};
    // lstat does not follow a link, so a link gives ELOOP and any other non-regular file gives
    // ENXIO. Where lstat fails, open reports its own error.
    if (::lstat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISLNK(st.st_mode) ? ELOOP : ENXIO;
        return -1;
    }
    return ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

void CloseFile(int fd) { ::close(fd); }

qint64 ReadSome(int fd, char* data, qint64 size) { return ::read(fd, data, size_t(size)); }

qint64 WriteSome(int fd, const char* data, qint64 size) { return ::write(fd, data, size_t(size)); }

bool RemoveFile(const QString& path) { return ::unlink(native(path).constData()) == 0; }

bool RemoveAndClose(int fd, const QString& path) {
    const bool removed = RemoveFile(path);
    // errno is saved and restored around the close so the caller sees unlink's error.
    const int error = errno;
    CloseFile(fd);
    errno = error;
    return removed;
}

LockState TakeFileLock(int fd, LockKind kind) {
    struct flock fl = wholeFile(kind == LockKind::Shared ? F_RDLCK : F_WRLCK);
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return LockState::Free;
    // EAGAIN or EACCES means another description holds a conflicting lock; any other failure gives
    // None.
    return errno == EAGAIN || errno == EACCES ? LockState::Held : LockState::None;
}

LockSeen ProbeFileLock(int fd) {
    LockSeen seen;
    struct flock fl = wholeFile(F_WRLCK);
    // Asking with F_WRLCK finds any lock at all; fl comes back as F_UNLCK where none is held. If
    // the call fails, seen is returned as default-constructed.
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return seen;
    seen.holder = fl.l_pid;
    seen.shared = fl.l_type == F_RDLCK;
    seen.state = fl.l_type == F_UNLCK ? LockState::Free : LockState::Held;
    return seen;
}

bool OpenFilesCanBeReplaced() { return true; }

bool HeldFilesCanBeRemoved() { return true; }

bool FlockedElsewhere(int fd) {
    // When it succeeds, this description keeps the exclusive flock. Errors other than EWOULDBLOCK
    // give false.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return false;
    return errno == EWOULDBLOCK;
}

}  // namespace platform
