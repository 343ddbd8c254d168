// Compiled as core code by the test Layering.ACoreFileCannotNameAUiHeader,
// which expects the build to stop at the second include: the core's include
// root does not reach the ui's headers. The first include shows that core
// headers are still found.
#include "common/numfmt.h"
#include "items/framework/item_form.h"
