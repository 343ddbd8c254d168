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
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <tuple>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

const QString kRealProc = QStringLiteral("/proc");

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

QByteArray& spaceSeam() {
    static QByteArray space;
    return space;
}

// The process-number space this process runs in, as the system names it
// ("pid:[4026531836]"); empty where it cannot be read.
QByteArray ownProcessSpace() {
    if (!spaceSeam().isEmpty()) return spaceSeam();
    char buf[128];
    const ssize_t n = ::readlink("/proc/self/ns/pid", buf, sizeof buf);
    return n > 0 && size_t(n) < sizeof buf ? QByteArray(buf, int(n)) : QByteArray();
}

QString procFolder() { return procSeam().isEmpty() ? kRealProc : procSeam(); }

std::optional<bool>& procOfAnotherSpaceSeam() {
    static std::optional<bool> other;
    return other;
}

// Whether the process folder shows the numbers of another process-number
// space than this process's: a space made without a process folder of its
// own (unshare --pid without --mount-proc) sees the system's, where the
// number a holder of this space wrote names another process. The system
// lists this process's number in each space from the folder's down to its
// own: more than one means the folder is an outer space's. A folder where
// this process does not show at all, though others do, is another's too.
bool procOfAnotherSpace() {
    if (procOfAnotherSpaceSeam()) return *procOfAnotherSpaceSeam();
    if (!procSeam().isEmpty()) return false;
    const long long pid = ::getpid();
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) return QFileInfo::exists(kRealProc + QStringLiteral("/1"));
    char line[512];
    int spaces = 0;
    long long number = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "NSpid:", 6) != 0) continue;
        // The numbers, outermost first, and how many there are.
        for (char* at = line + 6;;) {
            char* end = nullptr;
            const long long n = std::strtoll(at, &end, 10);
            if (end == at) break;
            number = n;
            ++spaces;
            at = end;
        }
        break;
    }
    std::fclose(status);
    if (spaces > 0) return spaces != 1 || number != pid;
    // An older system names the spaces of none: the folder's own number of
    // this process says it.
    const QString self = QFileInfo(kRealProc + QStringLiteral("/self")).symLinkTarget();
    return self.section(QLatin1Char('/'), -1).toLongLong() != pid;
}

