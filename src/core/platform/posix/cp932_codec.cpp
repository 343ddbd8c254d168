// CP932 through glibc's iconv "CP932" (strict "SHIFT_JIS" refuses "－"
// U+FF0D, which engineers type).
#include "platform/cp932_codec.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace {

// Converts `in` to encoding `to` with one iconv descriptor, giving nullopt where iconv_open knows
// no such pair or any input cannot be converted. The buffer starts at four bytes per input byte
// plus 16 and doubles whenever iconv reports E2BIG.
std::optional<std::string> convert(const char* to, const char* from, const std::string& in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* inp = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* outp = out.data();
    size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                // iconv has already moved inp and outp past what it converted. The offset is kept
                // as a number because resize may move the buffer: for example, 40 bytes used of 40
                // become 40 used of 80, with 40 left.
                size_t used = out.size() - outLeft;
                out.resize(out.size() * 2);
                outp = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    // Trims the unwritten tail; empty input never enters the loop and comes back as an empty
    // string.
    out.resize(out.size() - outLeft);
    return out;
}

// The language tags U+E0000..U+E007F, which glibc's converters leave out of
// what they write without a word.
bool holdsATag(const QString& text) {
    // A tag arrives as a surrogate pair: high 0xDB40 with a low surrogate in 0xDC00..0xDC7F. Text
    // holding one is refused rather than written short.
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].unicode() == 0xDB40 && text[i + 1].unicode() >= 0xDC00 && text[i + 1].unicode() <= 0xDC7F)
            return true;
    return false;
}

}  // namespace

namespace platform {

std::optional<QByteArray> ToCp932(const QString& text) {
    if (holdsATag(text)) return std::nullopt;
    // The text goes through UTF-8 because iconv works on bytes.
    auto r = convert("CP932", "UTF-8", text.toUtf8().toStdString());
    if (!r) return std::nullopt;
    return QByteArray(r->data(), static_cast<qsizetype>(r->size()));
}

std::optional<QString> FromCp932(const QByteArray& bytes) {
    auto r = convert("UTF-8", "CP932", bytes.toStdString());
    if (!r) return std::nullopt;
    return QString::fromUtf8(r->data(), static_cast<qsizetype>(r->size()));
}

}  // namespace platform
