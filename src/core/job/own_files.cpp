#include "job/own_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <limits>
#include <optional>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <cerrno>

#include "common/command_companion.h"
#include "common/durable_write.h"
#include "common/file_owner.h"
#include "common/journal.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "common/ui_seam.h"
#include "job/job_file.h"
#include "platform/file_system.h"
#include "job/file_messages.h"
#include "job/job_lock.h"

namespace {

// ---- The job's own file --------------------------------------------------

const QString kHead = QStringLiteral("Vardenel job's own files 1");
const QString kNext = QStringLiteral("next");
// Said once the lines of the folder-wide record of earlier versions moved in.
const QString kMoved = QStringLiteral("moved");
// Versions kept of each file: an undo of a cut store puts an earlier one back.
constexpr int kVersionsKept = 4;
// Digests taken back, kept of each file, so that the folder-wide record of
// earlier versions does not bring them back.
constexpr int kTakenBackKept = 8;

// What a line stands for: a version the program wrote from its own reading
// or from bytes read through an answer, an answer, or a digest taken back.
enum class Kind { Written, WrittenOnAnswer, Answer, TakenBack };

const std::pair<Kind, QString> kKindWords[] = {{Kind::Written, QStringLiteral("written")},
                                               {Kind::WrittenOnAnswer, QStringLiteral("written-on-answer")},
                                               {Kind::Answer, QStringLiteral("answer")},
                                               {Kind::TakenBack, QStringLiteral("taken-back")}};

QString wordOf(Kind kind) {
    for (const auto& [k, word] : kKindWords)
        if (k == kind) return word;
    return {};
}

bool isHexDigest(const QByteArray& text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

struct Line {
    qint64 count = 0;  // the job's write that made it; 0: moved from the folder-wide record
    Kind kind = Kind::Written;
    QByteArray digest;  // hex
    QString key;        // "job", or the item file's ending ("_Moya.text")
};

struct Knowledge {
    qint64 next = 1;
    bool moved = false;
    std::vector<Line> lines;  // in the order of their counts
};

// What a line lost only brings a question back: a spoiled line is dropped,
// a spoiled head drops all.
Knowledge parse(const QByteArray& bytes) {
    Knowledge k;
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    if (lines.isEmpty() || QString::fromLatin1(lines[0]) != kHead) return k;
    qint64 highest = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f.size() == 2 && QString::fromLatin1(f[0]) == kNext) {
            bool ok = false;
            const qint64 n = f[1].toLongLong(&ok);
            if (ok && n > 0) k.next = n;
            continue;
        }
        if (f.size() == 1 && QString::fromLatin1(f[0]) == kMoved) {
            k.moved = true;
            continue;
        }
        if (f.size() != 4) continue;
        Line line;
        bool ok = false;
        line.count = f[0].toLongLong(&ok);
        bool known = false;
        for (const auto& [kind, word] : kKindWords)
            if (QString::fromLatin1(f[1]) == word) {
                line.kind = kind;
                known = true;
            }
        line.digest = f[2];
        line.key = QString::fromLatin1(f[3]);
        if (!ok || line.count < 0 || !known || !isHexDigest(line.digest) || line.key.isEmpty()) continue;
        highest = std::max(highest, line.count);
        k.lines.push_back(std::move(line));
    }
    // A count at the top of its range (a hand edit) leaves no next one:
    // the next write numbers the lines anew (renumber).
    k.next = std::max(k.next, highest < std::numeric_limits<qint64>::max() ? highest + 1 : highest);
    std::stable_sort(k.lines.begin(), k.lines.end(), [](const Line& a, const Line& b) { return a.count < b.count; });
    return k;
}

// The counts only order the lines: where no next count is left, they are
// numbered anew from 1 in the same order (a line moved from the folder-wide
// record keeps its 0). Never a count that wraps.
constexpr qint64 kLastCount = std::numeric_limits<qint64>::max() - 1;
void renumberIfFull(Knowledge* k, size_t adding) {
    if (k->next <= kLastCount - qint64(adding)) return;
    std::stable_sort(k->lines.begin(), k->lines.end(), [](const Line& a, const Line& b) { return a.count < b.count; });
    qint64 n = 1;
    for (Line& l : k->lines)
        if (l.count > 0) l.count = n++;
    k->next = n;
}

