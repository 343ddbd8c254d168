// Every QtPrintSupport header starts here; see QtWidgets/qtwidgetsglobal.h.
#error "vardenel_core includes no QtPrintSupport header: move this code to the widget library (see CMakeLists.txt)"
#include "stop: a printing header in vardenel_core"
