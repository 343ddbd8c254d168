#include "shell/guide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "common/ui_seam.h"

// Set for this file by CMakeLists.txt at configure time.
#ifndef VARDENEL_BUILD_DIR
#error "VARDENEL_BUILD_DIR (the build folder) is not defined"
#endif

namespace {
UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

QString Canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(path) : c;
}
}  // namespace

QString GuideIndexFor(const QString& appDir) {
    const QString dir = Canonical(appDir);
    const QString build = Canonical(QString::fromUtf8(VARDENEL_BUILD_DIR));
    if (dir == build || dir.startsWith(build + QLatin1Char('/')))
        return QString::fromUtf8(VARDENEL_SOURCE_GUIDE);
    return QDir::cleanPath(dir + QLatin1Char('/') + QString::fromUtf8(VARDENEL_INSTALLED_GUIDE));
}

QString GuideIndex() { return GuideIndexFor(QCoreApplication::applicationDirPath()); }

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

QString GuideNotFound(const QString& index) {
    return QStringLiteral("使い方の説明書が見つかりません。\n説明書は「%1」にあるはずです。").arg(index);
}

QString GuideNotOpened(const QString& index) {
    return QStringLiteral("使い方の説明書をブラウザで開けませんでした。\n"
                          "「%1」をブラウザで開いてください。")
        .arg(index);
}

void OpenGuide(const QString& index) {
    if (!QFileInfo(index).isFile()) {
        ShowError(GuideNotFound(index));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(index);
    const bool opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ShowError(GuideNotOpened(index));
}
