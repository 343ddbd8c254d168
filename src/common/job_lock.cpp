/*
 * Each JobLock holds at most one QLockFile, for the job file recorded in path_. acquire releases
 * an earlier lock only after the new attempt has either succeeded or failed for a reason other
 * than another holder.
 */
#include "common/job_lock.h"

#include <QLockFile>

QString JobLockPath(const QString& jobFilePath) { return jobFilePath + QStringLiteral(".lock"); }

JobLock::JobLock() = default;
JobLock::~JobLock() { release(); }

JobLock::Result JobLock::acquire(const QString& jobFilePath, QString* holder) {
    // Asking again for the job already held succeeds without touching the lock file.
    if (holds(jobFilePath)) return Result::Locked;
    auto lock = std::make_unique<QLockFile>(JobLockPath(jobFilePath));
    // A job stays open for hours: only a holder that is gone makes a lock
    // stale, never its age.
    lock->setStaleLockTime(0);
    // A timeout of 0 means no waiting.
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, app;
            if (holder) {
                if (lock->getLockInfo(&pid, &host, &app)) {
                    *holder = QStringLiteral("コンピュータ「%1」のプロセス %2").arg(host).arg(pid);
                } else {
                    holder->clear();
                }
            }
            return Result::HeldElsewhere;
        }
        // Any other failure drops the lock but still answers Locked, leaving lock_ empty while
        // path_ is set, so holds() is true.
        lock.reset();
    }
    // Reached only when no one else holds the new job, so a held job stays locked when another job
    // is HeldElsewhere.
    release();
    lock_ = std::move(lock);
    path_ = jobFilePath;
    return Result::Locked;
}

void JobLock::release() {
    if (lock_) lock_->unlock();
    lock_.reset();
    path_.clear();
}

bool JobLock::holds(const QString& jobFilePath) const { return !path_.isEmpty() && path_ == jobFilePath; }
