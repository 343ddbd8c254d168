// Every QtWidgets header starts here. This directory comes first on the
// core's include path, so a widget header reached by its module path
// (<QtWidgets/QWidget>) stops the build instead of compiling.
#error "vardenel_core includes no QtWidgets header: move this code to the widget library (see CMakeLists.txt)"
// Ends the compile here rather than in a cascade of errors from Qt's header.
#include "stop: a widget header in vardenel_core"
