/*
 * Converts between Windows' FILETIME and the Unix seconds and nanoseconds of FileTimes when times
 * are read or set through a handle that can also open folders. The other file calls map onto their
 * Win32 counterparts.
 */
#include "support/file_calls.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {
// Windows counts times in 100 ns steps since 1601.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kUnixEpochTicks = 116'444'736'000'000'000;

void Split(const FILETIME& ft, std::int64_t& seconds, std::int64_t& nanoseconds) {
    const std::int64_t ticks =
        std::int64_t((std::uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) - kUnixEpochTicks;
    seconds = ticks / kTicksPerSecond;
    nanoseconds = ticks % kTicksPerSecond * 100;
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder: 500 ns
    // before gives ticks -5, seconds 0 and -500 ns, which become -1 and 999999500 here.
    if (nanoseconds < 0) {
        --seconds;
        nanoseconds += 1'000'000'000;
    }
}

FILETIME Join(std::int64_t seconds, std::int64_t nanoseconds) {
    // Precision below 100 ns is dropped: 1 s and 250 ns make 10000002 ticks past the Unix start.
    const std::uint64_t ticks = std::uint64_t(seconds * kTicksPerSecond + nanoseconds / 100 + kUnixEpochTicks);
    return FILETIME{DWORD(ticks & 0xffffffffu), DWORD(ticks >> 32)};
}

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

HANDLE OpenForTimes(const QString& path, DWORD access) {
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too, and full sharing lets the open
    // succeed while the file is held open elsewhere.
    return ::CreateFileW(Native(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
}  // namespace

bool RenameOver(const QString& from, const QString& to) {
    return ::MoveFileExW(Native(from).c_str(), Native(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

std::optional<FileTimes> TimesOf(const QString& path) {
    const HANDLE h = OpenForTimes(path, FILE_READ_ATTRIBUTES);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    FILETIME accessed{}, modified{};
    // Null is passed for the creation time, so it is neither read here nor changed in SetTimes.
    const bool ok = ::GetFileTime(h, nullptr, &accessed, &modified) != 0;
    ::CloseHandle(h);
    if (!ok) return std::nullopt;
    FileTimes t;
    Split(accessed, t.accessedSeconds, t.accessedNanoseconds);
    Split(modified, t.modifiedSeconds, t.modifiedNanoseconds);
    return t;
}

bool SetTimes(const QString& path, const FileTimes& t) {
    const HANDLE h = OpenForTimes(path, FILE_WRITE_ATTRIBUTES);
    if (h == INVALID_HANDLE_VALUE) return false;
    const FILETIME accessed = Join(t.accessedSeconds, t.accessedNanoseconds);
    const FILETIME modified = Join(t.modifiedSeconds, t.modifiedNanoseconds);
    const bool ok = ::SetFileTime(h, nullptr, &accessed, &modified) != 0;
    ::CloseHandle(h);
    return ok;
}

void WriteStandardOutputAsIs() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

// TerminateProcess skips atexit handlers and static destructors, so RunTestProgram's static
// scratch folders are not removed.
void EndAtOnce(int code) {
    ::TerminateProcess(::GetCurrentProcess(), UINT(code));
    // TerminateProcess does not return for the calling process.
    for (;;) ::Sleep(INFINITE);
}

bool ListedAsHidden(const QString& path) {
    const DWORD a = ::GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_HIDDEN);
}

bool SetHiddenAttribute(const QString& path, bool on) {
    const std::wstring p = Native(path);
    const DWORD a = ::GetFileAttributesW(p.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return false;
    const DWORD now = on ? (a | FILE_ATTRIBUTE_HIDDEN) : (a & ~DWORD(FILE_ATTRIBUTE_HIDDEN));
    // When clearing leaves no attribute, FILE_ATTRIBUTE_NORMAL is passed, the value that stands
    // for none.
    return ::SetFileAttributesW(p.c_str(), now ? now : FILE_ATTRIBUTE_NORMAL) != 0;
}

QString NetworkPathTo(const QString& folder) {
    const QString temporary = QDir(QDir::tempPath()).canonicalPath();
    const QString local = QDir(folder).canonicalPath();
    // Names match case-insensitively, as Windows paths do. A folder outside the temporary folder,
    // or the temporary folder itself, gives an empty string; with temporary C:/T, C:/T/ab gives
    // //vardenel/tmp/ab.
    if (temporary.isEmpty() || !local.startsWith(temporary + QLatin1Char('/'), Qt::CaseInsensitive)) return {};
    const QString network = QStringLiteral("//vardenel/tmp") + local.mid(temporary.size());
    // The folder's name is its own (a scratch folder's random one): seen
    // there, the share reaches this very folder.
    return QFileInfo(network).isDir() ? network : QString();
}
