#pragma once
// Sets or clears an attribute of a file or folder (FS_IMMUTABLE_FL,
// FS_APPEND_FL), as chattr(1) does: an immutable folder refuses even root,
// for whom permissions alone refuse nothing. False where the file system
// does not take it.
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

inline bool SetFileAttribute(const QString& path, int flag, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? flags | flag : flags & ~flag;
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// Gives the file, or takes away, the attribute that refuses its removal
// whoever asks: here the immutable one (chattr +i), as Windows' read-only one
// does there. False where it cannot be set.
inline bool SetRemovalRefused(const QString& path, bool on) { return SetFileAttribute(path, FS_IMMUTABLE_FL, on); }
