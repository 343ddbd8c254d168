#include "job/job_lock.h"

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
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_owner.h"
#include "common/textfile.h"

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

// The JobLocks of this process that hold a job.
std::set<JobLock*>& heldHere() {
    static std::set<JobLock*> held;
    return held;
}

// --- The system's locks ----------------------------------------------------------

enum class SystemLock {
    Free,  // no other open file holds one: taken, where it was asked for
    Held,
    None,  // the file system takes no such lock, or it could not be asked
};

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

// Takes the lock of that type (F_WRLCK or F_RDLCK) on fd, without waiting.
SystemLock take(int fd, short type) {
    if (!systemLocksSeam()) return SystemLock::None;
    struct flock fl = wholeFile(type);
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return SystemLock::Free;
    return errno == EAGAIN || errno == EACCES ? SystemLock::Held : SystemLock::None;
}

int openToLook(const QString& path) {
    return ::open(native(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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

// The text of this window's lock. One that took the system's lock says so,
// and names the lock file as it sees it (device and inode) and the
// process-number space it runs in, each on a line of its own after the older
// lines, so that older copies read it as before.
QByteArray thisHolder(bool systemLocked, const struct stat& file) {
    const qint64 pid = QCoreApplication::applicationPid();
    QByteArray text = QByteArray::number(pid) + '\n' + programNameAt(kOwnEntry).toUtf8() + '\n' +
                      QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                      QSysInfo::bootUniqueId() + '\n';
    if (systemLocked)
        text += kSystemLockMark + '\n' + QByteArray::number(quint64(file.st_dev)) + ' ' +
                QByteArray::number(quint64(file.st_ino)) + '\n' + ownProcessSpace() + '\n';
    return text;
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

// --- The lock file as seen ---------------------------------------------------------

struct Seen {
    bool exists = false;
    bool regular = false;  // an ordinary file, not a folder, a pipe, a device or a link
    mode_t type = 0;       // the kind of what is there (S_IFMT bits)
    bool opened = false;   // read to the end, or up to the limit
    int lockPid = 0;       // Held: whose lock, as probe() says
    QByteArray bytes;
    quint64 device = 0;
    quint64 inode = 0;
    uid_t owner = 0;
    qint64 size = 0;
    time_t modified = 0;
    long modifiedNs = 0;
    SystemLock system = SystemLock::None;

    bool sameAs(const Seen& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified == o.modified && modifiedNs == o.modifiedNs && bytes == o.bytes;
    }
};

// No lock text comes near this size; a larger file is not read.
constexpr qint64 kLockTextLimit = 4096;

Seen look(const QString& path) {
    Seen s;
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
    const int fd = openToLook(path);
    if (fd < 0) return s;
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

// Whether a file that names nobody is no longer being written: as old as
// that takes by its modification time, or seen unchanged that long by this
// program, since the clock may have been set back after it was written.
bool oldEnough(const QString& path, const Seen& s) {
    struct Watch {
        Seen seen;
        qint64 since = 0;
    };
    static std::map<QString, Watch> watched;
    const qint64 now = steadyMs();
    auto [w, first] = watched.try_emplace(path, Watch{s, now});
    if (!first && !w->second.seen.sameAs(s)) w->second = Watch{s, now};
    return std::time(nullptr) - s.modified > kUnreadableLockStaleSeconds ||
           now - w->second.since > qint64(kUnreadableLockStaleSeconds) * 1000;
}

enum class Judged {
    Stale,          // no live holder: taken over
    Alive,          // a holder that lives
    OtherComputer,  // a holder elsewhere, whose life cannot be seen from here
    Unseen,         // a holder on this running system that cannot be seen from here
    Unknown,        // names no holder, and may be being written
    OtherProgram,   // the system's lock is held, by no window of this program
    Either,         // the system's lock is held, by a window or another program
    Stranger,       // a text this program did not write: never taken over
};

bool heldByThisProcess(const Seen& s) {
    for (const JobLock* l : heldHere())
        if (l->holdsLockFile(s.device, s.inode, s.bytes)) return true;
    return false;
}

// A holder whose process number means here what it meant to the holder:
// gone unless its process still runs this program.
Judged byProcess(const Holder& h, const Seen& s, Judged gone) {
    // This process's own number: an earlier start that got the same number
    // (as the first process of a container does) left it, unless a JobLock
    // here holds it.
    if (h.pid == QCoreApplication::applicationPid()) return heldByThisProcess(s) ? Judged::Alive : gone;
    if (!processLives(h.pid)) return gone;
    // Its number lives, but the process folder shows another space's: what
    // runs under it, and whether it keeps the lock file open, cannot be
    // seen. Refused, as a holder of another space is.
    if (procOfAnotherSpace()) return Judged::Unseen;
    // A process of that number that runs another program took the number over.
    if (h.program.isEmpty()) return Judged::Alive;
    const QString running = programNameOf(procFolder(), h.pid);
    if (!running.isEmpty()) return running != h.program ? gone : Judged::Alive;
    // Another user's process: only the name it was started by can be read,
    // cut short. Started by this window's own name, it may be a copy of this
    // program reached by a link of another name.
    const QByteArray name = processNameOf(procFolder(), h.pid);
    const bool other = !name.isEmpty() && name != h.program.toUtf8().left(kProcessNameBytes) &&
                       name != processNameAt(kOwnEntry);
    return other ? gone : Judged::Alive;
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

// Whether the text is the whole of one this program writes, each line of
// the form it gives it and nothing more, naming this very file where it names
// one: then the program knows the lock for its own without a job file beside
// it. A name's look, or a text's (empty, digits first), says nothing: other
// programs and engineers make such files.
bool wholeTextOfThisProgram(const Seen& s) {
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
// somebody's note, never a lock cut short. A file that could not be read
// at all is judged by what else is known of it.
bool textOfThisProgram(const Seen& s) {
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
Judged heldJudged(const Seen& s) {
    const Holder h = parseHolder(s.bytes);
    const bool named = h.readable && textOfThisProgram(s);
    if (s.lockPid == 0) return Judged::Either;
    if (s.lockPid > 0) {
        // The process of a classic lock is seen: another program, unless
        // it is the very window the text names.
        if (!named || h.pid != s.lockPid || !onThisComputer(h)) return Judged::OtherProgram;
        return byProcess(h, s, Judged::OtherProgram) == Judged::Alive ? Judged::Alive : Judged::OtherProgram;
    }
    if (!named) return Judged::OtherProgram;
    const bool here = onThisComputer(h);
    const bool thisSystem = !h.boot.isEmpty() && h.boot == QSysInfo::bootUniqueId();
    if (!here && !thisSystem) return Judged::Either;
    if (!h.boot.isEmpty() && !QSysInfo::bootUniqueId().isEmpty() && h.boot != QSysInfo::bootUniqueId())
        return Judged::OtherProgram;
    // Another process-number space's number says nothing here, nor does one
    // of a lock file seen under other numbers than its holder saw.
    if (!h.space.isEmpty() && h.space != ownProcessSpace()) return Judged::Either;
    // An earlier start that got this process's number wrote it.
    if (h.pid == QCoreApplication::applicationPid())
        return heldByThisProcess(s) ? Judged::Alive : Judged::OtherProgram;
    if (h.numbered && (h.device != s.device || h.inode != s.inode)) return Judged::Either;
    switch (byProcess(h, s, Judged::OtherProgram)) {
        case Judged::Alive: return Judged::Alive;
        case Judged::OtherProgram: return Judged::OtherProgram;
        default: return Judged::Either;
    }
}

Judged judge(const QString& lockPath, const Seen& s) {
    if (s.system == SystemLock::Held) return heldJudged(s);
    if (!textOfThisProgram(s)) return Judged::Stranger;
    // Every window takes the system's lock before it writes its text: where
    // the file system takes it and nobody holds it, a text cut short has no
    // writer left.
    if (s.system == SystemLock::Free && s.size == s.bytes.size() && cutShort(s.bytes)) return Judged::Stale;
    const Holder h = parseHolder(s.bytes);
    if (!h.readable) return oldEnough(lockPath, s) ? Judged::Stale : Judged::Unknown;
    const bool here = onThisComputer(h);
    const bool thisSystem = !h.boot.isEmpty() && h.boot == QSysInfo::bootUniqueId();
    // The holder saw the lock file under other numbers: this window looks
    // through another view of the folder, where its lock may not reach.
    const bool otherView = h.numbered && (h.device != s.device || h.inode != s.inode);
    if (s.system == SystemLock::Free && h.systemLocked && !otherView) {
        // On this running system (the same boot, whatever the host name a
        // container gives) or this computer, the system's lock is the whole
        // truth. Another computer's may not reach here.
        return thisSystem || here ? Judged::Stale : Judged::OtherComputer;
    }
    // A holder that took no system lock, a file system that keeps none, or
    // another view: judged by what the lock says. Seen through another view
    // (or the disk attached again under another device number), a holder of
    // this running system in this process-number space is judged by its
    // process, as here; one that names another space cannot be seen from
    // here at all, and one that names none (an older copy of the program)
    // may live where a number gone or taken over here says nothing.
    if (otherView && thisSystem && !h.space.isEmpty()) {
        if (h.space != ownProcessSpace()) return Judged::Unseen;
        const Judged judged = byProcess(h, s, Judged::Stale);
        // A live holder keeps the lock file it names open while it has the
        // job: a lock copied with its folder outlives the job left in its
        // window.
        if (judged == Judged::Alive && h.pid != QCoreApplication::applicationPid() &&
            opensNoFile(h.pid, h.device, h.inode))
            return Judged::Stale;
        return judged;
    }
    const Judged gone = otherView && thisSystem ? Judged::Unseen : Judged::Stale;
    if (!here) return otherView && thisSystem ? Judged::Unseen : Judged::OtherComputer;
    if (!h.boot.isEmpty() && !QSysInfo::bootUniqueId().isEmpty() && h.boot != QSysInfo::bootUniqueId())
        return Judged::Stale;
    return byProcess(h, s, gone);
}

QString describe(const Holder& h) {
    return h.readable ? QStringLiteral("コンピュータ「%1」のプロセス %2").arg(h.host).arg(h.pid) : QString();
}

// Whether a failure to make a file says that the folder takes no change.
bool folderReadOnly(int error) { return error == EROFS || error == EACCES || error == EPERM; }

// Makes a new file for the lock or the remover; a failing write hook fails
// it as the disk would (with the error the hook gives, else a full disk).
int makeNew(const QString& path, int flags) {
    errno = 0;
    if (WriteStepFails(path, WriteStep::Open)) {
        if (!errno) errno = ENOSPC;
        return -1;
    }
    return ::open(native(path).constData(), flags | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

void closeFd(int* fd) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
}

enum class Removal { Removed, Kept, Failed, Stuck, Foreign };

// Whether another open file holds a flock(2) lock on the file, as a script's
// flock(1) or a backup tool does: the system's locks above never see those.
// Free, it stays taken by fd until fd closes, so that no such program takes
// it while the file goes. Where flock cannot be asked, nobody is seen.
bool flockedElsewhere(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return false;
    return errno == EWOULDBLOCK;
}

// Removes the stale lock, unless another window is taking it over right now
// (the remover's own small lock says so) or it changed since it was judged.
// Failed: the remover could not be made (*error says why). Stuck: the lock
// itself could not be removed (another user's, in a folder with the sticky
// bit), and never will be by this user. Foreign: another program holds it
// with flock.
Removal removeStale(const QString& lockPath, const Seen& judged, int* error) {
    const QString remover = lockPath + QStringLiteral(".rmlock");
    int fd = makeNew(remover, O_WRONLY);
    if (fd < 0 && errno == EEXIST) {
        // One left by a window that ended while removing.
        const Seen left = look(remover);
        if (left.exists && oldEnough(remover, left)) {
            ::unlink(native(remover).constData());
            fd = makeNew(remover, O_WRONLY);
        }
    }
    if (fd < 0) {
        *error = errno;
        return errno == EEXIST ? Removal::Kept : Removal::Failed;
    }
    ::close(fd);
    const Seen now = look(lockPath);
    Removal removal = Removal::Kept;
    // Removed only while this window holds the file: its flock, and its
    // system's lock where the file system takes one. A window that made the
    // file a moment ago and has not yet taken its lock then finds it held,
    // and no window's lock is removed; nor one another program holds.
    int held = -1;
    if (now.exists) {
        held = openToLook(lockPath);
        struct stat opened {}, there {};
        if (held >= 0) {
            const bool same = ::fstat(held, &opened) == 0 && ::lstat(native(lockPath).constData(), &there) == 0 &&
                              opened.st_dev == there.st_dev && opened.st_ino == there.st_ino;
            const bool foreign = same && flockedElsewhere(held);
            if (!same || foreign || (now.system == SystemLock::Free && take(held, F_RDLCK) != SystemLock::Free)) {
                closeFd(&held);
                ::unlink(native(remover).constData());
                return foreign ? Removal::Foreign : Removal::Kept;
            }
        }
    }
    if (now.exists && now.sameAs(judged) && judge(lockPath, now) == Judged::Stale) {
        errno = 0;
        bool failed = WriteStepFails(lockPath, WriteStep::Remove);
        if (failed && !errno) errno = EIO;
        if (!failed) failed = ::unlink(native(lockPath).constData()) != 0;
        // Gone meanwhile is as good as removed.
        removal = !failed || errno == ENOENT ? Removal::Removed : Removal::Stuck;
        if (removal == Removal::Stuck) *error = errno;
    }
    closeFd(&held);
    ::unlink(native(remover).constData());
    return removal;
}

// Whether another window still has the job whose lock file was deleted
// under it: its shared lock on the job file says so. A window keeps only a
// shared open-file-description lock there; any other is another program's,
// and a shared one may be either's.
Judged jobFileHeldElsewhere(const QString& jobFilePath) {
    const int fd = openToLook(jobFilePath);
    if (fd < 0) return Judged::Stale;
    int holder = 0;
    short type = F_UNLCK;
    const bool held = probe(fd, &holder, &type) == SystemLock::Held;
    ::close(fd);
    if (!held) return Judged::Stale;
    return holder > 0 || (holder < 0 && type != F_RDLCK) ? Judged::OtherProgram : Judged::Either;
}

JobLock::Kind kindOf(mode_t type) {
    switch (type) {
        case S_IFDIR: return JobLock::Kind::Folder;
        case S_IFIFO: return JobLock::Kind::Pipe;
        case S_IFSOCK: return JobLock::Kind::Socket;
        case S_IFLNK: return JobLock::Kind::Link;
        default: return JobLock::Kind::Device;
    }
}

}  // namespace

QString JobLockPath(const QString& jobFilePath) { return jobFilePath + QStringLiteral(".lock"); }

JobLock::~JobLock() { release(); }

JobLock::Outcome JobLock::acquire(const QString& jobFilePath) {
    Outcome out;
    if (holds(jobFilePath)) return out;
    const QString lockPath = JobLockPath(jobFilePath);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = makeNew(lockPath, O_RDWR);
        if (fd >= 0) {
            // The system's lock before the text: no window reads this holder
            // without it. (Other windows only ask about it, so none holds it.)
            const SystemLock system = take(fd, F_WRLCK);
            if (system == SystemLock::Held) {
                ::close(fd);
                out.result = Result::HeldElsewhere;
                return out;
            }
            // The lock file as this window sees it, named in its text.
            struct stat st {};
            errno = 0;
            const bool statted = ::fstat(fd, &st) == 0;
            const QByteArray bytes = thisHolder(system == SystemLock::Free, st);
            const bool written = statted && !WriteStepFails(lockPath, WriteStep::Write) &&
                                 ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
            // A short write sets no error: the disk is full.
            const int writeError = errno ? errno : ENOSPC;
            if (!written) {
                // An empty lock would keep the job from every window for a while.
                ::unlink(native(lockPath).constData());
                ::close(fd);
                out.result = Result::NotMade;
                out.why = FileMakingReason(writeError);
                return out;
            }
            // The lock file of a window that has the job was deleted by hand:
            // that window still has it. Or another program holds the job file.
            if (const Judged job = jobFileHeldElsewhere(jobFilePath); job != Judged::Stale) {
                ::unlink(native(lockPath).constData());
                ::close(fd);
                out.result = Result::HeldElsewhere;
                out.held = job == Judged::OtherProgram ? Holder::OtherProgram : Holder::WindowOrProgram;
                out.onJobFile = true;
                return out;
            }
            release();
            path_ = jobFilePath;
            bytes_ = bytes;
            device_ = st.st_dev;
            inode_ = st.st_ino;
            lockFd_ = fd;
            heldHere().insert(this);
            shareJobFile();
            return out;
        }
        if (errno != EEXIST) {
            out.result = Result::NotMade;
            out.cannotStore = folderReadOnly(errno);
            out.why = FileMakingReason(errno);
            return out;
        }
        const Seen seen = look(lockPath);
        if (!seen.exists) continue;  // gone meanwhile: try again
        // Nothing a lock could be, nor anybody's to remove.
        if (!seen.regular) {
            out.result = Result::HeldElsewhere;
            out.held = Holder::NotAFile;
            out.kind = kindOf(seen.type);
            return out;
        }
        const Judged judged = judge(lockPath, seen);
        if (attempt == 0 && judged == Judged::Stale) {
            int error = 0;
            switch (removeStale(lockPath, seen, &error)) {
                case Removal::Removed: continue;
                case Removal::Kept: break;
                case Removal::Foreign:
                    out.result = Result::HeldElsewhere;
                    out.held = Holder::OtherProgram;
                    return out;
                case Removal::Failed:
                    // A lock nobody holds, in a folder that takes no change (or
                    // a full disk): the job opens without a lock of its own.
                    out.result = Result::NotMade;
                    out.cannotStore = folderReadOnly(error);
                    out.why = FileMakingReason(error);
                    return out;
                case Removal::Stuck:
                    // It stays until its owner removes it: no window takes
                    // the job meanwhile, and this one only reads it.
                    out.result = Result::Unremovable;
                    out.holder = describe(parseHolder(seen.bytes));
                    out.owner = UserNameOf(seen.owner);
                    return out;
            }
        }
        out.result = Result::HeldElsewhere;
        out.held = judged == Judged::Alive           ? Holder::Alive
                   : judged == Judged::OtherComputer ? Holder::OtherComputer
                   : judged == Judged::Unseen        ? Holder::Unseen
                   : judged == Judged::OtherProgram  ? Holder::OtherProgram
                   : judged == Judged::Either        ? Holder::WindowOrProgram
                   : judged == Judged::Stranger      ? Holder::Stranger
                                                     : Holder::Unknown;
        // Another's text names nobody.
        if (judged != Judged::Stranger) out.holder = describe(parseHolder(seen.bytes));
        return out;
    }
    out.result = Result::HeldElsewhere;
    return out;
}

void JobLock::shareJobFile() {
    struct stat st {};
    if (::stat(native(path_).constData(), &st) != 0) return;
    if (jobFd_ >= 0 && quint64(st.st_dev) == jobDevice_ && quint64(st.st_ino) == jobInode_) return;
    int fd = openToLook(path_);
    if (fd < 0) return;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || take(fd, F_RDLCK) != SystemLock::Free) {
        ::close(fd);
        return;
    }
    closeFd(&jobFd_);
    jobFd_ = fd;
    jobDevice_ = opened.st_dev;
    jobInode_ = opened.st_ino;
}

bool JobLock::holdsLockFile(quint64 device, quint64 inode, const QByteArray& text) const {
    return !path_.isEmpty() && ((device_ == device && inode_ == inode) || text == bytes_);
}

void JobLock::release() {
    if (path_.isEmpty()) return;
    // Only while it is still this window's: another program may have removed
    // it and another window taken the job since. Removed before the system's
    // lock goes, so that no window finds it free with this window's text.
    const QString lockPath = JobLockPath(path_);
    const Seen now = look(lockPath);
    // One that cannot be removed now is nobody's once its system lock goes:
    // the job's next pick takes it over, and the next start removes that of
    // a deleted job (RemoveLeftJobLocks).
    if (now.exists && now.device == device_ && now.inode == inode_ && now.bytes == bytes_ &&
        !WriteStepFails(lockPath, WriteStep::Remove))
        ::unlink(native(lockPath).constData());
    heldHere().erase(this);
    closeFd(&lockFd_);
    closeFd(&jobFd_);
    path_.clear();
    bytes_.clear();
    device_ = inode_ = jobDevice_ = jobInode_ = 0;
}

void JobLock::adopt(JobLock& other) {
    if (&other == this) return;
    release();
    std::swap(path_, other.path_);
    std::swap(bytes_, other.bytes_);
    std::swap(device_, other.device_);
    std::swap(inode_, other.inode_);
    std::swap(lockFd_, other.lockFd_);
    std::swap(jobFd_, other.jobFd_);
    std::swap(jobDevice_, other.jobDevice_);
    std::swap(jobInode_, other.jobInode_);
    if (!path_.isEmpty()) {
        heldHere().erase(&other);
        heldHere().insert(this);
    }
}

bool JobLock::holds(const QString& jobFilePath) const { return !path_.isEmpty() && path_ == jobFilePath; }

void JobLockFileSeen(const QString& path) {
    for (JobLock* l : heldHere())
        if (l->path_ == path) l->shareJobFile();
}

bool JobLockHeldHere(const QString& jobFilePath) {
    for (const JobLock* l : heldHere())
        if (l->holds(jobFilePath)) return true;
    return false;
}

void RemoveLeftJobLocks(const QString& folder, const std::function<bool(const QString&)>& isJobName) {
    const QString ending = QStringLiteral(".lock");
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(ending)) continue;
        const QString jobFile = dir.filePath(name.chopped(ending.size()));
        if (!isJobName(name.chopped(ending.size())) || JobLockHeldHere(jobFile)) continue;
        // A job file there, or a lock held (a new job not yet stored, a
        // lock being written): not left by a deletion.
        const QFileInfo job(jobFile);
        if (job.exists() || job.isSymLink()) continue;
        // Only a lock this program wrote whole, whose holder is gone: a
        // deleting window writes its text whole before it deletes anything.
        const QString lockPath = dir.filePath(name);
        const Seen seen = look(lockPath);
        if (!seen.exists || !wholeTextOfThisProgram(seen) || judge(lockPath, seen) != Judged::Stale) continue;
        int error = 0;
        removeStale(lockPath, seen, &error);
    }
}

void SetJobLockClock(std::function<qint64()> now) { clockSeam() = std::move(now); }

void SetJobLockProcFolder(const QString& folder) { procSeam() = folder; }

void SetJobLockSystemLocks(bool taken) { systemLocksSeam() = taken; }

void SetJobLockFileNumbers(std::function<LockFileNumbers(LockFileNumbers)> shown) { numbersSeam() = std::move(shown); }

void SetJobLockProcessSpace(const QByteArray& space) { spaceSeam() = space; }

void SetJobLockProcFolderOfAnotherSpace(std::optional<bool> other) { procOfAnotherSpaceSeam() = other; }
