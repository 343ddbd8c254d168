/*
 * Converts text to and from CP932 bytes through the platform codec; encoding first refuses any
 * text that changes on a UTF-8 round trip.
 */
#include "common/cp932.h"

#include "platform/cp932_codec.h"

std::optional<QByteArray> EncodeCp932(const QString& text) {
    // QString may hold lone surrogates; those never encode.
    if (QString::fromUtf8(text.toUtf8()) != text) return std::nullopt;
    return platform::ToCp932(text);
}

std::optional<QString> DecodeCp932(const QByteArray& bytes) { return platform::FromCp932(bytes); }

bool CanEncodeCp932(const QString& text) { return EncodeCp932(text).has_value(); }
