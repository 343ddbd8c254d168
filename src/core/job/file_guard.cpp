#include "job/file_guard.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <map>

#include <sys/stat.h>

#include "common/cp932.h"
#include "common/state.h"
#include "job/job_lock.h"

namespace {

struct Seen {
    FileStamp stamp;
    QByteArray digest;  // of the bytes as seen; empty when absent or unreadable
    bool refused = false;
    bool restoreOnly = false;  // refused for what it holds, not its encoding
};

std::map<QString, Seen>& seenFiles() {
    static std::map<QString, Seen> files;
    static const bool registered = [] {
        RegisterJobReset(ForgetSeenFiles);
        return true;
    }();
    (void)registered;
    return files;
}

QByteArray digestOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

QByteArray digestOf(const QString& path) {
    const BytesReadResult b = ReadFileBytes(path);
    return b.ok ? digestOf(b.bytes) : QByteArray();
}

std::vector<std::pair<QString, QString>>& readFrom() {
    static std::vector<std::pair<QString, QString>> from;
    return from;
}

// The bytes the job's file at path reads as.
BytesReadResult readAsShown(const QString& path) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    for (const auto& [target, from] : readFrom()) {
        if (target != abs) continue;
        return from.isEmpty() ? MissingFileRead() : ReadFileBytes(from);
    }
    return ReadFileBytes(path);
}

// A file in another encoding is saved back; one whose lines are spoiled (a
// copy cut short, a line added) only a copy of it as it was puts right.
QString wayOut(bool restoreOnly) {
    return (restoreOnly ? QStringLiteral("このファイルを元のファイル（バックアップやコピー）に戻してから、件名を開き直してください。")
                        : QStringLiteral("このファイルを Shift_JIS（CP932）、改行 CR LF のテキストで保存し直すか、"
                                         "元のファイルに戻してから、件名を開き直してください。")) +
           QStringLiteral("それまでは計算結果の保存も削除もできません。\n"
                          "ファイルを別の場所に移したり削除したりすると、保存したケースが失われます。");
}

Seen lookNow(const QString& path) {
    const FileStamp s = StampOf(path);
    return Seen{s, s.exists && s.regular ? digestOf(path) : QByteArray(), false};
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

TextReadResult ReadJobText(const QString& path, const LinesCheck& check, JobRead use) {
    // Stamped before the read: a change made while it reads shows as a change.
    Seen seen{StampOf(path), {}, true};
    const BytesReadResult b = readAsShown(path);
    TextReadResult r;
    bool lookalike = false;
    if (b.ok) {
        seen.digest = digestOf(b.bytes);
        // An editor's UTF-8 save is refused even where its bytes are also
        // CP932: read as CP932 it would show garbled captions, and the next
        // store would write CP932 lines beside the UTF-8 ones.
        if (ReadsAsUtf8(b.bytes)) {
            r.error = Utf8FileReason(b.bytes);
            lookalike = DecodeCp932(b.bytes).has_value();
        } else {
            r = DecodeTextLines(b.bytes);
        }
        if (r.ok && check) {
            r.error = check(r.lines);
            r.ok = r.error.isEmpty();
            seen.restoreOnly = !r.ok;
        }
    } else {
        r.missing = b.missing;
        r.error = b.error;
    }
    seen.refused = !r.ok && !r.missing;
    if (seen.refused) r.error += QLatin1Char('\n') + wayOut(seen.restoreOnly);
    // After the way out that holds for a UTF-8 save: the rarer one.
    if (lookalike) r.error += QLatin1Char('\n') + Utf8LookalikeHint();
    if (r.ok && use == JobRead::Looked) return r;
    seenFiles()[path] = seen;
    JobLockFileSeen(path);
    return r;
}

void ReadJobFilesAsBefore(std::vector<std::pair<QString, QString>> from) { readFrom() = std::move(from); }

QString UnreadableFileWayOut(const QString& path) {
    const auto it = seenFiles().find(path);
    return wayOut(it != seenFiles().end() && it->second.restoreOnly);
}

void NoteFileWritten(const QString& path) {
    seenFiles()[path] = lookNow(path);
    JobLockFileSeen(path);
}

void NoteFileSighted(const QString& path) {
    if (!seenFiles().count(path)) seenFiles()[path] = lookNow(path);
}

void ForgetSeenFiles() {
    auto& files = seenFiles();
    for (auto it = files.begin(); it != files.end();) {
        if (StampOf(it->first).sameFile(it->second.stamp))
            ++it;
        else
            it = files.erase(it);
    }
}

FileGuard CheckBeforeWrite(const QString& path) {
    // Whatever became of the folder since: another window may have the job now.
    if (!JobLockHeldHere(JobFilePathFor(State().JobName))) return FileGuard::NotHeld;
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