QStringList linesOf(const Knowledge& k) {
    QStringList out{kHead, kNext + QLatin1Char('\t') + QString::number(k.next)};
    if (k.moved) out << kMoved;
    for (const Line& l : k.lines)
        out << QStringLiteral("%1\t%2\t%3\t%4").arg(l.count).arg(wordOf(l.kind), QString::fromLatin1(l.digest), l.key);
    return out;
}

// A file's key and a digest.
using KeyedDigest = std::pair<QString, QByteArray>;

// The newest versions and take-backs of each file, in the order of their
// counts; a take-back of what the folder-wide record still holds (inRecord)
// stays whatever its age, or the record would bring it back.
void prune(Knowledge* k, const std::set<KeyedDigest>& inRecord) {
    std::stable_sort(k->lines.begin(), k->lines.end(), [](const Line& a, const Line& b) { return a.count < b.count; });
    std::map<std::pair<QString, bool>, int> newer;
    std::set<std::tuple<QString, QByteArray, Kind>> seen;
    std::vector<Line> kept;
    for (auto l = k->lines.rbegin(); l != k->lines.rend(); ++l) {
        const bool takenBack = l->kind == Kind::TakenBack;
        if (!seen.insert({l->key, l->digest, l->kind}).second) continue;
        if (newer[{l->key, takenBack}]++ >= (takenBack ? kTakenBackKept : kVersionsKept) &&
            !(takenBack && inRecord.count({l->key, l->digest})))
            continue;
        kept.push_back(*l);
    }
    std::reverse(kept.begin(), kept.end());
    k->lines = std::move(kept);
}

// A file of a job: the job, and the file's key in the job's own file.
struct JobsFile {
    QString job;
    QString key;
};

std::optional<JobsFile> jobsFileOf(const QString& path) {
    const QString folder = State().ProgramFolder;
    if (folder.isEmpty()) return std::nullopt;
    const QFileInfo f(path);
    const QString dir = f.absolutePath(), name = f.fileName();
    if (dir == QFileInfo(folder).absoluteFilePath()) {
        if (IsValidJobName(name)) return JobsFile{name, QStringLiteral("job")};
        return std::nullopt;
    }
    if (dir != QFileInfo(DataFileFolder()).absoluteFilePath()) return std::nullopt;
    for (const DesignItem& it : DesignItems()) {
        const QString suffix = QString::fromUtf8(it.fileSuffix);
        if (name.endsWith(suffix) && IsValidJobName(name.chopped(suffix.size())))
            return JobsFile{name.chopped(suffix.size()), suffix};
    }
    return std::nullopt;
}

// What lies at the job's own file's name.
struct AtName {
    enum class State { Absent, File, Unusable } state = State::Absent;
    // Unusable: why, in the words of its message.
    FileMessages::OwnFilesFault fault = FileMessages::OwnFilesFault::NotAFile;
    QString detail;  // NotAFile: フォルダ, 名前付きパイプ …; a failed read or write: why
    QString owner;   // Unreadable, Unwritable: the file's owner
    platform::UserId uid;  // File: its owner
    Knowledge known;
};

// The file read, kept while it is the same file.
struct Cached {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0, changedNs = 0;
    platform::UserId uid;
    AtName at;
};

std::map<QString, Cached>& cache() {
    static std::map<QString, Cached> c;
    return c;
}

qint64 modifiedNsOf(const platform::FileStatus& st) { return st.modifiedSeconds * 1000000000 + st.modifiedNanoseconds; }
qint64 changedNsOf(const platform::FileStatus& st) { return st.changedSeconds * 1000000000 + st.changedNanoseconds; }

AtName unusable(FileMessages::OwnFilesFault fault, const QString& detail = {}, const QString& owner = {}) {
    AtName at;
    at.state = AtName::State::Unusable;
    at.fault = fault;
    at.detail = detail;
    at.owner = owner;
    return at;
}

