#include "job/own_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <map>
#include <utility>
#include <vector>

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

struct Version {
    QByteArray digest;  // hex
    QString file;       // relative to the data folder
};

QString recordPath() {
    const QString folder = State().ProgramFolder;
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kOwnFilesRecordName));
}

// The file's name in the record: relative to the data folder, empty for a
// file outside it.
QString keyOf(const QString& path) {
    const QString folder = State().ProgramFolder;
    if (folder.isEmpty()) return {};
    const QString rel = QDir(folder).relativeFilePath(QFileInfo(path).absoluteFilePath());
    return rel.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(rel) ? QString() : rel;
}

bool isHexDigest(const QByteArray& text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The record's versions, oldest first. A record spoiled anywhere keeps only
// the lines that are sound: a line lost only brings a question back.
std::vector<Version> readRecord(const QString& record) {
    std::vector<Version> out;
    const BytesReadResult b = ReadFileBytes(record);
    if (!b.ok) return out;
    const QList<QByteArray> lines = b.bytes.split('\n');
    if (lines.isEmpty() || lines[0] != kHead) return out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype tab = lines[i].indexOf('\t');
        if (tab < 0) continue;
        const QByteArray digest = lines[i].left(tab);
        const QString file = QString::fromUtf8(lines[i].mid(tab + 1));
        if (!isHexDigest(digest) || file.isEmpty() || file.contains(QChar::ReplacementCharacter)) continue;
        out.push_back({digest, file});
    }
    return out;
}

// Holds the data folder's own lock while the record is read and written
// again, so that two windows noting at once lose neither note. Where the
// folder takes no lock, the notes go on without it.
class FolderLock {
public:
    explicit FolderLock(const QString& folder)
        : fd_(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

}  // namespace

bool IsOwnVersion(const QString& path, const QByteArray& digest) {
    const QString key = keyOf(path), record = recordPath();
    if (key.isEmpty() || record.isEmpty()) return false;
    const QByteArray hex = digest.toHex();
    for (const Version& v : readRecord(record))
        if (v.file == key && v.digest == hex) return true;
    return false;
}

void NoteOwnVersion(const QString& path, const QByteArray& digest) {
    const QString key = keyOf(path), record = recordPath();
    if (key.isEmpty() || record.isEmpty() || key.contains(QLatin1Char('\n'))) return;
    const QByteArray hex = digest.toHex();
    FolderLock lock(State().ProgramFolder);
    std::vector<Version> versions = readRecord(record);
    if (!versions.empty() && versions.back().file == key && versions.back().digest == hex) return;
    // Newest last, each version once; a file gone (a deleted job) is forgotten.
    std::erase_if(versions, [&](const Version& v) { return v.file == key && v.digest == hex; });
    versions.push_back({hex, key});
    const QDir folder(State().ProgramFolder);
    std::map<QString, int> newer;
    std::vector<Version> kept;
    for (auto v = versions.rbegin(); v != versions.rend(); ++v) {
        if (newer[v->file]++ >= kVersionsKept) continue;
        if (v->file != key && !QFileInfo::exists(folder.filePath(v->file))) continue;
        kept.insert(kept.begin(), *v);
    }
    // What a write of the record cut short left beside it: every writer
    // holds the folder's lock, so none is under way.
    const QString name = QString::fromLatin1(kOwnFilesRecordName);
    for (const QString& n : folder.entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (durable::ownSideNameTarget(n, "tmp") == name || durable::ownSideNameTarget(n, "old") == name)
            QFile::remove(folder.filePath(n));
    QByteArray bytes = kHead + '\n';
    for (const Version& v : kept) bytes += v.digest + '\t' + v.file.toUtf8() + '\n';
    // A record that cannot be written only brings the question back.
    static_cast<void>(WriteFileBytes(record, bytes));
}
