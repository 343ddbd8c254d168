// The moves of an undo: a file moved to a name it never replaces, on any
// disk, a move cut short finished or undone by the next, and the names an
// earlier version is kept under.
#include "common/file_moves.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "common/durable_write.h"
#include "common/textfile.h"
#include "platform/file_system.h"

namespace durable {

bool copyAs(const QString& path, const QString& name, int* error) {
    *error = 0;
    const BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) {
        // A file another program holds open (Windows) is said so; another
        // read that failed keeps the words of the write.
        if (b.errorNumber == EBUSY) *error = EBUSY;
        return false;
    }
    const int fd = platform::CreateNew(name);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    bool ok = keepOwnerAndMode(fd, path, error) && writeAll(fd, b.bytes, error);
    if (ok && !platform::SyncFile(fd)) {
        *error = errno;
        ok = false;
    }
    if (!platform::Close(fd) && ok) {
        *error = errno;
        ok = false;
    }
    if (!ok) platform::Remove(name);
    return ok;
}

QString keptName(const QString& target, bool deleting, int n) {
    const QString stem = target + (deleting ? QStringLiteral(".削除前") : QStringLiteral(".保存前"));
    return n == 1 ? stem : stem + QString::number(n);
}

bool isKeptName(const QString& name, const QString& target) {
    for (const QString& stem : {target + QStringLiteral(".保存前"), target + QStringLiteral(".削除前")}) {
        if (!name.startsWith(stem)) continue;
        const QString n = name.mid(stem.size());
        bool number = false;
        const int v = n.toInt(&number);
        if (n.isEmpty() || (number && v >= 2 && v <= kKeptNames && n == QString::number(v))) return true;
    }
    return false;
}

QString freeKeptName(const QString& target, bool deleting, int* error) {
    for (int n = 1; n <= kKeptNames; ++n) {
        const QString name = keptName(target, deleting, n);
        platform::FileStatus st;
        if (platform::StatusOf(name, platform::Links::NotFollowed, &st)) continue;
        if (errno == ENOENT || errno == ENOTDIR) return name;
        *error = errno;
        return {};
    }
    *error = EEXIST;
    return {};
}

namespace {

// Whether the file at path is a regular file holding exactly bytes.
bool holds(const QString& path, const QByteArray& bytes) {
    platform::FileStatus st;
    if (!platform::StatusOf(path, platform::Links::NotFollowed, &st) || !st.regular() || st.size != bytes.size())
        return false;
    const BytesReadResult now = ReadFileBytes(path);
    return now.ok && now.bytes == bytes;
}

// The side names beside a file of one ending and kind, by this program.
QStringList ownSideNamesOf(const QString& path, const char* ending, const char* kind) {
    const QFileInfo fi(path);
    const QDir dir = fi.absoluteDir();
    QStringList found;
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (ownSideNameTarget(n, ending, kind) == fi.fileName()) found << dir.filePath(n);
    return found;
}

// The copies of the file at path a move began beside it
// ("<file>.<8 hex>.cpy"): only ever a second copy, while the file stays.
QStringList copiesBegunOf(const QString& path) { return ownSideNamesOf(path, "cpy", nullptr); }

// A whole copy that has reserved the name it moves to lies beside that name
// ("<name>.<8 hex>.cpy", of a kind of its own), renamed so just before the
// name is reserved: an empty file at the name is that move's own only where
// such a copy lies beside it. One put there since by anyone else is taken.
const char* const kReservedKind = "reserved";
QStringList copiesThatReserved(const QString& name) { return ownSideNamesOf(name, "cpy", kReservedKind); }

// Whether two names are one file (a second name made by link()).
bool oneFile(const QString& a, const QString& b) {
    platform::FileStatus sa, sb;
    return platform::StatusOf(a, platform::Links::NotFollowed, &sa) &&
           platform::StatusOf(b, platform::Links::NotFollowed, &sb) && sa.sameFile(sb);
}

// The copies of the file at path (bytes) that stand for a move of it to name
// no longer: those begun beside it, and those that reserved name.
void dropCopies(const QString& path, const QString& name, const QByteArray& bytes) {
    for (const QString& c : copiesBegunOf(path)) platform::Remove(c);
    // Only one that repeats the file: another's may be all that is left of it.
    for (const QString& c : copiesThatReserved(name))
        if (holds(c, bytes)) platform::Remove(c);
}

// The file has its new name: the first name goes, and any copy begun. One
// that cannot go now only repeats the file, and goes at the next move.
bool dropFirstName(const QString& path) {
    for (const QString& c : copiesBegunOf(path)) platform::Remove(c);
    int error = 0;
    if (!stepFailed(path, WriteStep::Remove, &error,
                    [&] { return platform::Remove(path) || errno == ENOENT; }))
        syncFolder(QFileInfo(path).absolutePath());
    return true;
}

// A whole copy of the file at path (bytes), durable under a side name of its
// own beside it; empty where it could not be made (*error), nothing left.
QString copyBeside(const QString& path, const QByteArray& bytes, int* error) {
    QString copy;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        copy = sideName(QFileInfo(path), "cpy");
        // O_EXCL: a file that has the name is never written into.
        if (stepFailed(copy, WriteStep::Open, error, [&] {
                return (fd = platform::CreateNew(copy)) >= 0;
            }) &&
            *error != EEXIST)
            return {};
    }
    if (fd < 0) return {};
    const ClosedAtEnd closer{fd};
    bool ok = keepOwnerAndMode(fd, path, error) && !hookFails(copy, WriteStep::Write, error) &&
              writeAll(fd, bytes, error) &&
              !stepFailed(copy, WriteStep::SyncFile, error, [fd] { return platform::SyncFile(fd); });
    if (!platform::Close(std::exchange(fd, -1)) && ok) {
        *error = errno;
        ok = false;
    }
    // In the folder for good before it takes the name.
    if (ok && stepFailed(copy, WriteStep::SyncFolder, error, [&] { return syncFolder(QFileInfo(copy).absolutePath()); }))
        ok = false;
    if (ok) return copy;
    platform::Remove(copy);
    return {};
}

