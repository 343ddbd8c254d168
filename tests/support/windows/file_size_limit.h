#pragma once
// Windows has no per-process limit on a file's size: it never takes (set()
// is false), and the tests that need a disk that fills there are skipped.
#include <QtGlobal>

class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64) {}
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool set() const { return false; }
};
