#pragma once
// Whole-file reads and writes of CP932 text with CR LF line ends.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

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
};

// No item or job file comes near this size; a larger file is refused before
// it is read into memory, and no write makes one.
inline constexpr qint64 kMaxTextFileBytes = qint64(64) << 20;

// The bytes of a regular file of at most kMaxTextFileBytes. A folder, a
// device, a FIFO (or a link to one) is refused without blocking.
BytesReadResult ReadFileBytes(const QString& path);
// What ReadFileBytes gives for a file that is not there.
BytesReadResult MissingFileRead();

// Reads and decodes the whole file; accepts LF alone as a line end. A final
// line end does not start another line.
TextReadResult ReadTextFile(const QString& path);
// The same decoding of bytes already read.
TextReadResult DecodeTextLines(const QByteArray& bytes);

// How a job's or item's file reads. The program writes CP932; an editor may
// have saved the file again in UTF-8. Bytes beyond ASCII that are valid in
// both (strict UTF-8, no overlong forms, surrogates or code points past
// U+10FFFF) cannot tell which: "B通り" in UTF-8 reads as "B騾壹ｊ" in CP932, and a
// CP932 caption such as "茗荷谷" or "ﾄｲﾚ" is valid UTF-8 of other characters.
// Only the engineer, seeing both readings, can decide such a file.
enum class TextEncoding {
    Cp932,   // CP932 only (or ASCII, or neither: the decoding says why)
    Utf8,    // a UTF-8 byte-order mark, or valid UTF-8 that is not CP932
    Either,  // valid both ways, with bytes beyond ASCII
};
TextEncoding EncodingOf(const QByteArray& bytes);
// Whether any byte is beyond ASCII.
bool BeyondAscii(const QByteArray& bytes);

// The texts of a file valid both ways as each reading gives them, for the
// engineer to compare: each line's quoted texts beyond ASCII (a record), or
// the line itself (a caption), each pair once, in the order they stand.
struct TwoReadings {
    QString cp932, utf8;
};
std::vector<TwoReadings> DifferingTexts(const QByteArray& bytes);

// A character as a message shows it: itself where it can be seen, else its
// code, in brackets of its own ("［U+0613］"), so that nothing after it reads
// as part of it (a control, a combining mark, an invisible space or format, a
// lone surrogate, an unassigned or private character). Every message that
// names a character names it so.
QString ShownCharacter(char32_t c);
// Whether ShownCharacter shows it by its code: nobody can see or type it.
bool ShownByCode(char32_t c);
// What a message can draw (none set: every character); a character it
// cannot is shown by its code too.
void SetCharacterDrawable(std::function<bool(char32_t)> drawable);
// A text with each character as ShownCharacter shows it, kept left to right
// whatever its letters (a misreading may hold Hebrew or Arabic).
QString ShownText(const QString& text);

// Why a file that reads as UTF-8 is not read.
QString Utf8FileReason();
// The same for the bytes of such a file, and where they hold characters
// CP932 lacks ("㎥", "²"), a line naming them as ShownCharacter does: no
// editor saves them back in Shift_JIS as they are. Those shown by their codes
// have a line of their own, with advice that needs no typing of them.
QString Utf8FileReason(const QByteArray& bytes);

// Encodes every line first (refusing text CP932 cannot hold), then writes
// through a temporary file renamed over the target. Returns an empty string
// on success, else the reason. The old file stays as it was on any failure.
QString WriteTextFile(const QString& path, const QStringList& lines);

// The same safe write of bytes as they are (to put a file back as it was).
QString WriteFileBytes(const QString& path, const QByteArray& bytes);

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
