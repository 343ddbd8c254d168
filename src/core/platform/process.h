#pragma once
// The running processes as the system shows them: whether one lives, which
// program it runs and when it started, and the process-number space this
// one runs in.
//
// `standIn`: empty asks the system itself; else a folder laid out as Linux's
// /proc (a folder per process number with its exe link, comm file and fd
// folder), as tests make, read as such on every system.
#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform {

// Whether the process of that number runs. POSIX: kill(pid, 0) finds it,
// or finds it another user's. Windows: it opens and has not ended, or it is
// there but another user's. Where the system cannot tell, it lives.
bool ProcessLives(qint64 pid);

// When the process of that number started, as a text that tells it from
// every other process that had or will have the number: on Windows the
// creation time GetProcessTimes gives (100 ns steps since 1601) in decimal.
// Empty where the system does not tell it (POSIX: the program a number runs
// tells a number taken over) or it cannot be read.
QByteArray ProcessStartOf(qint64 pid);

// The program the process of that number runs: its executable's file name
// (POSIX: the target of its exe link, without " (deleted)" of one replaced
// on disk; Windows: QueryFullProcessImageNameW). Empty where it cannot be
// read (another user's process).
QString ProgramNameOf(const QString& standIn, qint64 pid);
// That of this process, as ProgramNameOf gives it to the others.
QString OwnProgramName();
// The full path of this process's executable.
QString OwnProgramPath();

// The name the process was started by as the system keeps it where it
// shows even another user's process (POSIX: comm, its first
// kProcessNameBytes bytes); empty where none is kept (Windows) or it cannot
// be read.
inline constexpr int kProcessNameBytes = 15;
QByteArray ProcessNameOf(const QString& standIn, qint64 pid);
QByteArray OwnProcessName();

// Whether the process is seen to have no file of that device and inode open
// (StatusOf's numbers); false where its open files cannot be read (another
// user's; Windows, which does not show them).
bool OpensNoFile(const QString& standIn, qint64 pid, quint64 device, quint64 inode);

// The process-number space this process runs in, as the system names it
// ("pid:[4026531836]"); empty where it cannot be read, and on Windows,
// where there is one space.
QByteArray OwnProcessSpace();

// Whether the system's processes folder shows the numbers of another
// process-number space than this process's (a space made without a /proc of
// its own), where a number another process of this space wrote names
// another process. False on Windows.
bool ProcessesShownOfAnotherSpace();

}  // namespace platform
