#pragma once
// What the Windows implementations of the file layer share: wide paths that
// take any length, and the system's errors told as errno values.
#include <QString>

#include <windows.h>

#include "platform/file_status.h"

#include <string>

namespace platform::win {

// The path as CreateFileW and its kin take it: backslashes, and for an
// absolute path the "\\?\" form ("\\?\UNC\server\share\..." for a network
// path), which lifts the limit of 260 characters and takes the name as it
// stands (no trailing dot or space dropped). A relative path stays relative.
std::wstring WidePath(const QString& path);

// Whether a file of this name is hidden: one whose name begins with "." (the
// job folder's bookkeeping, its side and journal files), as such names are
// on Linux, so that no Explorer window shows it and no engineer deletes it.
// Made so, it stays so through the rename that puts a new one in its place.
bool HiddenByName(const QString& path);

// What a file is, from what the system tells of it: its attributes, its
// reparse tag and its type (GetFileType). Opened as it lies (linkItself), a
// symbolic link or a junction (mount point) is a link, never what it points
// at; any other reparse point (a cloud or deduplicated file) is the file it
// stands for. A character device (CON, COM1) is a device.
FileKind KindOf(DWORD attributes, DWORD reparseTag, DWORD fileType, bool linkItself);

// The errno that means what the system's error does: EEXIST for a name taken,
// EACCES for access denied, EBUSY for a file another program holds open (a
// sharing or lock violation), ENOSPC for a full disk, and so on. An error
// the table does not name is EPROTO, told in the words of the step.
int ErrnoOf(DWORD error);
// errno set from GetLastError(); returns false for a failed call's value.
bool Failed();
// The same for a call on path: where a name in it is longer than a name may
// be (255 UTF-16 units on NTFS, FAT and exFAT), ENAMETOOLONG, which the
// system tells as a path not found or a name not valid.
bool FailedOn(const std::wstring& path);

// The text of a security identifier ("S-1-5-21-..."), empty where none.
QString SidText(PSID sid);

// The C library's descriptor's handle, or INVALID_HANDLE_VALUE (EBADF).
HANDLE HandleOf(int fd);

}  // namespace platform::win
