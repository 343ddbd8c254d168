#include "job/own_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/durable_write.h"
#include "common/state.h"
#include "common/textfile.h"

namespace {

const QByteArray kHead = "Vardenel own files 1";
// Versions kept of each file: an undo of a cut store puts an earlier one back.
constexpr int kVersionsKept = 4;
// How long a note tries for the record's lock: other windows hold it only
// while they rewrite the record.
constexpr int kLockTries = 5;
constexpr useconds_t kLockPauseUs = 10000;

std::function<void()>& beforeWrite() {
    static std::function<void()> hook;
    return hook;
}

struct Version {
    QByteArray digest;  // hex
    QString file;       // relative to the data folder
};

QString recordPath() {
    const QString folder = State().ProgramFolder;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kOwnFilesRecordName));
}

// The file's name in the record: relative to the data folder, empty for a
// file outside it. The folder carried elsewhere keeps its record.
QString keyOf(const QString& path) {
    const QString folder = State().ProgramFolder;
    if (folder.isEmpty()) return {};
    const QString rel = QDir(folder).relativeFilePath(QFileInfo(path).absoluteFilePath());
    if (rel.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(rel) || rel.contains(QLatin1Char('\n'))) return {};
    return rel;
}

bool isHexDigest(const QByteArray& text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The versions a record or a note holds, oldest first. One spoiled anywhere
// keeps only the lines that are sound: a line lost only brings a question
// back.
void readVersions(const QString& file, std::vector<Version>* out) {
    const BytesReadResult b = ReadFileBytes(file);
    if (!b.ok) return;
    const QList<QByteArray> lines = b.bytes.split('\n');
    if (lines.isEmpty() || lines[0] != kHead) return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype tab = lines[i].indexOf('\t');
        if (tab < 0) continue;
        const QByteArray digest = lines[i].left(tab);
        const QString name = QString::fromUtf8(lines[i].mid(tab + 1));
        if (!isHexDigest(digest) || name.isEmpty() || name.contains(QChar::ReplacementCharacter)) continue;
        out->push_back({digest, name});
    }
}

QByteArray bytesOf(const std::vector<Version>& versions) {
    QByteArray bytes = kHead + '\n';
    for (const Version& v : versions) bytes += v.digest + '\t' + v.file.toUtf8() + '\n';
    return bytes;
}

// The notes beside the record not yet folded into it, oldest first: only
// names this program gives them. Each is renamed into place whole.
QStringList notesBeside(const QDir& folder) {
    const QString name = QString::fromLatin1(kOwnFilesRecordName);
    QFileInfoList found;
    for (const QFileInfo& f :
         folder.entryInfoList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (durable::ownSideNameTarget(f.fileName(), "note") == name) found << f;
    std::stable_sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified().toMSecsSinceEpoch() < b.lastModified().toMSecsSinceEpoch();
    });
    QStringList paths;
    for (const QFileInfo& f : found) paths << f.absoluteFilePath();
    return paths;
}

// Writes the versions whole under a new note's name beside the record.
QString writeNote(const QDir& folder, const std::vector<Version>& versions) {
    const QString note = durable::sideName(QFileInfo(folder.filePath(QString::fromLatin1(kOwnFilesRecordName))), "note");
    return WriteFileBytes(note, bytesOf(versions));
}

// The record's own lock file, taken without waiting on anyone for long: no
// other program uses it, and another window holds it only for a rewrite.
class RecordLock {
public:
    enum class Got { Held, Busy, NoLock };
    explicit RecordLock(const QDir& folder) {
        const QByteArray path = QFile::encodeName(folder.filePath(QString::fromLatin1(kOwnFilesLockName)));
        // Non-blocking: a FIFO put at its name cannot hang the window.
        fd_ = ::open(path.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        // Where it cannot be made (a folder that takes no new file), the
        // record cannot be written either.
        if (fd_ < 0) return;
        for (int tried = 0;; ++tried) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                got_ = Got::Held;
                return;
            }
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) return;
            if (tried + 1 >= kLockTries) {
                got_ = Got::Busy;
                return;
            }
            ::usleep(kLockPauseUs);
        }
    }
    ~RecordLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;
    Got got() const { return got_; }

private:
    int fd_ = -1;
    Got got_ = Got::NoLock;
};

