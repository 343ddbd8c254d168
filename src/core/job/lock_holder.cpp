#include "job/lock_holder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <tuple>

#include "platform/process.h"

namespace {

// The last line of a lock whose holder took the system's lock on it: only
// then does a free system lock mean that the holder is gone.
const QByteArray kSystemLockMark = "ofd-lock";

std::function<qint64()>& clockSeam() {
    static std::function<qint64()> now;
    return now;
}

QString& procSeam() {
    static QString folder;
    return folder;
}

std::function<LockFileNumbers(LockFileNumbers)>& numbersSeam() {
    static std::function<LockFileNumbers(LockFileNumbers)> shown;
    return shown;
}

bool& systemLocksSeam() {
    static bool taken = true;
    return taken;
}

std::function<QByteArray(qint64)>& startsSeam() {
    static std::function<QByteArray(qint64)> startOf;
    return startOf;
}

// When the process of that number started, where the system tells it.
QByteArray processStartOf(qint64 pid) {
    if (startsSeam()) return startsSeam()(pid);
    return procSeam().isEmpty() ? platform::ProcessStartOf(pid) : QByteArray();
}

QByteArray& spaceSeam() {
    static QByteArray space;
    return space;
}

// The process-number space this process runs in, as the system names it
// ("pid:[4026531836]"); empty where it cannot be read.
QByteArray ownProcessSpace() {
    if (!spaceSeam().isEmpty()) return spaceSeam();
    return platform::OwnProcessSpace();
}

std::optional<bool>& procOfAnotherSpaceSeam() {
    static std::optional<bool> other;
    return other;
}

// Whether the process folder shows the numbers of another process-number
// space than this process's (platform/process.h).
bool procOfAnotherSpace() {
    if (procOfAnotherSpaceSeam()) return *procOfAnotherSpaceSeam();
    if (!procSeam().isEmpty()) return false;
    return platform::ProcessesShownOfAnotherSpace();
}

qint64 steadyMs() {
    if (clockSeam()) return clockSeam()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// --- The system's locks ----------------------------------------------------------

// Whether another open file holds a lock on the file that a lock for
// writing would meet (this process's other open files count as others).
// Held, *holder says whose: -1 a lock of the kind a window takes (it takes
// no other), a process number for a classic lock (lockf, fcntl) of that
// process, 0 for one whose process cannot be seen from here; *shared
// whether it is a shared one.
SystemLock probe(int fd, qint64* holder = nullptr, bool* shared = nullptr) {
    if (!systemLocksSeam()) return SystemLock::None;
    const platform::LockSeen seen = platform::ProbeFileLock(fd);
    if (seen.state == platform::LockState::None) return SystemLock::None;
    if (holder) *holder = seen.holder;
    if (shared) *shared = seen.shared;
    return seen.state == platform::LockState::Free ? SystemLock::Free : SystemLock::Held;
}

// --- The holder the lock file names ----------------------------------------------

// The processes as the system shows them, or as the test seam's folder does.
QString programNameOf(qint64 pid) { return platform::ProgramNameOf(procSeam(), pid); }

QByteArray processNameOf(qint64 pid) { return platform::ProcessNameOf(procSeam(), pid); }

// Whether the process of that number still runs.
bool processLives(qint64 pid) {
    if (!procSeam().isEmpty()) return QFileInfo::exists(QStringLiteral("%1/%2").arg(procSeam()).arg(pid));
    return platform::ProcessLives(pid);
}

// Whether the process of that number is seen to have no file of that device
// and inode open; false where its open files cannot be read (another user's).
bool opensNoFile(qint64 pid, quint64 device, quint64 inode) {
    return platform::OpensNoFile(procSeam(), pid, device, inode);
}

struct Holder {
    bool readable = false;
    qint64 pid = 0;
    QString program, host;
    QByteArray machine, boot;
    bool systemLocked = false;
    bool numbered = false;  // names the lock file as its holder saw it
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray space;  // the holder's process-number space, where it says
    QByteArray start;  // when the holder's process started, where the system tells it
};

Holder parseHolder(const QByteArray& bytes) {
    Holder h;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3) return h;
    bool ok = false;
    h.pid = lines[0].toLongLong(&ok);
    // A computer may have no host name; then only a text written whole (to
    // the end of its boot line) names it.
    const bool whole = lines.size() > 5;
    if (!ok || h.pid <= 0 || (lines[2].trimmed().isEmpty() && !whole)) return h;
    h.program = QString::fromUtf8(lines[1]);
    h.host = QString::fromUtf8(lines[2]);
    if (lines.size() > 3) h.machine = lines[3];
    if (lines.size() > 4) h.boot = lines[4];
    h.systemLocked = lines.size() > 5 && lines[5] == kSystemLockMark;
    if (h.systemLocked && lines.size() > 6) {
        const QList<QByteArray> numbers = lines[6].split(' ');
        bool deviceOk = false, inodeOk = false;
        if (numbers.size() == 2) {
            h.device = numbers[0].toULongLong(&deviceOk);
            h.inode = numbers[1].toULongLong(&inodeOk);
        }
        h.numbered = deviceOk && inodeOk;
        if (h.numbered && lines.size() > 7) h.space = lines[7];
        if (h.numbered && lines.size() > 8) h.start = lines[8];
    }
    h.readable = true;
    return h;
}

bool onThisComputer(const Holder& h) {
    if (h.host != QSysInfo::machineHostName()) return false;
    return h.machine.isEmpty() || QSysInfo::machineUniqueId().isEmpty() || h.machine == QSysInfo::machineUniqueId();
}

// No lock text comes near this size; a larger file is not read.
constexpr qint64 kLockTextLimit = 4096;

// A lock of this process holds it (job_lock.cpp keeps them).
bool heldByThisProcess(const LockFileSeen& s) { return LockFileHeldHere(s.device, s.inode, s.bytes); }

// A holder whose process number means here what it meant to the holder:
// gone unless its process still runs this program.
LockJudged byProcess(const Holder& h, const LockFileSeen& s, LockJudged gone) {
    // This process's own number: an earlier start that got the same number
    // (as the first process of a container does) left it, unless a JobLock
    // here holds it.
    if (h.pid == QCoreApplication::applicationPid()) return heldByThisProcess(s) ? LockJudged::Alive : gone;
    if (!processLives(h.pid)) return gone;
    // Its number lives, but the process folder shows another space's: what
    // runs under it, and whether it keeps the lock file open, cannot be
    // seen. Refused, as a holder of another space is.
    if (procOfAnotherSpace()) return LockJudged::Unseen;
    // Where the system tells when a process started, that tells a number
    // taken over by a later process.
    if (!h.start.isEmpty()) {
        const QByteArray started = processStartOf(h.pid);
        if (!started.isEmpty()) return started == h.start ? LockJudged::Alive : gone;
    }
    // A process of that number that runs another program took the number over.
    if (h.program.isEmpty()) return LockJudged::Alive;
    const QString running = programNameOf(h.pid);
    if (!running.isEmpty()) return running != h.program ? gone : LockJudged::Alive;
    // Another user's process: only the name it was started by can be read,
    // cut short. Started by this window's own name, it may be a copy of this
    // program reached by a link of another name.
    const QByteArray name = processNameOf(h.pid);
    const bool other = !name.isEmpty() && name != h.program.toUtf8().left(platform::kProcessNameBytes) &&
                       name != platform::OwnProcessName();
    return other ? gone : LockJudged::Alive;
}

// Whether the text is what a write of this program's text cut short leaves:
// nothing, or a start of it (a process number first). Every writer ends each
// line, and writes three lines (older copies), five, or more with the
// system's lock. Other bytes are spoiled, not cut short.
bool cutShort(const QByteArray& bytes) {
    if (bytes.isEmpty()) return true;
    const qsizetype end = bytes.indexOf('\n');
    const QByteArray first = end < 0 ? bytes : bytes.left(end);
    if (first.isEmpty()) return false;
    for (const char c : first)
        if (c < '0' || c > '9') return false;
    if (!bytes.endsWith('\n')) return true;
    const qsizetype lines = bytes.count('\n');
    // Three lines with an empty host line: the start of a computer's
    // without a host name.
    return lines < 3 || lines == 4 || (lines == 3 && bytes.endsWith("\n\n"));
}

// Whether each line is of the form this program gives that line of its
// text; the last one may be cut short (part: a start of it). The program and
// host names are as the system gives them, UTF-8 without control characters;
// the computer's and the boot's numbers are read as they come, without spaces.
bool lineOfThisProgram(int n, const QByteArray& line, bool part) {
    const auto only = [&line](const char* allowed) {
        for (const char c : line)
            if (!std::strchr(allowed, c)) return false;
        return true;
    };
    const auto startOf = [&line, part](const QByteArray& whole) { return part ? whole.startsWith(line) : line == whole; };
    const char* digits = "0123456789";
    switch (n) {
        case 0: return (part || !line.isEmpty()) && line.size() <= 18 && !line.startsWith('0') && only(digits);
        case 1:
        case 2:
            for (const char c : line)
                if (uchar(c) < 0x20 || uchar(c) == 0x7f) return false;
            // A name cut short may end inside a character.
            return part || QString::fromUtf8(line).toUtf8() == line;
        case 3:
        case 4:
            for (const char c : line)
                if (uchar(c) <= 0x20 || uchar(c) >= 0x7f) return false;
            return true;
        case 5: return startOf(kSystemLockMark);
        case 6: {
            const qsizetype space = line.indexOf(' ');
            const QByteArray device = space < 0 ? line : line.left(space);
            const QByteArray inode = space < 0 ? QByteArray() : line.mid(space + 1);
            for (const QByteArray& number : {device, inode})
                for (const char c : number)
                    if (!std::strchr(digits, c)) return false;
            return (part || (!device.isEmpty() && !inode.isEmpty())) && line.count(' ') <= 1;
        }
        case 7: {
            if (line.isEmpty()) return true;
            const QByteArray head = "pid:[";
            if (line.size() <= head.size()) return part && head.startsWith(line);
            if (!line.startsWith(head)) return false;
            QByteArray number = line.mid(head.size());
            const bool closed = number.endsWith(']');
            if (closed) number.chop(1);
            for (const char c : number)
                if (!std::strchr(digits, c)) return false;
            return closed ? !number.isEmpty() : part;
        }
        case 8: return (part || !line.isEmpty()) && line.size() <= 20 && only(digits);
        default: return false;
    }
}

// Whether the text is this program's: the whole of one it writes (three
// lines from older copies, five, or eight with the system's lock, nine where
// it also names its process's start), or what a
// write of it cut short leaves, line by line (nothing at all, a process
// number, ...). A text cut short names this very program, or has come as far
// as the line that says the system's lock was taken: "2024\nnote" is
// somebody's note, never a lock cut short. A file replaced between its look
// and its opening is judged by what else is known of it (one this user
// cannot open never comes here).
bool textOfThisProgram(const LockFileSeen& s) {
    if (!s.opened) return true;
    if (s.size != s.bytes.size()) return false;
    QList<QByteArray> lines = s.bytes.split('\n');
    const QByteArray part = lines.takeLast();
    const qsizetype count = lines.size() + (part.isEmpty() ? 0 : 1);
    if (count > 9) return false;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lineOfThisProgram(int(i), lines[i], false)) return false;
    if (!part.isEmpty() && !lineOfThisProgram(int(lines.size()), part, true)) return false;
    const bool whole =
        part.isEmpty() && (lines.size() == 3 || lines.size() == 5 || lines.size() == 8 || lines.size() == 9);
    if (whole || count < 2 || lines.size() > 5) return true;
    const QByteArray name = platform::OwnProgramName().toUtf8();
    return lines.size() > 1 ? lines[1] == name : name.startsWith(part);
}

