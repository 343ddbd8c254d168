#pragma once
// Named pipes in a folder are Linux's (mkfifo); the tests that need one are
// skipped on Windows, and this stand-in writes nothing.
#include <QString>

class PipeWriter {
public:
    enum class Seen { Blocked, Gone, Unknowable, TimedOut };
    explicit PipeWriter(const QString&) {}
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;
    Seen blocked(int = 20) const { return Seen::Gone; }
    bool stillBlocked() const { return false; }
};
