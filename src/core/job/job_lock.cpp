#include "job/job_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/textfile.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

const QString kRealProc = QStringLiteral("/proc");

std::function<qint64()>& clockSeam() {
    static std::function<qint64()> now;
    return now;
}

QString& procSeam() {
    static QString folder;
    return folder;
}

QString procFolder() { return procSeam().isEmpty() ? kRealProc : procSeam(); }

qint64 steadyMs() {
    if (clockSeam()) return clockSeam()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The lock files this process's JobLocks hold, by device and inode.
std::multiset<std::pair<quint64, quint64>>& heldHere() {
    static std::multiset<std::pair<quint64, quint64>> held;
    return held;
}

QString programNameOf(const QString& proc, qint64 pid) {
    const QString exe = QStringLiteral("%1/%2/exe").arg(proc).arg(pid);
    QString name = QFileInfo(exe).symLinkTarget().section(QLatin1Char('/'), -1);
    // A program replaced on disk while it runs (a package upgrade) still is
    // that program.
    const QString replaced = QStringLiteral(" (deleted)");
    if (name.endsWith(replaced)) name.chop(replaced.size());
    return name;
}

// The name a process was started by, as the system keeps it: the first
// kProcessNameBytes bytes of its file's name. Empty when it cannot be read.
constexpr int kProcessNameBytes = 15;
QByteArray processNameOf(const QString& proc, qint64 pid) {
    const int fd = ::open(native(QStringLiteral("%1/%2/comm").arg(proc).arg(pid)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    ::close(fd);
    QByteArray name = n > 0 ? QByteArray(buf, int(n)) : QByteArray();
    if (name.endsWith('\n')) name.chop(1);
    return name;
}

QByteArray thisHolder() {
    const qint64 pid = QCoreApplication::applicationPid();
    return QByteArray::number(pid) + '\n' + programNameOf(kRealProc, pid).toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
           QSysInfo::bootUniqueId() + '\n';
}

struct Holder {
    bool readable = false;
    qint64 pid = 0;
    QString program, host;
    QByteArray machine, boot;
};

Holder parseHolder(const QByteArray& bytes) {
    Holder h;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 3) return h;
    bool ok = false;
    h.pid = lines[0].toLongLong(&ok);
    if (!ok || h.pid <= 0 || lines[2].trimmed().isEmpty()) return h;
    h.program = QString::fromUtf8(lines[1]);
    h.host = QString::fromUtf8(lines[2]);
    if (lines.size() > 3) h.machine = lines[3];
    if (lines.size() > 4) h.boot = lines[4];
    h.readable = true;
    return h;
}

struct Seen {
    bool exists = false;
    QByteArray bytes;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    time_t modified = 0;
    long modifiedNs = 0;

    bool sameAs(const Seen& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified == o.modified && modifiedNs == o.modifiedNs && bytes == o.bytes;
    }
};

Seen look(const QString& path) {
    Seen s;
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim.tv_sec;
    s.modifiedNs = st.st_mtim.tv_nsec;
    const BytesReadResult b = ReadFileBytes(path);
    if (b.ok && b.bytes.size() < 4096) s.bytes = b.bytes;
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

// Whether the lock as seen can be taken over: its holder was on this
// computer and is gone, or it names no holder and is no longer being written.
bool stale(const QString& lockPath, const Seen& s) {
    const Holder h = parseHolder(s.bytes);
    if (!h.readable) return oldEnough(lockPath, s);
    if (h.host != QSysInfo::machineHostName()) return false;
    if (!h.machine.isEmpty() && !QSysInfo::machineUniqueId().isEmpty() && h.machine != QSysInfo::machineUniqueId())
        return false;
    if (!h.boot.isEmpty() && !QSysInfo::bootUniqueId().isEmpty() && h.boot != QSysInfo::bootUniqueId()) return true;
    // This process's own number: an earlier start that got the same number
    // (as the first process of a container does) left it, unless a JobLock
    // here holds it.
    if (h.pid == QCoreApplication::applicationPid()) return !heldHere().count({s.device, s.inode});
    if (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH) return true;
    // A process of that number that runs another program took the number over.
    if (h.program.isEmpty()) return false;
    const QString running = programNameOf(procFolder(), h.pid);
    if (!running.isEmpty()) return running != h.program;
    // Another user's process: only the name it was started by can be read,
    // cut short. Started by this window's own name, it may be a copy of this
    // program reached by a link of another name.
    const QByteArray name = processNameOf(procFolder(), h.pid);
    return !name.isEmpty() && name != h.program.toUtf8().left(kProcessNameBytes) &&
           name != processNameOf(kRealProc, QCoreApplication::applicationPid());
}

QString describe(const Holder& h) {
    return h.readable ? QStringLiteral("コンピュータ「%1」のプロセス %2").arg(h.host).arg(h.pid) : QString();
}

// Removes the stale lock, unless another window is taking it over right now
// (the remover's own small lock says so) or it changed since it was judged.
bool removeStale(const QString& lockPath, const Seen& judged) {
    const QString remover = lockPath + QStringLiteral(".rmlock");
    auto make = [&remover] {
        if (WriteStepFails(remover, WriteStep::Open)) {
            errno = ENOSPC;
            return -1;
        }
        return ::open(native(remover).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    };
    int fd = make();
    if (fd < 0 && errno == EEXIST) {
        // One left by a window that ended while removing.
        const Seen left = look(remover);
        if (left.exists && oldEnough(remover, left)) {
            ::unlink(native(remover).constData());
            fd = make();
        }
    }
    if (fd < 0) return false;
    ::close(fd);
    const Seen now = look(lockPath);
    bool removed = false;
    if (now.exists && now.sameAs(judged) && stale(lockPath, now)) removed = ::unlink(native(lockPath).constData()) == 0;
    ::unlink(native(remover).constData());
    return removed;
}

}  // namespace

QString JobLockPath(const QString& jobFilePath) { return jobFilePath + QStringLiteral(".lock"); }

JobLock::~JobLock() { release(); }

JobLock::Outcome JobLock::acquire(const QString& jobFilePath) {
    Outcome out;
    if (holds(jobFilePath)) return out;
    const QString lockPath = JobLockPath(jobFilePath);
    const QByteArray bytes = thisHolder();
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = -1;
        if (WriteStepFails(lockPath, WriteStep::Open)) {
            errno = ENOSPC;
        } else {
            fd = ::open(native(lockPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }
        if (fd >= 0) {
            struct stat st {};
            errno = 0;
            const bool written = !WriteStepFails(lockPath, WriteStep::Write) &&
                                 ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() &&
                                 ::fstat(fd, &st) == 0;
            // A short write sets no error: the disk is full.
            const int writeError = errno ? errno : ENOSPC;
            ::close(fd);
            if (!written) {
                // An empty lock would keep the job from every window for a while.
                ::unlink(native(lockPath).constData());
                out.result = Result::NotMade;
                out.why = QString::fromLocal8Bit(std::strerror(writeError));
                return out;
            }
            release();
            path_ = jobFilePath;
            bytes_ = bytes;
            device_ = st.st_dev;
            inode_ = st.st_ino;
            heldHere().insert({device_, inode_});
            return out;
        }
        if (errno != EEXIST) {
            out.result = Result::NotMade;
            out.cannotStore = errno == EROFS || errno == EACCES || errno == EPERM;
            out.why = QString::fromLocal8Bit(std::strerror(errno));
            return out;
        }
        const Seen seen = look(lockPath);
        if (!seen.exists) continue;  // gone meanwhile: try again
        if (attempt == 0 && stale(lockPath, seen) && removeStale(lockPath, seen)) continue;
        out.result = Result::HeldElsewhere;
        out.holder = describe(parseHolder(seen.bytes));
        return out;
    }
    out.result = Result::HeldElsewhere;
    return out;
}

void JobLock::release() {
    if (path_.isEmpty()) return;
    // Only while it is still this window's: another program may have removed
    // it and another window taken the job since.
    const QString lockPath = JobLockPath(path_);
    const Seen now = look(lockPath);
    if (now.exists && now.device == device_ && now.inode == inode_ && now.bytes == bytes_)
        ::unlink(native(lockPath).constData());
    if (const auto it = heldHere().find({device_, inode_}); it != heldHere().end()) heldHere().erase(it);
    path_.clear();
    bytes_.clear();
    device_ = inode_ = 0;
}

void JobLock::adopt(JobLock& other) {
    if (&other == this) return;
    release();
    std::swap(path_, other.path_);
    std::swap(bytes_, other.bytes_);
    std::swap(device_, other.device_);
    std::swap(inode_, other.inode_);
}

bool JobLock::holds(const QString& jobFilePath) const { return !path_.isEmpty() && path_ == jobFilePath; }

void SetJobLockClock(std::function<qint64()> now) { clockSeam() = std::move(now); }

void SetJobLockProcFolder(const QString& folder) { procSeam() = folder; }
