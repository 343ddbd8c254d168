#include <QApplication>

#include "common/command_line.h"
#include "common/state.h"
#include "platform/font_rendering.h"
#include "platform/program_start.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
    TuneMemory();
    // Answered before the application exists: "vardenel --help" needs no display.
    QCoreApplication::setApplicationName(QStringLiteral("Vardenel"));
    const bool japanese = JapaneseLocale();
    const CommandLineAnswer answer = ReadCommandLine(platform::ProgramArguments(argc, argv), japanese);
    if (answer.action == CommandLineAnswer::Action::Print) {
        platform::PrintText(platform::Stream::Out, answer.text);
        return 0;
    }
    if (answer.action == CommandLineAnswer::Action::Refuse) {
        platform::PrintText(platform::Stream::Err, answer.text);
        return 2;
    }
    // A data folder the program cannot use is told on stderr at once, before
    // any window: a terminal or console hears it even where no window can be
    // shown, or while the message box below waits for its click.
    QString root, error;
    if (!DataRootFromArguments(answer, &root, &error, japanese) || !UseDataRoot(root, &error, japanese)) {
        platform::PrintText(platform::Stream::Err, QStringLiteral("vardenel: ") + error + QLatin1Char('\n'));
        // Started from the menu there is no terminal: the box says it too.
        if (!WindowCanBeShown(answer.platform)) return 2;
    }
    QGuiApplication::setDesktopFileName(QStringLiteral(VARDENEL_APP_ID));
    platform::ChooseFontEngine(answer.platform);
    QApplication app(argc, argv);
    return ProgramMain(app, answer);
}
