#include "job/job_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <set>
#include <utility>

#include "common/textfile.h"
#include "job/lock_holder.h"
#include "platform/file_lock.h"
#include "platform/file_status.h"

namespace {

// The JobLocks of this process that hold a job.
std::set<JobLock*>& heldHere() {
    static std::set<JobLock*> held;
    return held;
}

// Whether a failure to make a file says that the folder takes no change.
bool folderReadOnly(int error) { return error == EROFS || error == EACCES || error == EPERM; }

// Makes a new file for the lock or the remover; a failing write hook fails
// it as the disk would (with the error the hook gives, else a full disk).
int makeNew(const QString& path, bool readable) {
    errno = 0;
    if (WriteStepFails(path, WriteStep::Open)) {
        if (!errno) errno = ENOSPC;
        return -1;
    }
    return platform::CreateNewFile(path, readable);
}

void closeFd(int* fd) {
    if (*fd >= 0) platform::CloseFile(*fd);
    *fd = -1;
}

void removeFile(const QString& path) { platform::RemoveFile(path); }

enum class Removal { Removed, Kept, Failed, Stuck, Foreign, HeldOpen };

// Whether another open file holds a flock(2) lock on the file, as a script's
// flock(1) or a backup tool does: the system's locks (lock_holder.h) never
// see those.
// Free, it stays taken by fd until fd closes, so that no such program takes
// it while the file goes. Where flock cannot be asked, nobody is seen.
bool flockedElsewhere(int fd) { return platform::FlockedElsewhere(fd); }

// Removes the stale lock, unless another window is taking it over right now
// (the remover's own small lock says so) or it changed since it was judged.
// Failed: the remover could not be made (*error says why). Stuck: the lock
// itself could not be removed (another user's, in a folder with the sticky
// bit), and never will be by this user. Foreign: another program holds it
// with flock. HeldOpen: another program has it open without leave to remove
// it (Windows: an editor, a backup or sync tool reading it), until it lets go.
Removal removeStale(const QString& lockPath, const LockFileSeen& judged, int* error) {
    const QString remover = lockPath + QStringLiteral(".rmlock");
    int fd = makeNew(remover, false);
    if (fd < 0 && errno == EEXIST) {
        // One left by a window that ended while removing.
        const LockFileSeen left = LookAtLockFile(remover);
        if (left.exists && LockFileOldEnough(remover, left)) {
            removeFile(remover);
            fd = makeNew(remover, false);
        }
    }
    if (fd < 0) {
        *error = errno;
        return errno == EEXIST ? Removal::Kept : Removal::Failed;
    }
    platform::CloseFile(fd);
    const LockFileSeen now = LookAtLockFile(lockPath);
    Removal removal = Removal::Kept;
    // Removed only while this window holds the file: its flock, and its
    // system's lock where the file system takes one. A window that made the
    // file a moment ago and has not yet taken its lock then finds it held,
    // and no window's lock is removed; nor one another program holds.
    int held = -1;
    if (now.exists) {
        held = OpenToLook(lockPath);
        // One this user cannot open cannot be held while it goes.
        if (held < 0 && errno != ENOENT) {
            removeFile(remover);
            return Removal::Kept;
        }
        platform::FileStatus opened, there;
        if (held >= 0) {
            const bool same = platform::StatusOfOpen(held, &opened) &&
                              platform::StatusOf(lockPath, platform::Links::NotFollowed, &there) && opened.sameFile(there);
            const bool foreign = same && flockedElsewhere(held);
            if (!same || foreign ||
                (now.system == SystemLock::Free && TakeSystemLock(held, platform::LockKind::Shared) != SystemLock::Free)) {
                closeFd(&held);
                removeFile(remover);
                return foreign ? Removal::Foreign : Removal::Kept;
            }
        }
    }
    if (now.exists && now.sameAs(judged) && JudgeLockFile(lockPath, now) == LockJudged::Stale) {
        errno = 0;
        bool failed = WriteStepFails(lockPath, WriteStep::Remove);
        if (failed && !errno) errno = EIO;
        if (!failed) failed = !platform::RemoveFile(lockPath);
        // Gone meanwhile is as good as removed. Open elsewhere (Windows): a
        // window made it a moment ago and holds it, or another program does.
        // A window's is new and has no text yet (it writes its text once it
        // holds the system's lock, which this removal holds shared): a text
        // written whole, or one left long enough, is another program's to let go.
        if (!failed || errno == ENOENT)
            removal = Removal::Removed;
        else if (errno == EBUSY)
            removal = WholeLockTextOfThisProgram(now) || LockFileOldEnough(lockPath, now) ? Removal::HeldOpen
                                                                                         : Removal::Kept;
        else
            removal = Removal::Stuck;
        if (removal == Removal::Stuck) *error = errno;
    }
    closeFd(&held);
    removeFile(remover);
    return removal;
}

JobLock::Kind kindOf(platform::FileKind kind) {
    switch (kind) {
        case platform::FileKind::Folder: return JobLock::Kind::Folder;
        case platform::FileKind::Pipe: return JobLock::Kind::Pipe;
        case platform::FileKind::Socket: return JobLock::Kind::Socket;
        case platform::FileKind::Link: return JobLock::Kind::Link;
        default: return JobLock::Kind::Device;
    }
}

}  // namespace

