#pragma once
// Another program's open of a file to read it, sharing only reading: others
// may read the file meanwhile, but neither write nor remove it (a viewer, a
// backup or sync tool reading as it copies, on Windows). The file stays so
// opened until this is destroyed. POSIX has no such open: there it opens
// nothing (open() false), and a test of it is skipped.
// CMake picks the implementation: support/windows or support/posix.
#include <QString>

class ReadingOpen {
public:
    explicit ReadingOpen(const QString& path);
    ~ReadingOpen();
    ReadingOpen(const ReadingOpen&) = delete;
    ReadingOpen& operator=(const ReadingOpen&) = delete;
    bool open() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};
