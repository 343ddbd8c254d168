// The durable writes on Windows: files opened by CreateFileW with wide long
// paths and sharing modes that let other readers in, bridged to the C
// library's descriptors; renames by MoveFileExW, written through; hard links
// where the file system has them (NTFS; FAT and exFAT have none, and the
// core copies instead).
#include "platform/file_system.h"

#include <windows.h>
#include <aclapi.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <limits>

#include "platform/windows/win_files.h"

namespace platform {

namespace {

using win::WidePath;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The handle as a descriptor of the C library's; -1 (the handle closed)
// where it has no room for one.
int descriptorOf(HANDLE h, int flags) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
    }
    return fd;
}

// A call failed: errno from the system's error, and -1.
int failedCall() {
    win::Failed();
    return -1;
}

DWORD attributesOf(const std::wstring& path) { return GetFileAttributesW(path.c_str()); }

bool heldOpen(const std::wstring& path);
bool openElsewhere(const std::wstring& path);

// A failed rename or removal over the file at path: the read-only attribute
// forbids it whoever asks, as Linux's immutable one does (EPERM there); a
// folder at the name is one (EISDIR); another program holds it open (EBUSY).
// Else the system's error as errno.
bool failedOver(const std::wstring& path) {
    const DWORD e = GetLastError();
    win::FailedOn(path);
    if (e == ERROR_ACCESS_DENIED) {
        const DWORD a = attributesOf(path);
        if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY))
            errno = EISDIR;
        else if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY))
            errno = EPERM;
        else
            // A file another program has open is refused so too, not only
            // as a sharing violation: a rename over an open file fails
            // whatever that program shares, its removal included (virus
            // scanners, indexers, sync and backup tools share it).
            openElsewhere(path);
    }
    return false;
}

// Whether the handle's position can be kept across a read or write at an
// offset (Windows moves it; POSIX's pread and pwrite do not).
struct KeepPosition {
    HANDLE h;
    LARGE_INTEGER at{};
    bool kept;
    explicit KeepPosition(HANDLE handle) : h(handle) {
        kept = SetFilePointerEx(h, LARGE_INTEGER{}, &at, FILE_CURRENT) != 0;
    }
    ~KeepPosition() {
        if (kept) SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    }
};

DWORD chunk(qint64 size) { return DWORD(std::min<qint64>(size, 1 << 30)); }

// Whether the process token allows access to the object the descriptor
// describes; true where the check itself cannot be made (the system decides
// at the call).
bool tokenAllows(PSECURITY_DESCRIPTOR sd, DWORD want) {
    HANDLE token = nullptr, impersonation = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &token)) return true;
    bool allowed = true;
    if (DuplicateToken(token, SecurityImpersonation, &impersonation)) {
        GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
        MapGenericMask(&want, &mapping);
        PRIVILEGE_SET privileges{};
        DWORD privilegesSize = sizeof privileges, granted = 0;
        BOOL status = FALSE;
        if (AccessCheck(sd, impersonation, want, &mapping, &privileges, &privilegesSize, &granted, &status))
            allowed = status != FALSE;
        CloseHandle(impersonation);
    }
    CloseHandle(token);
    return allowed;
}

// Whether the volume the folder lies on takes writes.
bool volumeWritable(const std::wstring& folder) {
    wchar_t root[MAX_PATH + 1];
    DWORD flags = 0;
    if (!GetVolumePathNameW(folder.c_str(), root, MAX_PATH + 1)) return true;
    if (!GetVolumeInformationW(root, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0)) return true;
    return !(flags & FILE_READ_ONLY_VOLUME);
}

// Whether this user may make files in the folder: false with errno.
bool mayAddFiles(const QString& folder) {
    const std::wstring p = WidePath(folder);
    const DWORD a = attributesOf(p);
    if (a == INVALID_FILE_ATTRIBUTES) return win::Failed();
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return false;
    }
    if (!volumeWritable(p)) {
        errno = EROFS;
        return false;
    }
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetNamedSecurityInfoW(p.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &sd) != ERROR_SUCCESS)
        return true;
    const bool allowed = tokenAllows(sd, FILE_ADD_FILE);
    LocalFree(sd);
    if (!allowed) errno = EACCES;
    return allowed;
}

