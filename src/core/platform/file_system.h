#pragma once
// What the durable writes ask of the file system: files opened by a C
// library descriptor (an int on both systems), the renames and links that
// put a file in place, its folder made durable, the owner and permissions
// carried over, and the attributes that forbid a change. Every call that
// fails returns false (or -1) with errno set; on Windows the system's error
// is told as the errno that means the same (a file another program holds
// open, a sharing violation, as EBUSY).
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cerrno>

#include "platform/file_status.h"

namespace platform {

// A quota met: EDQUOT on POSIX. Windows' C library has no such errno, so
// its disk quota is told by a number of this layer's own.
#if defined(_WIN32)
inline constexpr int kQuotaErrno = 0x7d01;
#else
inline constexpr int kQuotaErrno = EDQUOT;
#endif

// Paths are Qt's ("/" between names). On Windows every call takes the wide
// path in the "\\?\" form where it is absolute, so that paths of more than
// 260 characters work ("\\?\UNC\server\share\..." for a network path).

enum class NewFile {
    Write,       // written only
    ReadWrite,   // read back as well (the PDF)
    Hidden,      // read and written, and hidden from a folder's listing on
                 // Windows until Unhide (POSIX: as ReadWrite)
};
// Creates a file that must not exist yet (EEXIST where the name is taken;
// nothing is ever opened that lay there), with the permissions 0666 less the
// umask. Others may read it meanwhile. Its descriptor, or -1.
int CreateNew(const QString& path, NewFile how = NewFile::Write);
// Opens a file to read it, links followed, never blocking on a pipe. Others
// may read, write, rename and remove it meanwhile. Its descriptor, or -1.
int OpenToRead(const QString& path);

// Reads up to size bytes: how many (0 at the end), or -1. An interrupted
// call is tried again inside.
qint64 Read(int fd, char* to, qint64 size);
// Writes up to size bytes: how many, or -1.
qint64 Write(int fd, const char* from, qint64 size);
// The same at an offset, the file's position left alone.
qint64 ReadAt(int fd, char* to, qint64 size, qint64 at);
qint64 WriteAt(int fd, const char* from, qint64 size, qint64 at);
// Makes the file's bytes durable on the disk.
bool SyncFile(int fd);
// Closes the descriptor; false where the close reports a write that failed
// (a network share writes there).
bool Close(int fd);

// Renames from over to, replacing a file at to whole or not at all, durable
// once SyncFolder of to's folder returned.
bool Rename(const QString& from, const QString& to);
// Renames from to to only where no name to exists (EEXIST). EINVAL or ENOSYS
// where the file system cannot tell a rename never to replace.
bool RenameNoReplace(const QString& from, const QString& to);
// Gives the file a second name (EEXIST where taken; EPERM, EXDEV, ENOTSUP
// and others where the file system has no hard links: exFAT, FAT, many
// network shares).
bool Link(const QString& existing, const QString& name);
// Removes the name (ENOENT where there is none).
bool Remove(const QString& path);
// Makes the folder's names (a rename, a new or removed name) durable.
bool SyncFolder(const QString& folder);

// Gives the open file the permissions of the file at path, and where this
// user may, its owner and group (Windows: its owner and access list, its
// hidden, system and not-indexed attributes, and its read-only attribute
// off as new files have it). True where nothing is there
// to give; false with *error where the permissions could not be given.
bool KeepOwnerAndMode(int fd, const QString& path, int* error);

// Whether this process may make and remove names in the folder: false with
// errno where not (EACCES by its permissions, EROFS for a read-only disk).
bool MayChangeNamesIn(const QString& folder);
// Whether the effective user may write the file or folder (for a folder:
// make files in it); false with errno where not.
bool MayWrite(const QString& path);
// Whether another program holds the file open so that it can be neither
// renamed nor removed now (Windows: opened without sharing its removal: an
// editor, a virus scanner, a backup or sync tool); errno EBUSY then. Never on
// POSIX, where an open file may always be renamed and removed.
bool HeldOpenByAnother(const QString& path);
// Whether another program has the file open at all, so that no file can be
// renamed over it now (Windows: such a rename fails whatever that program
// shares, its removal included, as virus scanners, indexers, sync and
// backup tools do); errno EBUSY then. Never on POSIX.
bool OpenByAnother(const QString& path);
// Whether this process may change any file whatever its owner (POSIX:
// CAP_FOWNER, root; Windows: never judged so).
bool Privileged();

// The attributes that forbid a file's change: immutable and append-only
// (chattr +i, +a) on Linux; the read-only attribute on Windows, of a file
// only (a folder's does not stop its files' change there).
enum class Protection { None, Immutable, AppendOnly, ReadOnly };
Protection ProtectionOf(const QString& path);

// A file that has no name in the folder until it is whole, where the file
// system offers one (Linux's O_TMPFILE): its descriptor and in *writerName
// a name by which this process may open the very file (/proc/self/fd/N).
// -1 where the folder's file system has none (always on Windows).
int CreateUnnamed(const QString& folder, QString* writerName);
// Names the unnamed file opened by writerName: EEXIST where name is taken.
bool NameUnnamed(const QString& writerName, const QString& name);
// Shows a file made NewFile::Hidden in the folder's listing again (one whose
// name begins with "." stays hidden, as every such file is on Windows).
bool Unhide(const QString& path);

// Marks the open file as in use, so that RemoveIfUnused leaves it while fd
// is open. POSIX: a shared lock on it (an open file tells nothing there);
// Windows: nothing to do, the open handle itself keeps RemoveIfUnused out.
// False with EBUSY where a RemoveIfUnused has the file in that moment (it
// goes: the caller makes another); true where the file system takes no lock.
bool MarkInUse(int fd);
// Opens the file at path only to mark it in use (MarkInUse) while the
// descriptor is open, where that keeps nothing else from the file: on POSIX.
// -1 with ENOTSUP on Windows, where any handle open on a file keeps a rename
// over its other names out; there its claimed name (ClaimName) holds it.
int OpenToMarkInUse(const QString& path);

// Claims a file's name for this process, so that a removal of leftovers,
// in any process on this machine, leaves a file of that name alone by
// whatever path it reached the folder. A lock (MarkInUse) holds only where
// both paths see the same file: a folder reached both through a stacked file
// system (an overlay, a FUSE mount such as bindfs) and beneath it has two,
// and a lock taken through one is not seen through the other. The key is
// the caller's (from the file's name alone, never its folder). Held until
// ReleaseName or the end of the process, a kill included: POSIX binds an
// abstract local socket's address, Windows makes a named mutex (in the
// session's name space). The claim,
// or -1 with EBUSY where any process holds that key, another errno where
// the system can tell nothing.
qintptr ClaimName(const QString& key);
void ReleaseName(qintptr claim);

// Removes the regular file at path only where no process has it open:
// Windows opens it sharing nothing, which fails while any other handle is
// open on it, and removes it through that handle; POSIX takes an exclusive
// lock on it, which fails while a MarkInUse holds it, and removes the name
// only while it is still that file. False with errno where it stays (EBUSY
// in use; ENOLCK where the file system cannot tell).
bool RemoveIfUnused(const QString& path);

}  // namespace platform
