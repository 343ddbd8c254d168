/*
 * Each call does nothing here: fontconfig already chooses the engine, hinting and antialiasing.
 */
#include "platform/font_rendering.h"

namespace platform {

void ChooseFontEngine(const QString&) {}

void RenderAsConfigured(QFont&) {}

void UseAutoHinter(const QFont&) {}

void UseAutoHinterForWidgetFonts(std::function<bool(const QFont&)>) {}

}  // namespace platform
