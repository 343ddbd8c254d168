#pragma once
// What the file system tells of a name or an open file: what lies there,
// its size and times, which file it is, and whose.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

// A user as the file system names a file's owner: the user number on POSIX,
// the account's security identifier (its "S-1-5-..." text) on Windows. Only
// compared, kept in texts and turned into a name.
struct UserId {
    QByteArray key;
    bool operator==(const UserId&) const = default;
    bool known() const { return !key.isEmpty(); }
};

// The user this process runs as (its effective user).
UserId CurrentUser();
// A user's name, else the key itself (a user number, a SID).
QString UserNameOf(const UserId& user);

enum class FileKind { Regular, Folder, Link, Pipe, Device, Socket, Other };

struct FileStatus {
    FileKind kind = FileKind::Other;
    // The permission bits with set-id and sticky (07777) on POSIX; on
    // Windows 0666 (a folder 0777), or 0444 where the read-only attribute is
    // set.
    quint32 permissions = 0;
    qint64 size = 0;
    // Since the epoch, in whole seconds and their nanoseconds.
    qint64 modifiedSeconds = 0;
    qint32 modifiedNanoseconds = 0;
    // The status change (Windows: NTFS's change time, else the last write).
    qint64 changedSeconds = 0;
    qint32 changedNanoseconds = 0;
    // Which file it is: device and inode, or the volume and the file's index.
    quint64 device = 0;
    quint64 inode = 0;
    quint64 links = 1;
    UserId owner;
    UserId group;  // POSIX's group; none on Windows

    bool regular() const { return kind == FileKind::Regular; }
    bool folder() const { return kind == FileKind::Folder; }
    bool link() const { return kind == FileKind::Link; }
    bool sameFile(const FileStatus& o) const { return device == o.device && inode == o.inode; }
};

enum class Links { Followed, NotFollowed };

// The status of what lies at path; false with errno set (ENOENT, ENOTDIR,
// EACCES, ...) where it cannot be told.
bool StatusOf(const QString& path, Links links, FileStatus* status);
// The status of an open file (a descriptor of the C library's).
bool StatusOfOpen(int fd, FileStatus* status);

}  // namespace platform