QString JobLockPath(const QString& jobFilePath) { return jobFilePath + QStringLiteral(".lock"); }

JobLock::~JobLock() { release(); }

JobLock::Outcome JobLock::acquire(const QString& jobFilePath) {
    Outcome out;
    if (holds(jobFilePath)) return out;
    const QString lockPath = JobLockPath(jobFilePath);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = makeNew(lockPath, true);
        if (fd >= 0) {
            // The system's lock before the text: no window reads this holder
            // without it. (Other windows only ask about it, so none holds it.)
            const SystemLock system = TakeSystemLock(fd, platform::LockKind::Exclusive);
            if (system == SystemLock::Held) {
                platform::CloseFile(fd);
                out.result = Result::HeldElsewhere;
                return out;
            }
            // The lock file as this window sees it, named in its text.
            platform::FileStatus st;
            errno = 0;
            const bool statted = platform::StatusOfOpen(fd, &st);
            const QByteArray bytes = LockTextOfThisWindow(system == SystemLock::Free, st);
            const bool written = statted && !WriteStepFails(lockPath, WriteStep::Write) &&
                                 platform::WriteSome(fd, bytes.constData(), bytes.size()) == bytes.size();
            // A short write sets no error: the disk is full.
            const int writeError = errno ? errno : ENOSPC;
            if (!written) {
                // An empty lock would keep the job from every window for a while.
                platform::RemoveAndClose(fd, lockPath);
                out.result = Result::NotMade;
                out.why = FileMakingReason(writeError);
                return out;
            }
            // The lock file of a window that has the job was deleted by hand:
            // that window still has it. Or another program holds the job file.
            if (const LockJudged job = JobFileHeldElsewhere(jobFilePath); job != LockJudged::Stale) {
                platform::RemoveAndClose(fd, lockPath);
                out.result = Result::HeldElsewhere;
                out.held = job == LockJudged::OtherProgram ? Holder::OtherProgram
                           : job == LockJudged::Unreadable ? Holder::Unreadable
                                                           : Holder::WindowOrProgram;
                out.onJobFile = true;
                if (platform::FileStatus js;
                    job == LockJudged::Unreadable && platform::StatusOf(jobFilePath, platform::Links::Followed, &js))
                    out.owner = platform::UserNameOf(js.owner);
                return out;
            }
            release();
            path_ = jobFilePath;
            bytes_ = bytes;
            device_ = st.device;
            inode_ = st.inode;
            lockFd_ = fd;
            heldHere().insert(this);
            shareJobFile();
            return out;
        }
        // Another program has the file at the lock's name open for itself
        // alone (on Windows): that program's, and never waited on.
        if (errno == EBUSY) {
            out.result = Result::HeldElsewhere;
            out.held = Holder::OtherProgram;
            return out;
        }
        if (errno != EEXIST) {
            out.result = Result::NotMade;
            out.cannotStore = folderReadOnly(errno);
            out.why = FileMakingReason(errno);
            return out;
        }
        const LockFileSeen seen = LookAtLockFile(lockPath);
        if (!seen.exists) continue;  // gone meanwhile: try again
        // Nothing a lock could be, nor anybody's to remove.
        if (!seen.regular) {
            out.result = Result::HeldElsewhere;
            out.held = Holder::NotAFile;
            out.kind = kindOf(seen.kind);
            return out;
        }
        // Another user's, made under umask 077: however old, its window may
        // live, and nothing here can tell.
        if (seen.unreadable) {
            out.result = Result::HeldElsewhere;
            out.held = Holder::Unreadable;
            out.owner = platform::UserNameOf(seen.owner);
            return out;
        }
        const LockJudged judged = JudgeLockFile(lockPath, seen);
        if (attempt == 0 && judged == LockJudged::Stale) {
            int error = 0;
            switch (removeStale(lockPath, seen, &error)) {
                case Removal::Removed: continue;
                case Removal::Kept: break;
                case Removal::Foreign:
                    out.result = Result::HeldElsewhere;
                    out.held = Holder::OtherProgram;
                    return out;
                case Removal::Failed:
                    // A lock nobody holds, in a folder that takes no change (or
                    // a full disk): the job opens without a lock of its own.
                    out.result = Result::NotMade;
                    out.cannotStore = folderReadOnly(error);
                    out.why = FileMakingReason(error);
                    return out;
                case Removal::HeldOpen:
                    out.result = Result::HeldElsewhere;
                    out.held = Holder::OpenElsewhere;
                    out.holder = DescribeLockHolder(seen.bytes);
                    return out;
                case Removal::Stuck:
                    // It stays until its owner removes it, or its attribute
                    // is taken away: no window takes the job meanwhile, and
                    // this one only reads it.
                    out.result = Result::Unremovable;
                    out.holder = DescribeLockHolder(seen.bytes);
                    out.owner = platform::UserNameOf(seen.owner);
                    out.protection = ProtectionOfFile(lockPath);
                    return out;
            }
        }
        out.result = Result::HeldElsewhere;
        out.held = judged == LockJudged::Alive           ? Holder::Alive
                   : judged == LockJudged::OtherComputer ? Holder::OtherComputer
                   : judged == LockJudged::Unseen        ? Holder::Unseen
                   : judged == LockJudged::OtherProgram  ? Holder::OtherProgram
                   : judged == LockJudged::Either        ? Holder::WindowOrProgram
                   : judged == LockJudged::Stranger      ? Holder::Stranger
                                                     : Holder::Unknown;
        // Another's text names nobody.
        if (judged != LockJudged::Stranger) out.holder = DescribeLockHolder(seen.bytes);
        return out;
    }
    out.result = Result::HeldElsewhere;
    return out;
}

