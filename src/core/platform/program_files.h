#pragma once
// What the program carries with it beside its executable, where the system
// does not provide it.
#include <QString>
#include <QStringList>

namespace platform {

// The font files to load as the program's own from the folder of its
// executable: where the system's packages install the faces the sheets are
// drawn in, none.
QStringList OwnFontFiles(const QString& programFolder);

}  // namespace platform
