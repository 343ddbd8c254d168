#include "platform/program_files.h"

namespace platform {

// The package depends on the system's IPA fonts; a build run from its folder
// uses them too.
QStringList OwnFontFiles(const QString&) { return {}; }

}  // namespace platform
