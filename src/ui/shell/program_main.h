#pragma once
// The program from its QApplication to the end of its event loop; main() and
// the benchmark share it so that both start the same program.
#include <functional>

#include "common/command_line.h"
#include "shell/process_settings.h"

class QApplication;
class MDIForm1;

// line: the command line main() read (ReadCommandLine), Action::Start. A data
// folder the program cannot use is shown in a message box and ends it with
// status 2. started runs once the main window shows the start screen, before
// the event loop; the benchmark uses it to watch the running program. Where
// the printer system still holds its question once the windows are gone, the
// process ends in here, with the status the loop returned.
int ProgramMain(QApplication& app, const CommandLineAnswer& line, const std::function<void(MDIForm1&)>& started = {});
// The same on the application's own arguments.
int ProgramMain(QApplication& app, const std::function<void(MDIForm1&)>& started = {});