// Whether the read-only attribute keeps the file: it refuses a replace or a
// removal whoever asks (told as EPERM, as Linux's immutable attribute is).
// Asked before the call, so that it holds also where the system would let
// it through (Wine run by root).
bool keptReadOnly(const std::wstring& path) {
    const DWORD a = attributesOf(path);
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY) || !(a & FILE_ATTRIBUTE_READONLY)) return false;
    errno = EPERM;
    return true;
}

// Whether another program holds the file open without letting it be
// removed (an editor, a virus scanner, a backup or sync tool): EBUSY.
bool heldOpen(const std::wstring& path) {
    const HANDLE h = CreateFileW(path.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    if (GetLastError() != ERROR_SHARING_VIOLATION) return false;
    errno = EBUSY;
    return true;
}

// Whether any other handle has the file open, whatever it shares: EBUSY.
// Asked by an open that shares nothing, which fails while another handle
// reads, writes or may remove the file. Where this user may not remove
// the file, asked by a read instead.
bool openElsewhere(const std::wstring& path) {
    for (const DWORD access : {DWORD(DELETE), DWORD(FILE_READ_DATA)}) {
        const HANDLE h = CreateFileW(path.c_str(), access, 0, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return false;
        }
        const DWORD e = GetLastError();
        if (e == ERROR_SHARING_VIOLATION) {
            errno = EBUSY;
            return true;
        }
        if (e != ERROR_ACCESS_DENIED) return false;
    }
    return false;
}

// The attributes an engineer or Explorer gives a file, which change nothing
// of its writing, passed to the new file that replaces it: a hidden item
// file stays hidden. Read-only is not given (the new file is still to be
// written), and none is taken off that the file's name gives it. A file
// system that takes no such attribute leaves the new file as it is.
void keepAttributes(HANDLE h, const QString& path) {
    const DWORD a = attributesOf(WidePath(path));
    constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY) || !(a & kept) ||
        !GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic))
        return;
    basic.FileAttributes = (basic.FileAttributes & ~DWORD(FILE_ATTRIBUTE_NORMAL)) | (a & kept);
    // The times left as they are (0: not changed).
    basic.CreationTime.QuadPart = basic.LastAccessTime.QuadPart = 0;
    basic.LastWriteTime.QuadPart = basic.ChangeTime.QuadPart = 0;
    SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
}

}  // namespace

int CreateNew(const QString& path, NewFile how) {
    const std::wstring p = WidePath(path);
    // Its owner may give it the old file's access list (WRITE_DAC); others
    // may read it meanwhile, and the printer writes into the PDF's by name.
    DWORD access = GENERIC_WRITE | READ_CONTROL | WRITE_DAC;
    DWORD share = FILE_SHARE_READ | FILE_SHARE_DELETE;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (how != NewFile::Write) {
        access |= GENERIC_READ;
        share |= FILE_SHARE_WRITE;
    }
    if (how == NewFile::Hidden || win::HiddenByName(path)) attributes = FILE_ATTRIBUTE_HIDDEN;
    HANDLE h = CreateFileW(p.c_str(), access, share, nullptr, CREATE_NEW, attributes, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // A file system or share that refuses WRITE_DAC: the file as the
        // folder gives it.
        access &= ~DWORD(WRITE_DAC);
        h = CreateFileW(p.c_str(), access, share, nullptr, CREATE_NEW, attributes, nullptr);
    }
    if (h == INVALID_HANDLE_VALUE) {
        win::FailedOn(p);
        return -1;
    }
    return descriptorOf(h, how == NewFile::Write ? _O_WRONLY : _O_RDWR);
}

int OpenToRead(const QString& path) {
    const std::wstring p = WidePath(path);
    HANDLE h = CreateFileW(p.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        win::FailedOn(p);
        return -1;
    }
    return descriptorOf(h, _O_RDONLY);
}

qint64 Read(int fd, char* to, qint64 size) {
    const HANDLE h = win::HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return -1;
    DWORD got = 0;
    if (!ReadFile(h, to, chunk(size), &got, nullptr)) return failedCall();
    return got;
}

qint64 Write(int fd, const char* from, qint64 size) {
    const HANDLE h = win::HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return -1;
    DWORD put = 0;
    if (!WriteFile(h, from, chunk(size), &put, nullptr)) return failedCall();
    return put;
}

