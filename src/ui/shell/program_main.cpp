#include "shell/program_main.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "common/fonts.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "platform/program_start.h"
#include "shell/main_window.h"
#include "shell/page_surface.h"
#include "shell/program_icon.h"
#include "shell/real_ui.h"
#include "shell/translations.h"

int ProgramMain(QApplication& app, const CommandLineAnswer& line, const std::function<void(MDIForm1&)>& started) {
    QCoreApplication::setApplicationName(QStringLiteral("Vardenel"));
    InstallJapaneseTranslations(&app);
    // The icon's "V" is drawn in a substituted font.
    InstallFontSubstitutions();
    // A character no font draws is shown by its code, never as an empty box.
    SetCharacterDrawable(SomeFontDraws);
    QApplication::setWindowIcon(ProgramIcon());
    // Job files lie in the data root, item files in DataFile below it; never
    // in the executable's folder, which a rebuild may wipe.
    QString root, error;
    if (!DataRootFromArguments(line, &root, &error) || !UseDataRoot(root, &error)) {
        // Offscreen nobody could close the box: the program would never end.
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QMessageBox::critical(nullptr, QStringLiteral("エラーメッセージ"), error);
        return 2;
    }
    int rc = 0;
    {
        RealUi ui;
        SetRealUi(&ui);
        MDIForm1 main;
        PreparePrinting(&main, &ui);
        main.Load();
        if (started) started(main);
        rc = app.exec();
        SetRealUi(nullptr);
    }
    // The windows are gone and a job's lock with them: all the program does
    // at its end is done. A question still inside the printer system (a
    // server that answers late, or never) holds a worker in that system's
    // library, where it can be neither stopped nor waited for, and going on
    // would tear the application down under it. The process ends here, with
    // the program's status and no destructor or exit handler run, as
    // quick_exit ends a process whose threads cannot be joined (the program
    // registers nothing for quick_exit, which the Windows C library lacks).
    if (!SettlePrinterQuestion()) {
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    return rc;
}

int ProgramMain(QApplication& app, const std::function<void(MDIForm1&)>& started) {
    const CommandLineAnswer line = ReadCommandLine(QCoreApplication::arguments(), true);
    if (line.action != CommandLineAnswer::Action::Start) {
        platform::PrintText(platform::Stream::Err, line.text);
        return 2;
    }
    return ProgramMain(app, line, started);
}
