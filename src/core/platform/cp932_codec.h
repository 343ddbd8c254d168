#pragma once
// CP932 through the operating system's own converter. Every platform gives
// the same bytes for a text and the same text for bytes as the Linux build
// (tests/platform/cp932_codes_test.cpp holds each to one table), so that a
// job's files are the same wherever they were written.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The CP932 bytes of a text of whole characters; nothing where any character
// has no code: never a '?', a lookalike or a character left out in its place.
std::optional<QByteArray> ToCp932(const QString& text);

// The text of CP932 bytes; nothing where any byte is no code or a code is
// cut short.
std::optional<QString> FromCp932(const QByteArray& bytes);

}  // namespace platform
