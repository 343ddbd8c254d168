#pragma once
// The job file: eleven tick lines, then the block of every ticked item in the
// block order (captions of its slots, then their ticks). Checked whole before
// anything is changed.
#include <QString>
#include <QStringList>
#include <array>
#include <map>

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

QString TickText(int value);  // " 0 " / " 1 "

// A job name must be one file-name component that CP932 can hold, short
// enough that every item file's name (and the name a write uses beside it)
// fits what the file system takes.
enum class JobNameFault { None, Empty, Characters, TooLong };
JobNameFault CheckJobName(const QString& name);
inline bool IsValidJobName(const QString& name) { return CheckJobName(name) == JobNameFault::None; }
// The longest name of a file the program makes for a job, in bytes on disk.
int LongestJobFileNameBytes(const QString& name);
