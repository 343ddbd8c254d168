#pragma once
// One window per job: a lock file beside the job file ("<job>.lock") while
// the job is open. It holds the holder's process, program and computer, as
// Qt's lock files do, so that copies of the program read each other's.
//
// A lock whose holder is gone (on this computer) is taken over; so is one
// that names no readable holder once it is older than the time a lock takes
// to be written. A lock is written without waiting for the disk: a crash can
// leave it empty or spoiled, and the rule above then frees it. Leaving a job
// removes the lock only while it is still this window's.
#include <QByteArray>
#include <QString>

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
    quint64 inode_ = 0;  // the lock file made
};

QString JobLockPath(const QString& jobFilePath);

// A lock file that names no readable holder is stale once this old.
inline constexpr int kUnreadableLockStaleSeconds = 5;
