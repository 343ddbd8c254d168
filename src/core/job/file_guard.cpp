#include "job/file_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <optional>

#include "common/cp932.h"
#include "common/file_owner.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/ui_seam.h"
#include "job/file_messages.h"
#include "job/job_lock.h"
#include "job/own_files.h"
#include "platform/file_status.h"

namespace {

struct Seen {
    FileStamp stamp;
    QByteArray digest;  // of the bytes as seen; empty when absent or unreadable
    bool refused = false;
    bool restoreOnly = false;  // refused for what it holds, not its encoding
    // Of the bytes this window last took whole (read into its cases, or
    // wrote): what its cases stand for. Kept through a refused read.
    QByteArray taken;
    bool denied = false;  // this user may not read it: its owner puts that right
    bool heldOpen = false;  // another program holds it open: closing that puts it right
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

// Stamps as a disk of whole-second times shows them (a test seam).
bool& coarseFileTimes() {
    static bool coarse = false;
    return coarse;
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

// The command whose refusal the reads now follow ("" while none).
QString& pressAgainNow() {
    static QString command;
    return command;
}

// What is done once a file is put right: the job opened again, or after a
// refused store or delete the same command pressed again (the job opened
// again would drop what was typed).
QString wayOut(bool restoreOnly, const QString& pressAgain) { return FileMessages::UnreadableWayOut(restoreOnly, pressAgain); }

// A file this user may not read (another user's, made under umask 077, or
// in a folder that user keeps to themselves): saving it again cannot be done
// here, nor would it help. Its owner, or the administrator, lets this user
// read it.
QString deniedWayOut(const QString& path, const QString& pressAgain) {
    platform::FileStatus st;
    QString what = FileMessages::ThisFile();
    if (!platform::StatusOf(path, platform::Links::Followed, &st)) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!platform::StatusOf(folder, platform::Links::Followed, &st)) return wayOut(false, pressAgain);
        what = FileMessages::FolderNamed(folder);
    }
    return FileMessages::DeniedWayOut(what, platform::UserNameOf(st.owner), pressAgain);
}


// Bytes valid both ways the engineer chose to read as Shift_JIS, by file:
// the choice holds for those bytes until the file is another.
std::map<QString, QByteArray>& chosenShiftJis() {
    static std::map<QString, QByteArray> chosen;
    return chosen;
}

// Bytes valid both ways the engineer took for UTF-8, by file: not asked
// about again until the job is picked again, as the refusal advises.
std::map<QString, QByteArray>& declinedShiftJis() {
    static std::map<QString, QByteArray> declined;
    return declined;
}

// The file whose last read asked the engineer how to read it.
QString& askedNow() {
    static QString path;
    return path;
}

// The file whose last read refused bytes the engineer took for UTF-8 at an
// earlier read: that refusal was said then.
QString& takenForUtf8BeforeNow() {
    static QString path;
    return path;
}

// The data folders whose question said this start that the answer cannot be
// kept: once a start, and once more after each take-back, whose question
// asks anew.
QStringList& toldNotKeptIn() {
    static QStringList folders;
    return folders;
}

// Whether the question says that the answer cannot be kept, and what the
// next start does then: asks again, or, where this start took back an
// answer the data folder still holds, reads with that answer.
FileMessages::NotKept toldNotKept(const QString& path, const QByteArray& digest, FileMessages::NextStart* next) {
    const QString folder = State().ProgramFolder;
    const OwnVersionsKept kept = WhetherOwnVersionsAreKept(path);
    if (kept == OwnVersionsKept::Yes || toldNotKeptIn().contains(folder)) return FileMessages::NotKept::No;
    toldNotKeptIn() << folder;
    *next = KnownInTheDataFolder(path, digest) ? FileMessages::NextStart::ReadsAsBeforeTakeBack
                                               : FileMessages::NextStart::AsksAgain;
    return kept == OwnVersionsKept::OnlyReading ? FileMessages::NotKept::OnlyReading
                                                : FileMessages::NotKept::FolderTakesNothing;
}

// Asks the engineer how to read a file valid both ways, showing what each
// reading makes of its texts; true for Shift_JIS. Nothing is guessed: the
// default keeps the file unread and unwritten.
bool engineerReadsAsShiftJis(const QString& path, const QByteArray& bytes, const QByteArray& digest) {
    FileMessages::NextStart next = FileMessages::NextStart::AsksAgain;
    const FileMessages::NotKept notKept = toldNotKept(path, digest, &next);
    constexpr size_t kShown = 8;
    const std::vector<TwoReadings> texts = DifferingTexts(bytes);
    const QString head = FileMessages::BothWaysHead(JobFileTitle(path));
    const QString leftHead = FileMessages::BothWaysAsShiftJis(), rightHead = FileMessages::BothWaysAsUtf8();
    const QString tail = FileMessages::BothWaysTail(notKept, next);
    QStringList rows;
    // The same words for the box, the two readings in two columns that
    // line up whatever the widths of their characters.
    auto cell = [](const QString& t) { return QStringLiteral("<td>%1</td>").arg(t.toHtmlEscaped()); };
    QString table = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\"><tr>%1<td>　｜　</td>%2</tr>")
                        .arg(cell(leftHead), cell(rightHead));
    for (size_t i = 0; i < texts.size() && i < kShown; ++i) {
        const QString left = QStringLiteral("「%1」").arg(ShownText(texts[i].cp932)),
                      right = QStringLiteral("「%1」").arg(ShownText(texts[i].utf8));
        rows << left + QStringLiteral("　｜　") + right;
        table += QStringLiteral("<tr>%1<td>　｜　</td>%2</tr>").arg(cell(left), cell(right));
    }
    QString more;
    if (texts.size() > kShown) {
        more = FileMessages::BothWaysMore(static_cast<int>(texts.size() - kShown));
        rows << more;
    }
    table += QStringLiteral("</table>");
    const QString text = FileMessages::BothWaysQuestion(JobFileTitle(path), rows, notKept, next);
    auto paragraph = [](const QString& t) {
        return QStringLiteral("<p>%1</p>").arg(t.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    };
    const QString rich = paragraph(head) + table + (more.isEmpty() ? QString() : paragraph(more)) + paragraph(tail);
    MessageRequest asked{text, QString::fromUtf8(kProgramName), MsgButtons::YesNo, MsgAnswer::No, MsgIcon::Question};
    asked.richText = rich;
    return Ui().message(asked) == MsgAnswer::Yes;
}

Seen lookNow(const QString& path, QByteArray* bytes = nullptr) {
    const FileStamp s = StampOf(path);
    Seen seen{s, {}, false, false, {}};
    if (s.exists && s.regular) {
        const BytesReadResult b = ReadFileBytes(path);
        if (b.ok) {
            seen.digest = digestOf(b.bytes);
            if (bytes) *bytes = b.bytes;
        }
    }
    return seen;
}

// How bytes valid both ways are read: as Shift_JIS where they are what this
// window took whole, what the program wrote or the engineer took as
// Shift_JIS (in this start or an earlier one), else as the engineer answers.
// The answer is for the bytes the question showed: a file changed while it
// was open is read again (Changed).
// *throughAnswer: whether Shift_JIS is the engineer's answer (where it is
// not what this window took before).
enum class Reading { ShiftJis, Utf8, Changed };
Reading readingOf(const QString& path, const QByteArray& bytes, const QByteArray& digest, const QByteArray& takenBefore,
                  std::optional<bool>* throughAnswer) {
    QByteArray& chosen = chosenShiftJis()[path];
    if (digest == takenBefore) return Reading::ShiftJis;
    if (digest == chosen) {
        *throughAnswer = true;
        return Reading::ShiftJis;
    }
    if (const std::optional<OwnVersion> known = KnownVersion(path, digest)) {
        *throughAnswer = *known == OwnVersion::Answered;
        return Reading::ShiftJis;
    }
    if (declinedShiftJis()[path] == digest) {
        takenForUtf8BeforeNow() = path;
        return Reading::Utf8;
    }
    askedNow() = path;
    // Why a file of the program's own may be asked about: what the job
    // knows was in a file whose owner may not write the job, or in one that
    // cannot be read.
    SayIfOwnFilesAreNotTrusted(path);
    SayIfOwnFilesCannotBeRead(path);
    const bool shiftJis = engineerReadsAsShiftJis(path, bytes, digest);
    if (shiftJis) {
        chosen = digest;
        *throughAnswer = true;
        NoteAnswer(path, digest);
    } else {
        declinedShiftJis()[path] = digest;
    }
    const BytesReadResult now = readAsShown(path);
    if (!now.ok || digestOf(now.bytes) != digest) return Reading::Changed;
    return shiftJis ? Reading::ShiftJis : Reading::Utf8;
}

}  // namespace

