#include "common/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace {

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
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

std::optional<QByteArray> EncodeCp932(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    // QString may hold lone surrogates; those never encode.
    if (QString::fromUtf8(utf8) != text) return std::nullopt;
    auto r = convert("CP932", "UTF-8", utf8.toStdString());
    if (!r) return std::nullopt;
    return QByteArray(r->data(), static_cast<qsizetype>(r->size()));
}

std::optional<QString> DecodeCp932(const QByteArray& bytes) {
    auto r = convert("UTF-8", "CP932", bytes.toStdString());
    if (!r) return std::nullopt;
    return QString::fromUtf8(r->data(), static_cast<qsizetype>(r->size()));
}

bool CanEncodeCp932(const QString& text) { return EncodeCp932(text).has_value(); }
