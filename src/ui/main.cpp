#include <QApplication>
#include <cstdio>

#include "common/command_line.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
    TuneMemory();
    // Answered before the application exists: "vardenel --help" needs no display.
    QCoreApplication::setApplicationName(QStringLiteral("Vardenel"));
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const CommandLineAnswer answer = ReadCommandLine(args, JapaneseLocale());
    if (answer.action == CommandLineAnswer::Action::Print) {
        std::fputs(answer.text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (answer.action == CommandLineAnswer::Action::Refuse) {
        std::fputs(answer.text.toLocal8Bit().constData(), stderr);
        return 2;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(VARDENEL_APP_ID));
    QApplication app(argc, argv);
    return ProgramMain(app);
}