// Rewrites the record with change applied to what it and the notes beside it
// hold, the notes it folded in removed after. A note (noted: its file) is
// kept: where the record cannot be written, as one note of it all. Empty
// when done, else why not.
QString rewrite(const std::function<void(std::vector<Version>&)>& change, const QString& noted) {
    const bool keep = !noted.isEmpty();
    const QDir folder(State().ProgramFolder);
    const QString record = recordPath();
    std::vector<Version> versions;
    readVersions(record, &versions);
    const QStringList notes = notesBeside(folder);
    for (const QString& n : notes) readVersions(n, &versions);
    const size_t read = versions.size();
    change(versions);
    // Nothing new to note, nothing to forget.
    if (versions.size() == read && (notes.isEmpty() || !keep)) return {};
    // Newest last, each version once; a file gone (a deleted job) is forgotten.
    std::map<QString, int> newer;
    std::set<std::pair<QByteArray, QString>> seen;
    std::vector<Version> kept;
    for (auto v = versions.rbegin(); v != versions.rend(); ++v) {
        if (!seen.insert({v->digest, v->file}).second || newer[v->file]++ >= kVersionsKept) continue;
        if (v->file != noted && !QFileInfo::exists(folder.filePath(v->file))) continue;
        kept.insert(kept.begin(), *v);
    }
    if (const auto hook = beforeWrite()) hook();
    QString why = WriteFileBytes(record, bytesOf(kept));
    if (!why.isEmpty() && keep) why = writeNote(folder, kept);
    if (!why.isEmpty()) return why;
    for (const QString& n : notes) QFile::remove(n);
    return {};
}

// What a write of the record cut short left beside it: every writer of the
// record holds its lock, so none is under way.
void removeCutRecordWrites(const QDir& folder) {
    const QString name = QString::fromLatin1(kOwnFilesRecordName);
    for (const QString& n : folder.entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (durable::ownSideNameTarget(n, "tmp") == name || durable::ownSideNameTarget(n, "old") == name)
            QFile::remove(folder.filePath(n));
}

}  // namespace

bool IsOwnVersion(const QString& path, const QByteArray& digest) {
    const QString key = keyOf(path), record = recordPath();
    if (key.isEmpty() || record.isEmpty()) return false;
    const QByteArray hex = digest.toHex();
    // The notes before the record: one folded in meanwhile is in the record
    // by the time it is gone.
    std::vector<Version> versions;
    for (const QString& n : notesBeside(QDir(State().ProgramFolder))) readVersions(n, &versions);
    readVersions(record, &versions);
    for (const Version& v : versions)
        if (v.file == key && v.digest == hex) return true;
    return false;
}

bool NoteOwnVersion(const QString& path, const QByteArray& digest) {
    const QString key = keyOf(path);
    if (key.isEmpty() || recordPath().isEmpty()) return false;
    const Version made{digest.toHex(), key};
    const QDir folder(State().ProgramFolder);
    const RecordLock lock(folder);
    // Another window is rewriting the record: the note waits beside it.
    if (lock.got() == RecordLock::Got::Busy) return writeNote(folder, {made}).isEmpty();
    if (lock.got() == RecordLock::Got::Held) removeCutRecordWrites(folder);
    const auto note = [&](std::vector<Version>& versions) {
        if (versions.empty() || versions.back().file != made.file || versions.back().digest != made.digest)
            versions.push_back(made);
    };
    return rewrite(note, key).isEmpty();
}

QString ForgetOwnVersions(const QStringList& paths) {
    if (recordPath().isEmpty()) return {};
    QStringList keys;
    for (const QString& p : paths)
        if (const QString k = keyOf(p); !k.isEmpty()) keys << k;
    const QDir folder(State().ProgramFolder);
    const RecordLock lock(folder);
    if (lock.got() == RecordLock::Got::Busy)
        return QStringLiteral("ほかのウィンドウがこの記録を書き換えているところです。少しおいてから、やり直してください。");
    if (lock.got() == RecordLock::Got::Held) removeCutRecordWrites(folder);
    return rewrite(
        [&](std::vector<Version>& versions) {
            std::erase_if(versions, [&](const Version& v) { return keys.contains(v.file); });
        },
        {});
}

bool OwnVersionsCanBeKept() {
    const QString record = recordPath();
    if (record.isEmpty() || WriteStepFails(record, WriteStep::Open)) return false;
    return ::faccessat(AT_FDCWD, QFile::encodeName(State().ProgramFolder).constData(), W_OK, AT_EACCESS) == 0;
}

void SetOwnFilesBeforeWrite(std::function<void()> hook) { beforeWrite() = std::move(hook); }
