#pragma once
// What the program knows of a job's own files from one start to the next.
//
// A job's file whose bytes read as Shift_JIS and as UTF-8 alike cannot tell
// by itself who wrote it. Each job keeps, in a small hidden file beside its
// job file (OwnFilesPathFor), the SHA-256 of the last few versions of each
// of its files that this program wrote, and the engineer's answers about
// them: bytes found there again are the program's own and read as
// Shift_JIS without a question, on this computer or another one the folder
// is carried to. An editor's UTF-8 save differs from every version the
// program wrote, so it is never among them. Where the file is lost or
// spoiled, the question simply comes back.
//
// Only the window that holds the job's lock writes it, and a store writes it
// in the same command as the job's files (under their journal), so it needs
// no lock of its own and a command cut short at any step leaves the two
// agreeing. Its lines are ordered by a count of the job's own writes, never
// by a clock. It takes the job file's group and permissions, so that
// whoever may read the job may read it. Deleting the job deletes it.
//
// A version written from bytes read through an answer (or through what an
// earlier version knew) is marked so: taking the answers back forgets it
// with them, and what this version wrote from its own readings stays known.
//
// Only a file whose owner may write the job file itself (the job file's
// owner, or this user) is taken at its word: a colleague's in a shared
// folder could name an editor's save as the program's own.
//
// Earlier versions of the program kept one record for the whole data folder
// (".vardenel-own-files", and notes beside it): it is read once a start and
// never written. A job's lines in it move into the job's own file at its
// next write; a take-back forgets them, and holds over them.
//
// A job's first store (no job file yet) takes over nothing of a job of its
// name that no longer exists (an older copy deletes a job without its
// own-files file) but what its files still hold.
//
// What cannot be kept in the data folder (a folder that takes nothing, a
// window that only reads the job, something else at the file's name) is
// kept in the memory of this start.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// How bytes of a job's file became the program's own: this version wrote
// them from its own reading, or the engineer took them as Shift_JIS (or the
// program wrote them from bytes so taken, or an earlier version knew them,
// which cannot be told from an answer).
enum class OwnVersion { Written, Answered };
// Whether bytes of this digest (SHA-256, raw) at the job's file at path are
// the program's own, and how.
std::optional<OwnVersion> KnownVersion(const QString& path, const QByteArray& digest);
inline bool IsOwnVersion(const QString& path, const QByteArray& digest) {
    return KnownVersion(path, digest).has_value();
}
// The bytes this window took of the file at path were read through an answer
// (or not): what it writes from them is taken back with that answer. Each
// read that takes the file says it anew.
void NoteReadThroughAnswer(const QString& path, bool throughAnswer);
// Notes that the engineer took those bytes of the file at path as Shift_JIS;
// false where only this start keeps it.
bool NoteAnswer(const QString& path, const QByteArray& digest);
// Forgets the engineer's answers about the files, what the program wrote
// from bytes read through them, and what an earlier version knew of them,
// so that they are asked about again; what this version wrote from its own
// readings stays known. False where only this
// start forgets answers the data folder holds: the next start reads as before.
bool ForgetOwnVersions(const QStringList& paths);
// Whether the data folder itself (not this start's memory) knows these bytes
// of the file as the program's own: where this start took back an answer it
// could not write, the next start reads them as before.
bool KnownInTheDataFolder(const QString& path, const QByteArray& digest);
// Says once a start, for a job, that its own-files file cannot be used, where
// a write of this start found it so.
void SayIfOwnFilesCannotBeKept();
// Says once a start, for the job of the file at path, that what it knows is
// not taken from a file whose owner may not write the job (its own-files
// file, the folder-wide record), where a look of this start found one: the
// program's own files may be asked about.
void SayIfOwnFilesAreNotTrusted(const QString& path);
// Says once a start, for the job of the file at path, that its own-files
// file cannot be read (too large, not this user's to read, not a file), in
// the words a write that met it says: before a question that follows.
void SayIfOwnFilesCannotBeRead(const QString& path);
// Whether what is noted now of the job's file at path would be known at the
// next start, and why not: the data folder takes nothing, or this window
// only reads the job (another holds it, or its files are others').
enum class OwnVersionsKept { Yes, FolderTakesNothing, OnlyReading };
OwnVersionsKept WhetherOwnVersionsAreKept(const QString& path);
inline bool OwnVersionsCanBeKept(const QString& path) {
    return WhetherOwnVersionsAreKept(path) == OwnVersionsKept::Yes;
}
