#pragma once
// What the program knows of its own files from one start to the next.
//
// A job's file whose bytes read as Shift_JIS and as UTF-8 alike cannot tell
// by itself who wrote it. The data folder keeps, beside the jobs, the
// SHA-256 of the last few versions of each such file that this program
// wrote or that the engineer took as Shift_JIS ("OwnFilesRecordName"): bytes
// found there again are the program's own and read as Shift_JIS without a
// question, on this machine or another one the folder is carried to. An
// editor's UTF-8 save differs from every version the program wrote, so it
// is never among them. The record changes no job or item file; where it is
// lost, spoiled or cannot be written, the question simply comes back.
//
// The record is rewritten under a lock file of its own ("OwnFilesLockName"),
// which only this program takes, and never waited on for long: a note that
// finds it taken, or cannot take it at all, is written whole beside the
// record under a name no file has ("<record>.<8 hex>.note"), read as part of
// the record, and folded into it by the next note that gets the lock. The
// record is never rewritten without its lock. Each line carries a stamp the
// program writes (the clock in nanoseconds, the process, a count), which
// orders the notes: a disk of whole-second times (exFAT) cannot.
//
// Every write of a job's or item file notes the new bytes before they take
// the file's name, so that a store cut short at any step is known at the next
// start. The engineer's answers are kept apart from what the program wrote:
// only they are taken back. What the data folder cannot keep is kept in the
// memory of this start.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The record's name in the data folder: hidden, and with a point, so never
// listed as a job.
inline constexpr char kOwnFilesRecordName[] = ".vardenel-own-files";
inline constexpr char kOwnFilesLockName[] = ".vardenel-own-files-lock";

// Whether bytes of this digest (SHA-256, raw) were written to, or taken as
// Shift_JIS at, the job's file at path.
bool IsOwnVersion(const QString& path, const QByteArray& digest);
// How the bytes became the program's own: it wrote them, or the engineer
// took them as Shift_JIS.
enum class OwnVersion { Written, Answered };
// Notes that the file at path holds bytes of this digest as its own; false
// where the data folder could not keep the note (this start knows it all the
// same). Where the record's lock file cannot be opened, says so once a start.
bool NoteOwnVersion(const QString& path, const QByteArray& digest, OwnVersion how = OwnVersion::Written);
// Forgets the engineer's answers about the files (and those of a record of
// the first version, which cannot tell an answer from a version the program
// wrote), so that they are asked about again; what the program wrote stays
// known. Never refused: where the record is not to be rewritten now, a note
// beside it forgets; where the folder takes nothing, this start forgets.
// False where only this start forgets.
bool ForgetOwnVersions(const QStringList& paths);
// Says once a start, for the data folder, that the record's lock file cannot
// be opened, where a write of this start found it so.
void SayIfOwnFilesLockCannotBeOpened();
// Whether a note made now would be known at the next start: the data folder
// takes new files.
bool OwnVersionsCanBeKept();

// Test seams: run once the record was read for a change, before its write;
// run by a read between the notes and the record.
void SetOwnFilesBeforeWrite(std::function<void()> hook);
void SetOwnFilesBetweenReads(std::function<void()> hook);
