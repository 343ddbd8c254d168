#pragma once
// Whether this user can replace or remove a file. In a folder with the
// sticky bit (a shared folder such as /tmp), only the file's owner, the
// folder's owner and a privileged user can; a write there meets it only at
// the rename, after the new file was made.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/file_status.h"

// A file or folder of the job this user cannot change, and its owner (the
// user's name, else the number).
struct ForeignFile {
    QString path;
    QString owner;
    bool folder = false;  // a folder this user cannot make files in
};

// Those of the files (absent ones pass) that this user cannot replace or
// remove, and those of the folders (absent ones pass) another user owns that
// it cannot make files in.
std::vector<ForeignFile> FilesThisUserCannotChange(const QStringList& files, const QStringList& folders);

// Whether the file is another user's in a folder with the sticky bit, so
// that this user cannot replace or remove it (*owner: whose, by name).
bool IsAnotherUsersInStickyFolder(const QString& path, QString* owner = nullptr);

// Why a rename or removal over the file failed with error, where the cause
// is that the file is another user's in a folder with the sticky bit; empty
// otherwise.
QString AnotherUsersFileReason(const QString& path, int error);

// Why a rename or removal of the file failed with error (EPERM, or 0 where
// it is judged before any is made), where the cause is an attribute that
// protects the file or its folder (immutable, append-only: chattr +i, +a),
// which no permission or owner lifts; empty otherwise.
QString ProtectedFileReason(const QString& path, int error = 0);

// The name of a user told by its POSIX number (as a lock's record keeps
// it), else the number.
QString UserNameOf(quint64 userNumber);

// The user this process judges files for (its effective user, or the test
// seam's). Its name: platform::UserNameOf.
platform::UserId ThisFileUser();

// The attribute that forbids a file's change, the file's own (not its
// folder's): immutable (chattr +i) or append-only (chattr +a) on Linux, the
// read-only attribute on Windows.
enum class FileProtection { None, Immutable, AppendOnly, ReadOnly };
FileProtection ProtectionOfFile(const QString& path);

// The words of ProtectedFileReason for a file (its name) or a folder (its
// path) that the attribute protects; empty for none, and for a folder's
// read-only attribute, which keeps nothing.
QString ProtectionReason(FileProtection protection, const QString& name, bool folder);

// Test seam: judge for this user, without privileges (tests run as root,
// whom no permission stops); nullopt judges for this process.
void SetFileUserForTests(std::optional<platform::UserId> user);
