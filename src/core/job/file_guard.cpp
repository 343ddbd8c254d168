#include "job/file_guard.h"

#include <QCryptographicHash>
#include <QFile>
#include <map>

#include "common/textfile.h"

#include <sys/stat.h>

namespace {

struct Seen {
    FileStamp stamp;
    QByteArray digest;  // of the bytes as seen; empty when absent or unreadable
    bool refused = false;
};

std::map<QString, Seen>& seenFiles() {
    static std::map<QString, Seen> files;
    return files;
}

QByteArray digestOf(const QString& path) {
    const BytesReadResult b = ReadFileBytes(path);
    return b.ok ? QCryptographicHash::hash(b.bytes, QCryptographicHash::Sha256) : QByteArray();
}

void note(const QString& path, bool refused) {
    const FileStamp s = StampOf(path);
    seenFiles()[path] = Seen{s, s.exists && s.regular ? digestOf(path) : QByteArray(), refused};
}

}  // namespace

FileStamp StampOf(const QString& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    s.readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    s.size = st.st_size;
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    s.inode = st.st_ino;
    s.device = st.st_dev;
    return s;
}

void NoteFileSeen(const QString& path) { note(path, false); }

void NoteFileRefused(const QString& path) { note(path, true); }

void ForgetSeenFiles() { seenFiles().clear(); }

FileGuard CheckBeforeWrite(const QString& path) {
    const FileStamp now = StampOf(path);
    auto it = seenFiles().find(path);
    if (it != seenFiles().end()) {
        Seen& seen = it->second;
        if (!now.sameFile(seen.stamp)) {
            // Only the change time moved (a change of mode, a link): the
            // file is the one seen if its bytes are.
            if (!now.sameButChangeTime(seen.stamp) || seen.digest.isEmpty() || digestOf(path) != seen.digest)
                return FileGuard::Changed;
            seen.stamp = now;
        }
        if (seen.refused) return FileGuard::Refused;
    }
    if (now.exists && (!now.regular || now.readOnly)) return now.regular ? FileGuard::ReadOnly : FileGuard::Refused;
    return FileGuard::Ok;
}
