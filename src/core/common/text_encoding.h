#pragma once
// What the bytes of a job's or item's file are as text: CP932 or UTF-8, the
// two readings of bytes valid both ways, characters as a message shows them,
// and why a UTF-8 file is not read.
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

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
