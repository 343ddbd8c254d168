/*
 * Builds one main window per process, on first call: endProgram is made to do nothing, the window
 * is loaded, then form19 is filled with "F" and calculated.
 */
#include "fuzz_support.h"

#include "shell/main_window.h"
#include "shell/start_screen.h"

MDIForm1& FuzzMainWindow() {
    static MDIForm1* main = [] {
        auto* m = new MDIForm1;
        m->endProgram = [] {};
        m->Load();
        m->form19()->opt1()->setValue(true);
        m->form19()->txt_Kenmei()->setText(QStringLiteral("F"));
        m->form19()->Calculate();
        return m;
    }();
    return *main;
}
