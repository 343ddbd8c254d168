#pragma once
// The lock the system keeps on an open file for its holder, given up when
// the holder closes the file or its process ends, however it ends; and the
// plain file calls a lock file needs. Files are the C library's descriptors
// on both systems; a failure sets errno (on Windows from the system's error:
// a file another program holds open is EBUSY).
#include <QString>
#include <QtGlobal>

namespace platform {

// Makes a new file at path, open for reading and writing (readable) or for
// writing alone; fails with EEXIST where anything lies at the name. Others
// may read it (0644 on POSIX); programs this one starts do not inherit it.
// On Windows others may also open and write it while it is open, but not
// remove or rename it (see HeldFilesCanBeRemoved). -1 with errno.
int CreateNewFile(const QString& path, bool readable);

// Opens the file at path for reading, only to look at it: a regular file
// alone (a link fails with ELOOP, anything else with ENXIO), never waiting
// on a pipe. -1 with errno.
int OpenToLook(const QString& path);

// Closes fd, and with it every lock taken on it.
void CloseFile(int fd);

// Reads or writes at most size bytes at the file's position, in one call:
// how many, or -1 with errno (EINTR: not done, ask again).
qint64 ReadSome(int fd, char* data, qint64 size);
qint64 WriteSome(int fd, const char* data, qint64 size);

// Removes the name; false with errno.
bool RemoveFile(const QString& path);

// Removes the file fd has open, a file CreateNewFile made at path, and closes
// fd (with it every lock taken on it), whether or not it could be removed;
// false with errno. POSIX: the name goes before the lock. Windows: after
// (nobody removes it while it is open), and only while the file at the name
// is still that file, never one another window made there meanwhile.
bool RemoveAndClose(int fd, const QString& path);

enum class LockKind { Shared, Exclusive };
enum class LockState {
    Free,  // no other open file holds one this kind meets: taken, where asked for
    Held,
    None,  // the file system takes no such lock, or it could not be asked
};

// Takes the system's lock of that kind on the file through fd, without
// waiting. Another open file of this same process counts as another holder.
// POSIX: an open-file-description lock on the whole file (F_OFD_SETLK).
// Windows: LockFileEx on one byte far beyond any text, so that the lock
// keeps no reader from the file's text.
LockState TakeFileLock(int fd, LockKind kind);

// A lock another open file holds, as far as the system tells.
struct LockSeen {
    LockState state = LockState::None;
    // Held: -1 a lock of the kind TakeFileLock takes; a process number for a
    // classic POSIX lock (lockf, fcntl F_SETLK) of that process; 0 one whose
    // process cannot be seen from here.
    qint64 holder = 0;
    bool shared = false;  // Held: a shared lock
};

// Whether another open file holds a lock that an exclusive one would meet.
// POSIX asks without taking one (F_OFD_GETLK). Windows can only try: there
// the lock is taken and given back at once, so that a holder taking it in
// that very moment finds it held.
LockSeen ProbeFileLock(int fd);

// Whether a file kept open (for a lock on it) can still be replaced by a
// rename over its name, as a durable write puts a file in place. POSIX: yes.
// Windows: no; while any handle is open on it, even one that lets others
// remove it, such a rename fails (access denied).
bool OpenFilesCanBeReplaced();

// Whether a file CreateNewFile made can be removed while it is open. POSIX:
// yes, by anybody who may change its folder. Windows: no, by nobody (EBUSY),
// its maker neither: a lock file deleted by hand while its window holds the
// job would otherwise let a second window in, as nothing else keeps one out
// there. Its maker closes it, then removes it.
bool HeldFilesCanBeRemoved();

// Whether another open file holds a flock(2) lock on the file (a script's
// flock(1), a backup tool's), which TakeFileLock does not see. Free, it
// stays taken by fd until fd closes. False where it cannot be asked; on
// Windows always, where no such second kind of lock exists.
bool FlockedElsewhere(int fd);

}  // namespace platform