// The system's lock on the lock file is held: a window's, or another
// program's (a backup or sync tool's). A window takes an
// open-file-description lock, and only on a file it made and then writes its
// own text into; so a classic lock, and one on a file whose text names no
// live process of this program, is another program's. A holder its text
// names that cannot be seen from here (another computer, another
// process-number space) may hold it, or another program may.
LockJudged heldJudged(const LockFileSeen& s) {
    const Holder h = parseHolder(s.bytes);
    const bool named = h.readable && textOfThisProgram(s);
    if (s.lockPid == 0) return LockJudged::Either;
    if (s.lockPid > 0) {
        // The process of a classic lock is seen: another program, unless
        // it is the very window the text names.
        if (!named || h.pid != s.lockPid || !onThisComputer(h)) return LockJudged::OtherProgram;
        return byProcess(h, s, LockJudged::OtherProgram) == LockJudged::Alive ? LockJudged::Alive : LockJudged::OtherProgram;
    }
    if (!named) return LockJudged::OtherProgram;
    const bool here = onThisComputer(h);
    const bool thisSystem = !h.boot.isEmpty() && h.boot == QSysInfo::bootUniqueId();
    if (!here && !thisSystem) return LockJudged::Either;
    if (!h.boot.isEmpty() && !QSysInfo::bootUniqueId().isEmpty() && h.boot != QSysInfo::bootUniqueId())
        return LockJudged::OtherProgram;
    // Another process-number space's number says nothing here, nor does one
    // of a lock file seen under other numbers than its holder saw.
    if (!h.space.isEmpty() && h.space != ownProcessSpace()) return LockJudged::Either;
    // An earlier start that got this process's number wrote it.
    if (h.pid == QCoreApplication::applicationPid())
        return heldByThisProcess(s) ? LockJudged::Alive : LockJudged::OtherProgram;
    if (h.numbered && (h.device != s.device || h.inode != s.inode)) return LockJudged::Either;
    switch (byProcess(h, s, LockJudged::OtherProgram)) {
        case LockJudged::Alive: return LockJudged::Alive;
        case LockJudged::OtherProgram: return LockJudged::OtherProgram;
        default: return LockJudged::Either;
    }
}