// Looks at the name without opening anything but a regular file: a pipe
// put there is never opened (a program writing into it would be let through).
AtName lookAt(const QString& path) {
    platform::FileStatus st;
    if (!platform::StatusOf(path, platform::Links::NotFollowed, &st)) {
        cache().erase(path);
        return {};
    }
    if (!st.regular()) return unusable(FileMessages::OwnFilesFault::NotAFile, FileMessages::KindWord(st.kind));
    Cached& c = cache()[path];
    if (c.device == st.device && c.inode == st.inode && c.size == st.size && c.modifiedNs == modifiedNsOf(st) &&
        c.changedNs == changedNsOf(st) && c.uid == st.owner)
        return c.at;
    c = Cached{st.device, st.inode, st.size, modifiedNsOf(st), changedNsOf(st), st.owner, {}};
    const BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) {
        // Said as what it is: another user's file this user may not read,
        // one larger than the program reads, or a read that failed.
        const AtName seen = b.denied      ? unusable(FileMessages::OwnFilesFault::Unreadable, {}, platform::UserNameOf(st.owner))
                            : b.heldOpen  ? unusable(FileMessages::OwnFilesFault::ReadHeldOpen)
                            : st.size > kMaxTextFileBytes ? unusable(FileMessages::OwnFilesFault::TooLarge)
                                                             : unusable(FileMessages::OwnFilesFault::ReadFailed, b.error);
        // Seen again at the next look.
        cache().erase(path);
        return seen;
    }
    c.at.state = AtName::State::File;
    c.at.uid = st.owner;
    c.at.known = parse(b.bytes);
    return c.at;
}

// ---- Whose word is taken ------------------------------------------------

// What a job knows of its files is taken only from a file whose owner may
// write the job file itself: the job file's owner, or this user. Anyone
// else's (a colleague's in a shared folder) could name an editor's save as
// the program's own, and it would be read without a question.
struct JobOwner {
    bool known = false;  // the job file is there
    platform::UserId uid;
};

JobOwner jobOwnerOf(const QString& job) {
    platform::FileStatus st;
    if (!platform::StatusOf(JobFilePathFor(job), platform::Links::Followed, &st)) return {};
    return {true, st.owner};
}

bool mayWriteJob(const platform::UserId& owner, const JobOwner& job) { return owner == ThisFileUser() || (job.known && owner == job.uid); }

// The owner of a file not trusted for a job, and the job file's owner (empty
// where it is this user's), for the message said once a start.
struct NotTrusted {
    QString owner, jobOwner;
    bool said = false;
};
struct NotTrustedOfJob {
    std::optional<NotTrusted> ownFiles, record;
};
std::map<QString, NotTrustedOfJob>& notTrusted() {
    static std::map<QString, NotTrustedOfJob> jobs;
    return jobs;
}

void noteNotTrusted(std::optional<NotTrusted>* slot, const platform::UserId& owner, const JobOwner& job) {
    if (*slot) return;
    NotTrusted n;
    n.owner = platform::UserNameOf(owner);
    if (job.known && job.uid != ThisFileUser()) n.jobOwner = platform::UserNameOf(job.uid);
    *slot = n;
}

// ---- The folder-wide record of earlier versions: read, never written ------

const QByteArray kRecordHead = "Vardenel own files 2";
const QByteArray kRecordFirstHead = "Vardenel own files 1";
const char kRecordName[] = ".vardenel-own-files";

struct Earlier {
    QByteArray digest;  // hex
    QString file;       // relative to the data folder
    bool written = false;  // the program wrote it (else an answer, or of a kind unknown)
    QByteArray stamp;
    bool forget = false;
    platform::UserId owner;  // of the file the line is in
};

// "<stamp>\t<kind>\t<digest>\t<file>" (a record of 1: "<digest>\t<file>").
void readEarlier(const QString& file, std::vector<Earlier>* out) {
    platform::FileStatus st;
    if (!platform::StatusOf(file, platform::Links::Followed, &st)) return;
    const BytesReadResult b = ReadFileBytes(file);
    if (!b.ok) return;
    const QList<QByteArray> lines = b.bytes.split('\n');
    const bool first = !lines.isEmpty() && lines[0] == kRecordFirstHead;
    if (lines.isEmpty() || (!first && lines[0] != kRecordHead)) return;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        Earlier e;
        if (first) {
            if (f.size() != 2) continue;
            e.digest = f[0];
            e.file = QString::fromUtf8(f[1]);
        } else {
            if (f.size() != 4) continue;
            e.stamp = f[0] == "-" ? QByteArray() : f[0];
            e.written = f[1] == "written";
            e.forget = f[1] == "forget";
            if (!e.forget && f[1] != "answer" && f[1] != "unknown" && !e.written) continue;
            e.digest = f[2];
            e.file = QString::fromUtf8(f[3]);
        }
        if ((e.forget ? e.digest != "-" : !isHexDigest(e.digest)) || e.file.isEmpty() ||
            e.file.contains(QChar::ReplacementCharacter))
            continue;
        e.owner = st.owner;
        out->push_back(std::move(e));
    }
}

