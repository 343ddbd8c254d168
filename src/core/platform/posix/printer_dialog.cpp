/*
 * Qt's own printer dialog is used here, and it can write a PDF file.
 */
#include "platform/printer_dialog.h"

namespace platform {

bool PrinterDialogPrintsToFile() { return true; }

}  // namespace platform
