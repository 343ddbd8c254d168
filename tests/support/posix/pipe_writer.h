#pragma once
// A program writing into a named pipe: a forked process blocked in its open
// until someone opens the pipe to read. A test that says the program never
// opens the pipe must first see the writer blocked there: a writer not yet
// in its open when the program looked would let an open of the program go
// unseen (a reader that opens without blocking finds no writer, and the
// writer then blocks all the same). So the writer is waited for, by what
// the system says it is doing, never by a fixed sleep.
#include <QFile>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

class PipeWriter {
public:
    enum class Seen { Blocked, Gone, Unknowable, TimedOut };

    explicit PipeWriter(const QString& pipe) {
        const QByteArray name = QFile::encodeName(pipe);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Ends by itself after a while, whatever the test does.
            ::alarm(30);
            ::_exit(::open(name.constData(), O_WRONLY) >= 0 ? 0 : 1);
        }
    }
    ~PipeWriter() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    // Waits, at most seconds, until the writer sleeps in its open of the
    // pipe: Gone where it ended meanwhile (the pipe was opened, or it could
    // not open it), Unknowable where the system does not say.
    Seen blocked(int seconds = 20) const {
        if (pid_ <= 0) return Seen::Gone;
        const timespec pause{0, 2 * 1000 * 1000};
        for (int tries = 0; tries < seconds * 500; ++tries) {
            if (!alive()) return Seen::Gone;
            const std::string syscall = procLine("syscall"), wchan = procLine("wchan");
            if (syscall.empty() && (wchan.empty() || wchan == "0")) return Seen::Unknowable;
            // The first number is the call it sleeps in ("running" while it runs).
            if (inOpen(syscall) || wchan == "wait_for_partner" || wchan == "fifo_open") return Seen::Blocked;
            ::nanosleep(&pause, nullptr);
        }
        return Seen::TimedOut;
    }
    // Whether it is still blocked (no one opened the pipe); where the system
    // does not say, whether it still runs.
    bool stillBlocked() const {
        const Seen seen = blocked(1);
        return seen == Seen::Blocked || (seen == Seen::Unknowable && alive());
    }

private:
    bool alive() const {
        siginfo_t info{};
        return ::waitid(P_PID, id_t(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    }
    std::string procLine(const char* file) const {
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%d/%s", int(pid_), file);
        FILE* f = std::fopen(path, "re");
        if (!f) return {};
        char line[256] = {};
        const bool read = std::fgets(line, sizeof line, f) != nullptr;
        std::fclose(f);
        if (!read) return {};
        line[std::strcspn(line, "\n")] = '\0';
        return line;
    }
    static bool inOpen(const std::string& syscall) {
        char* end = nullptr;
        const long number = std::strtol(syscall.c_str(), &end, 10);
        if (end == syscall.c_str()) return false;
#ifdef SYS_open
        if (number == SYS_open) return true;
#endif
        return number == SYS_openat;
    }
    pid_t pid_ = -1;
};
