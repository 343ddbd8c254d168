#pragma once
// Whole-file reads and writes of CP932 text with CR LF line ends. How bytes
// read as CP932 or UTF-8 is text_encoding.h; the write itself, durable
// through any cut, is durable_write.cpp.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

struct TextReadResult {
    bool ok = false;
    bool missing = false;  // the file does not exist
    QStringList lines;
    QString error;  // why it could not be read, for the message
};

struct BytesReadResult {
    bool ok = false;
    bool missing = false;
    QByteArray bytes;
    QString error;
    bool denied = false;  // this user may not read it (or its folder)
    bool heldOpen = false;  // another program holds it open without sharing it
    int errorNumber = 0;  // the errno of the open or read that failed
};

// No item or job file comes near this size; a larger file is refused before
// it is read into memory, and no write makes one.
inline constexpr qint64 kMaxTextFileBytes = qint64(64) << 20;

// The bytes of a regular file of at most kMaxTextFileBytes. A folder, a
// device, a FIFO (or a link to one) is refused without blocking.
BytesReadResult ReadFileBytes(const QString& path);
// What ReadFileBytes gives for a file that is not there.
BytesReadResult MissingFileRead();

// A file another program holds open without sharing it (a sharing violation
// on Windows, or a file a Windows client holds open on a network share).
QString HeldOpenReason();
// Whether nothing lies at path: a name this user may not look at (in another
// user's closed folder) is not missing, and its read says whose it is.
bool IsMissingFile(const QString& path);

// Reads and decodes the whole file; accepts LF alone as a line end. A final
// line end does not start another line.
TextReadResult ReadTextFile(const QString& path);
// The same decoding of bytes already read.
TextReadResult DecodeTextLines(const QByteArray& bytes);

// Encodes every line first (refusing text CP932 cannot hold), then writes
// through a temporary file renamed over the target. Returns an empty string
// on success, else the reason. The old file stays as it was on any failure.
QString WriteTextFile(const QString& path, const QStringList& lines);

// The same safe write of bytes as they are (to put a file back as it was).
QString WriteFileBytes(const QString& path, const QByteArray& bytes);

// The write's reasons, steps and test seam below are defined with the
// durable write (durable_write.cpp).

// Why a file could not be made (the errno of the call that failed), in the
// engineer's words, never the system's. Every write's failure takes its
// reason from the same table.
QString FileMakingReason(int error);
// Whether the errno says the disk, or the user's share of it, is full: once
// room is made, the same command can succeed.
bool DiskIsFull(int error);

// Length of the name beside the target that a write uses for a while
// (".<8 hex>.tmp"): a target's name must leave room for it.
inline constexpr int kWriteNameExtraBytes = 13;

// The steps of a write, each of which can fail. SyncFile makes the new
// file's bytes durable before the rename; SyncFolder makes the rename itself
// durable (a failure there puts the old file back).
// Link is the old file's second name as a hard link (refused by some file
// systems; a copy is made instead). Unnamed is a new file without a name in
// the target's folder (refused by some file systems; a named one is made
// instead).
enum class WriteStep { Open, Write, Flush, SyncFile, Rename, SyncFolder, Backup, Remove, Finish, Link, Unnamed };

// Test seam: asked before each step of every write, with the number of the
// write within the file (0 for the other steps); returning false makes that
// step fail as a failing disk would.
using WriteFaultHook = std::function<bool(const QString& path, WriteStep step, int index)>;
void SetWriteFaultHook(WriteFaultHook hook);
// Whether the hook fails that step (for writers of their own, such as the lock,
// which take the errno the hook sets as the failure's cause).
bool WriteStepFails(const QString& path, WriteStep step, int index = 0);
