#include "job/own_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/command_companion.h"
#include "common/durable_write.h"
#include "common/file_owner.h"
#include "common/journal.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "common/ui_seam.h"
#include "job/job_file.h"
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
    k.next = std::max(k.next, highest + 1);
    std::stable_sort(k.lines.begin(), k.lines.end(), [](const Line& a, const Line& b) { return a.count < b.count; });
    return k;
}

QStringList linesOf(const Knowledge& k) {
    QStringList out{kHead, kNext + QLatin1Char('\t') + QString::number(k.next)};
    if (k.moved) out << kMoved;
    for (const Line& l : k.lines)
        out << QStringLiteral("%1\t%2\t%3\t%4").arg(l.count).arg(wordOf(l.kind), QString::fromLatin1(l.digest), l.key);
    return out;
}

// The newest versions and take-backs of each file, in the order of their counts.
void prune(Knowledge* k) {
    std::stable_sort(k->lines.begin(), k->lines.end(), [](const Line& a, const Line& b) { return a.count < b.count; });
    std::map<std::pair<QString, bool>, int> newer;
    std::set<std::tuple<QString, QByteArray, Kind>> seen;
    std::vector<Line> kept;
    for (auto l = k->lines.rbegin(); l != k->lines.rend(); ++l) {
        const bool takenBack = l->kind == Kind::TakenBack;
        if (!seen.insert({l->key, l->digest, l->kind}).second) continue;
        if (newer[{l->key, takenBack}]++ >= (takenBack ? kTakenBackKept : kVersionsKept)) continue;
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
    enum class State { Absent, File, NotAFile, Unreadable, Unreplaceable } state = State::Absent;
    QString kind;   // NotAFile: フォルダ, 名前付きパイプ …
    QString owner;  // Unreadable, Unreplaceable: the file's owner
    Knowledge known;
};

// The file read, kept while it is the same file.
struct Cached {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0, changedNs = 0;
    AtName at;
};

std::map<QString, Cached>& cache() {
    static std::map<QString, Cached> c;
    return c;
}

qint64 nsOf(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// Looks at the name without opening anything but a regular file: a pipe
// put there is never opened (a program writing into it would be let through).
AtName lookAt(const QString& path) {
    AtName at;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        cache().erase(path);
        return at;
    }
    if (!S_ISREG(st.st_mode)) {
        at.state = AtName::State::NotAFile;
        at.kind = FileMessages::KindWord(st.st_mode);
        return at;
    }
    Cached& c = cache()[path];
    if (c.device == st.st_dev && c.inode == st.st_ino && c.size == st.st_size && c.modifiedNs == nsOf(st.st_mtim) &&
        c.changedNs == nsOf(st.st_ctim))
        return c.at;
    c = Cached{st.st_dev, st.st_ino, st.st_size, nsOf(st.st_mtim), nsOf(st.st_ctim), {}};
    const BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) {
        c.at.state = AtName::State::Unreadable;
        c.at.owner = UserNameOf(st.st_uid);
        // Seen again at the next look.
        const AtName seen = c.at;
        cache().erase(path);
        return seen;
    }
    c.at.state = AtName::State::File;
    c.at.known = parse(b.bytes);
    return c.at;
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
};

// "<stamp>\t<kind>\t<digest>\t<file>" (a record of 1: "<digest>\t<file>").
void readEarlier(const QString& file, std::vector<Earlier>* out) {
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
    std::vector<Earlier> known;
    for (Earlier& e : all) {
        if (e.forget)
            std::erase_if(known, [&](const Earlier& k) { return k.file == e.file && !k.written; });
        else
            known.push_back(std::move(e));
    }
    return known;
}

// The record read, kept while neither it nor the folder (a note added)
// changed.
const std::vector<Earlier>& earlierRecord() {
    static std::vector<Earlier> known;
    static std::pair<qint64, qint64> seenRecord{-1, -1}, seenFolder{-1, -1};
    static QString seenIn;
    const QString folder = State().ProgramFolder;
    struct stat r {}, d {};
    const bool hasRecord = ::stat(QFile::encodeName(QDir(folder).filePath(QString::fromLatin1(kRecordName))).constData(), &r) == 0;
    ::stat(QFile::encodeName(folder).constData(), &d);
    const std::pair<qint64, qint64> nowRecord = hasRecord ? std::pair{nsOf(r.st_mtim), qint64(r.st_ino)} : std::pair{0LL, 0LL};
    const std::pair<qint64, qint64> nowFolder{nsOf(d.st_mtim), nsOf(d.st_ctim)};
    if (seenIn != folder || nowRecord != seenRecord || nowFolder != seenFolder) {
        known = readEarlierRecord();
        seenIn = folder;
        seenRecord = nowRecord;
        seenFolder = nowFolder;
    }
    return known;
}