QString describe(const Holder& h) {
    return h.readable ? QStringLiteral("コンピュータ「%1」のプロセス %2").arg(h.host).arg(h.pid) : QString();
}

}  // namespace

SystemLock TakeSystemLock(int fd, platform::LockKind kind) {
    if (!systemLocksSeam()) return SystemLock::None;
    switch (platform::TakeFileLock(fd, kind)) {
        case platform::LockState::Free: return SystemLock::Free;
        case platform::LockState::Held: return SystemLock::Held;
        case platform::LockState::None: break;
    }
    return SystemLock::None;
}

int OpenToLook(const QString& path) { return platform::OpenToLook(path); }

LockFileSeen LookAtLockFile(const QString& path) {
    LockFileSeen s;
    platform::FileStatus st;
    if (!platform::StatusOf(path, platform::Links::NotFollowed, &st)) return s;
    s.exists = true;
    s.device = st.device;
    s.inode = st.inode;
    s.owner = st.owner;
    s.size = st.size;
    s.modified = st.modifiedSeconds;
    s.modifiedNs = st.modifiedNanoseconds;
    s.kind = st.kind;
    s.regular = st.regular();
    if (!s.regular) return s;
    int fd = -1;
    do fd = OpenToLook(path);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Gone meanwhile is gone; another program that has it open for
        // itself alone has it; any other failure hides both its text and the
        // system's lock on it.
        if (errno == ENOENT)
            s.exists = false;
        else if (errno == EBUSY)
            s.openElsewhere = true;
        else
            s.unreadable = true;
        return s;
    }
    platform::FileStatus opened;
    // What was opened must be what was seen: else it is seen as it was.
    if (platform::StatusOfOpen(fd, &opened) && opened.sameFile(st)) {
        s.opened = true;
        QByteArray bytes;
        char piece[1024];
        bool whole = false;
        while (bytes.size() < kLockTextLimit) {
            const qint64 n = platform::ReadSome(fd, piece, sizeof piece);
            if (n < 0 && errno == EINTR) continue;
            whole = n == 0;
            if (n <= 0) break;
            bytes.append(piece, n);
        }
        if (whole) s.bytes = bytes;
        s.system = probe(fd, &s.lockPid);
    }
    platform::CloseFile(fd);
    if (numbersSeam()) std::tie(s.device, s.inode) = numbersSeam()({s.device, s.inode});
    return s;
}

