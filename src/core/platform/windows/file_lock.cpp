// The lock file's calls on Windows: files opened through CreateFileW (others
// read and write them; a file this program made is removed by nobody while it
// is open), handed to the C library as descriptors; the system's lock is
// LockFileEx. Paths take the long form as every other file's do: a job named
// as a device (com1, carried from Linux) is a file, and no path is held to
// 260 characters.
#include "platform/file_lock.h"

#include <windows.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <io.h>
#include <string>

#include "platform/windows/win_files.h"

namespace platform {

namespace {

using win::WidePath;

// The system's error as the C library's.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD: return EACCES;
        // Another program has the file open for itself alone (an editor, a
        // virus scanner, a backup or sync tool).
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EBUSY;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_DIRECTORY: return ENOTDIR;
        default: return EIO;
    }
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A file this program made: while it is open, a deletion by hand (Explorer,
// del) is refused, as it would let a second window take the job.
constexpr DWORD kShareMade = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The one byte every lock of this program takes: far beyond any text, as a
// lock on Windows keeps other handles from reading what it covers.
OVERLAPPED lockPlace() {
    OVERLAPPED place {};
    place.Offset = 0;
    place.OffsetHigh = 0x40000000;  // 2^62
    return place;
}

HANDLE handleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool lock(HANDLE h, LockKind kind, DWORD* error) {
    OVERLAPPED place = lockPlace();
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (::LockFileEx(h, flags, 0, 1, 0, &place)) return true;
    *error = ::GetLastError();
    return false;
}

void unlock(HANDLE h) {
    OVERLAPPED place = lockPlace();
    ::UnlockFileEx(h, 0, 1, 0, &place);
}

int descriptorOf(HANDLE h, int flags) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
    if (fd < 0) {
        ::CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

}  // namespace

int CreateNewFile(const QString& path, bool readable) {
    const DWORD attributes = win::HiddenByName(path) ? FILE_ATTRIBUTE_HIDDEN : FILE_ATTRIBUTE_NORMAL;
    const HANDLE h = ::CreateFileW(WidePath(path).c_str(), (readable ? GENERIC_READ : 0) | GENERIC_WRITE, kShareMade, nullptr,
                                   CREATE_NEW, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = errnoOf(::GetLastError());
        return -1;
    }
    return descriptorOf(h, (readable ? _O_RDWR : _O_WRONLY) | _O_BINARY);
}

int OpenToLook(const QString& path) {
    // Opened as it lies (a link, a junction not followed), a folder too, so
    // that what it is can be told.
    const HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = errnoOf(::GetLastError());
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION info {};
    int error = 0;
    if (!::GetFileInformationByHandle(h, &info))
        error = errnoOf(::GetLastError());
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        error = ELOOP;
    else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || ::GetFileType(h) != FILE_TYPE_DISK)
        error = ENXIO;
    if (error) {
        ::CloseHandle(h);
        errno = error;
        return -1;
    }
    return descriptorOf(h, _O_RDONLY | _O_BINARY);
}

void CloseFile(int fd) {
    // Given back before the handle closes: the system frees a closed
    // handle's locks only when it comes to it.
    const HANDLE h = handleOf(fd);
    if (h != INVALID_HANDLE_VALUE) unlock(h);
    _close(fd);
}

qint64 ReadSome(int fd, char* data, qint64 size) { return _read(fd, data, unsigned(qMin<qint64>(size, INT_MAX))); }

qint64 WriteSome(int fd, const char* data, qint64 size) { return _write(fd, data, unsigned(qMin<qint64>(size, INT_MAX))); }

bool RemoveFile(const QString& path) {
    if (::DeleteFileW(WidePath(path).c_str())) return true;
    errno = errnoOf(::GetLastError());
    return false;
}

bool RemoveAndClose(int fd, const QString& path) {
    // Nobody could remove or replace the file while it was open. Once
    // closed, it is opened again to go, and goes only where it is still the
    // one at the name: never a file another window made there meanwhile.
    BY_HANDLE_FILE_INFORMATION mine {};
    const HANDLE h = handleOf(fd);
    const bool known = h != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(h, &mine);
    CloseFile(fd);
    if (!known) {
        errno = EIO;
        return false;
    }
    const HANDLE again = ::CreateFileW(WidePath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (again == INVALID_HANDLE_VALUE) {
        errno = errnoOf(::GetLastError());
        return false;
    }
    BY_HANDLE_FILE_INFORMATION there {};
    bool removed = false;
    int error = ENOENT;
    if (::GetFileInformationByHandle(again, &there) && there.dwVolumeSerialNumber == mine.dwVolumeSerialNumber &&
        there.nFileIndexHigh == mine.nFileIndexHigh && there.nFileIndexLow == mine.nFileIndexLow) {
        FILE_DISPOSITION_INFO gone {};
        gone.DeleteFile = TRUE;
        removed = ::SetFileInformationByHandle(again, FileDispositionInfo, &gone, sizeof gone);
        if (!removed) error = errnoOf(::GetLastError());
    }
    ::CloseHandle(again);
    if (!removed) errno = error;
    return removed;
}

LockState TakeFileLock(int fd, LockKind kind) {
    const HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return LockState::None;
    DWORD error = 0;
    if (lock(h, kind, &error)) return LockState::Free;
    return error == ERROR_LOCK_VIOLATION ? LockState::Held : LockState::None;
}

LockSeen ProbeFileLock(int fd) {
    LockSeen seen;
    const HANDLE h = handleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return seen;
    DWORD error = 0;
    if (lock(h, LockKind::Exclusive, &error)) {
        unlock(h);
        seen.state = LockState::Free;
        return seen;
    }
    if (error != ERROR_LOCK_VIOLATION) return seen;
    // Every lock on Windows is of the one kind a window takes.
    seen.state = LockState::Held;
    seen.holder = -1;
    if (lock(h, LockKind::Shared, &error)) {
        unlock(h);
        seen.shared = true;
    }
    return seen;
}

bool OpenFilesCanBeReplaced() { return false; }

bool HeldFilesCanBeRemoved() { return false; }

bool FlockedElsewhere(int) { return false; }

}  // namespace platform