// What the record and its notes say now: each take-back applied to the
// answers before it.
std::vector<Earlier> readEarlierRecord() {
    const QDir folder(State().ProgramFolder);
    const QString name = QString::fromLatin1(kRecordName);
    std::vector<Earlier> all;
    readEarlier(folder.filePath(name), &all);
    for (const QString& n : folder.entryList({name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (durable::ownSideNameTarget(n, "note") == name) readEarlier(folder.filePath(n), &all);
    std::stable_sort(all.begin(), all.end(), [](const Earlier& a, const Earlier& b) { return a.stamp < b.stamp; });
    // A take-back there forgets the answers before it, not the versions
    // that copy wrote.
    std::map<QString, std::vector<Earlier>> known;
    for (Earlier& e : all) {
        std::vector<Earlier>& ofFile = known[e.file];
        if (e.forget)
            std::erase_if(ofFile, [](const Earlier& k) { return !k.written; });
        else
            ofFile.push_back(std::move(e));
    }
    std::vector<Earlier> out;
    for (auto& [file, lines] : known)
        for (Earlier& e : lines) out.push_back(std::move(e));
    return out;
}

// The record by file.
using EarlierByFile = std::map<QString, std::vector<Earlier>>;

// The record read once a start for each data folder; again only where the
// record itself was rewritten (an older copy running beside this one). A
// store of this version changes the folder, never the record: it is not
// read again for that.
const EarlierByFile& earlierRecord() {
    struct Seen {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = -1, changedNs = -1;
        bool operator==(const Seen&) const = default;
    };
    static std::map<QString, std::pair<Seen, EarlierByFile>> folders;
    const QString folder = State().ProgramFolder;
    platform::FileStatus r;
    Seen now;
    if (platform::StatusOf(QDir(folder).filePath(QString::fromLatin1(kRecordName)), platform::Links::Followed, &r))
        now = {r.device, r.inode, r.size, modifiedNsOf(r), changedNsOf(r)};
    auto found = folders.find(folder);
    if (found == folders.end() || !(found->second.first == now)) {
        EarlierByFile byFile;
        for (Earlier& e : readEarlierRecord()) byFile[e.file].push_back(std::move(e));
        found = folders.insert_or_assign(folder, std::pair{now, std::move(byFile)}).first;
    }
    return found->second.second;
}

QString earlierKeyOf(const QString& path) {
    const QString rel = QDir(State().ProgramFolder).relativeFilePath(QFileInfo(path).absoluteFilePath());
    return rel.startsWith(QLatin1String("..")) ? QString() : rel;
}

// The job's lines in the record, as lines of the job's own file older than
// all it wrote; none taken back there, and only those of a file whose owner
// may write the job (others noted for the message). trustedOnly false: every
// line, whoever wrote it.
std::vector<Line> earlierLinesOf(const QString& job, const Knowledge& k, bool trustedOnly = true) {
    std::vector<Line> out;
    const EarlierByFile& record = earlierRecord();
    if (record.empty()) return out;
    const JobOwner owner = jobOwnerOf(job);
    std::set<KeyedDigest> takenBack;
    for (const Line& l : k.lines)
        if (l.kind == Kind::TakenBack) takenBack.insert({l.key, l.digest});
    for (const QString& path : JobFilesOf(job)) {
        const std::optional<JobsFile> f = jobsFileOf(path);
        const QString rel = earlierKeyOf(path);
        if (!f || rel.isEmpty()) continue;
        const auto lines = record.find(rel);
        if (lines == record.end()) continue;
        for (const Earlier& e : lines->second) {
            if (takenBack.count({f->key, e.digest})) continue;
            if (trustedOnly && !mayWriteJob(e.owner, owner)) {
                noteNotTrusted(&notTrusted()[job].record, e.owner, owner);
                continue;
            }
            out.push_back({0, e.written ? Kind::Written : Kind::Answer, e.digest, f->key});
        }
    }
    return out;
}

// ---- What this start knows ------------------------------------------------

// A change not yet in the job's file: answers taken back (of those keys),
// then lines added.
struct Change {
    QStringList forget;
    std::vector<Line> add;
};

// By job (its own-files file's path): what this start could not keep in the
// job's file yet, written with its next write.
std::map<QString, std::vector<Change>>& unkept() {
    static std::map<QString, std::vector<Change>> c;
    return c;
}

// Whether a line stands for what the engineer answered, or what was written
// from it, or what an earlier version of the program knew (moved from its
// record): a take-back forgets it. Only what this version wrote from its own
// reading stays.
bool takenBackBy(const Line& l) {
    return l.kind == Kind::Answer || l.kind == Kind::WrittenOnAnswer || (l.kind == Kind::Written && l.count == 0);
}

void apply(Knowledge* k, const Change& c) {
    if (!c.forget.isEmpty())
        std::erase_if(k->lines, [&](const Line& l) { return c.forget.contains(l.key) && takenBackBy(l); });
    renumberIfFull(k, c.add.size());
    for (Line l : c.add) {
        l.count = k->next++;
        k->lines.push_back(std::move(l));
    }
}

// The job's file as far as it is trusted (others noted for the message).
Knowledge trustedOf(const QString& job, const AtName& at) {
    if (at.state != AtName::State::File) return {};
    const JobOwner owner = jobOwnerOf(job);
    if (mayWriteJob(at.uid, owner)) return at.known;
    noteNotTrusted(&notTrusted()[job].ownFiles, at.uid, owner);
    return {};
}

Knowledge knownOf(const QString& job, const AtName& at) {
    Knowledge k = trustedOf(job, at);
    for (const Change& c : unkept()[OwnFilesPathFor(job)]) apply(&k, c);
    return k;
}

// Files whose bytes this window took were read through an answer.
// Each read that takes a file sets its mark anew.
std::set<QString>& throughAnswer() {
    static std::set<QString> files;
    return files;
}

// Jobs whose own file a write of this start could not use, and those told.
std::map<QString, AtName>& cannotUse() {
    static std::map<QString, AtName> jobs;
    return jobs;
}

// Whether the job's own file can be written now by this window; where its
// name holds what cannot be used, notes that for the message.
bool usable(const QString& job, const AtName& at) {
    AtName found = at;
    QString owner;
    // Another user's in a folder with the sticky bit: never this user's to replace.
    if (at.state == AtName::State::File && IsAnotherUsersInStickyFolder(OwnFilesPathFor(job), &owner))
        found = unusable(FileMessages::OwnFilesFault::Unwritable, {}, owner);
    if (found.state != AtName::State::Unusable) return true;
    cannotUse()[job] = found;
    return false;
}

// The digests the record holds of each of the job's files, whoever wrote them.
std::set<KeyedDigest> recordDigestsOf(const QString& job) {
    std::set<KeyedDigest> out;
    for (const Line& l : earlierLinesOf(job, {}, false)) out.insert({l.key, l.digest});
    return out;
}

// What a job knows, as a write of it starts from: its file as trusted, and
// what this start keeps. A job with no job file is a new one: a job of its
// name deleted by an older copy (which leaves its own-files file) or deleted
// in this start passes nothing on but what its files still hold, and the
// record's lines of that name are taken back.
Knowledge writeBase(const QString& job, const AtName& at) {
    Knowledge k = knownOf(job, at);
    if (jobOwnerOf(job).known) return k;
    std::map<QString, QByteArray> holds;  // key: the digest of the file as it lies, where it does
    for (const QString& path : JobFilesOf(job)) {
        const BytesReadResult b = ReadFileBytes(path);
        if (const std::optional<JobsFile> f = jobsFileOf(path); f && b.ok)
            holds[f->key] = QCryptographicHash::hash(b.bytes, QCryptographicHash::Sha256).toHex();
    }
    auto heldNow = [&holds](const QString& key, const QByteArray& digest) {
        const auto h = holds.find(key);
        return h != holds.end() && h->second == digest;
    };
    Knowledge fresh;
    fresh.next = k.next;
    for (const Line& l : k.lines)
        if (l.kind != Kind::TakenBack && heldNow(l.key, l.digest)) fresh.lines.push_back(l);
    if (!k.moved)
        for (const Line& l : earlierLinesOf(job, k))
            if (heldNow(l.key, l.digest)) fresh.lines.push_back(l);
    fresh.moved = true;
    std::vector<Line> gone;
    for (const auto& [key, digest] : recordDigestsOf(job))
        if (!heldNow(key, digest)) gone.push_back({0, Kind::TakenBack, digest, key});
    apply(&fresh, Change{{}, gone});
    return fresh;
}

// The job's file as it is, what this start keeps, the record's lines where
// they have not moved in yet, and change.
Knowledge next(const QString& job, const AtName& at, const Change& change) {
    Knowledge k = writeBase(job, at);
    if (!k.moved) {
        std::vector<Line> earlier = earlierLinesOf(job, k);
        k.lines.insert(k.lines.begin(), earlier.begin(), earlier.end());
        k.moved = true;
    }
    apply(&k, change);
    prune(&k, recordDigestsOf(job));
    return k;
}

// Why the job's own file could not be replaced where the command went on
// without it: another program holding it open, its attribute, or the
// failure's words.
AtName notReplaced(const QString& own, const QString& why, int error) {
    if (error == EBUSY) return unusable(FileMessages::OwnFilesFault::HeldOpen);
    switch (ProtectionOfFile(own)) {
        case FileProtection::Immutable: return unusable(FileMessages::OwnFilesFault::Immutable);
        case FileProtection::AppendOnly: return unusable(FileMessages::OwnFilesFault::AppendOnly);
        case FileProtection::ReadOnly: return unusable(FileMessages::OwnFilesFault::ReadOnly);
        case FileProtection::None: break;
    }
    return unusable(FileMessages::OwnFilesFault::NotReplaced, why);
}

// Keeps the change: in the job's file where this window may write it now,
// else in this start's memory. False where only memory keeps it. kind: what
// the write is (an answer, a take-back), so that one cut short is told so.
bool keep(const QString& job, const Change& change, const char* kind) {
    const QString own = OwnFilesPathFor(job);
    const AtName at = lookAt(own);
    const QString jobFile = JobFilePathFor(job);
    // Only the window that holds the job writes it, and never while a
    // command cut short waits to be undone: its journal may name it.
    if (JobLockHeldHere(jobFile) && !QFileInfo::exists(CommitJournalPath(jobFile)) && usable(job, at)) {
        const auto chunks = durable::encodeLines(linesOf(next(job, at, change)));
        const durable::Failure f = chunks ? durable::commitChunks(own, *chunks, kind, jobFile) : durable::Failure{};
        if (chunks && !f.failed()) {
            unkept().erase(own);
            cache().erase(own);
            return true;
        }
        // The file alone refused (its attribute, a disk error on it) in a
        // folder that takes changes and has room: said once, with its cause.
        // A folder that takes nothing, or a full disk, is said elsewhere.
        if (f.failed() && f.error != EROFS && !DiskIsFull(f.error) &&
            platform::MayWrite(QFileInfo(own).absolutePath()))
            cannotUse()[job] = notReplaced(own, f.why, f.error);
    }
    unkept()[own].push_back(change);
    return false;
}

// The change of a command's files to their job's own file, made in the same
// command.
std::optional<CompanionChange> companionOf(const std::vector<CommandFile>& files) {
    QString job;
    std::vector<Line> add;
    for (const CommandFile& f : files) {
        const std::optional<JobsFile> of = jobsFileOf(f.path);
        if (!of || (!job.isEmpty() && of->job != job)) continue;
        job = of->job;
        if (f.remove || EncodingOf(f.bytes) != TextEncoding::Either) continue;
        const QString abs = QFileInfo(f.path).absoluteFilePath();
        add.push_back({0, throughAnswer().count(abs) ? Kind::WrittenOnAnswer : Kind::Written,
                       QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex(), of->key});
    }
    if (job.isEmpty()) return std::nullopt;
    const QString own = OwnFilesPathFor(job);
    const AtName at = lookAt(own);
    const Knowledge now = writeBase(job, at);
    // Known already as the file's newest, of the same kind.
    std::erase_if(add, [&](const Line& l) {
        for (auto k = now.lines.rbegin(); k != now.lines.rend(); ++k)
            if (k->key == l.key && k->kind != Kind::TakenBack) return k->digest == l.digest && k->kind == l.kind;
        return false;
    });
    const bool toMove = !now.moved && !earlierLinesOf(job, now).empty();
    // A new job's first store replaces what another job of its name left,
    // and takes back what the record knew of that name; any store replaces
    // a file whose word is not taken (a colleague's), as its message says.
    const JobOwner owner = jobOwnerOf(job);
    const bool leftBefore = !owner.known && (at.state != AtName::State::Absent || !recordDigestsOf(job).empty());
    const bool notTaken = at.state == AtName::State::File && !mayWriteJob(at.uid, owner);
    if (add.empty() && unkept()[own].empty() && !toMove && !leftBefore && !notTaken) return std::nullopt;
    const Change change{{}, add};
    if (!usable(job, at)) {
        unkept()[own].push_back(change);
        return std::nullopt;
    }
    CompanionChange c;
    c.path = own;
    c.lines = linesOf(next(job, at, change));
    c.modeOf = JobFilePathFor(job);
    c.ended = [own, job, change](bool done, bool written, const QString& whyNotWritten, int errorNotWritten) {
        cache().erase(own);
        if (written) {
            unkept().erase(own);
            return;
        }
        if (!done) return;
        unkept()[own].push_back(change);
        // The command went on without it: said once, with its cause.
        if (!whyNotWritten.isEmpty()) cannotUse()[job] = notReplaced(own, whyNotWritten, errorNotWritten);
    };
    return c;
}

const bool registered = [] {
    SetCommandCompanion(companionOf);
    return true;
}();

}  // namespace

std::optional<OwnVersion> KnownVersion(const QString& path, const QByteArray& digest) {
    const std::optional<JobsFile> f = jobsFileOf(path);
    if (!f) return std::nullopt;
    const QByteArray hex = digest.toHex();
    const Knowledge k = knownOf(f->job, lookAt(OwnFilesPathFor(f->job)));
    // What this version wrote from its own reading is its own; anything
    // else (an answer, what was written from one, what an earlier version
    // knew) is the engineer's word, taken back with the answers.
    for (auto l = k.lines.rbegin(); l != k.lines.rend(); ++l)
        if (l->key == f->key && l->digest == hex && l->kind != Kind::TakenBack)
            return l->kind == Kind::Written && l->count > 0 ? OwnVersion::Written : OwnVersion::Answered;
    // What an earlier version of the program knew, unless taken back here.
    for (const Line& l : earlierLinesOf(f->job, k))
        if (l.key == f->key && l.digest == hex) return OwnVersion::Answered;
    return std::nullopt;
}

bool KnownInTheDataFolder(const QString& path, const QByteArray& digest) {
    const std::optional<JobsFile> f = jobsFileOf(path);
    if (!f) return false;
    const QByteArray hex = digest.toHex();
    const Knowledge k = trustedOf(f->job, lookAt(OwnFilesPathFor(f->job)));
    std::vector<Line> lines = k.lines;
    for (const Line& l : earlierLinesOf(f->job, k)) lines.push_back(l);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& l) { return l.key == f->key && l.digest == hex && l.kind != Kind::TakenBack; });
}