QString JobFileTitle(const QString& path) {
    const QFileInfo f(path);
    return f.absolutePath() == QFileInfo(DataFileFolder()).absoluteFilePath() ? FileMessages::ItemFileNamed(f.fileName())
                                                                              : FileMessages::JobFileNamed(f.fileName());
}

void SetCoarseFileTimesForTests(bool coarse) { coarseFileTimes() = coarse; }

FileStamp StampOf(const QString& path) {
    FileStamp s;
    platform::FileStatus st;
    if (!platform::StatusOf(path, platform::Links::Followed, &st)) return s;
    s.exists = true;
    s.regular = st.regular();
    s.readOnly = (st.permissions & 0222) == 0;  // no write bit for anyone
    s.size = st.size;
    s.modifiedNs = st.modifiedSeconds * 1000000000 + st.modifiedNanoseconds;
    s.changedNs = st.changedSeconds * 1000000000 + st.changedNanoseconds;
    if (coarseFileTimes()) s.changedNs = s.modifiedNs = st.modifiedSeconds * 1000000000;
    s.inode = st.inode;
    s.device = st.device;
    return s;
}

TextReadResult ReadJobText(const QString& path, const LinesCheck& check, JobRead use) {
    takenForUtf8BeforeNow().clear();
    askedNow().clear();
    for (;;) {
        // Stamped before the read: a change made while it reads shows as a change.
        Seen seen{StampOf(path), {}, true, false, {}};
        const auto before = seenFiles().find(path);
        const QByteArray takenBefore = before == seenFiles().end() ? QByteArray() : before->second.taken;
        const BytesReadResult b = readAsShown(path);
        TextReadResult r;
        bool tookForUtf8 = false;
        // Bytes read as they are (not through an answer) unless told otherwise.
        std::optional<bool> throughAnswer = false;
        if (b.ok) {
            seen.digest = digestOf(b.bytes);
            // An editor's UTF-8 save is refused: read as CP932 it would show
            // garbled captions, and the next store would write CP932 lines
            // beside the UTF-8 ones. Bytes valid both ways are read as
            // Shift_JIS only where they are known as the program's own or
            // the engineer, seeing both readings, said so.
            TextEncoding encoding = EncodingOf(b.bytes);
            if (encoding == TextEncoding::Either) {
                throughAnswer.reset();
                switch (readingOf(path, b.bytes, seen.digest, takenBefore, &throughAnswer)) {
                    case Reading::ShiftJis: encoding = TextEncoding::Cp932; break;
                    case Reading::Utf8: tookForUtf8 = true; break;
                    // Never an answer for bytes other than those it showed.
                    case Reading::Changed: continue;
                }
            }
            if (encoding == TextEncoding::Cp932) {
                r = DecodeTextLines(b.bytes);
            } else {
                r.error = Utf8FileReason(b.bytes);
            }
            if (r.ok && check) {
                r.error = check(r.lines);
                r.ok = r.error.isEmpty();
                seen.restoreOnly = !r.ok;
            }
        } else {
            r.missing = b.missing;
            r.error = b.error;
            seen.denied = b.denied;
            seen.heldOpen = b.heldOpen;
        }
        seen.refused = !r.ok && !r.missing;
        if (seen.refused) {
            r.error += QLatin1Char('\n') + (seen.heldOpen ? FileMessages::HeldOpenWayOut(pressAgainNow())
                                             : seen.denied ? deniedWayOut(path, pressAgainNow())
                                                           : wayOut(seen.restoreOnly, pressAgainNow()));
            seen.taken = takenBefore;
        } else if (r.ok) {
            seen.taken = seen.digest;
            if (use == JobRead::Taken && throughAnswer) NoteReadThroughAnswer(path, *throughAnswer);
        }
        if (tookForUtf8) r.error += QLatin1Char('\n') + FileMessages::ShiftJisAfterAll();
        if (r.ok && use == JobRead::Looked) return r;
        seenFiles()[path] = seen;
        JobLockFileSeen(path);
        return r;
    }
}

