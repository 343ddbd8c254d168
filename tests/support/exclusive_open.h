#pragma once
// Another program's open of a file for itself alone, as an editor, a virus
// scanner or a backup or sync tool has one on Windows (no share mode): the
// file stays so opened until this is destroyed. POSIX has no such open:
// there it opens nothing (open() false), and a test of it is skipped.
// CMake picks the implementation: support/windows or support/posix.
#include <QString>

class ExclusiveOpen {
public:
    explicit ExclusiveOpen(const QString& path);
    ~ExclusiveOpen();
    ExclusiveOpen(const ExclusiveOpen&) = delete;
    ExclusiveOpen& operator=(const ExclusiveOpen&) = delete;
    bool open() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};
