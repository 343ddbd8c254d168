// Windows' processes: one number space, a process told from a later one of
// its number by its creation time (GetProcessTimes).
#include "platform/process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <windows.h>

#include <iterator>

namespace platform {

namespace {

QString entryOf(const QString& standIn, qint64 pid) { return QStringLiteral("%1/%2").arg(standIn).arg(pid); }

// A handle that asks about the process; null where it cannot be opened.
HANDLE openProcess(qint64 pid, DWORD access) {
    if (pid <= 0 || pid > qint64(MAXDWORD)) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return ::OpenProcess(access, FALSE, DWORD(pid));
}

}  // namespace

bool ProcessLives(qint64 pid) {
    const HANDLE h = openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE);
    // No process of that number: an invalid parameter. Any other failure (a
    // protected process, another user's) is a process that is there.
    if (!h) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    // A process that ended stays while somebody holds a handle on it.
    const bool ended = ::WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    ::CloseHandle(h);
    return !ended;
}

QByteArray ProcessStartOf(qint64 pid) {
    const HANDLE h = openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION);
    if (!h) return {};
    FILETIME created {}, exited {}, kernel {}, user {};
    const bool ok = ::GetProcessTimes(h, &created, &exited, &kernel, &user);
    ::CloseHandle(h);
    if (!ok) return {};
    return QByteArray::number((quint64(created.dwHighDateTime) << 32) | created.dwLowDateTime);
}

QString ProgramNameOf(const QString& standIn, qint64 pid) {
    if (!standIn.isEmpty())
        return QFileInfo(entryOf(standIn, pid) + QStringLiteral("/exe")).symLinkTarget().section(QLatin1Char('/'), -1);
    const HANDLE h = openProcess(pid, PROCESS_QUERY_LIMITED_INFORMATION);
    if (!h) return {};
    wchar_t path[32768];
    DWORD size = DWORD(std::size(path));
    const bool ok = ::QueryFullProcessImageNameW(h, 0, path, &size);
    ::CloseHandle(h);
    if (!ok) return {};
    return QFileInfo(QDir::fromNativeSeparators(QString::fromWCharArray(path, int(size)))).fileName();
}

QString OwnProgramName() { return QFileInfo(OwnProgramPath()).fileName(); }

QString OwnProgramPath() {
    wchar_t path[32768];
    const DWORD size = ::GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (size == 0 || size >= DWORD(std::size(path))) return {};
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, int(size)));
}

QByteArray ProcessNameOf(const QString& standIn, qint64 pid) {
    if (standIn.isEmpty()) return {};
    QFile comm(entryOf(standIn, pid) + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly)) return {};
    QByteArray name = comm.read(64);
    if (name.endsWith('\n')) name.chop(1);
    return name;
}

QByteArray OwnProcessName() { return {}; }

bool OpensNoFile(const QString&, qint64, quint64, quint64) { return false; }

QByteArray OwnProcessSpace() { return {}; }

bool ProcessesShownOfAnotherSpace() { return false; }

}  // namespace platform