qint64 steadyMs() {
    if (clockSeam()) return clockSeam()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// --- The system's locks ----------------------------------------------------------

struct flock wholeFile(short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return fl;
}

// Whether another open file holds a lock on the file that a lock for
// writing would meet (this process's other open files count as others).
// Held, *holder says whose: -1 an open-file-description lock (a window
// takes no other), a process number for a classic lock (lockf, fcntl) of
// that process, 0 for one whose process cannot be seen from here; *type
// whether it is shared (F_RDLCK).
SystemLock probe(int fd, int* holder = nullptr, short* type = nullptr) {
    if (!systemLocksSeam()) return SystemLock::None;
    struct flock fl = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return SystemLock::None;
    if (holder) *holder = fl.l_pid;
    if (type) *type = fl.l_type;
    return fl.l_type == F_UNLCK ? SystemLock::Free : SystemLock::Held;
}

// --- The holder the lock file names ----------------------------------------------

// The program a process runs, by the link its entry there has (exe).
QString programNameAt(const QString& entry) {
    QString name = QFileInfo(entry + QStringLiteral("/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
    // A program replaced on disk while it runs (a package upgrade) still is
    // that program.
    const QString replaced = QStringLiteral(" (deleted)");
    if (name.endsWith(replaced)) name.chop(replaced.size());
    return name;
}

QString programNameOf(const QString& proc, qint64 pid) {
    return programNameAt(QStringLiteral("%1/%2").arg(proc).arg(pid));
}

// The name a process was started by, as the system keeps it: the first
// kProcessNameBytes bytes of its file's name. Empty when it cannot be read.
constexpr int kProcessNameBytes = 15;
QByteArray processNameAt(const QString& entry) {
    const int fd = ::open(native(entry + QStringLiteral("/comm")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    QByteArray name = n > 0 ? QByteArray(buf, int(n)) : QByteArray();
    if (name.endsWith('\n')) name.chop(1);
    return name;
}

QByteArray processNameOf(const QString& proc, qint64 pid) {
    return processNameAt(QStringLiteral("%1/%2").arg(proc).arg(pid));
}

// This process's own entry, whatever space's numbers the folder shows.
const QString kOwnEntry = QStringLiteral("/proc/self");

// Whether the process of that number still runs.
bool processLives(qint64 pid) {
    if (!procSeam().isEmpty()) return QFileInfo::exists(QStringLiteral("%1/%2").arg(procSeam()).arg(pid));
    return !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
}

// Whether the process of that number is seen to have no file of that device
// and inode open; false where its open files cannot be read (another user's).
bool opensNoFile(qint64 pid, quint64 device, quint64 inode) {
    const QString fds = QStringLiteral("%1/%2/fd").arg(procFolder()).arg(pid);
    const int dir = ::open(native(fds).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    ::close(dir);
    const QStringList entries = QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        struct stat st {};
        if (::stat(native(fds + QLatin1Char('/') + e).constData(), &st) == 0 && quint64(st.st_dev) == device &&
            quint64(st.st_ino) == inode)
            return false;
    }
    return true;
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
    // A process of that number that runs another program took the number over.
    if (h.program.isEmpty()) return LockJudged::Alive;
    const QString running = programNameOf(procFolder(), h.pid);
    if (!running.isEmpty()) return running != h.program ? gone : LockJudged::Alive;
    // Another user's process: only the name it was started by can be read,
    // cut short. Started by this window's own name, it may be a copy of this
    // program reached by a link of another name.
    const QByteArray name = processNameOf(procFolder(), h.pid);
    const bool other = !name.isEmpty() && name != h.program.toUtf8().left(kProcessNameBytes) &&
                       name != processNameAt(kOwnEntry);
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
        default: return false;
    }
}

// Whether the text is this program's: the whole of one it writes (three
// lines from older copies, five, or eight with the system's lock), or what a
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
    if (count > 8) return false;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lineOfThisProgram(int(i), lines[i], false)) return false;
    if (!part.isEmpty() && !lineOfThisProgram(int(lines.size()), part, true)) return false;
    const bool whole = part.isEmpty() && (lines.size() == 3 || lines.size() == 5 || lines.size() == 8);
    if (whole || count < 2 || lines.size() > 5) return true;
    const QByteArray name = programNameAt(kOwnEntry).toUtf8();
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

SystemLock TakeSystemLock(int fd, short type) {
    if (!systemLocksSeam()) return SystemLock::None;
    struct flock fl = wholeFile(type);
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return SystemLock::Free;
    return errno == EAGAIN || errno == EACCES ? SystemLock::Held : SystemLock::None;
}

int OpenToLook(const QString& path) {
    // Only a regular file is opened: opening a pipe, even without blocking,
    // lets through a program blocked writing into it.
    struct stat st {};
    if (::lstat(native(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISLNK(st.st_mode) ? ELOOP : ENXIO;
        return -1;
    }
    return ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

LockFileSeen LookAtLockFile(const QString& path) {
    LockFileSeen s;
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.owner = st.st_uid;
    s.size = st.st_size;
    s.modified = st.st_mtim.tv_sec;
    s.modifiedNs = st.st_mtim.tv_nsec;
    s.type = st.st_mode & S_IFMT;
    s.regular = S_ISREG(st.st_mode);
    if (!s.regular) return s;
    int fd = -1;
    do fd = OpenToLook(path);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Gone meanwhile is gone; any other failure hides both its text and
        // the system's lock on it.
        if (errno == ENOENT)
            s.exists = false;
        else
            s.unreadable = true;
        return s;
    }
    struct stat opened {};
    // What was opened must be what was seen: else it is seen as it was.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino) {
        s.opened = true;
        QByteArray bytes;
        char piece[1024];
        bool whole = false;
        while (bytes.size() < kLockTextLimit) {
            const ssize_t n = ::read(fd, piece, sizeof piece);
            if (n < 0 && errno == EINTR) continue;
            whole = n == 0;
            if (n <= 0) break;
            bytes.append(piece, n);
        }
        if (whole) s.bytes = bytes;
        s.system = probe(fd, &s.lockPid);
    }
    ::close(fd);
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

QByteArray LockTextOfThisWindow(bool systemLocked, const struct stat& file) {
    const qint64 pid = QCoreApplication::applicationPid();
    QByteArray text = QByteArray::number(pid) + '\n' + programNameAt(kOwnEntry).toUtf8() + '\n' +
                      QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                      QSysInfo::bootUniqueId() + '\n';
    if (systemLocked)
        text += kSystemLockMark + '\n' + QByteArray::number(quint64(file.st_dev)) + ' ' +
                QByteArray::number(quint64(file.st_ino)) + '\n' + ownProcessSpace() + '\n';
    return text;
}

LockJudged JudgeLockFile(const QString& lockPath, const LockFileSeen& s) {
    // Another user's window may hold it: neither its text nor its lock says.
    if (s.unreadable) return LockJudged::Unreadable;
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
    if (lines.size() != 5 && lines.size() != 8) return false;
    const auto only = [](const QByteArray& b, const char* allowed) {
        for (const char c : b)
            if (!std::strchr(allowed, c)) return false;
        return true;
    };
    const char* digits = "0123456789";
    const char* hex = "0123456789abcdefABCDEF";
    const QByteArray& pid = lines[0];
    if (pid.isEmpty() || pid.size() > 18 || pid[0] == '0' || !only(pid, digits)) return false;
    // The program and host names, as the system gives them: UTF-8 without control characters.
    for (const int i : {1, 2}) {
        for (const char c : lines[i])
            if (uchar(c) < 0x20 || uchar(c) == 0x7f) return false;
        if (QString::fromUtf8(lines[i]).toUtf8() != lines[i]) return false;
    }
    if (!only(lines[3], hex) || !only(lines[4], "0123456789abcdefABCDEF-")) return false;
    if (lines.size() == 5) return true;
    const QByteArray& space = lines[7];
    const bool spaceWhole = space.isEmpty() || (space.startsWith("pid:[") && space.endsWith(']') && space.size() > 6 &&
                                                only(space.mid(5, space.size() - 6), digits));
    return lines[5] == kSystemLockMark &&
           lines[6] == QByteArray::number(s.device) + ' ' + QByteArray::number(s.inode) && spaceWhole;
}

LockJudged JobFileHeldElsewhere(const QString& jobFilePath) {
    const int fd = OpenToLook(jobFilePath);
    // A job file this user may not open (another user's, made under umask
    // 077) hides the shared lock its window keeps there: never free.
    if (fd < 0) return errno == EACCES || errno == EPERM ? LockJudged::Unreadable : LockJudged::Stale;
    int holder = 0;
    short type = F_UNLCK;
    const bool held = probe(fd, &holder, &type) == SystemLock::Held;
    ::close(fd);
    if (!held) return LockJudged::Stale;
    return holder > 0 || (holder < 0 && type != F_RDLCK) ? LockJudged::OtherProgram : LockJudged::Either;
}

QString DescribeLockHolder(const QByteArray& text) { return describe(parseHolder(text)); }

void SetJobLockClock(std::function<qint64()> now) { clockSeam() = std::move(now); }

void SetJobLockProcFolder(const QString& folder) { procSeam() = folder; }

void SetJobLockSystemLocks(bool taken) { systemLocksSeam() = taken; }

void SetJobLockFileNumbers(std::function<LockFileNumbers(LockFileNumbers)> shown) { numbersSeam() = std::move(shown); }

void SetJobLockProcessSpace(const QByteArray& space) { spaceSeam() = space; }

void SetJobLockProcFolderOfAnotherSpace(std::optional<bool> other) { procOfAnotherSpaceSeam() = other; }
