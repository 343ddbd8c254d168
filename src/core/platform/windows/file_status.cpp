// What NTFS (and FAT, exFAT, a network share) tells of a file, as the POSIX
// build's stat() does: the kind, the read-only attribute as permissions, the
// times, the volume and the file's index as its identity, and the owner's
// security identifier.
#include "platform/file_status.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <cerrno>
#include <vector>

#include "platform/windows/win_files.h"

namespace platform {

namespace {

using win::WidePath;

// A FILETIME (100 ns since 1601) as seconds and nanoseconds since 1970.
void epochOf(qint64 ticks, qint64* seconds, qint32* nanoseconds) {
    constexpr qint64 k1970 = 116444736000000000LL;
    const qint64 since = ticks - k1970;
    qint64 s = since / 10000000;
    qint64 rest = since % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --s;
    }
    *seconds = s;
    *nanoseconds = qint32(rest * 100);
}

qint64 ticksOf(const FILETIME& t) { return (qint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

UserId userOfSid(PSID sid) { return {win::SidText(sid).toLatin1()}; }

UserId ownerOf(HANDLE h) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR sd = nullptr;
    if (GetSecurityInfo(h, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr, &sd) !=
        ERROR_SUCCESS)
        return {};
    const UserId u = userOfSid(owner);
    LocalFree(sd);
    return u;
}

// Fills the status from an open handle; false with errno.
bool fromHandle(HANDLE h, bool linkItself, FileStatus* s) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info)) {
        // A pipe or a device tells no file information.
        switch (GetFileType(h)) {
            case FILE_TYPE_PIPE: *s = {}; s->kind = FileKind::Pipe; return true;
            case FILE_TYPE_CHAR: *s = {}; s->kind = FileKind::Device; return true;
            default: return win::Failed();
        }
    }
    FileStatus st;
    const DWORD a = info.dwFileAttributes;
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!(a & FILE_ATTRIBUTE_REPARSE_POINT) || !GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag))
        tag.ReparseTag = 0;
    st.kind = win::KindOf(a, tag.ReparseTag, GetFileType(h), linkItself);
    st.permissions = (a & FILE_ATTRIBUTE_READONLY) ? 0444 : st.kind == FileKind::Folder ? 0777 : 0666;
    st.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    epochOf(ticksOf(info.ftLastWriteTime), &st.modifiedSeconds, &st.modifiedNanoseconds);
    // NTFS keeps a change time of its own (a rename, an attribute, a write);
    // where the file system has none, the last write stands for it.
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) && basic.ChangeTime.QuadPart != 0)
        epochOf(basic.ChangeTime.QuadPart, &st.changedSeconds, &st.changedNanoseconds);
    else
        epochOf(ticksOf(info.ftLastWriteTime), &st.changedSeconds, &st.changedNanoseconds);
    st.device = info.dwVolumeSerialNumber;
    st.inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    st.links = info.nNumberOfLinks;
    st.owner = ownerOf(h);
    *s = st;
    return true;
}

// Where the file cannot be opened even to read its attributes: what the
// folder's listing tells (no identity, no owner).
bool fromListing(const std::wstring& path, FileStatus* s) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return win::Failed();
    FileStatus st;
    const DWORD a = data.dwFileAttributes;
    st.kind = (a & FILE_ATTRIBUTE_DIRECTORY) ? FileKind::Folder : FileKind::Regular;
    st.permissions = (a & FILE_ATTRIBUTE_READONLY) ? 0444 : st.kind == FileKind::Folder ? 0777 : 0666;
    st.size = (qint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    epochOf(ticksOf(data.ftLastWriteTime), &st.modifiedSeconds, &st.modifiedNanoseconds);
    st.changedSeconds = st.modifiedSeconds;
    st.changedNanoseconds = st.modifiedNanoseconds;
    *s = st;
    return true;
}

}  // namespace

UserId CurrentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buf(size ? size : 1);
    UserId u;
    if (GetTokenInformation(token, TokenUser, buf.data(), size, &size))
        u = userOfSid(reinterpret_cast<TOKEN_USER*>(buf.data())->User.Sid);
    CloseHandle(token);
    return u;
}

QString UserNameOf(const UserId& user) {
    PSID sid = nullptr;
    const std::wstring text = QString::fromLatin1(user.key).toStdWString();
    if (user.key.isEmpty() || !ConvertStringSidToSidW(text.c_str(), &sid)) return QString::fromLatin1(user.key);
    wchar_t name[256], domain[256];
    DWORD nameSize = 256, domainSize = 256;
    SID_NAME_USE use{};
    QString out = QString::fromLatin1(user.key);
    if (LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use) && nameSize > 0) {
        const QString n = QString::fromWCharArray(name, int(nameSize));
        const QString d = QString::fromWCharArray(domain, int(domainSize));
        out = d.isEmpty() ? n : d + QLatin1Char('\\') + n;
    }
    LocalFree(sid);
    return out;
}

bool StatusOf(const QString& path, Links links, FileStatus* status) {
    const std::wstring p = WidePath(path);
    if (p.empty()) {
        errno = ENOENT;
        return false;
    }
    // Attributes only: no sharing mode of another program's refuses that.
    // A folder opens only with backup semantics.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (links == Links::NotFollowed ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE h = CreateFileW(p.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        h = CreateFileW(p.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_ACCESS_DENIED || e == ERROR_SHARING_VIOLATION) return fromListing(p, status);
        errno = win::ErrnoOf(e);
        return false;
    }
    const bool ok = fromHandle(h, links == Links::NotFollowed, status);
    const int error = errno;
    CloseHandle(h);
    errno = error;
    return ok;
}

bool StatusOfOpen(int fd, FileStatus* status) {
    const HANDLE h = win::HandleOf(fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    return fromHandle(h, false, status);
}

}  // namespace platform
