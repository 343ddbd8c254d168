#pragma once
// Text in the Japanese ANSI code page, the same bytes on every platform
// (platform/cp932_codec.h). Nothing is ever replaced by '?': a text that
// cannot be converted is refused.
#include <QByteArray>
#include <QString>
#include <optional>

std::optional<QByteArray> EncodeCp932(const QString& text);
std::optional<QString> DecodeCp932(const QByteArray& bytes);
bool CanEncodeCp932(const QString& text);
