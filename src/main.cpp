#include <QApplication>
#include <QDir>

#include "common/fonts.h"
#include "common/state.h"
#include "shell/main_window.h"
#include "shell/real_ui.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    // The job files lie in the program's own folder, the item files below it.
    State().ProgramFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    State().CurrentFolder = State().ProgramFolder;
    RealUi ui;
    SetRealUi(&ui);
    MDIForm1 main;
    main.Load();
    return app.exec();
}
