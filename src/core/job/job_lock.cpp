#include "job/job_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <utility>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/textfile.h"

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString programNameOf(qint64 pid) {
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().section(QLatin1Char('/'), -1);
}

QByteArray thisHolder() {
    const qint64 pid = QCoreApplication::applicationPid();
    return QByteArray::number(pid) + '\n' + programNameOf(pid).toUtf8() + '\n' +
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
    quint64 inode = 0;
    time_t modified = 0;
};

Seen look(const QString& path) {
    Seen s;
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.inode = st.st_ino;
    s.modified = st.st_mtime;
    const BytesReadResult b = ReadFileBytes(path);
    if (b.ok && b.bytes.size() < 4096) s.bytes = b.bytes;
    return s;
}

// Whether the lock as seen can be taken over: its holder was on this
// computer and is gone, or it names no holder and is no longer being written.
bool stale(const Seen& s) {
    const Holder h = parseHolder(s.bytes);
    if (!h.readable) return std::time(nullptr) - s.modified > kUnreadableLockStaleSeconds;
    if (h.host != QSysInfo::machineHostName()) return false;
    if (!h.machine.isEmpty() && !QSysInfo::machineUniqueId().isEmpty() && h.machine != QSysInfo::machineUniqueId())
        return false;
    if (!h.boot.isEmpty() && !QSysInfo::bootUniqueId().isEmpty() && h.boot != QSysInfo::bootUniqueId()) return true;
    if (::kill(static_cast<pid_t>(h.pid), 0) != 0 && errno == ESRCH) return true;
    // A process of that number that runs another program took the number over.
    const QString running = programNameOf(h.pid);
    return !running.isEmpty() && !h.program.isEmpty() && running != h.program;
}

QString describe(const Holder& h) {
    return h.readable ? QStringLiteral("コンピュータ「%1」のプロセス %2").arg(h.host).arg(h.pid) : QString();
}

// Removes the stale lock, unless another window is taking it over right now
// (the remover's own small lock says so) or it changed since it was judged.
bool removeStale(const QString& lockPath, const Seen& judged) {
    const QString remover = lockPath + QStringLiteral(".rmlock");
    int fd = ::open(native(remover).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        struct stat st {};
        if (::lstat(native(remover).constData(), &st) == 0 &&
            std::time(nullptr) - st.st_mtime > kUnreadableLockStaleSeconds) {
            ::unlink(native(remover).constData());
            fd = ::open(native(remover).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        }
    }
    if (fd < 0) return false;
    ::close(fd);
    const Seen now = look(lockPath);
    bool removed = false;
    if (now.exists && now.inode == judged.inode && now.bytes == judged.bytes && stale(now))
        removed = ::unlink(native(lockPath).constData()) == 0;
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
            inode_ = st.st_ino;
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
        if (attempt == 0 && stale(seen) && removeStale(lockPath, seen)) continue;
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
    if (now.exists && now.inode == inode_ && now.bytes == bytes_) ::unlink(native(lockPath).constData());
    path_.clear();
    bytes_.clear();
    inode_ = 0;
}

void JobLock::adopt(JobLock& other) {
    if (&other == this) return;
    release();
    std::swap(path_, other.path_);
    std::swap(bytes_, other.bytes_);
    std::swap(inode_, other.inode_);
}

bool JobLock::holds(const QString& jobFilePath) const { return !path_.isEmpty() && path_ == jobFilePath; }