void NoteReadThroughAnswer(const QString& path, bool through) {
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (through)
        throughAnswer().insert(abs);
    else
        throughAnswer().erase(abs);
}

bool NoteAnswer(const QString& path, const QByteArray& digest) {
    const std::optional<JobsFile> f = jobsFileOf(path);
    if (!f) return false;
    const bool kept = keep(f->job, Change{{}, {{0, Kind::Answer, digest.toHex(), f->key}}}, durable::kAnswerKind);
    SayIfOwnFilesCannotBeKept();
    return kept;
}

bool ForgetOwnVersions(const QStringList& paths) {
    std::map<QString, Change> byJob;
    // Whether the data folder holds an answer now: where it does not (the
    // answers were kept by this start alone), forgetting them here is all
    // there is to do.
    bool onDisk = false;
    for (const QString& p : paths) {
        const std::optional<JobsFile> f = jobsFileOf(p);
        if (!f) continue;
        NoteReadThroughAnswer(p, false);
        Change& c = byJob[f->job];
        c.forget << f->key;
        // The answers, what was written from them, and what an earlier
        // version knew, here and in its record: none of them comes back.
        const AtName at = lookAt(OwnFilesPathFor(f->job));
        const Knowledge k = knownOf(f->job, at);
        for (const Line& l : k.lines)
            if (l.key == f->key && takenBackBy(l)) c.add.push_back({0, Kind::TakenBack, l.digest, l.key});
        for (const Line& l : earlierLinesOf(f->job, k))
            if (l.key == f->key) {
                c.add.push_back({0, Kind::TakenBack, l.digest, l.key});
                onDisk = true;
            }
        for (const Line& l : trustedOf(f->job, at).lines)
            if (l.key == f->key && takenBackBy(l)) {
                // Forgotten already in this start's memory, still in the
                // file: written now where it can be.
                c.add.push_back({0, Kind::TakenBack, l.digest, l.key});
                onDisk = true;
            }
    }
    bool kept = true;
    // Nothing answered: nothing to forget.
    for (const auto& [job, change] : byJob)
        if (!change.add.empty()) kept = keep(job, change, durable::kTakeBackKind) && kept;
    SayIfOwnFilesCannotBeKept();
    return kept || !onDisk;
}