bool AskedHowToReadJustNow(const QString& path) { return !path.isEmpty() && askedNow() == path; }

bool TakenForUtf8Before(const QString& path) { return !path.isEmpty() && takenForUtf8BeforeNow() == path; }

void AskAgainHowToRead() { declinedShiftJis().clear(); }

bool AskAgainAbout(const QStringList& paths) {
    // Never refused: where the data folder takes nothing, this start forgets.
    const bool kept = ForgetOwnVersions(paths);
    // The question that follows says anew how long its answer holds.
    toldNotKeptIn().removeAll(State().ProgramFolder);
    for (const QString& path : paths) {
        chosenShiftJis().erase(path);
        declinedShiftJis().erase(path);
        if (const auto it = seenFiles().find(path); it != seenFiles().end()) it->second.taken.clear();
    }
    return kept;
}

void ReadJobFilesAsBefore(std::vector<std::pair<QString, QString>> from) { readFrom() = std::move(from); }

QString UnreadableFileWayOut(const QString& path, const QString& pressAgain) {
    const auto it = seenFiles().find(path);
    if (it != seenFiles().end() && it->second.heldOpen) return FileMessages::HeldOpenWayOut(pressAgain);
    if (it != seenFiles().end() && it->second.denied) return deniedWayOut(path, pressAgain);
    return wayOut(it != seenFiles().end() && it->second.restoreOnly, pressAgain);
}


