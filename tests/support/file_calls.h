#pragma once
// What tests do to files beside the program, on either system: a rename over
// an existing file (as an editor saves), a file's times to the nanosecond
// kept and put back, and a process ended at once, as a crash or the task
// manager ends it. Implemented in posix/ and windows/, chosen by CMake.
#include <QString>

#include <cstdint>
#include <optional>

// Renames from onto to, replacing it.
bool RenameOver(const QString& from, const QString& to);

struct FileTimes {
    std::int64_t accessedSeconds = 0;
    std::int64_t accessedNanoseconds = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
};
std::optional<FileTimes> TimesOf(const QString& path);
bool SetTimes(const QString& path, const FileTimes& times);

// Standard output and error written byte for byte, lines ending in "\n"
// alone as on Linux (Windows' C library writes "\r\n" in text mode): what
// a test program started again by a test says is read the same on both.
void WriteStandardOutputAsIs();

// Whether a folder's listing hides the file: on Windows its hidden
// attribute; elsewhere a name that begins with ".".
bool ListedAsHidden(const QString& path);
// Sets or clears Windows' hidden attribute, as the file's プロパティ in
// Explorer do. False elsewhere: there a name beginning with "." is what
// hides a file, and no job's name does.
bool SetHiddenAttribute(const QString& path, bool on);

// The folder as a network path reaches it ("//vardenel/tmp/..."): under
// Wine, scripts/windows.sh maps the share \\vardenel\tmp to the suite's
// temporary folder, which holds the folder. Empty where no share reaches it
// (elsewhere, or the share not mapped).
QString NetworkPathTo(const QString& folder);

// Ends this process at once with the code given: no destructor, no handler,
// no buffer flushed (_exit on Linux, TerminateProcess on Windows).
[[noreturn]] void EndAtOnce(int code);
