#pragma once
#include <QColor>

// The 16-colour palette by index; the program uses 0 (black) and 13.
QColor PaletteColor(int index);
inline constexpr int kColorOk = 0;
inline constexpr int kColorNg = 13;
