#include "platform/program_files.h"

#include <QDir>

namespace platform {

// Windows has no IPA fonts: the installer puts them in "fonts" beside the
// executable, so that the sheets print in the same faces as on Linux.
QStringList OwnFontFiles(const QString& programFolder) {
    const QDir fonts(programFolder + QStringLiteral("/fonts"));
    QStringList files;
    for (const QString& name : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        files << fonts.filePath(name);
    return files;
}

}  // namespace platform
