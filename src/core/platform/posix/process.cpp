#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

const QString kRealProc = QStringLiteral("/proc");
// This process's own entry, whatever space's numbers the folder shows.
const QString kOwnEntry = QStringLiteral("/proc/self");

QString entryOf(const QString& standIn, qint64 pid) {
    return QStringLiteral("%1/%2").arg(standIn.isEmpty() ? kRealProc : standIn).arg(pid);
}

// The program a process runs, by the link its entry there has (exe).
QString programNameAt(const QString& entry) {
    QString name = QFileInfo(entry + QStringLiteral("/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
    // A program replaced on disk while it runs (a package upgrade) still is
    // that program.
    const QString replaced = QStringLiteral(" (deleted)");
    if (name.endsWith(replaced)) name.chop(replaced.size());
    return name;
}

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

}  // namespace

bool ProcessLives(qint64 pid) { return !(::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH); }

QByteArray ProcessStartOf(qint64) { return {}; }

QString ProgramNameOf(const QString& standIn, qint64 pid) { return programNameAt(entryOf(standIn, pid)); }

QString OwnProgramName() { return programNameAt(kOwnEntry); }

QString OwnProgramPath() { return QFileInfo(kOwnEntry + QStringLiteral("/exe")).symLinkTarget(); }

QByteArray ProcessNameOf(const QString& standIn, qint64 pid) { return processNameAt(entryOf(standIn, pid)); }

QByteArray OwnProcessName() { return processNameAt(kOwnEntry); }

bool OpensNoFile(const QString& standIn, qint64 pid, quint64 device, quint64 inode) {
    const QString fds = entryOf(standIn, pid) + QStringLiteral("/fd");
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

QByteArray OwnProcessSpace() {
    char buf[128];
    const ssize_t n = ::readlink("/proc/self/ns/pid", buf, sizeof buf);
    return n > 0 && size_t(n) < sizeof buf ? QByteArray(buf, int(n)) : QByteArray();
}

// A space made without a process folder of its own (unshare --pid without
// --mount-proc) sees the system's. The system lists this process's number in
// each space from the folder's down to its own: more than one means the
// folder is an outer space's. A folder where this process does not show at
// all, though others do, is another's too.
bool ProcessesShownOfAnotherSpace() {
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

}  // namespace platform
