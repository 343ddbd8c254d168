#pragma once
// The command line as a terminal sees it: "--help" and "--version" answer
// and end before any window or display is needed, and an argument the
// program does not know ends it with a line on stderr, not a window.
#include <QString>
#include <QStringList>

struct CommandLineAnswer {
    enum class Action { Start, Print, Refuse } action = Action::Start;
    QString text;  // Print: for stdout; Refuse: for stderr; each line ends with '\n'
};

// args as main() gets them, the program's name first. Qt's own options
// ("-platform offscreen", "-style …") pass to the application. japanese:
// the texts in Japanese, else in English.
CommandLineAnswer ReadCommandLine(const QStringList& args, bool japanese);
// Whether the user's locale asks for Japanese messages (LC_ALL, LC_MESSAGES,
// LANG, and LANGUAGE unless the locale is C).
bool JapaneseLocale();
// "1.08": the version the version box shows.
QString ProgramVersion();
