#include <QApplication>
#include <cstdio>

#include "common/command_line.h"
#include "common/state.h"
#include "platform/font_rendering.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
    TuneMemory();
    // Answered before the application exists: "vardenel --help" needs no display.
    QCoreApplication::setApplicationName(QStringLiteral("Vardenel"));
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const bool japanese = JapaneseLocale();
    const CommandLineAnswer answer = ReadCommandLine(args, japanese);
    if (answer.action == CommandLineAnswer::Action::Print) {
        std::fputs(answer.text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (answer.action == CommandLineAnswer::Action::Refuse) {
        std::fputs(answer.text.toLocal8Bit().constData(), stderr);
        return 2;
    }
    // A data folder the program cannot use is told on stderr at once, before
    // any window: a terminal hears it even where no window can be shown, or
    // while the message box below waits for its click.
    QString root, error;
    if (!DataRootFromArguments(answer, &root, &error, japanese) || !UseDataRoot(root, &error, japanese)) {
        std::fputs((QStringLiteral("vardenel: ") + error + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        // Started from the menu there is no terminal: the box says it too.
        if (!WindowCanBeShown(answer.platform)) return 2;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(VARDENEL_APP_ID));
    platform::ChooseFontEngine(answer.platform);
    QApplication app(argc, argv);
    return ProgramMain(app, answer);
}
