#pragma once
// One window per job: a lock file beside the job file ("<job>.lock") while
// the job is open. It holds the holder's process, program and computer, as
// Qt's lock files do, so that copies of the program read each other's.
//
// While a window has the job it also holds a lock the system keeps on that
// file (an open-file-description lock), freed when its process ends however
// it ends. That lock decides: one that can be had has no live holder, and
// one that cannot is held, whatever the file says. The system's lock holds
// across process-number spaces (sandboxes, containers), users, program names
// and host names; the text only names the holder for the message.
//
// The window also keeps a shared lock on the job file itself, so that a lock
// file deleted by hand while the job is open lets no second window in; not
// where a file kept open cannot be replaced (Windows), which would fail every
// store of the job file.
//
// A lock file another program holds with flock(2) (a script's flock(1), a
// backup tool), which the system's lock above does not see, is never taken
// over or removed, and never waited for.
//
// Only a lock file whose text is this program's is ever taken over: the
// whole of it, or a start of it (a write cut short; an empty file). Another
// text (a note, another program's lock) is left as it is, and so is a
// folder, a pipe or a device at the lock's name; the job is refused.
//
// A lock file this user cannot open (another user's, made under umask 077 in
// a shared folder) is never taken over or removed either: neither its text
// nor the system's lock on it can be seen, so whether that user's window
// still has the job cannot be told. The job is refused at once.
//
// Who holds a lock file, and whether it is nobody's, is judged by
// lock_holder.h. Leaving a job removes the lock only while it is still this
// window's.
#include <QByteArray>
#include <QString>

#include <functional>

#include "common/file_owner.h"

class JobLock {
public:
    JobLock() = default;
    ~JobLock();
    JobLock(const JobLock&) = delete;
    JobLock& operator=(const JobLock&) = delete;

    enum class Result {
        Locked,
        HeldElsewhere,  // another window has the job
        NotMade,        // no lock could be made: the job opens unguarded
        Unremovable,    // a lock nobody holds that this user cannot remove
    };
    // What is known of another window that holds the job.
    enum class Holder {
        Unknown,        // a lock being written (this program's text cut short): it frees itself
        Alive,          // a window that lives, on this computer or one the system's lock reaches
        OtherComputer,  // a window of another computer, alive or not
        Unseen,         // a window this one cannot see (another view of the folder)
        OtherProgram,   // another program holds the lock file (or the job file): never taken from it
        WindowOrProgram,  // a system lock held by a window or another program: which, cannot be told
        NotAFile,       // a folder, a pipe, a device or a link at the lock's name
        Stranger,       // a file whose text this program did not write
        Unreadable,     // a lock file this user cannot open: whose it is cannot be judged
        OpenElsewhere,  // a lock nobody holds that another program has open, so that it cannot be removed
    };
    // What lies at the lock's name, for NotAFile.
    enum class Kind { Folder, Pipe, Device, Socket, Link };
    struct Outcome {
        Result result = Result::Locked;
        Holder held = Holder::Unknown;  // HeldElsewhere
        QString holder;            // HeldElsewhere, Unremovable: computer and process, where the lock says
        QString owner;             // Unremovable, Unreadable: the user who owns the lock file
        QString why;               // NotMade: the reason
        bool cannotStore = false;  // NotMade: the folder takes no file at all
        bool onJobFile = false;    // OtherProgram, WindowOrProgram: the lock is on the job file itself
        Kind kind = Kind::Folder;  // NotAFile
        // Unremovable: the attribute that keeps the lock file (read-only,
        // immutable), where one does rather than this user's rights.
        FileProtection protection = FileProtection::None;
    };
    // Locks the job whose job file is at jobFilePath (kept when this window
    // holds it already).
    Outcome acquire(const QString& jobFilePath);
    void release();
    // Takes over the lock other holds (giving up this one's).
    void adopt(JobLock& other);
    bool holds(const QString& jobFilePath) const;
    // Whether this lock made the lock file of that device and inode, or one
    // that says that text (the same file seen through another view).
    bool holdsLockFile(quint64 device, quint64 inode, const QByteArray& text) const;

private:
    friend void JobLockFileSeen(const QString& path);
    void shareJobFile();

    QString path_;       // the job file's, while locked
    QByteArray bytes_;   // what the lock file says
    quint64 device_ = 0;  // the lock file made
    quint64 inode_ = 0;
    int lockFd_ = -1;     // holds the system's lock on the lock file
    int jobFd_ = -1;      // holds the shared lock on the job file
    quint64 jobDevice_ = 0;
    quint64 jobInode_ = 0;
};

QString JobLockPath(const QString& jobFilePath);

// The job file at path was read or written just now: a lock held on the job
// moves its shared lock to the file now there.
void JobLockFileSeen(const QString& path);

// Whether a JobLock of this process holds the job whose job file is at
// jobFilePath. A window that does not may read and print the job, never write it.
bool JobLockHeldHere(const QString& jobFilePath);

// Removes the lock files in folder of jobs that have no job file (a job's
// deletion whose lock could not be removed), where no window holds them and
// their whole text is this program's; isJobName: whether a name is a job's.
void RemoveLeftJobLocks(const QString& folder, const std::function<bool(const QString&)>& isJobName);