bool LockFileOldEnough(const QString& path, const LockFileSeen& s) {
    struct Watch {
        LockFileSeen seen;
        qint64 since = 0;
    };
    static std::map<QString, Watch> watched;
    const qint64 now = steadyMs();
    auto [w, first] = watched.try_emplace(path, Watch{s, now});
    if (!first && !w->second.seen.sameAs(s)) w->second = Watch{s, now};
    return std::time(nullptr) - s.modified > kUnreadableLockStaleSeconds ||
           now - w->second.since > qint64(kUnreadableLockStaleSeconds) * 1000;
}

QByteArray LockTextOfThisWindow(bool systemLocked, const platform::FileStatus& file) {
    const qint64 pid = QCoreApplication::applicationPid();
    QByteArray text = QByteArray::number(pid) + '\n' + platform::OwnProgramName().toUtf8() + '\n' +
                      QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                      QSysInfo::bootUniqueId() + '\n';
    if (systemLocked) {
        text += kSystemLockMark + '\n' + QByteArray::number(file.device) + ' ' + QByteArray::number(file.inode) + '\n' +
                ownProcessSpace() + '\n';
        if (const QByteArray started = processStartOf(pid); !started.isEmpty()) text += started + '\n';
    }
    return text;
}

LockJudged JudgeLockFile(const QString& lockPath, const LockFileSeen& s) {
    // Another user's window may hold it: neither its text nor its lock says.
    if (s.unreadable) return LockJudged::Unreadable;
    if (s.openElsewhere) return LockJudged::OtherProgram;
    if (s.system == SystemLock::Held) return heldJudged(s);
    if (!textOfThisProgram(s)) return LockJudged::Stranger;
    // Every window takes the system's lock before it writes its text: where
    // the file system takes it and nobody holds it, a text cut short has no
    // writer left.
    if (s.system == SystemLock::Free && s.size == s.bytes.size() && cutShort(s.bytes)) return LockJudged::Stale;
    const Holder h = parseHolder(s.bytes);
    if (!h.readable) return LockFileOldEnough(lockPath, s) ? LockJudged::Stale : LockJudged::Unknown;
    const bool here = onThisComputer(h);
    const bool thisSystem = !h.boot.isEmpty() && h.boot == QSysInfo::bootUniqueId();
    // The holder saw the lock file under other numbers: this window looks
    // through another view of the folder, where its lock may not reach.
    const bool otherView = h.numbered && (h.device != s.device || h.inode != s.inode);
    if (s.system == SystemLock::Free && h.systemLocked && !otherView) {
        // On this running system (the same boot, whatever the host name a
        // container gives) or this computer, the system's lock is the whole
        // truth. Another computer's may not reach here.
        return thisSystem || here ? LockJudged::Stale : LockJudged::OtherComputer;
    }
    // A holder that took no system lock, a file system that keeps none, or
    // another view: judged by what the lock says. LockFileSeen through another view
    // (or the disk attached again under another device number), a holder of
    // this running system in this process-number space is judged by its
    // process, as here; one that names another space cannot be seen from
    // here at all, and one that names none (an older copy of the program)
    // may live where a number gone or taken over here says nothing.
    if (otherView && thisSystem && !h.space.isEmpty()) {
        if (h.space != ownProcessSpace()) return LockJudged::Unseen;
        const LockJudged judged = byProcess(h, s, LockJudged::Stale);
        // A live holder keeps the lock file it names open while it has the
        // job: a lock copied with its folder outlives the job left in its
        // window.
        if (judged == LockJudged::Alive && h.pid != QCoreApplication::applicationPid() &&
            opensNoFile(h.pid, h.device, h.inode))
            return LockJudged::Stale;
        return judged;
    }
    const LockJudged gone = otherView && thisSystem ? LockJudged::Unseen : LockJudged::Stale;
    if (!here) return otherView && thisSystem ? LockJudged::Unseen : LockJudged::OtherComputer;
    if (!h.boot.isEmpty() && !QSysInfo::bootUniqueId().isEmpty() && h.boot != QSysInfo::bootUniqueId())
        return LockJudged::Stale;
    return byProcess(h, s, gone);
}