void SayIfOwnFilesCannotBeKept() {
    static std::set<QString> said;
    for (const auto& [job, at] : cannotUse()) {
        const QString key = State().ProgramFolder + QLatin1Char('/') + job;
        if (!said.insert(key).second) continue;
        const QString name = QFileInfo(OwnFilesPathFor(job)).fileName();
        const QString text = FileMessages::OwnFilesCannotBeKept(job, name, State().ProgramFolder, at.fault, at.detail, at.owner);
        Ui().message({text, QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    }
    cannotUse().clear();
}

void SayIfOwnFilesCannotBeRead(const QString& path) {
    const std::optional<JobsFile> f = jobsFileOf(path);
    if (!f) return;
    const AtName at = lookAt(OwnFilesPathFor(f->job));
    if (at.state != AtName::State::Unusable) return;
    cannotUse()[f->job] = at;
    SayIfOwnFilesCannotBeKept();
}

void SayIfOwnFilesAreNotTrusted(const QString& path) {
    const std::optional<JobsFile> f = jobsFileOf(path);
    if (!f) return;
    // Once a start for each data folder's job; as the files are now (a
    // store may have replaced the colleague's since it was noted).
    static std::set<std::pair<QString, bool>> said;
    const QString key = State().ProgramFolder + QLatin1Char('/') + f->job;
    notTrusted().erase(f->job);
    earlierLinesOf(f->job, knownOf(f->job, lookAt(OwnFilesPathFor(f->job))));
    NotTrustedOfJob& noted = notTrusted()[f->job];
    auto say = [&](const QString& text) {
        Ui().message({text, QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    };
    if (noted.ownFiles && said.insert({key, false}).second) {
        const QString own = OwnFilesPathFor(f->job);
        say(FileMessages::OwnFilesNotTrusted(f->job, QFileInfo(own).fileName(), noted.ownFiles->owner,
                                             noted.ownFiles->jobOwner, !IsAnotherUsersInStickyFolder(own)));
    }
    if (noted.record && said.insert({key, true}).second)
        say(FileMessages::EarlierRecordNotTrusted(f->job, noted.record->owner, noted.record->jobOwner));
    notTrusted().erase(f->job);
}

OwnVersionsKept WhetherOwnVersionsAreKept(const QString& path) {
    const std::optional<JobsFile> f = jobsFileOf(path);
    if (!f) return OwnVersionsKept::FolderTakesNothing;
    const QString own = OwnFilesPathFor(f->job), jobFile = JobFilePathFor(f->job);
    if (WriteStepFails(own, WriteStep::Open) ||
        !platform::MayWrite(State().ProgramFolder))
        return OwnVersionsKept::FolderTakesNothing;
    return JobLockHeldHere(jobFile) ? OwnVersionsKept::Yes : OwnVersionsKept::OnlyReading;
}
