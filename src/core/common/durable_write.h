#pragma once
// The steps of the durable write (durable_write.cpp), shared by the
// single-file write (WriteTextFile), the journal over several files
// (journal.cpp), the moves of an undo (file_moves.cpp), the job's deletion
// (job_delete.cpp), the printer's PDF (printed_file.cpp) and what a job
// knows of its own files (own_files.cpp). Not for other callers: they write
// through WriteTextFile or CommitFiles.
#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <optional>
#include <utility>

#include "common/textfile.h"
#include "platform/file_system.h"

namespace durable {

// Whether the test hook fails that step.
bool stepFails(const QString& path, WriteStep step, int index = 0);

// A name beside the target that is not in use yet: "<target>.<8 hex>.<ending>",
// the eight hex four random ones and four that prove the name this
// program's (ownSideName with a random part).
// A kind given proves that too, in the same shape of name: only a name of
// that kind is its own (ownSideNameTarget with the kind).
QString sideName(const QFileInfo& target, const char* ending, const char* kind = nullptr);
// The name sideName gives beside a file named targetName with that random part.
QString ownSideName(const QString& targetName, quint16 random, const char* ending, const char* kind = nullptr);
// The target's name of a name of the shape "<target>.<8 hex>.<ending>" (hex
// in lower case); empty where the name has another shape. For names a
// journal of this program wrote down.
QString sideNameTarget(const QString& name, const char* ending);
// The same, only for a name sideName gives: what a scan of a folder removes
// or puts back. An engineer's "J.20241216.old" is no such name.
QString ownSideNameTarget(const QString& name, const char* ending, const char* kind = nullptr);
// The kind of a delete's new file (".tmp"): a delete cut before its journal
// is told as one.
inline constexpr const char* kDeleteKind = "delete";
// The kinds of the new file of what a job knows, written alone: an answer
// to the question how to read a file, and a take-back of answers. Cut before
// it took its name, such a write changed nothing, and is told as what it was.
inline constexpr const char* kAnswerKind = "answer";
inline constexpr const char* kTakeBackKind = "take-back";

// The kind of the file a printer writes a PDF into, and of the earlier
// PDF's second name while the new one takes its place: a print killed
// meanwhile left it, and the next print into that folder removes it.
inline constexpr const char* kPrintedKind = "pdf";

// A claim of this process on a side file's name (platform::ClaimName), by
// the name alone, so that it holds by whatever path the folder is reached:
// a removal of leftovers leaves a file whose name is claimed. Held until
// released or the claim goes, or the process ends.
class NameClaim {
public:
    NameClaim() = default;
    // Claims the file name of path.
    explicit NameClaim(const QString& path);
    ~NameClaim() { release(); }
    NameClaim(NameClaim&& o) noexcept : claim_(std::exchange(o.claim_, -1)), error_(o.error_) {}
    NameClaim& operator=(NameClaim&& o) noexcept;
    NameClaim(const NameClaim&) = delete;
    NameClaim& operator=(const NameClaim&) = delete;
    // Another process, or another claim in this one, has the name.
    bool taken() const { return error_ == EBUSY; }
    void release();

private:
    qintptr claim_ = -1;
    int error_ = 0;
};

// Whether the name is still the open file's (none took it away, or its
// place, since it was opened).
bool stillNamed(int fd, const QString& name);

// Makes the folder's entries (a rename) durable.
bool syncFolder(const QString& folder);

// Why a call on a file failed, in the engineer's words: the one table for
// every write, its undo and the lock. An error it does not name (or none
// told) gets the words of the step.
QString reasonOf(int error, const QString& otherwise);

// A failed call: its errno (0 when none was told) and why in words.
struct Failure {
    int error = 0;
    QString why;
    bool failed() const { return !why.isEmpty(); }
};
Failure writeFailure(int error);
// A failed call on the file: where it is another user's in a folder with the
// sticky bit, or an attribute protects it or its folder, that is the reason
// given; else the errno's words, or otherwise.
Failure fileFailure(const QString& path, int error, const QString& otherwise);
// A failed rename or removal over the file, as fileFailure says it.
Failure replaceFailure(const QString& path, int error);

// Whether a step failed: the hook's failure (with the errno it gave, 0 when
// none) or the call's (call() false, with the errno it left). *error is it.
template <typename Call>
bool stepFailed(const QString& path, WriteStep step, int* error, Call call, int index = 0) {
    errno = 0;
    if (!stepFails(path, step, index) && call()) return false;
    *error = errno;
    return true;
}
bool hookFails(const QString& path, WriteStep step, int* error, int index = 0);

// Gives the new file fd the permissions, and where this user may the owner
// and group, of the file at path (none: nothing to give). A store by the
// administrator into another user's job leaves the file that user's, so that
// its owner can go on storing. False when the permissions could not be given
// (*error: why).
bool keepOwnerAndMode(int fd, const QString& path, int* error);

// Writes all of the bytes; a write that takes none counts as a full disk.
bool writeAll(int fd, const QByteArray& bytes, int* error);

// Closes the new file's descriptor however its write ends, a cut that
// unwinds through it included, as a crash would: an open handle on Windows
// keeps the file from being removed by the next start's undo.
struct ClosedAtEnd {
    int& fd;
    ~ClosedAtEnd() {
        if (fd >= 0) platform::Close(std::exchange(fd, -1));
    }
};

// Writes the chunks to a new file beside the target and makes it durable;
// no failure when done, with the new file's name in *made (of that kind of
// side name, where given). It takes the owner and permissions of the target,
// or of modeOf where given.
Failure writeBeside(const QString& path, const QList<QByteArray>& chunks, QString* made, const char* kind = nullptr,
                    const QString& modeOf = {});

// Renames the durable new file made beside the target over it, and makes the
// rename durable; on failure the target is as it was and the new file gone.
// The old file's second name meanwhile is of that kind where one is given,
// and held while it stands (its name claimed, the file marked in use), so
// that only a process ended meanwhile leaves it, for a removal of that
// kind's leftovers.
Failure putInPlace(const QString& made, const QString& path, const char* backupKind = nullptr);

// Writes the chunks beside the target, and only then renames the new file
// over the target and makes the rename durable.
Failure commitChunks(const QString& path, const QList<QByteArray>& chunks, const char* kind = nullptr,
                     const QString& modeOf = {});

// Each line in CP932 with its CR LF; none where a line holds what CP932 lacks.
std::optional<QList<QByteArray>> encodeLines(const QStringList& lines);
extern const QString kUnsavable;

Failure writeText(const QString& path, const QStringList& lines);

}  // namespace durable
