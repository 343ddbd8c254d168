#pragma once
// The program from its QApplication to the end of its event loop; main() and
// the benchmark share it so that both start the same program.
#include <functional>

#include "shell/process_settings.h"

class QApplication;
class MDIForm1;

// started runs once the main window shows the start screen, before the event
// loop; the benchmark uses it to watch the running program.
int ProgramMain(QApplication& app, const std::function<void(MDIForm1&)>& started = {});