ReadsAfterRefusal::ReadsAfterRefusal(const QString& pressAgain) : outer_(pressAgainNow()) {
    pressAgainNow() = pressAgain;
}

ReadsAfterRefusal::~ReadsAfterRefusal() { pressAgainNow() = outer_; }

void NoteFileWritten(const QString& path) {
    Seen seen = lookNow(path);
    seen.taken = seen.digest;
    // Its bytes were noted as the program's own in the same command
    // (own_files.cpp); where that could not be kept, it is said now.
    SayIfOwnFilesCannotBeKept();
    seenFiles()[path] = seen;
    JobLockFileSeen(path);
}

void NoteFileSighted(const QString& path) {
    if (!seenFiles().count(path)) seenFiles()[path] = lookNow(path);
}

void ForgetSeenFiles() {
    AskAgainHowToRead();
    auto& files = seenFiles();
    for (auto it = files.begin(); it != files.end();) {
        if (StampOf(it->first).sameFile(it->second.stamp))
            ++it;
        else
            it = files.erase(it);
    }
}

UntakenRefusal UntakenRefusalOf(const QString& path) {
    const auto it = seenFiles().find(path);
    if (it == seenFiles().end() || !it->second.refused || !it->second.taken.isEmpty()) return UntakenRefusal::None;
    const Seen& seen = it->second;
    const FileStamp now = StampOf(path);
    if (!now.exists) return UntakenRefusal::Gone;
    // Closing the program that held it open changes nothing the stamp shows.
    const bool unchanged = !seen.heldOpen && now.sameButChangeTime(seen.stamp) &&
                           (seen.digest.isEmpty() ? now.changedNs == seen.stamp.changedNs
                                                  : now.regular && digestOf(path) == seen.digest);
    return unchanged ? UntakenRefusal::Unchanged : UntakenRefusal::Changed;
}

FileGuard CheckBeforeWrite(const QString& path) {
    // Whatever became of the folder since: another window may have the job now.
    if (!JobLockHeldHere(JobFilePathFor(State().JobName))) return FileGuard::NotHeld;
    const FileStamp now = StampOf(path);
    auto it = seenFiles().find(path);
    if (it != seenFiles().end()) {
        Seen& seen = it->second;
        // A file the window never read whole, gone since: a file written
        // from the window's cases would hold none of the cases it held.
        if (seen.refused && seen.taken.isEmpty() && !now.exists) return FileGuard::Refused;
        // The bytes decide wherever they were seen: a disk of whole-second
        // times with no change time of its own (exFAT) shows a same-size
        // edit whose time was put back as the file seen. A change of mode
        // or of links moves only the change time: the bytes decide that too.
        QByteArray bytesNow;
        if (now.exists && now.regular) {
            const BytesReadResult b = ReadFileBytes(path);
            // Not a change: nothing can be told of its bytes until it is closed.
            if (b.heldOpen) return FileGuard::HeldOpen;
            if (b.ok) bytesNow = digestOf(b.bytes);
        }
        const bool unchanged = !seen.heldOpen && now.sameButChangeTime(seen.stamp) &&
                               (seen.digest.isEmpty() ? now.changedNs == seen.stamp.changedNs : bytesNow == seen.digest);
        if (!unchanged) {
            // A file that could not be read, put right as this window
            // last took it: writing over it loses nothing, so the press
            // that follows the way out stores.
            if (!seen.refused || seen.taken.isEmpty() || bytesNow != seen.taken) return FileGuard::Changed;
            seen.digest = seen.taken;
            seen.refused = false;
            seen.restoreOnly = false;
            seen.heldOpen = false;
            JobLockFileSeen(path);
        }
        seen.stamp = now;
        if (seen.refused) return FileGuard::Refused;
    }
    if (now.exists && (!now.regular || now.readOnly)) return now.regular ? FileGuard::ReadOnly : FileGuard::Refused;
    return FileGuard::Ok;
}
