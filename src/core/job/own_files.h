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
// finds it taken is written whole beside the record under a name of its own
// ("<record>.<8 hex>.note"), read as part of the record, and folded into it
// by the next note that gets the lock.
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
// Notes that the file at path holds bytes of this digest as its own; false
// where the note could not be kept (the data folder takes no new file).
bool NoteOwnVersion(const QString& path, const QByteArray& digest);
// Forgets every version of the files, so that they are asked about again;
// the reason in the engineer's words where the record could not be
// rewritten, else empty.
QString ForgetOwnVersions(const QStringList& paths);
// Whether a note made now would be known at the next start: the data folder
// takes new files.
bool OwnVersionsCanBeKept();

// Test seam: run once the record was read for a change, before its write.
void SetOwnFilesBeforeWrite(std::function<void()> hook);
