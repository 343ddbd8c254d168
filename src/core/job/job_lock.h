#pragma once
// One window per job: a lock file beside the job file ("<job>.lock") while
// the job is open. It holds the holder's process, program and computer, as
// Qt's lock files do, so that copies of the program read each other's.
//
// A lock whose holder is gone (on this computer) is taken over: its process
// has ended, its number now runs another program, or it is this very
// process's number though no JobLock here holds the lock (an earlier start
// that got the same number). So is one that names no readable holder once it
// is older than the time a lock takes to be written, by its modification time
// or by how long this program has seen it unchanged (the clock may have been
// set back). A lock is written without waiting for the disk: a crash can
// leave it empty or spoiled, and the rule above then frees it. Leaving a job
// removes the lock only while it is still this window's.
#include <QByteArray>
#include <QString>

#include <functional>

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
    };
    struct Outcome {
        Result result = Result::Locked;
        QString holder;            // HeldElsewhere: computer and process, where the lock says
        QString why;               // NotMade: the reason
        bool cannotStore = false;  // NotMade: the folder takes no file at all
    };
    // Locks the job whose job file is at jobFilePath (kept when this window
    // holds it already).
    Outcome acquire(const QString& jobFilePath);
    void release();
    // Takes over the lock other holds (giving up this one's).
    void adopt(JobLock& other);
    bool holds(const QString& jobFilePath) const;

private:
    QString path_;       // the job file's, while locked
    QByteArray bytes_;   // what the lock file says
    quint64 device_ = 0;  // the lock file made
    quint64 inode_ = 0;
};

QString JobLockPath(const QString& jobFilePath);

// A lock file that names no readable holder is stale once this old.
inline constexpr int kUnreadableLockStaleSeconds = 5;

// Test seams: the monotonic clock (milliseconds) a lock's age is also judged
// by, and the folder the running processes are read from (/proc). An empty
// one puts the real one back.
void SetJobLockClock(std::function<qint64()> now);
void SetJobLockProcFolder(const QString& folder);
