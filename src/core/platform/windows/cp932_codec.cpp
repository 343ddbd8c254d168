// CP932 through Windows' code page 932, made to give the Linux build's bytes
// and characters (glibc's iconv "CP932"), the table of
// tests/data/cp932/codes.txt: strict both ways, and the few codes where the
// two differ mended here.
#include "platform/cp932_codec.h"

#include <windows.h>

#include <climits>

namespace {

constexpr UINT kCodePage = 932;

// Characters the Linux build writes as the code of a lookalike, which code
// page 932 only maps as a "best fit" (refused here): the same bytes as on
// Linux, read back there and here as the lookalike.
struct LinuxWrites {
    char16_t character;
    const char* bytes;
};
constexpr LinuxWrites kLinuxWrites[] = {
    {u'\u00A2', "\x81\x91"},  // ¢ as ￠
    {u'\u00A3', "\x81\x92"},  // £ as ￡
    {u'\u00A5', "\x5C"},      // ¥ as the backslash's code, the yen sign of JIS X 0201
    {u'\u00AC', "\x81\xCA"},  // ¬ as ￢
    {u'\u2014', "\x81\x5C"},  // — as ―
    {u'\u2016', "\x81\x61"},  // ‖ as ∥
    {u'\u203E', "\x7E"},      // ‾ as the tilde's code, the overline of JIS X 0201
    {u'\u2212', "\x81\x7C"},  // − as －
    {u'\u301C', "\x81\x60"},  // 〜 as ～
};

const char* linuxWrites(char16_t c) {
    for (const LinuxWrites& w : kLinuxWrites)
        if (w.character == c) return w.bytes;
    return nullptr;
}

// Codes of code page 932 that the Linux build has not: the bytes 80, A0 and
// FD to FF alone, read as U+0080 and U+F8F0 to U+F8F3 (Wine reads only 80).
bool linuxRefuses(char16_t c) { return c == 0x80 || (c >= 0xF8F0 && c <= 0xF8F3); }
bool linuxRefusesAlone(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

bool leadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Appends the code page's bytes of text[from, to) to out; false where any
// character has none of its own (a best fit or the default character).
bool appendCp932(const QString& text, qsizetype from, qsizetype to, QByteArray& out) {
    if (to == from) return true;
    if (to - from > INT_MAX / 2) return false;
    const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16()) + from;
    const int count = static_cast<int>(to - from);
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, count, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) return false;
    const qsizetype at = out.size();
    out.resize(at + size);
    usedDefault = FALSE;
    const int written =
        WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide, count, out.data() + at, size, nullptr, &usedDefault);
    return written == size && !usedDefault;
}

}  // namespace

namespace platform {

std::optional<QByteArray> ToCp932(const QString& text) {
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (linuxRefuses(c)) return std::nullopt;
        if (const char* bytes = linuxWrites(c)) {
            if (!appendCp932(text, from, i, out)) return std::nullopt;
            out += bytes;
            from = i + 1;
        }
    }
    if (!appendCp932(text, from, text.size(), out)) return std::nullopt;
    return out;
}

std::optional<QString> FromCp932(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QString();
    if (bytes.size() > INT_MAX) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (leadByte(b[i])) {
            ++i;  // its trail byte, judged by the code page
            continue;
        }
        if (linuxRefusesAlone(b[i])) return std::nullopt;
    }
    const int count = static_cast<int>(bytes.size());
    const int size = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.constData(), count, nullptr, 0);
    if (size <= 0) return std::nullopt;
    QString out(size, Qt::Uninitialized);
    if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.constData(), count,
                            reinterpret_cast<wchar_t*>(out.data()), size) != size)
        return std::nullopt;
    return out;
}

}  // namespace platform
