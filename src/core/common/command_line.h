#pragma once
// The command line, read once, as a terminal sees it: "--help" and
// "--version" answer and end before any window or display is needed, and an
// argument the program does not know ends it with a line on stderr, not a
// window. Qt's own options are set aside first, as QApplication takes them,
// so that they pass in every spelling Qt accepts.
#include <QString>
#include <QStringList>

struct CommandLineAnswer {
    enum class Action { Start, Print, Refuse } action = Action::Start;
    QString text;  // Print: for stdout; Refuse: for stderr; each line ends with '\n'
    // Start: the folder "--data" names, as given (empty: not given), and the
    // platform Qt's "-platform" names (empty: not given).
    QString data;
    QString platform;
};

// args as main() gets them, the program's name first. japanese: the texts
// in Japanese, else in English.
CommandLineAnswer ReadCommandLine(const QStringList& args, bool japanese);
// Whether the user asks for Japanese messages: on Linux the locale (LC_ALL,
// LC_MESSAGES, LANG, and LANGUAGE unless the locale is C), on Windows the
// display language (platform::JapaneseMessages).
bool JapaneseLocale();
// Whether Qt can show a window on platform (the "-platform" given, else
// QT_QPA_PLATFORM): a platform that shows windows here, on Linux with its
// display named in the environment. Where it cannot, QApplication would end
// the process, or a message box would wait for a click nobody can give.
bool WindowCanBeShown(const QString& platform);
// "1.08": the version the version box's first line shows, as designed.
QString ProgramVersion();
// "1.08.1": this release of it, from the top entry of the package's change
// log, the same in the package, the Windows installer and vardenel.exe.
QString ProgramRelease();
// "リリース 1.08.1": the version box's second line, which tells this copy from
// an older one.
QString ReleaseLine();
