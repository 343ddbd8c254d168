// Draws the program's icon, as the program draws it in its windows, into
// PNG files for the icon theme: icon_png FOLDER SIZE... writes FOLDER/SIZE.png.
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <cstdio>

#include "common/fonts.h"
#include "shell/program_icon.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fputs("usage: icon_png FOLDER SIZE...\n", stderr);
        return 2;
    }
    const QDir folder(args[1]);
    if (!QDir().mkpath(folder.path())) return 1;
    for (int i = 2; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        const QString path = folder.filePath(args[i] + QStringLiteral(".png"));
        if (!ok || size <= 0 || !ProgramIconPixmap(size).save(path, "PNG")) {
            std::fprintf(stderr, "icon_png: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
