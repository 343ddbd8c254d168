#pragma once
// What the printer dialog Qt shows on this system can print to.

namespace platform {

// Whether the printer dialog prints to a PDF file the program writes itself
// (Qt's own dialog, with its file name box), or only to the system's
// printers (Windows' own dialog, where a PDF is a printer driver's).
bool PrinterDialogPrintsToFile();

}  // namespace platform
