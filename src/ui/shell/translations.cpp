#include "shell/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallJapaneseTranslations(QCoreApplication* app) {
    auto* qt = new QTranslator(app);
    // Qt's own folder; where Qt was built without its translations (the
    // Windows program's build), the folder the build puts them in beside the
    // program, as the installed program has them.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    const auto load = [&](const QString& folder) {
        return qt->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    };
    if (!load(QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        !load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"))) {
        delete qt;
        return false;
    }
    QCoreApplication::installTranslator(qt);
    return true;
}