QString earlierKeyOf(const QString& path) {
    const QString rel = QDir(State().ProgramFolder).relativeFilePath(QFileInfo(path).absoluteFilePath());
    return rel.startsWith(QLatin1String("..")) ? QString() : rel;
}

// The job's lines in the record, as lines of the job's own file older than
// all it wrote; none taken back there.
std::vector<Line> earlierLinesOf(const QString& job, const Knowledge& k) {
    std::vector<Line> out;
    const std::vector<Earlier>& record = earlierRecord();
    if (record.empty()) return out;
    for (const QString& path : JobFilesOf(job)) {
        const std::optional<JobsFile> f = jobsFileOf(path);
        const QString rel = earlierKeyOf(path);
        if (!f || rel.isEmpty()) continue;
        for (const Earlier& e : record) {
            if (e.file != rel) continue;
            const bool takenBack = std::any_of(k.lines.begin(), k.lines.end(), [&](const Line& l) {
                return l.kind == Kind::TakenBack && l.key == f->key && l.digest == e.digest;
            });
            if (!takenBack) out.push_back({0, e.written ? Kind::Written : Kind::Answer, e.digest, f->key});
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

void apply(Knowledge* k, const Change& c) {
    if (!c.forget.isEmpty())
        std::erase_if(k->lines, [&](const Line& l) {
            return c.forget.contains(l.key) && (l.kind == Kind::Answer || l.kind == Kind::WrittenOnAnswer);
        });
    for (Line l : c.add) {
        l.count = k->next++;
        k->lines.push_back(std::move(l));
    }
}

Knowledge knownOf(const QString& job, const AtName& at) {
    Knowledge k = at.state == AtName::State::File ? at.known : Knowledge{};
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
    if (at.state == AtName::State::File && IsAnotherUsersInStickyFolder(OwnFilesPathFor(job), &owner)) {
        found.state = AtName::State::Unreplaceable;
        found.owner = owner;
    }
    if (found.state == AtName::State::Absent || found.state == AtName::State::File) return true;
    cannotUse()[job] = found;
    return false;
}

// The job's file as it is, what this start keeps, the record's lines where
// they have not moved in yet, and change.
Knowledge next(const QString& job, const AtName& at, const Change& change) {
    Knowledge k = knownOf(job, at);
    if (!k.moved) {
        std::vector<Line> earlier = earlierLinesOf(job, k);
        k.lines.insert(k.lines.begin(), earlier.begin(), earlier.end());
        k.moved = true;
    }
    apply(&k, change);
    prune(&k);
    return k;
}

// Keeps the change: in the job's file where this window may write it now,
// else in this start's memory. False where only memory keeps it.
bool keep(const QString& job, const Change& change) {
    const QString own = OwnFilesPathFor(job);
    const AtName at = lookAt(own);
    const QString jobFile = JobFilePathFor(job);
    // Only the window that holds the job writes it, and never while a
    // command cut short waits to be undone: its journal may name it.
    if (JobLockHeldHere(jobFile) && !QFileInfo::exists(CommitJournalPath(jobFile)) && usable(job, at)) {
        const auto chunks = durable::encodeLines(linesOf(next(job, at, change)));
        if (chunks && !durable::commitChunks(own, *chunks, nullptr, jobFile).failed()) {
            unkept().erase(own);
            cache().erase(own);
            return true;
        }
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
    const Knowledge now = knownOf(job, at);
    // Known already as the file's newest, of the same kind.
    std::erase_if(add, [&](const Line& l) {
        for (auto k = now.lines.rbegin(); k != now.lines.rend(); ++k)
            if (k->key == l.key && k->kind != Kind::TakenBack) return k->digest == l.digest && k->kind == l.kind;
        return false;
    });
    const bool toMove = !now.moved && !earlierLinesOf(job, now).empty();
    if (add.empty() && unkept()[own].empty() && !toMove) return std::nullopt;
    const Change change{{}, add};
    if (!usable(job, at)) {
        unkept()[own].push_back(change);
        return std::nullopt;
    }
    CompanionChange c;
    c.path = own;
    c.lines = linesOf(next(job, at, change));
    c.modeOf = JobFilePathFor(job);
    c.ended = [own, change](bool done, bool written) {
        cache().erase(own);
        if (written)
            unkept().erase(own);
        else if (done)
            unkept()[own].push_back(change);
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
    for (auto l = k.lines.rbegin(); l != k.lines.rend(); ++l)
        if (l->key == f->key && l->digest == hex && l->kind != Kind::TakenBack)
            return l->kind == Kind::Written ? OwnVersion::Written : OwnVersion::Answered;
    // What an earlier version of the program knew, unless taken back here.
    for (const Line& l : earlierLinesOf(f->job, k))
        if (l.key == f->key && l.digest == hex)
            return l.kind == Kind::Written ? OwnVersion::Written : OwnVersion::Answered;
    return std::nullopt;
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
    const bool kept = keep(f->job, Change{{}, {{0, Kind::Answer, digest.toHex(), f->key}}});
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
        // The answers, and what was written from them, here and in the
        // record of earlier versions: none of them comes back.
        const Knowledge k = knownOf(f->job, lookAt(OwnFilesPathFor(f->job)));
        for (const Line& l : k.lines)
            if (l.key == f->key && (l.kind == Kind::Answer || l.kind == Kind::WrittenOnAnswer))
                c.add.push_back({0, Kind::TakenBack, l.digest, l.key});
        for (const Line& l : earlierLinesOf(f->job, k))
            if (l.key == f->key && l.kind == Kind::Answer) {
                c.add.push_back({0, Kind::TakenBack, l.digest, l.key});
                onDisk = true;
            }
        const AtName at = lookAt(OwnFilesPathFor(f->job));
        if (at.state == AtName::State::File)
            for (const Line& l : at.known.lines)
                if (l.key == f->key && (l.kind == Kind::Answer || l.kind == Kind::WrittenOnAnswer)) {
                    // Forgotten already in this start's memory, still in the
                    // file: written now where it can be.
                    c.add.push_back({0, Kind::TakenBack, l.digest, l.key});
                    onDisk = true;
                }
    }
    bool kept = true;
    // Nothing answered: nothing to forget.
    for (const auto& [job, change] : byJob)
        if (!change.add.empty()) kept = keep(job, change) && kept;
    SayIfOwnFilesCannotBeKept();
    return kept || !onDisk;
}

void SayIfOwnFilesCannotBeKept() {
    static std::set<QString> said;
    for (const auto& [job, at] : cannotUse()) {
        const QString key = State().ProgramFolder + QLatin1Char('/') + job;
        if (!said.insert(key).second) continue;
        const QString name = QFileInfo(OwnFilesPathFor(job)).fileName();
        const FileMessages::OwnFilesFault fault = at.state == AtName::State::NotAFile ? FileMessages::OwnFilesFault::NotAFile
                                                  : at.state == AtName::State::Unreadable
                                                      ? FileMessages::OwnFilesFault::Unreadable
                                                      : FileMessages::OwnFilesFault::Unwritable;
        const QString text =
            FileMessages::OwnFilesCannotBeKept(job, name, State().ProgramFolder, fault, at.kind, at.owner);
        Ui().message({text, QString::fromUtf8(kProgramName), MsgButtons::Ok, MsgAnswer::Ok, MsgIcon::Exclamation});
    }
    cannotUse().clear();
}

OwnVersionsKept WhetherOwnVersionsAreKept(const QString& path) {
    const std::optional<JobsFile> f = jobsFileOf(path);
    if (!f) return OwnVersionsKept::FolderTakesNothing;
    const QString own = OwnFilesPathFor(f->job), jobFile = JobFilePathFor(f->job);
    if (WriteStepFails(own, WriteStep::Open) ||
        ::faccessat(AT_FDCWD, QFile::encodeName(State().ProgramFolder).constData(), W_OK, AT_EACCESS) != 0)
        return OwnVersionsKept::FolderTakesNothing;
    return JobLockHeldHere(jobFile) ? OwnVersionsKept::Yes : OwnVersionsKept::OnlyReading;
}
