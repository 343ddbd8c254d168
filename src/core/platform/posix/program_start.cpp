/*
 * Startup helpers: arguments decoded from the locale, the message language read from the
 * environment, whether a platform plugin has a display to use, and console output.
 */
#include "platform/program_start.h"

#include <cstdio>

namespace platform {

QStringList ProgramArguments(int argc, char** argv) {
    QStringList args;
    // Each argument is decoded from the local 8-bit encoding.
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
}

bool JapaneseMessages() {
    // As gettext chooses a message catalogue; read here, before Qt caches the
    // system locale.
    QString locale;
    // The first of LC_ALL, LC_MESSAGES and LANG that is set wins.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(v);
        if (!locale.isEmpty()) break;
    }
    // A C or POSIX locale ignores LANGUAGE, so LANG=C.UTF-8 with LANGUAGE=ja gives false.
    if (locale.isEmpty() || locale == QLatin1String("C") || locale == QLatin1String("POSIX") ||
        locale.startsWith(QLatin1String("C.")))
        return false;
    // Only the first entry of LANGUAGE's colon list counts, so "ja:en" gives true.
    const QString first = qEnvironmentVariable("LANGUAGE").section(QLatin1Char(':'), 0, 0);
    const QString name = first.isEmpty() ? locale : first;
    return name == QLatin1String("ja") || name.startsWith(QLatin1String("ja_")) ||
           name.startsWith(QLatin1String("ja.")) || name.startsWith(QLatin1String("ja@"));
}

bool PluginShowsWindows(const QString& plugin) {
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // With no plugin named, either display will do; any plugin other than xcb or wayland gives
    // false.
    if (plugin.isEmpty()) return x11 || wayland;
    if (plugin == QLatin1String("xcb")) return x11;
    if (plugin.startsWith(QLatin1String("wayland"))) return wayland;
    return false;
}

void PrintText(Stream stream, const QString& text) {
    // The text is encoded in the locale's encoding, and no newline is added.
    std::fputs(text.toLocal8Bit().constData(), stream == Stream::Out ? stdout : stderr);
}

}  // namespace platform
