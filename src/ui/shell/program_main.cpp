#include "shell/program_main.h"

#include <QApplication>
#include <QMessageBox>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "common/fonts.h"
#include "common/state.h"
#include "shell/main_window.h"
#include "shell/page_surface.h"
#include "shell/program_icon.h"
#include "shell/real_ui.h"
#include "shell/translations.h"

void TuneMemory() {
#if defined(__GLIBC__)
    // A print job allocates and frees a page's worth of buffers per page; by
    // default glibc hands the top of the heap back to the system after each
    // free, or maps and unmaps each large buffer, and the next page faults
    // the same memory in again. Freed memory is kept for reuse instead.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // The few worker threads (font set-up, the printer question, the printer
    // dialog's file list) allocate little; an arena each would keep pages of
    // its own for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
#endif
}

int ProgramMain(QApplication& app, const std::function<void(MDIForm1&)>& started) {
    QCoreApplication::setApplicationName(QStringLiteral("Vardenel"));
    InstallJapaneseTranslations(&app);
    // The icon's "V" is drawn in a substituted font.
    InstallFontSubstitutions();
    QApplication::setWindowIcon(ProgramIcon());
    // Job files lie in the data root, item files in DataFile below it; never
    // in the executable's folder, which a rebuild may wipe.
    QString root, error;
    if (!DataRootFromArguments(QCoreApplication::arguments(), &root, &error) || !UseDataRoot(root, &error)) {
        QMessageBox::critical(nullptr, QStringLiteral("エラーメッセージ"), error);
        return 2;
    }
    RealUi ui;
    SetRealUi(&ui);
    MDIForm1 main;
    PreparePrinting(&main, &ui);
    main.Load();
    if (started) started(main);
    const int rc = app.exec();
    SetRealUi(nullptr);
    return rc;
}