// A read or write at a position of its own.
static OVERLAPPED offsetOf(qint64 at) {
    OVERLAPPED o{};
    o.Offset = DWORD(at);
    o.OffsetHigh = DWORD(quint64(at) >> 32);
    return o;
}

qint64 ReadAt(int fd, char* to, qint64 size, qint64 at) {
    const HANDLE h = win::HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return -1;
    const KeepPosition keep(h);
    OVERLAPPED o = offsetOf(at);
    DWORD got = 0;
    if (!ReadFile(h, to, chunk(size), &got, &o)) {
        if (GetLastError() == ERROR_HANDLE_EOF) return 0;
        return failedCall();
    }
    return got;
}

qint64 WriteAt(int fd, const char* from, qint64 size, qint64 at) {
    const HANDLE h = win::HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return -1;
    const KeepPosition keep(h);
    OVERLAPPED o = offsetOf(at);
    DWORD put = 0;
    if (!WriteFile(h, from, chunk(size), &put, &o)) return failedCall();
    return put;
}

bool SyncFile(int fd) {
    const HANDLE h = win::HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    return FlushFileBuffers(h) || win::Failed();
}

bool Close(int fd) { return _close(fd) == 0; }

// Written through: MoveFileExW returns only once the rename is on the disk,
// which is what SyncFolder does on POSIX.
bool Rename(const QString& from, const QString& to) {
    const std::wstring t = WidePath(to);
    if (keptReadOnly(t)) return false;
    return MoveFileExW(WidePath(from).c_str(), t.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ||
           failedOver(t);
}

bool RenameNoReplace(const QString& from, const QString& to) {
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a name taken
    // (ERROR_ALREADY_EXISTS), on every file system.
    const std::wstring t = WidePath(to);
    return MoveFileExW(WidePath(from).c_str(), t.c_str(), MOVEFILE_WRITE_THROUGH) || win::FailedOn(t);
}

// A second name only for a file that could lose it again: never for a
// read-only one (as Linux's immutable file takes no link), nor for one another
// program holds open without sharing (its second name could not be removed
// until that program lets go).
bool Link(const QString& existing, const QString& name) {
    const std::wstring e = WidePath(existing);
    if (keptReadOnly(e) || heldOpen(e)) return false;
    const std::wstring n = WidePath(name);
    return CreateHardLinkW(n.c_str(), e.c_str(), nullptr) || win::FailedOn(n);
}

bool Remove(const QString& path) {
    const std::wstring p = WidePath(path);
    if (keptReadOnly(p)) return false;
    return DeleteFileW(p.c_str()) || failedOver(p);
}

// Every rename is written through (MOVEFILE_WRITE_THROUGH) and a new file's
// name is on the disk once its bytes are flushed (NTFS journals its
// folders): nothing is left to make durable. Only a folder that is not
// there is told, as POSIX's open of it would.
bool SyncFolder(const QString& folder) {
    const DWORD a = attributesOf(WidePath(folder));
    if (a == INVALID_FILE_ATTRIBUTES) return win::Failed();
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

bool KeepOwnerAndMode(int fd, const QString& path, int* error) {
    const HANDLE h = win::HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) {
        *error = EBADF;
        return false;
    }
    // Whoever's the old file is, and whatever its file system keeps.
    keepAttributes(h, path);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    // Nothing there, or not this user's to read: nothing to give.
    if (GetNamedSecurityInfoW(WidePath(path).c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &sd) != ERROR_SUCCESS)
        return true;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(sd, &control, &revision);
    // The old file's own entries; those it inherited come from the folder
    // again, as they came to it.
    const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION | ((control & SE_DACL_PROTECTED)
                                                                       ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                       : UNPROTECTED_DACL_SECURITY_INFORMATION);
    bool ok = true;
    if (dacl) {
        const DWORD e = SetSecurityInfo(h, SE_FILE_OBJECT, what, nullptr, nullptr, dacl, nullptr);
        // A file system without access lists (FAT, exFAT), or a handle
        // without WRITE_DAC there, leaves the file as the folder gives it.
        if (e != ERROR_SUCCESS && e != ERROR_NOT_SUPPORTED && e != ERROR_INVALID_FUNCTION && e != ERROR_ACCESS_DENIED &&
            e != ERROR_CALL_NOT_IMPLEMENTED) {
            *error = win::ErrnoOf(e);
            ok = false;
        }
    }
    // Another owner only an administrator may give (SeRestorePrivilege);
    // elsewhere the file stays this user's, as any file it makes.
    if (ok && owner) {
        HANDLE again = ReOpenFile(h, WRITE_OWNER, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
        if (again != INVALID_HANDLE_VALUE) {
            SetSecurityInfo(again, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, owner, nullptr, nullptr, nullptr);
            CloseHandle(again);
        }
    }
    LocalFree(sd);
    return ok;
}

bool MayChangeNamesIn(const QString& folder) { return mayAddFiles(folder); }

bool MayWrite(const QString& path) {
    const DWORD a = attributesOf(WidePath(path));
    if (a == INVALID_FILE_ATTRIBUTES) return win::Failed();
    if (a & FILE_ATTRIBUTE_DIRECTORY) return mayAddFiles(path);
    if (a & FILE_ATTRIBUTE_READONLY) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool HeldOpenByAnother(const QString& path) { return heldOpen(WidePath(path)); }

bool OpenByAnother(const QString& path) { return openElsewhere(WidePath(path)); }

// Windows has no sticky folders that only a privileged user passes.
bool Privileged() { return false; }

Protection ProtectionOf(const QString& path) {
    const DWORD a = attributesOf(WidePath(path));
    if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return Protection::None;
    return (a & FILE_ATTRIBUTE_READONLY) ? Protection::ReadOnly : Protection::None;
}

// Windows has no file without a name: the PDF is written under a hidden
// name of its own (NewFile::Hidden) and named once whole.
int CreateUnnamed(const QString&, QString*) {
    errno = ENOTSUP;
    return -1;
}

bool NameUnnamed(const QString&, const QString&) {
    errno = ENOTSUP;
    return false;
}

bool Unhide(const QString& path) {
    const std::wstring p = WidePath(path);
    const DWORD a = attributesOf(p);
    if (a == INVALID_FILE_ATTRIBUTES) return win::Failed();
    if (!(a & FILE_ATTRIBUTE_HIDDEN) || win::HiddenByName(path)) return true;
    const DWORD shown = a & ~DWORD(FILE_ATTRIBUTE_HIDDEN);
    return SetFileAttributesW(p.c_str(), shown ? shown : FILE_ATTRIBUTE_NORMAL) || win::Failed();
}

// An open handle is what keeps RemoveIfUnused's open sharing nothing out.
bool MarkInUse(int) { return true; }

int OpenToMarkInUse(const QString&) {
    errno = ENOTSUP;
    return -1;
}

// In the session's name space, where this user may always make one: a
// file's sharing already keeps another session's removal out, but for the
// earlier PDF's second name for the moment it stands.
qintptr ClaimName(const QString& key) {
    const std::wstring name = (QStringLiteral("Local\\Vardenel name ") + key).toStdWString();
    const HANDLE h = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    if (h && error != ERROR_ALREADY_EXISTS) return reinterpret_cast<qintptr>(h);
    if (h) CloseHandle(h);
    errno = error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED ? EBUSY : win::ErrnoOf(error);
    return -1;
}

void ReleaseName(qintptr claim) {
    if (claim != -1) CloseHandle(reinterpret_cast<HANDLE>(claim));
}

bool RemoveIfUnused(const QString& path) {
    const std::wstring p = WidePath(path);
    // No sharing: refused (a sharing violation) while any other handle reads,
    // writes or may remove the file, and nobody opens it until it is gone.
    const HANDLE h = CreateFileW(p.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return win::FailedOn(p);
    BY_HANDLE_FILE_INFORMATION info{};
    bool removed = false;
    int error = EINVAL;
    if (GetFileInformationByHandle(h, &info) &&
        !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY))) {
        FILE_DISPOSITION_INFO gone{};
        gone.DeleteFile = TRUE;
        removed = SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone);
        if (!removed) error = win::ErrnoOf(GetLastError());
    }
    CloseHandle(h);
    if (!removed) errno = error;
    return removed;
}

}  // namespace platform
