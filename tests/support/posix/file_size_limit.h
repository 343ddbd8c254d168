#pragma once
// Writes past the size given fail, as on a disk that has filled up there:
// this process's file size limit, with the signal it sends ignored, so that
// a write past it fails with an error instead. Put back when it goes.
#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before_;
        small.rlim_cur = rlim_t(bytes);
        set_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signalBefore_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Whether the limit took.
    bool set() const { return set_; }

private:
    rlimit before_ {};
    void (*signalBefore_)(int) = nullptr;
    bool set_ = false;
};