// Gives the whole copy its name, never over a file there: the copy is
// renamed beside the name first, to say which move the name is for, then
// the name is reserved (O_EXCL; an empty file of this move) and the copy
// takes it, and the first name goes only once that is durable. Cut between
// any two of these, the next move finds its own and finishes or begins
// again. reserved: all but the last two done already (copy is the one that
// reserved). False with *error (EEXIST where the name is taken); the file
// at path as it was.
bool copyTakesName(const QString& path, QString copy, const QString& name, bool reserved, int* error) {
    if (!reserved) {
        const QString tied = sideName(QFileInfo(name), "cpy", kReservedKind);
        if (stepFailed(copy, WriteStep::Rename, error,
                       [&] { return platform::Rename(copy, tied); })) {
            platform::Remove(copy);
            return false;
        }
        copy = tied;
        int fd = -1;
        if (stepFailed(name, WriteStep::Open, error, [&] {
                return (fd = platform::CreateNew(name)) >= 0;
            })) {
            platform::Remove(copy);
            return false;
        }
        platform::Close(fd);
    }
    if (stepFailed(copy, WriteStep::Rename, error,
                   [&] { return platform::Rename(copy, name); }) ||
        stepFailed(name, WriteStep::SyncFolder, error, [&] { return syncFolder(QFileInfo(name).absolutePath()); })) {
        // Only this move's own file at the name, empty or the copy.
        platform::Remove(name);
        platform::Remove(copy);
        return false;
    }
    return dropFirstName(path);
}

// A move of the file at path to name that was cut short, finished: name
// holds its second name, or its whole copy, or is the empty name a whole
// copy of it beside name had reserved. Anything else at name stays (EEXIST),
// an empty file put there since included.
bool finishCutMove(const QString& path, const QString& name, int* error) {
    if (oneFile(path, name)) return dropFirstName(path);
    const BytesReadResult b = ReadFileBytes(path);
    if (b.ok) {
        // The copy took the name already: cut before the first name went.
        if (holds(name, b.bytes)) return dropFirstName(path);
        // Cut between reserving the name and giving it to the whole copy.
        if (const QString c = copyThatReserved(path, name); !c.isEmpty())
            return copyTakesName(path, c, name, true, error);
        dropCopies(path, name, b.bytes);
    }
    *error = EEXIST;
    return false;
}

}  // namespace

QString copyThatReserved(const QString& path, const QString& name) {
    const BytesReadResult b = ReadFileBytes(path);
    if (!b.ok || !holds(name, {})) return {};
    for (const QString& c : copiesThatReserved(name))
        if (holds(c, b.bytes)) return c;
    return {};
}

bool isCopyOfAMoveTo(const QString& fileName, const QString& name, const char* firstEnding) {
    if (ownSideNameTarget(fileName, "cpy", kReservedKind) == name) return true;
    const QString first = ownSideNameTarget(fileName, "cpy");
    return !first.isEmpty() && ownSideNameTarget(first, firstEnding) == name;
}

bool moveNoReplace(const QString& path, const QString& name, int* error) {
    if (!stepFailed(path, WriteStep::Rename, error, [&] { return platform::RenameNoReplace(path, name); }))
        return true;
    // The system answers a taken name so before it asks the file system,
    // also where that has no such rename (exFAT): a move cut short there
    // may have left it.
    if (*error == EEXIST) return finishCutMove(path, name, error);
    if (*error != EINVAL && *error != ENOSYS) return false;
    // A file system that cannot refuse to replace: a second name never
    // replaces one, and the first goes once it is made.
    if (!stepFailed(path, WriteStep::Link, error, [&] { return platform::Link(path, name); }))
        return dropFirstName(path);
    if (*error == EEXIST) return finishCutMove(path, name, error);
    const BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) {
        *error = 0;
        return false;
    }
    // Nor hard links (exFAT, vfat, many network shares): a copy. A name
    // taken is known before the copy is made; where a move cut short left
    // it, that move is finished. Any other copy begun goes.
    if (platform::FileStatus st; platform::StatusOf(name, platform::Links::NotFollowed, &st))
        return finishCutMove(path, name, error);
    dropCopies(path, name, b.bytes);
    const QString copy = copyBeside(path, b.bytes, error);
    return !copy.isEmpty() && copyTakesName(path, copy, name, false, error);
}

QString moveToKeptName(const QString& path, const QString& target, bool deleting, int* error) {
    // Each name in turn, not only the free ones: a move cut short may have
    // left one of them its own to finish.
    for (int n = 1; n <= kKeptNames; ++n) {
        const QString name = keptName(target, deleting, n);
        if (moveNoReplace(path, name, error)) return name;
        // Taken: the next one.
        if (*error != EEXIST) break;
    }
    return {};
}

}  // namespace durable
