#pragma once
// The program from its QApplication to the end of its event loop; main() and
// the benchmark share it so that both start the same program.
#include <functional>

class QApplication;
class MDIForm1;

// How the program's memory is kept; first thing in main(), before any thread
// starts.
void TuneMemory();

// started runs once the main window shows the start screen, before the event
// loop; the benchmark uses it to watch the running program.
int ProgramMain(QApplication& app, const std::function<void(MDIForm1&)>& started = {});
