#pragma once
#include <QFont>
#include <QString>

// The program names its fonts as the sheets and forms do; map them once to
// the IPA fonts installed on the machine.
void InstallFontSubstitutions();
QFont NamedFont(const QString& family, double points);

inline constexpr const char* kMincho = "ＭＳ 明朝";
inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
