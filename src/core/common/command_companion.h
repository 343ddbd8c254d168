#pragma once
// Where every command over several files (CommitFiles) passes with the new
// bytes of its files before any is written. The job layer adds there the
// file that says what the program knows of the job's own files
// (own_files.cpp), so that it changes in the same command and under the
// same journal as the files it speaks of: a command cut short at any step
// leaves the two agreeing, and an undo puts both back. It never stops a
// command: where it alone cannot be written, the command is made without it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// One file of a command: its new bytes, or its removal.
struct CommandFile {
    QString path;
    bool remove = false;
    QByteArray bytes;
};

struct CompanionChange {
    QString path;
    QStringList lines;
    // The file whose owner, group and permissions the companion takes (it
    // may not be there yet: then the companion is made as any new file).
    QString modeOf;
    // Told once the command ended: whether it was done, and the companion
    // with it; where it was done without the companion, why that alone
    // could not be written (the command goes on without it), with the
    // errno of the call that failed (0 when none was told).
    std::function<void(bool done, bool written, const QString& whyNotWritten, int errorNotWritten)> ended;
};

using CommandCompanion = std::function<std::optional<CompanionChange>(const std::vector<CommandFile>& files)>;
// One companion for the run; empty: commands change only their own files.
void SetCommandCompanion(CommandCompanion companion);
std::optional<CompanionChange> CompanionOf(const std::vector<CommandFile>& files);