void JobLock::shareJobFile() {
    // Where a file kept open cannot be replaced (Windows), a lock kept on the
    // job file would fail every store of it: none is kept there.
    if (!platform::OpenFilesCanBeReplaced()) return;
    platform::FileStatus st;
    if (!platform::StatusOf(path_, platform::Links::Followed, &st)) return;
    if (jobFd_ >= 0 && st.device == jobDevice_ && st.inode == jobInode_) return;
    int fd = OpenToLook(path_);
    if (fd < 0) return;
    platform::FileStatus opened;
    if (!platform::StatusOfOpen(fd, &opened) || !opened.regular() ||
        TakeSystemLock(fd, platform::LockKind::Shared) != SystemLock::Free) {
        platform::CloseFile(fd);
        return;
    }
    closeFd(&jobFd_);
    jobFd_ = fd;
    jobDevice_ = opened.device;
    jobInode_ = opened.inode;
}

bool JobLock::holdsLockFile(quint64 device, quint64 inode, const QByteArray& text) const {
    return !path_.isEmpty() && ((device_ == device && inode_ == inode) || text == bytes_);
}

void JobLock::release() {
    if (path_.isEmpty()) return;
    // Only while it is still this window's: another program may have removed
    // it and another window taken the job since. Removed before the system's
    // lock goes, so that no window finds it free with this window's text.
    const QString lockPath = JobLockPath(path_);
    const LockFileSeen now = LookAtLockFile(lockPath);
    // One that cannot be removed now is nobody's once its system lock goes:
    // the job's next pick takes it over, and the next start removes that of
    // a deleted job (RemoveLeftJobLocks).
    const bool mine = now.exists && now.device == device_ && now.inode == inode_ && now.bytes == bytes_ &&
                      !WriteStepFails(lockPath, WriteStep::Remove);
    heldHere().erase(this);
    if (mine && lockFd_ >= 0) {
        platform::RemoveAndClose(lockFd_, lockPath);
        lockFd_ = -1;
    } else {
        if (mine) removeFile(lockPath);
        closeFd(&lockFd_);
    }
    closeFd(&jobFd_);
    path_.clear();
    bytes_.clear();
    device_ = inode_ = jobDevice_ = jobInode_ = 0;
}

