#pragma once
// Another program's open of a file for itself alone, as an editor, a virus
// scanner or a backup or sync tool has one on Windows (no share mode): the
// file stays so opened until this is destroyed. POSIX has no such open:
// there it opens nothing (open() false), and a test of it is skipped.
// CMake picks the implementation: support/windows or support/posix.
#include <QString>

// What that program lets others do with the file meanwhile (Windows' share
// modes): nothing, as an editor; read it; read and write it; or read, write
// and remove it, as virus scanners, indexers, sync and backup tools do.
enum class OtherProgramShares { Nothing, Reading, ReadingAndWriting, Everything };
inline constexpr OtherProgramShares kEverySharing[] = {OtherProgramShares::Nothing, OtherProgramShares::Reading,
                                                       OtherProgramShares::ReadingAndWriting,
                                                       OtherProgramShares::Everything};
inline const char* SharingName(OtherProgramShares s) {
    switch (s) {
        case OtherProgramShares::Nothing: return "sharing nothing";
        case OtherProgramShares::Reading: return "sharing reading";
        case OtherProgramShares::ReadingAndWriting: return "sharing reading and writing";
        case OtherProgramShares::Everything: return "sharing reading, writing and removal";
    }
    return "";
}

class ExclusiveOpen {
public:
    explicit ExclusiveOpen(const QString& path, OtherProgramShares shares = OtherProgramShares::Nothing);
    ~ExclusiveOpen();
    ExclusiveOpen(const ExclusiveOpen&) = delete;
    ExclusiveOpen& operator=(const ExclusiveOpen&) = delete;
    bool open() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};
