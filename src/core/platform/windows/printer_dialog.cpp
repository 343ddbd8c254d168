#include "platform/printer_dialog.h"

namespace platform {

// Qt's Windows dialog refuses a printer set to write a PDF ("non-native").
bool PrinterDialogPrintsToFile() { return false; }

}  // namespace platform
