#pragma once
#include <QFont>
#include <QString>

// The program names its fonts as the sheets and forms do; map them once to
// the IPA fonts installed on the machine.
void InstallFontSubstitutions();
// As the sheets draw it: the face's outlines as they are.
QFont NamedFont(const QString& family, double points);
// As the windows and forms draw it: fully hinted, so that small half-width
// letters ("m" of "cm", "N/m2") keep their stems apart on the screen.
QFont FormFont(const QString& family, double points);

// Whether any font of the machine draws the character: where none does, a
// message shows its code rather than an empty box. True where the font
// configuration cannot be asked.
bool SomeFontDraws(char32_t c);

inline constexpr const char* kMincho = "ＭＳ 明朝";
inline constexpr const char* kGothic = "ＭＳ ゴシック";
inline constexpr const char* kPGothic = "ＭＳ Ｐゴシック";
