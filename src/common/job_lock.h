#pragma once
// One window per job: a lock file beside the job file ("<job>.lock") while
// the job is open. A lock left by a program that ended without removing it
// (on this machine) is taken over.
#include <QString>
#include <memory>

class QLockFile;

class JobLock {
public:
    JobLock();
    ~JobLock();
    JobLock(const JobLock&) = delete;
    JobLock& operator=(const JobLock&) = delete;

    enum class Result { Locked, HeldElsewhere };
    // Locks the job whose job file is at jobFilePath. When another program
    // holds it, *holder says which (host and process) as far as known. A
    // lock that cannot be made for another reason (a read-only folder) does
    // not stop the job from opening: nothing can be stored there anyway.
    Result acquire(const QString& jobFilePath, QString* holder);
    void release();
    bool holds(const QString& jobFilePath) const;

private:
    std::unique_ptr<QLockFile> lock_;
    QString path_;
};

QString JobLockPath(const QString& jobFilePath);
