/*
 * Remembers, for each path, the stat stamp of the file as it was read or refused, and checks
 * before writing that the file is still the one seen then. Readers call NoteFileSeen or
 * NoteFileRefused. CheckBeforeWrite compares the path's current stamp against that record.
 */
#include "common/file_guard.h"

#include <QFile>
#include <map>

#include <sys/stat.h>

namespace {

struct Seen {
    FileStamp stamp;
    bool refused = false;
};

std::map<QString, Seen>& seenFiles() {
    static std::map<QString, Seen> files;
    return files;
}

}  // namespace

FileStamp StampOf(const QString& path) {
    FileStamp s;
    struct stat st {};
    // A path that stat cannot reach keeps the default stamp, with exists unset.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    s.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    s.size = st.st_size;
    // Seconds and nanoseconds folded into a single count of nanoseconds.
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.inode = st.st_ino;
    s.device = st.st_dev;
    return s;
}

void NoteFileSeen(const QString& path) { seenFiles()[path] = Seen{StampOf(path), false}; }

void NoteFileRefused(const QString& path) { seenFiles()[path] = Seen{StampOf(path), true}; }

void ForgetSeenFiles() { seenFiles().clear(); }

FileGuard CheckBeforeWrite(const QString& path) {
    const FileStamp now = StampOf(path);
    auto it = seenFiles().find(path);
    if (it != seenFiles().end()) {
        // Tested before the refused flag, so a file replaced since it was refused reports Changed.
        if (!now.sameFile(it->second.stamp)) return FileGuard::Changed;
        if (it->second.refused) return FileGuard::Refused;
    }
    // Applies whether or not the path was recorded: a non-regular file is Refused, a regular one
    // with no write bit is ReadOnly, and a missing file is Ok.
    if (now.exists && (!now.regular || now.readOnly)) return now.regular ? FileGuard::ReadOnly : FileGuard::Refused;
    return FileGuard::Ok;
}
