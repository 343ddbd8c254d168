#include <QApplication>

#include "common/fonts.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
    TuneMemory();
    // Beside the connection to the window system.
    BeginFontSetUp();
    QApplication app(argc, argv);
    return ProgramMain(app);
}
