#pragma once
// How Qt rasterizes and measures the program's faces. On Linux Qt asks
// fontconfig per face (hint style, auto-hinter, antialiasing), and the sheets
// and forms were laid out in what it answers there. Where Qt draws without
// fontconfig, the program tells it the same itself.
#include <QFont>
#include <QString>
#include <functional>

namespace platform {

// Before the application exists: where the user chose no Qt platform
// (platformArgument is "-platform"'s value, empty when not given), the
// program's windows draw text with Qt's FreeType engine, the rasterizer
// Linux uses. Linux: nothing to choose.
void ChooseFontEngine(const QString& platformArgument);

// A face as the sheets draw it: hinted and smoothed as Linux's font
// configuration has it (slight hinting, grey antialiasing), unless the font
// already asks for a hinting of its own. Linux: left to fontconfig.
void RenderAsConfigured(QFont& font);

// FreeType's auto-hinter for every fully hinted font that `wanted` picks:
// the font given now, and each font a widget is given from now on (a
// caption fitted to its control derives one). Linux: fontconfig's rule for
// the face does it.
void UseAutoHinter(const QFont& font);
void UseAutoHinterForWidgetFonts(std::function<bool(const QFont&)> wanted);

}  // namespace platform
