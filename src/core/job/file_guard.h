#pragma once
// What the program last saw of each file of the open job, so that it never
// writes over a file another program changed since, nor over one it could
// not read.
#include <QString>
#include <QtGlobal>

struct FileStamp {
    bool exists = false;
    bool regular = false;
    bool readOnly = false;  // no write permission bit at all
    qint64 size = 0;
    qint64 modifiedNs = 0;
    // The inode's change time: a rewrite that puts the size and modification
    // time back (touch -r) cannot put this back.
    qint64 changedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    // Read-only is a property of the file, not a sign of another writer.
    bool sameFile(const FileStamp& o) const { return sameButChangeTime(o) && changedNs == o.changedNs; }
    // All but the change time, which a change of mode or of links moves too:
    // then the content decides.
    bool sameButChangeTime(const FileStamp& o) const {
        return exists == o.exists && regular == o.regular && size == o.size && modifiedNs == o.modifiedNs &&
               inode == o.inode && device == o.device;
    }
};

FileStamp StampOf(const QString& path);

// The file as read (or written, or removed) by this program just now.
void NoteFileSeen(const QString& path);
// The file was refused when read: it is never written over while it stays so.
void NoteFileRefused(const QString& path);
// Forget every file (entering another job).
void ForgetSeenFiles();

enum class FileGuard {
    Ok,
    Changed,   // another program changed, made or removed it since it was seen
    Refused,   // it could not be read, and is still that file
    ReadOnly,  // it may not be written
};
FileGuard CheckBeforeWrite(const QString& path);
