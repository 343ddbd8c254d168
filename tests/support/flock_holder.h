#pragma once
// Another program holding a file with flock(2) all the while, as a script's
// flock(1) or a backup tool does, or with a lock the system keeps of another
// kind (lockf, fcntl, an open-file-description lock, as a backup or sync tool
// takes): a forked process of its own that takes the lock and keeps it until
// the holder is destroyed, or a minute has passed (a test that dies leaves
// no holder behind for long).
#include <QFile>
#include <QString>

#include "system_calls.h"

enum class OtherLock {
    Flock,        // flock(1): LOCK_EX
    FlockShared,  // flock -s: LOCK_SH
    Lockf,        // lockf(F_TLOCK): a classic lock for writing
    FcntlShared,  // fcntl(F_SETLK, F_RDLCK): a classic shared lock
    Ofd,          // fcntl(F_OFD_SETLK, F_WRLCK)
    OfdShared,    // fcntl(F_OFD_SETLK, F_RDLCK)
};

class FlockHolder {
public:
    // shared: LOCK_SH (flock -s); else LOCK_EX, as flock(1) takes by default.
    // deadlineSeconds: it ends by itself then (0: after a minute), so that a
    // test whose program waits on the lock fails by the time it took, never
    // hangs.
    explicit FlockHolder(const QString& path, bool shared = false, unsigned deadlineSeconds = 0)
        : FlockHolder(path, shared ? OtherLock::FlockShared : OtherLock::Flock, deadlineSeconds) {}
    FlockHolder(const QString& path, OtherLock kind, unsigned deadlineSeconds = 0) {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // None of the test's descriptors: a system lock the test holds
            // must end with the test's own close.
            const unsigned keep = unsigned(ready[1]);
            if (keep > 3) ::close_range(3, keep - 1, 0);
            ::close_range(keep + 1, ~0U, 0);
            ::alarm(deadlineSeconds > 0 ? deadlineSeconds : 60);
            const bool writes = kind == OtherLock::Lockf || kind == OtherLock::Ofd;
            const int fd = ::open(name.constData(), (writes ? O_RDWR : O_RDONLY) | O_CREAT | O_NOCTTY, 0644);
            struct flock fl {};
            fl.l_type = writes ? F_WRLCK : F_RDLCK;
            fl.l_whence = SEEK_SET;
            bool locked = false;
            if (fd >= 0) {
                switch (kind) {
                    case OtherLock::Flock: locked = ::flock(fd, LOCK_EX) == 0; break;
                    case OtherLock::FlockShared: locked = ::flock(fd, LOCK_SH) == 0; break;
                    case OtherLock::Lockf: locked = ::lockf(fd, F_TLOCK, 0) == 0; break;
                    case OtherLock::FcntlShared: locked = ::fcntl(fd, F_SETLK, &fl) == 0; break;
                    case OtherLock::Ofd:
                    case OtherLock::OfdShared: locked = ::fcntl(fd, F_OFD_SETLK, &fl) == 0; break;
                }
            }
            const char ok = locked ? '1' : '0';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char ok = '0';
        while (pid_ > 0 && ::read(ready[0], &ok, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        holds_ = ok == '1';
    }
    ~FlockHolder() { end(); }
    FlockHolder(const FlockHolder&) = delete;
    FlockHolder& operator=(const FlockHolder&) = delete;
    bool holds() const { return holds_; }
    pid_t pid() const { return pid_; }
    // The program ends, and its lock with it.
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        holds_ = false;
    }

private:
    pid_t pid_ = -1;
    bool holds_ = false;
};
