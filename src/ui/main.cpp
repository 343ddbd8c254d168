#include <QApplication>

#include "shell/program_main.h"

int main(int argc, char** argv) {
    TuneMemory();
    QApplication app(argc, argv);
    return ProgramMain(app);
}