bool WholeLockTextOfThisProgram(const LockFileSeen& s) {
    if (s.size != s.bytes.size() || !s.bytes.endsWith('\n')) return false;
    QList<QByteArray> lines = s.bytes.split('\n');
    lines.removeLast();
    if (lines.size() != 5 && lines.size() != 8 && lines.size() != 9) return false;
    const auto only = [](const QByteArray& b, const char* allowed) {
        for (const char c : b)
            if (!std::strchr(allowed, c)) return false;
        return true;
    };
    const char* digits = "0123456789";
    const QByteArray& pid = lines[0];
    if (pid.isEmpty() || pid.size() > 18 || pid[0] == '0' || !only(pid, digits)) return false;
    // The program and host names, as the system gives them: UTF-8 without control characters.
    for (const int i : {1, 2}) {
        for (const char c : lines[i])
            if (uchar(c) < 0x20 || uchar(c) == 0x7f) return false;
        if (QString::fromUtf8(lines[i]).toUtf8() != lines[i]) return false;
    }
    // The computer's number is hexadecimal (Linux's machine id), or a GUID
    // with its dashes (Windows' MachineGuid); so is the boot's.
    if (!only(lines[3], "0123456789abcdefABCDEF-") || !only(lines[4], "0123456789abcdefABCDEF-")) return false;
    if (lines.size() == 5) return true;
    const QByteArray& space = lines[7];
    const bool spaceWhole = space.isEmpty() || (space.startsWith("pid:[") && space.endsWith(']') && space.size() > 6 &&
                                                only(space.mid(5, space.size() - 6), digits));
    const bool startWhole = lines.size() == 8 || (!lines[8].isEmpty() && lines[8].size() <= 20 && only(lines[8], digits));
    return lines[5] == kSystemLockMark &&
           lines[6] == QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) && spaceWhole && startWhole;
}

