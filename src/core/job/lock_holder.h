#pragma once
// Who holds a job's lock file, as a window tells it before it takes the
// lock (job_lock.h): the lock file's text, the process it names, and the
// lock the system keeps on the file.
//
// The system's lock is trusted only where it was taken: the holder writes
// the device and inode of the lock file as it sees them, and a window that
// sees other numbers for it looks through another view of the folder (a FUSE
// view, an overlay, a disk attached again under another number), whose free
// lock says nothing. There the text decides. The holder also writes its
// process-number space as the system names it: a holder of this running
// system in this window's space is judged by its process, as below, and a
// live one by whether it still has that lock file open (a lock copied with
// its folder outlives the job left in its window); one of another space (or
// a text that names none) cannot be judged, and the job is refused. So is a
// holder whose number still lives where this process's /proc shows another
// space's numbers (a space made without a /proc of its own): what runs
// under that number there is another process.
//
// The system's lock held is a window's only where it can be: a window takes
// open-file-description locks alone, so a classic lock (lockf, fcntl) is
// another program's, and so is an open-file-description lock on a file whose
// text names no live process of this program. Where the text names one that
// cannot be seen (another computer, another process-number space), it may be
// either. The same goes for a lock on the job file itself, where a window
// keeps only a shared one.
//
// Where the file system takes no such lock, or the lock file was written by
// a program that took none, the text is judged as before: a lock whose
// holder is gone (on this computer) is taken over: its process has ended,
// its number now runs another program, or it is this very process's number
// though no JobLock here holds the lock (an earlier start that got the same
// number). This program's text cut short, which names no readable holder,
// is taken over once it is older than the time a lock takes to be written, by its modification time
// or by how long this program has seen it unchanged (the clock may have been
// set back).
//
// A lock file this user cannot open (another user's, made under umask 077 in
// a shared folder) shows neither its text nor the system's lock on it: a live
// window's cannot be told from a crash's, so it is never taken over, however
// old. Nor is one another program has open for itself alone (on Windows: an
// editor, a virus scanner, a backup or sync tool): that program's, while it
// has it.
#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

#include "platform/file_lock.h"
#include "platform/file_status.h"

// --- The system's lock on a file ---------------------------------------------------

enum class SystemLock {
    Free,  // no other open file holds one: taken, where it was asked for
    Held,
    None,  // the file system takes no such lock, or it could not be asked
};

// Takes the lock of that kind on fd, without waiting.
SystemLock TakeSystemLock(int fd, platform::LockKind kind);

// Opens the file only to look at it (never a link, never waiting on a pipe).
int OpenToLook(const QString& path);

// --- The lock file as seen ---------------------------------------------------------

struct LockFileSeen {
    bool exists = false;
    bool regular = false;  // an ordinary file, not a folder, a pipe, a device or a link
    platform::FileKind kind = platform::FileKind::Other;  // what is there
    bool opened = false;   // read to the end, or up to the limit
    bool unreadable = false;  // there, but this user cannot open it
    bool openElsewhere = false;  // there, but another program has it open for itself alone
    qint64 lockPid = 0;    // Held: whose lock, as the system says (platform::LockSeen's holder)
    QByteArray bytes;
    quint64 device = 0;
    quint64 inode = 0;
    platform::UserId owner;
    qint64 size = 0;
    qint64 modified = 0;
    qint32 modifiedNs = 0;
    SystemLock system = SystemLock::None;

    bool sameAs(const LockFileSeen& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified == o.modified && modifiedNs == o.modifiedNs && bytes == o.bytes;
    }
};

// The lock file at path as it is now: what lies there, its text where it is
// a file read whole, and the system's lock on it.
LockFileSeen LookAtLockFile(const QString& path);

// Whether a file that names nobody is no longer being written: as old as
// that takes by its modification time, or seen unchanged that long by this
// program, since the clock may have been set back after it was written.
bool LockFileOldEnough(const QString& path, const LockFileSeen& s);

// The text of this window's lock. One that took the system's lock says so,
// and names the lock file as it sees it (device and inode) and the
// process-number space it runs in, each on a line of its own after the older
// lines, so that older copies read it as before; where the system tells when
// a process started (Windows), that too, on a last line of its own, so that a
// number taken over by a later process is told from the holder's.
QByteArray LockTextOfThisWindow(bool systemLocked, const platform::FileStatus& file);

// --- Who holds it ------------------------------------------------------------------

enum class LockJudged {
    Stale,          // no live holder: taken over
    Alive,          // a holder that lives
    OtherComputer,  // a holder elsewhere, whose life cannot be seen from here
    Unseen,         // a holder on this running system that cannot be seen from here
    Unknown,        // names no holder, and may be being written
    OtherProgram,   // the system's lock is held, by no window of this program
    Either,         // the system's lock is held, by a window or another program
    Stranger,       // a text this program did not write: never taken over
    Unreadable,     // a file this user cannot open: its holder cannot be judged
};

// Who holds the lock file seen at lockPath.
LockJudged JudgeLockFile(const QString& lockPath, const LockFileSeen& s);

// Whether the text is the whole of one this program writes, each line of
// the form it gives it and nothing more, naming this very file where it names
// one: then the program knows the lock for its own without a job file beside
// it. A name's look, or a text's (empty, digits first), says nothing: other
// programs and engineers make such files.
bool WholeLockTextOfThisProgram(const LockFileSeen& s);

// Whether another window still has the job whose lock file was deleted
// under it: its shared lock on the job file says so. A window keeps only a
// shared open-file-description lock there; any other is another program's,
// and a shared one may be either's. Stale where nobody holds one.
LockJudged JobFileHeldElsewhere(const QString& jobFilePath);

// The computer and process the text names, for a message; empty where it
// names none.
QString DescribeLockHolder(const QByteArray& text);

// Whether a lock of this process holds the lock file of that device and
// inode, or one that says that text (job_lock.cpp).
bool LockFileHeldHere(quint64 device, quint64 inode, const QByteArray& text);

// A lock file that names no readable holder is stale once this old.
inline constexpr int kUnreadableLockStaleSeconds = 5;

// Test seams: the monotonic clock (milliseconds) a lock's age is also judged
// by, and the folder the running processes are read from (/proc): set, a
// process lives while its folder there exists. An empty one puts the real
// one back.
void SetJobLockClock(std::function<qint64()> now);
void SetJobLockProcFolder(const QString& folder);
// Test seam: false, the file system takes no system lock (as an NFS share
// whose lock service does not answer); true puts the real one back.
void SetJobLockSystemLocks(bool taken);
// Test seam: the device and inode the lock file shows, from those it has;
// an empty one puts the real ones back.
using LockFileNumbers = std::pair<quint64, quint64>;
void SetJobLockFileNumbers(std::function<LockFileNumbers(LockFileNumbers)> shown);
// Test seam: the process-number space this process is seen to run in (as
// "pid:[4026531836]"); an empty one puts the real one back.
void SetJobLockProcessSpace(const QByteArray& space);
// Test seam: when the process of a number started, as the system tells it
// (platform::ProcessStartOf); an empty one puts the real one back.
void SetJobLockProcessStarts(std::function<QByteArray(qint64)> startOf);
// Test seam: whether the process folder shows another process-number space's
// numbers than this process's; nullopt judges the real one.
void SetJobLockProcFolderOfAnotherSpace(std::optional<bool> other);
