/*
 * Turns paths into the wide form Windows' file calls take, sorts a file's kind from what the
 * system reports, and turns the thread's last system error into an errno value. A caller whose
 * system call failed returns Failed() or FailedOn(path). Both read GetLastError and map it through
 * ErrnoOf, and FailedOn also checks each name in the path. Both must run straight after the
 * failing call, before another call can change the last error.
 */
#include "platform/windows/win_files.h"

#include <QDir>
#include <QFileInfo>

#include <io.h>
#include <sddl.h>

#include <cerrno>

#include "platform/file_system.h"

namespace platform::win {

std::wstring WidePath(const QString& path) {
    if (path.isEmpty()) return {};
    // Working in forward slashes lets one set of prefix tests serve "C:\x" and "C:/x" alike;
    // toNativeSeparators turns them back at the end.
    QString p = QDir::fromNativeSeparators(path);
    // Already in the long form: as it stands.
    if (p.startsWith(QLatin1String("//?/"))) return QDir::toNativeSeparators(p).toStdWString();
    // A path beginning "//" is taken here whatever QFileInfo says of its being absolute.
    if (QFileInfo(p).isAbsolute() || p.startsWith(QLatin1String("//"))) {
        // "\\?\" takes no "." or ".." and no forward slash: the path is made
        // clean first.
        p = QDir::cleanPath(p);
        // Traced: "//srv/share/a" becomes "//?/UNC/srv/share/a", returned as
        // "\\?\UNC\srv\share\a", while "C:/x" becomes "\\?\C:\x".
        if (p.startsWith(QLatin1String("//")))
            p = QStringLiteral("//?/UNC/") + p.mid(2);
        else if (p.size() >= 2 && p[1] == QLatin1Char(':'))
            p = QStringLiteral("//?/") + p;
        else
            // A path from the current drive's root ("/jobs"): that drive's.
            p = QStringLiteral("//?/") + QDir::cleanPath(QFileInfo(p).absoluteFilePath());
        // A drive's root keeps its backslash ("\\?\C:\"), which cleanPath
        // leaves as "C:/".
    }
    // A relative path only has its slashes turned: "jobs/a" gives "jobs\a".
    return QDir::toNativeSeparators(p).toStdWString();
}

// The device test comes first, so a character device is never a link or a folder; with linkItself
// false the reparse bits are not read and the directory attribute alone decides.
FileKind KindOf(DWORD attributes, DWORD reparseTag, DWORD fileType, bool linkItself) {
    if (fileType == FILE_TYPE_CHAR) return FileKind::Device;
    if (linkItself && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT))
        return FileKind::Link;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
}

bool HiddenByName(const QString& path) {
    const QString p = QDir::fromNativeSeparators(path);
    // With no slash, lastIndexOf gives -1, so the whole text is the name: ".journal" and
    // "jobs/.side" are hidden, "jobs/a.txt" is not, nor "jobs/.x/", whose last name is empty.
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1).startsWith(QLatin1Char('.'));
}

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_SUCCESS: return 0;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_NO_MORE_FILES: return ENOENT;
        case ERROR_DIRECTORY: return ENOTDIR;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_ACCESS_DENIED:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_CANNOT_MAKE:
        case ERROR_INVALID_OWNER: return EACCES;
        case ERROR_PRIVILEGE_NOT_HELD: return EPERM;
        // Another program holds the file open without sharing it (an editor,
        // a virus scanner, a backup or sync tool), or has locked a range.
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
        case ERROR_DELETE_PENDING: return EBUSY;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case kDiskQuotaExceeded: return kQuotaErrno;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
        case ERROR_INVALID_NAME: return EINVAL;
        case ERROR_NOT_SAME_DEVICE: return EXDEV;
        case ERROR_NOT_SUPPORTED:
        case ERROR_INVALID_FUNCTION:
        case ERROR_CALL_NOT_IMPLEMENTED: return ENOTSUP;
        case ERROR_TOO_MANY_LINKS: return EMLINK;
        case ERROR_DIR_NOT_EMPTY: return ENOTEMPTY;
        case ERROR_INVALID_HANDLE: return EBADF;
        case ERROR_TOO_MANY_OPEN_FILES: return EMFILE;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return ENOMEM;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE:
        case ERROR_NOT_READY:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR: return EIO;
        default: return EPROTO;
    }
}

bool Failed() {
    // GetLastError is read first, since any system call made in between might change it.
    errno = ErrnoOf(GetLastError());
    return false;
}

namespace {

// The longest name a folder holds, in UTF-16 units.
constexpr size_t kNameMax = 255;

bool hasNameTooLong(const std::wstring& path) {
    size_t start = 0;
    // The test is <= so the name after the last separator is checked too. Traced on "C:\a\" plus
    // 256 letters: "C:" is 2, "a" is 1, then 256 > 255 gives true.
    while (start <= path.size()) {
        size_t end = path.find_first_of(L"\\/", start);
        if (end == std::wstring::npos) end = path.size();
        if (end - start > kNameMax) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Only the three errors the system gives for an overlong name are rewritten; access denied on such
// a path stays EACCES.
bool FailedOn(const std::wstring& path) {
    const DWORD e = GetLastError();
    errno = ErrnoOf(e);
    if ((errno == ENOENT || errno == EINVAL || errno == ENAMETOOLONG) && hasNameTooLong(path)) errno = ENAMETOOLONG;
    return false;
}

QString SidText(PSID sid) {
    LPWSTR text = nullptr;
    // The text is allocated by the system for this call: it is copied into the QString, then freed
    // with LocalFree.
    if (!sid || !ConvertSidToStringSidW(sid, &text)) return {};
    const QString s = QString::fromWCharArray(text);
    LocalFree(text);
    return s;
}

HANDLE HandleOf(int fd) {
    // An unknown descriptor comes back as -1, which is INVALID_HANDLE_VALUE; the handle stays the
    // descriptor's and is closed with it.
    const auto h = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (h == INVALID_HANDLE_VALUE) errno = EBADF;
    return h;
}

}  // namespace platform::win
