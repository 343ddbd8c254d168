#pragma once
// What the program's start takes from the system before any window: its
// arguments, the language its answers speak, whether a window can be shown,
// and where an answer is printed.
#include <QString>
#include <QStringList>

namespace platform {

// The program's arguments, its name first, as the system gives them.
// POSIX: argv, in the locale's encoding. Windows: the command line in UTF-16
// (CommandLineToArgvW, as Qt's entry point splits it); argv went through
// the ANSI code page, which turns a name it has no code for into "?".
QStringList ProgramArguments(int argc, char** argv);

// Whether the user asked for Japanese texts. POSIX: the locale as gettext
// chooses a message catalogue (LC_ALL, LC_MESSAGES, LANG, and LANGUAGE
// unless the locale is C). Windows: the user's display language as Qt
// reports it (the first of QLocale::system().uiLanguages()); Windows sets no
// LANG.
bool JapaneseMessages();

// Whether Qt's platform plugin of that name (without its options; empty:
// the one Qt picks by itself) can show a window here. POSIX: xcb where
// DISPLAY names a display, wayland where WAYLAND_DISPLAY does; by itself Qt
// takes whichever there is. Windows: its own plugin, "windows", which every
// desktop session has.
bool PluginShowsWindows(const QString& plugin);

enum class Stream { Out, Err };
// Prints text (lines ending in '\n') where the program's output or error
// goes. POSIX: the bytes in the locale's encoding. Windows: to a console as
// UTF-16 (WriteConsoleW), whatever its code page; a window program started
// from a console has no output of its own and prints to the console of the
// program that started it, then leaves it, so that nothing typed there
// later (Ctrl+C) reaches this program. Where the output is a file or a
// pipe, lines end in CR LF and the text is in the code page a console's
// output is read in there (the console's output code page, else the OEM
// one), as cmd, its tools and PowerShell read another program's output; a
// text that page cannot hold whole is written in UTF-8 instead, never with
// a character lost. Nothing where there is nowhere to print (a start from
// the desktop).
void PrintText(Stream stream, const QString& text);

}  // namespace platform
