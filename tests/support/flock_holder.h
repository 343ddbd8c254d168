#pragma once
// Another program holding a file with flock(2) all the while, as a script's
// flock(1) or a backup tool does: a forked process of its own that takes the
// lock and keeps it until the holder is destroyed.
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

class FlockHolder {
public:
    // shared: LOCK_SH (flock -s); else LOCK_EX, as flock(1) takes by default.
    // deadlineSeconds: it ends by itself then (0: never), so that a test
    // whose program waits on the lock fails by the time it took, never hangs.
    explicit FlockHolder(const QString& path, bool shared = false, unsigned deadlineSeconds = 0) {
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
            const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_NOCTTY, 0644);
            const char ok = fd >= 0 && ::flock(fd, shared ? LOCK_SH : LOCK_EX) == 0 ? '1' : '0';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
            if (deadlineSeconds > 0) ::alarm(deadlineSeconds);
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
