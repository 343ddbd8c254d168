#pragma once
// The job file: eleven tick lines, then the block of every ticked item in the
// block order (captions of its slots, then their ticks). Checked whole before
// anything is changed.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <vector>

#include "common/design_item.h"

struct JobBlock {
    QStringList captions;
    std::vector<int> ticks;
};

struct JobFileContent {
    std::array<int, kTickLines> ticks{};  // in tick-line order (see DesignItem::tickLine)
    std::map<ItemId, JobBlock> blocks;
};

// Checks the lines against the layout: at least eleven tick lines of 0 or 1,
// then the blocks the ticks announce, every block tick 0 or 1. Lines after
// the last block are not read.
bool ParseJobFile(const QStringList& lines, JobFileContent* out, QString* why);
// The job file at path read and checked whole; false with why when it
// cannot be read or does not hold a job file.
bool ReadJobFile(const QString& path, JobFileContent* out, QString* why);
// The lines of the content, as ParseJobFile reads them back: every tick
// line, then the block of every ticked item.
QStringList JobFileLines(const JobFileContent& content);

// The entered job's ticks, in tick-line order: the two hidden entries, then
// one per item (1: its block is in the job file). They live beside the case
// books, whether or not the navigator is built; the navigator shows them and
// sets the one whose box the engineer clicks. Emptied when a job is entered.
class JobTicks {
public:
    int item(ItemId id) const { return lines_[static_cast<size_t>(TickLineIndex(id))]; }
    void setItem(ItemId id, int value) { setLine(TickLineIndex(id), value); }
    void setLine(int line, int value);
    const std::array<int, kTickLines>& lines() const { return lines_; }
    void setLines(const std::array<int, kTickLines>& lines);

    // The window that shows the ticks: told of every change. A window
    // closing takes only its own view away.
    using View = std::function<void()>;
    void setView(const void* owner, View view);
    void clearView(const void* owner);

private:
    std::array<int, kTickLines> lines_{};
    const void* viewOwner_ = nullptr;
    View view_;
};
JobTicks& EnteredJobTicks();

// The job file as a command leaves it: its path and lines, or why it cannot
// be written. No path: the command has no job file.
struct JobFileDraft {
    QString path;
    QStringList lines;
    QString why;
};

QString TickText(int value);  // " 0 " / " 1 "

// A job name must be one file-name component that CP932 can hold, short
// enough that every item file's name (and the name a write uses beside it)
// fits what the file system takes.
enum class JobNameFault { None, Empty, Characters, TooLong };
JobNameFault CheckJobName(const QString& name);
inline bool IsValidJobName(const QString& name) { return CheckJobName(name) == JobNameFault::None; }
// Why the name cannot be a job's, as the engineer is told it ("" when it
// can): for characters, what this name holds that no name may, then the
// whole rule. A new job's name is also refused where Windows cannot hold
// it (CON, COM1, ...).
enum class JobNameUse { Existing, New };
QString JobNameRefusal(const QString& name, JobNameUse use = JobNameUse::Existing);
// The job's own files: its job file, then its nine item files.
QStringList JobFilesOf(const QString& job);
// Whether a file of the job's name, in this case or another, lies in the
// data folder: on Windows and exFAT the two names are one file, and a job
// folder is carried there.
bool JobNameTakenInAnyCase(const QString& job);
// The path of the file that takes the job's name, in this case or another,
// where it is hidden (Windows' hidden attribute), so that the list of jobs
// leaves it out; empty otherwise.
QString HiddenFileTakingJobName(const QString& job);
// Where the program keeps what it knows of the job's own files
// (own_files.h): hidden, and with a point, so never listed as a job.
QString OwnFilesPathFor(const QString& job);
// Every file a command on the job may change: its own files, then the one
// that says what the program knows of them.
QStringList AllJobFilesOf(const QString& job);
// The journal of a command on the job whose job file is at jobFilePath.
QString CommitJournalPath(const QString& jobFilePath);
// The longest name of a file the program makes for a job, in bytes on disk.
int LongestJobFileNameBytes(const QString& name);