LockJudged JobFileHeldElsewhere(const QString& jobFilePath) {
    const int fd = OpenToLook(jobFilePath);
    // A job file this user may not open (another user's, made under umask
    // 077) hides the shared lock its window keeps there: never free.
    // Another program that has it open for itself alone (on Windows) has it.
    if (fd < 0)
        return errno == EACCES || errno == EPERM ? LockJudged::Unreadable
               : errno == EBUSY                  ? LockJudged::OtherProgram
                                                 : LockJudged::Stale;
    qint64 holder = 0;
    bool shared = false;
    const bool held = probe(fd, &holder, &shared) == SystemLock::Held;
    platform::CloseFile(fd);
    if (!held) return LockJudged::Stale;
    return holder > 0 || (holder < 0 && !shared) ? LockJudged::OtherProgram : LockJudged::Either;
}

QString DescribeLockHolder(const QByteArray& text) { return describe(parseHolder(text)); }

void SetJobLockClock(std::function<qint64()> now) { clockSeam() = std::move(now); }

void SetJobLockProcFolder(const QString& folder) { procSeam() = folder; }

void SetJobLockSystemLocks(bool taken) { systemLocksSeam() = taken; }

void SetJobLockFileNumbers(std::function<LockFileNumbers(LockFileNumbers)> shown) { numbersSeam() = std::move(shown); }

void SetJobLockProcessSpace(const QByteArray& space) { spaceSeam() = space; }

void SetJobLockProcessStarts(std::function<QByteArray(qint64)> startOf) { startsSeam() = std::move(startOf); }

void SetJobLockProcFolderOfAnotherSpace(std::optional<bool> other) { procOfAnotherSpaceSeam() = other; }
