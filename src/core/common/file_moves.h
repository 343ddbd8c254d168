#pragma once
// The moves of an undo (file_moves.cpp): a file moved to a name it never
// replaces, on any disk, and the names beside a target an earlier version of
// it is kept under. For the journal (journal.cpp) and the job's deletion
// (job_delete.cpp).
#include <QString>

namespace durable {

// A durable copy of the file at path under name, which it never replaces
// (EEXIST where name is taken), with the file's owner and permissions: put
// back, it is the old file again, whoever it was. False with *error (0 when
// not told) where it could not be made; nothing is left.
bool copyAs(const QString& path, const QString& name, int* error);

// Moves the file at from to name, never over a file there: a rename that
// refuses to replace; where the file system has none, a second name and the
// first removed; where it has no hard links either (exFAT, vfat, many
// network shares), a durable copy under a side name of its own
// ("<from>.<8 hex>.cpy"), which takes the name (reserved first, O_EXCL,
// then the copy renamed beside the name to say so: "<name>.<8 hex>.cpy")
// only whole and in the folder for good, before the first name goes. A move
// cut short at any step is finished by the next of the same file (an empty
// name a whole copy of it beside says it reserved, or the copy already
// there) or its copy removed; an empty file put at the name since is
// another's, and stays. False with *error (EEXIST where the name is taken;
// else the errno of the call that failed last, 0 when none told); the file
// then lies at from.
bool moveNoReplace(const QString& from, const QString& name, int* error);

// A move of the file at path to name on such a disk, cut between reserving
// name and giving it the whole copy: that copy ("<name>.<8 hex>.cpy", which
// reserved name and holds the bytes of the file at path), with name still
// the empty file it reserved. Empty where name is anything else, an empty
// file put there by another (no such copy beside it) included.
QString copyThatReserved(const QString& path, const QString& name);

// Whether fileName (beside name) is a copy a move to name made: one that
// reserved name, or one begun beside a first name this program gave beside
// name ("<name>.<8 hex>.<firstEnding>.<8 hex>.cpy"), whole or cut short.
// Judged by the name, which only such a move gives; what it holds is for
// the caller to judge.
bool isCopyOfAMoveTo(const QString& fileName, const QString& name, const char* firstEnding);

// The names beside a target that an earlier version of it is kept under
// (where an undo keeps the file found there): ones no write of this program
// gives, and no cleanup of theirs removes. "<target>.保存前",
// "<target>.保存前2", ... (削除前 for a delete).
inline constexpr int kKeptNames = 999;
QString keptName(const QString& target, bool deleting, int n);
// Whether name (in the target's folder) is one keptName gives.
bool isKeptName(const QString& name, const QString& target);
// The first of those names that is free now; empty where none is (*error: why).
QString freeKeptName(const QString& target, bool deleting, int* error);
// Moves the file at path to the first of the target's kept names it can
// take, never over a file there; each name is tried, not only the free ones,
// so that a move to one cut short is finished there. The name, or empty
// (*error: EEXIST where every name is taken, else why).
QString moveToKeptName(const QString& path, const QString& target, bool deleting, int* error);

}  // namespace durable