void JobLock::adopt(JobLock& other) {
    if (&other == this) return;
    release();
    std::swap(path_, other.path_);
    std::swap(bytes_, other.bytes_);
    std::swap(device_, other.device_);
    std::swap(inode_, other.inode_);
    std::swap(lockFd_, other.lockFd_);
    std::swap(jobFd_, other.jobFd_);
    std::swap(jobDevice_, other.jobDevice_);
    std::swap(jobInode_, other.jobInode_);
    if (!path_.isEmpty()) {
        heldHere().erase(&other);
        heldHere().insert(this);
    }
}

bool JobLock::holds(const QString& jobFilePath) const { return !path_.isEmpty() && path_ == jobFilePath; }

void JobLockFileSeen(const QString& path) {
    for (JobLock* l : heldHere())
        if (l->path_ == path) l->shareJobFile();
}

bool JobLockHeldHere(const QString& jobFilePath) {
    for (const JobLock* l : heldHere())
        if (l->holds(jobFilePath)) return true;
    return false;
}

void RemoveLeftJobLocks(const QString& folder, const std::function<bool(const QString&)>& isJobName) {
    const QString ending = QStringLiteral(".lock");
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!name.endsWith(ending)) continue;
        const QString jobFile = dir.filePath(name.chopped(ending.size()));
        if (!isJobName(name.chopped(ending.size())) || JobLockHeldHere(jobFile)) continue;
        // A job file there, or a lock held (a new job not yet stored, a
        // lock being written): not left by a deletion.
        const QFileInfo job(jobFile);
        if (job.exists() || job.isSymLink()) continue;
        // Only a lock this program wrote whole, whose holder is gone: a
        // deleting window writes its text whole before it deletes anything.
        const QString lockPath = dir.filePath(name);
        const LockFileSeen seen = LookAtLockFile(lockPath);
        if (!seen.exists || !WholeLockTextOfThisProgram(seen) || JudgeLockFile(lockPath, seen) != LockJudged::Stale) continue;
        int error = 0;
        removeStale(lockPath, seen, &error);
    }
}

bool LockFileHeldHere(quint64 device, quint64 inode, const QByteArray& text) {
    for (const JobLock* l : heldHere())
        if (l->holdsLockFile(device, inode, text)) return true;
    return false;
}
