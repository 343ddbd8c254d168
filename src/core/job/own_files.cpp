#include "job/own_files.h"

#include <QCryptographicHash>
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
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/durable_write.h"
#include "common/file_moves.h"
#include "common/new_bytes_hook.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "common/ui_seam.h"
#include "job/job_file.h"

namespace {

// Since 2 each line says what it is and carries the stamp that orders it:
// "<stamp>\t<kind>\t<digest>\t<file>". A record of 1 ("<digest>\t<file>")
// knows neither: its lines are older than every stamped one, of a kind
// unknown.
const QByteArray kHead = "Vardenel own files 2";
const QByteArray kFirstHead = "Vardenel own files 1";
// Versions kept of each file: an undo of a cut store puts an earlier one back.
constexpr int kVersionsKept = 4;
// How long a note tries for the record's lock: other windows hold it only
// while they rewrite the record.
constexpr int kLockTries = 5;
constexpr useconds_t kLockPauseUs = 10000;
// A version of a file not there is kept this long: a store under way notes
// its bytes before they take their name, and a new job's file is not there
// until then.
constexpr qint64 kNotThereKeptNs = qint64(24) * 3600 * 1000000000;
// Tries at a name for a note no file has.
constexpr int kNoteNameTries = 64;

std::function<void()>& beforeWrite() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& betweenReads() {
    static std::function<void()> hook;
    return hook;
}

// What a line stands for. A take-back forgets the answers (and the lines of
// unknown kind) noted before it; what the program wrote stays.
enum class Kind { Unknown, Written, Answer, Forget };

struct Version {
    QByteArray digest;  // hex; "-" for a take-back
    QString file;       // relative to the data folder
    Kind kind = Kind::Unknown;
    QByteArray stamp;   // empty in a record of the first version
};

const std::pair<Kind, QByteArray> kKindWords[] = {
    {Kind::Unknown, "unknown"}, {Kind::Written, "written"}, {Kind::Answer, "answer"}, {Kind::Forget, "forget"}};

QByteArray wordOf(Kind kind) {
    for (const auto& [k, word] : kKindWords)
        if (k == kind) return word;
    return {};
}

// Fixed widths, so that the bytes compare as the stamps do:
// "<nanoseconds, 20>.<process, 10>.<count, 10>".
constexpr int kStampSize = 42;

// A stamp later than every earlier one of this process: the clock, kept
// rising where it was set back, the process and a count.
QByteArray newStamp() {
    static qint64 last = 0;
    static quint32 count = 0;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    qint64 ns = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (ns <= last) ns = last + 1;
    last = ns;
    return QByteArray::number(ns).rightJustified(20, '0') + '.' +
           QByteArray::number(qint64(::getpid())).rightJustified(10, '0') + '.' +
           QByteArray::number(++count).rightJustified(10, '0');
}

bool isStamp(const QByteArray& text) {
    if (text.size() != kStampSize) return false;
    for (int i = 0; i < kStampSize; ++i)
        if (i == 20 || i == 31 ? text[i] != '.' : (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

qint64 nsOf(const QByteArray& stamp) { return stamp.isEmpty() ? 0 : stamp.left(20).toLongLong(); }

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

// One line of a record or note of the second version; false where spoiled.
bool parseLine(const QByteArray& line, Version* v) {
    qsizetype tabs[3];
    qsizetype from = 0;
    for (qsizetype& t : tabs) {
        t = line.indexOf('\t', from);
        if (t < 0) return false;
        from = t + 1;
    }
    const QByteArray stamp = line.left(tabs[0]), word = line.mid(tabs[0] + 1, tabs[1] - tabs[0] - 1);
    v->digest = line.mid(tabs[1] + 1, tabs[2] - tabs[1] - 1);
    v->file = QString::fromUtf8(line.mid(tabs[2] + 1));
    v->kind = Kind::Unknown;
    bool known = false;
    for (const auto& [k, w] : kKindWords)
        if (w == word) {
            v->kind = k;
            known = true;
        }
    v->stamp = stamp == "-" ? QByteArray() : stamp;
    return known && (stamp == "-" || isStamp(stamp)) &&
           (v->kind == Kind::Forget ? v->digest == "-" : isHexDigest(v->digest));
}

// The lines a record or a note holds, in the order they stand. One spoiled
// anywhere keeps only the lines that are sound: a line lost only brings a
// question back.
void readVersions(const QString& file, std::vector<Version>* out) {
    const BytesReadResult b = ReadFileBytes(file);
    if (!b.ok) return;
    const QList<QByteArray> lines = b.bytes.split('\n');
    const bool first = !lines.isEmpty() && lines[0] == kFirstHead;
    if (lines.isEmpty() || (!first && lines[0] != kHead)) return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        Version v;
        if (first) {
            const qsizetype tab = lines[i].indexOf('\t');
            if (tab < 0) continue;
            v.digest = lines[i].left(tab);
            v.file = QString::fromUtf8(lines[i].mid(tab + 1));
            if (!isHexDigest(v.digest)) continue;
        } else if (!parseLine(lines[i], &v)) {
            continue;
        }
        if (v.file.isEmpty() || v.file.contains(QChar::ReplacementCharacter)) continue;
        out->push_back(std::move(v));
    }
}

QByteArray bytesOf(const std::vector<Version>& versions) {
    QByteArray bytes = kHead + '\n';
    for (const Version& v : versions)
        bytes += (v.stamp.isEmpty() ? QByteArray("-") : v.stamp) + '\t' + wordOf(v.kind) + '\t' + v.digest + '\t' +
                 v.file.toUtf8() + '\n';
    return bytes;
}

// Oldest first by the stamps the program wrote (lines of a first record
// before all, in the order read), each take-back applied to what came before
// it and then dropped: what is known now.
std::vector<Version> settled(std::vector<Version> versions) {
    std::stable_sort(versions.begin(), versions.end(),
                     [](const Version& a, const Version& b) { return a.stamp < b.stamp; });
    std::vector<Version> known;
    for (Version& v : versions) {
        if (v.kind != Kind::Forget) {
            known.push_back(std::move(v));
            continue;
        }
        std::erase_if(known, [&](const Version& k) { return k.file == v.file && k.kind != Kind::Written; });
    }
    return known;
}

// What this start could not keep in the data folder, by record: known here
// until the program ends, and written with the next rewrite that succeeds.
std::map<QString, std::vector<Version>>& unkept() {
    static std::map<QString, std::vector<Version>> kept;
    return kept;
}

// The notes beside the record not yet folded into it: only names this
// program gives them. The order they were made in is the stamps' (a note of
// an earlier version has none: its file's time).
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

// Writes the versions whole beside the record under a name no file has: made
// under a name of its own, then moved to the note's name by a move that never
// replaces a file there (another note), with another random part where the
// name is taken. Empty when done, else why not.
QString writeNote(const QDir& folder, const std::vector<Version>& versions) {
    const QFileInfo record(folder.filePath(QString::fromLatin1(kOwnFilesRecordName)));
    const QByteArray bytes = bytesOf(versions);
    QString note = durable::sideName(record, "note"), made;
    if (const durable::Failure f = durable::writeBeside(note, {bytes}, &made); f.failed()) return f.why;
    for (int tried = 0; tried < kNoteNameTries; ++tried) {
        int error = 0;
        if (durable::moveNoReplace(made, note, &error)) {
            durable::syncFolder(folder.absolutePath());
            return {};
        }
        if (error != EEXIST) break;
        note = durable::sideName(record, "note");
    }
    ::unlink(QFile::encodeName(made).constData());
    return QStringLiteral("ファイルを作成できません。");
}

// The record's own lock file, taken without waiting on anyone for long: no
// other program uses it, and another window holds it only for a rewrite.
class RecordLock {
public:
    // Held; taken by another (or the lock failed: the same to a note);
    // something at its name this program cannot use (said once a start);
    // not made, the folder taking no new file (nothing else can be made either).
    enum class Got { Held, Taken, CannotOpen, NotMade };
    explicit RecordLock(const QDir& folder) {
        const QString name = folder.filePath(QString::fromLatin1(kOwnFilesLockName));
        const QByteArray path = QFile::encodeName(name);
        // Non-blocking: a FIFO put at its name cannot hang the window. Made
        // readable by all (a umask of 077 would keep colleagues sharing the
        // folder out of it); one found is used as it is, whoever made it.
        fd_ = ::open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_ >= 0) {
            ::fchmod(fd_, 0644);
        } else if (errno == EEXIST) {
            got_ = Got::CannotOpen;
            if (WriteStepFails(name, WriteStep::Open)) return;
            fd_ = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        } else {
            return;
        }
        // A folder, a FIFO, a device at its name: not this program's lock.
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return;
        got_ = Got::Taken;
        for (int tried = 0;; ++tried) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                got_ = Got::Held;
                return;
            }
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK || tried + 1 >= kLockTries) return;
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
    Got got_ = Got::NotMade;
};

// The data folders whose lock file a write of this start could not open, and
// those where that was said.
std::set<QString>& lockCannotOpen() {
    static std::set<QString> folders;
    return folders;
}

void sayIfLockCannotOpen() {
    static std::set<QString> said;
    const QString folder = State().ProgramFolder;
    if (!lockCannotOpen().count(folder) || !said.insert(folder).second) return;
    const QString lock = QString::fromLatin1(kOwnFilesLockName);
    const QString text =
        QStringLiteral("データフォルダ「%1」の「%2」を開けません。"
                       "文字コードの答えの記録「%3」を書き換えるときに使うファイルです。"
                       "開けないあいだは、記録を書き換えるかわりにそばにメモを残すため、"
                       "メモが増えるにつれて件名を開くのも保存するのも遅くなります。\n"
                       "「%2」を削除するか、名前を変えてください（フォルダやシンボリックリンクのときも同じです）。"
                       "ほかのユーザーのファイルで削除できないときは、そのユーザーか管理者に削除してもらってください。"
                       "そのあと記録を書き換えるときに、メモは記録にまとめられます。")
            .arg(QDir::toNativeSeparators(folder), lock, QString::fromLatin1(kOwnFilesRecordName));
    Ui().message({text, QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
}

// Rewrites the record, under its lock, with change applied to what it, the
// notes beside it and this start's memory hold, the notes it folded in
// removed after. A version noted (noted: its file) is kept: where the record
// cannot be written, as one note of it all, with the take-backs among lines,
// which the record left as it was still needs. Empty when done, else why not.
QString rewrite(const std::function<bool(std::vector<Version>&)>& change, const QString& noted,
                const std::vector<Version>& lines) {
    const QDir folder(State().ProgramFolder);
    const QString record = recordPath();
    std::vector<Version> versions;
    readVersions(record, &versions);
    const QStringList notes = notesBeside(folder);
    for (const QString& n : notes) readVersions(n, &versions);
    std::vector<Version>& memory = unkept()[record];
    versions.insert(versions.end(), memory.begin(), memory.end());
    versions = settled(std::move(versions));
    // Nothing new to note, nothing to forget, nothing to fold in.
    if (!change(versions) && notes.isEmpty() && memory.empty()) return {};
    // Newest last, each version once; a file long gone (a deleted job) is
    // forgotten.
    const qint64 now = nsOf(newStamp());
    std::map<QString, int> newer;
    std::set<std::pair<QByteArray, QString>> seen;
    std::vector<Version> kept;
    for (auto v = versions.rbegin(); v != versions.rend(); ++v) {
        if (!seen.insert({v->digest, v->file}).second || newer[v->file]++ >= kVersionsKept) continue;
        if (v->file != noted && now - nsOf(v->stamp) > kNotThereKeptNs && !QFileInfo::exists(folder.filePath(v->file)))
            continue;
        kept.insert(kept.begin(), *v);
    }
    if (const auto hook = beforeWrite()) hook();
    QString why = WriteFileBytes(record, bytesOf(kept));
    if (!why.isEmpty()) {
        for (const Version& v : lines)
            if (v.kind == Kind::Forget) kept.push_back(v);
        why = writeNote(folder, kept);
    }
    if (!why.isEmpty()) return why;
    memory.clear();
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

// Keeps the lines: in the record where its lock is held, else in a note
// beside it, else in this start's memory. change applies them to what is
// known and says whether that changed. False where only memory keeps them.
bool keep(const std::vector<Version>& lines, const std::function<bool(std::vector<Version>&)>& change,
          const QString& noted) {
    const QDir folder(State().ProgramFolder);
    const RecordLock lock(folder);
    if (lock.got() == RecordLock::Got::CannotOpen) lockCannotOpen().insert(State().ProgramFolder);
    QString why;
    if (lock.got() == RecordLock::Got::Held) {
        removeCutRecordWrites(folder);
        why = rewrite(change, noted, lines);
    } else {
        // Never rewritten without its lock: another window may be folding
        // notes in. What this start could not keep before goes with it.
        std::vector<Version>& memory = unkept()[recordPath()];
        std::vector<Version> all = memory;
        all.insert(all.end(), lines.begin(), lines.end());
        why = writeNote(folder, all);
        if (why.isEmpty()) memory.clear();
    }
    if (why.isEmpty()) return true;
    std::vector<Version>& memory = unkept()[recordPath()];
    memory.insert(memory.end(), lines.begin(), lines.end());
    return false;
}

bool noteVersion(const QString& path, const QByteArray& digest, Kind kind) {
    const QString key = keyOf(path);
    if (key.isEmpty() || recordPath().isEmpty()) return false;
    const Version made{digest.toHex(), key, kind, newStamp()};
    return keep({made},
                [&](std::vector<Version>& versions) {
                    // Known already as the file's newest, of the same kind.
                    for (auto v = versions.rbegin(); v != versions.rend(); ++v) {
                        if (v->file != made.file) continue;
                        if (v->digest == made.digest && v->kind == made.kind) return false;
                        break;
                    }
                    versions.push_back(made);
                    return true;
                },
                key);
}

// The new bytes of a file of the entered job, before they take its name.
void noteBeforeNamed(const QString& path, const QByteArray& bytes) {
    if (State().JobName.isEmpty() || recordPath().isEmpty() || EncodingOf(bytes) != TextEncoding::Either) return;
    const QString abs = QFileInfo(path).absoluteFilePath();
    for (const QString& file : JobFilesOf(State().JobName)) {
        if (QFileInfo(file).absoluteFilePath() != abs) continue;
        noteVersion(path, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256), Kind::Written);
        return;
    }
}

const bool registered = [] {
    SetBeforeNewBytesTakeName(noteBeforeNamed);
    return true;
}();

}  // namespace

bool IsOwnVersion(const QString& path, const QByteArray& digest) {
    const QString key = keyOf(path), record = recordPath();
    if (key.isEmpty() || record.isEmpty()) return false;
    const QByteArray hex = digest.toHex();
    // The notes before the record: one folded in meanwhile is in the record
    // by the time it is gone.
    std::vector<Version> versions;
    for (const QString& n : notesBeside(QDir(State().ProgramFolder))) readVersions(n, &versions);
    if (const auto hook = betweenReads()) hook();
    readVersions(record, &versions);
    const std::vector<Version>& memory = unkept()[record];
    versions.insert(versions.end(), memory.begin(), memory.end());
    for (const Version& v : settled(std::move(versions)))
        if (v.file == key && v.digest == hex) return true;
    return false;
}

bool NoteOwnVersion(const QString& path, const QByteArray& digest, OwnVersion how) {
    const bool kept = noteVersion(path, digest, how == OwnVersion::Written ? Kind::Written : Kind::Answer);
    sayIfLockCannotOpen();
    return kept;
}

bool ForgetOwnVersions(const QStringList& paths) {
    std::vector<Version> forgets;
    QStringList keys;
    for (const QString& p : paths)
        if (const QString k = keyOf(p); !k.isEmpty()) {
            forgets.push_back({"-", k, Kind::Forget, newStamp()});
            keys << k;
        }
    if (forgets.empty() || recordPath().isEmpty()) return true;
    const bool kept = keep(forgets,
                           [&](std::vector<Version>& versions) {
                               return std::erase_if(versions, [&](const Version& v) {
                                          return keys.contains(v.file) && v.kind != Kind::Written;
                                      }) > 0;
                           },
                           {});
    sayIfLockCannotOpen();
    return kept;
}

void SayIfOwnFilesLockCannotBeOpened() { sayIfLockCannotOpen(); }

bool OwnVersionsCanBeKept() {
    const QString record = recordPath();
    if (record.isEmpty() || WriteStepFails(record, WriteStep::Open)) return false;
    return ::faccessat(AT_FDCWD, QFile::encodeName(State().ProgramFolder).constData(), W_OK, AT_EACCESS) == 0;
}

void SetOwnFilesBeforeWrite(std::function<void()> hook) { beforeWrite() = std::move(hook); }

void SetOwnFilesBetweenReads(std::function<void()> hook) { betweenReads() = std::move(hook); }
