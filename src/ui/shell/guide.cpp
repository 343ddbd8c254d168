#include "shell/guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "common/shown_path.h"
#include "common/ui_seam.h"
#include "platform/open_in_browser.h"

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
    // The build's own programs: the program in the build folder, the test
    // programs in its tests folder. A program installed or staged anywhere
    // else, below the build folder too, finds the guide beside it.
    if (dir == build || dir == build + QStringLiteral("/tests")) return QString::fromUtf8(VARDENEL_SOURCE_GUIDE);
    return QDir::cleanPath(dir + QLatin1Char('/') + QString::fromUtf8(VARDENEL_INSTALLED_GUIDE));
}

QString GuideIndex() { return GuideIndexFor(QCoreApplication::applicationDirPath()); }

void SetUrlOpener(UrlOpener opener) { Opener() = std::move(opener); }

QString GuideNotFound(const QString& index) {
    return QStringLiteral("使い方の説明書が見つかりません。\n説明書は「%1」にあるはずです。").arg(ShownPath(index));
}

QString GuideNotOpened(const QString& index) {
    return QStringLiteral("使い方の説明書をブラウザで開けませんでした。\n"
                          "「%1」をブラウザで開いてください。")
        .arg(ShownPath(index));
}

namespace {
// An opener that fails (no browser installed, none that can start) mostly
// ends within a second or so; it is asked that often for as long.
constexpr int kQuickAnswerMs = 10000;

int& openersWatched() {
    static int watched = 0;
    return watched;
}

// Watches one opener without blocking the window, until it ends, however
// late: where it ends without a browser having the page (a failing status, a
// signal; a slow browser that gives up), says so. One still running is no
// failure yet: with no desktop of its own it waits while its browser shows
// the page.
class OpenerWatch : public QObject {
public:
    OpenerWatch(qint64 opening, QString index)
        : QObject(QCoreApplication::instance()), opening_(opening), index_(std::move(index)) {
        ++openersWatched();
        since_.start();
        connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
        poll_.start(20);
    }
    ~OpenerWatch() override { --openersWatched(); }

private:
    void poll() {
        const platform::Opening now = platform::PageOpening(opening_);
        if (now == platform::Opening::Going) {
            if (since_.elapsed() >= kQuickAnswerMs) poll_.setInterval(1000);
            return;
        }
        poll_.stop();
        deleteLater();
        if (now == platform::Opening::Failed) ShowError(GuideNotOpened(index_));
    }

    qint64 opening_;
    QString index_;
    QElapsedTimer since_;
    QTimer poll_;
};

}  // namespace

int GuideOpenersWatched() { return openersWatched(); }

void OpenGuide(const QString& index) {
    if (!QFileInfo(index).isFile()) {
        ShowError(GuideNotFound(index));
        return;
    }
    if (Opener()) {
        if (!Opener()(QUrl::fromLocalFile(index))) ShowError(GuideNotOpened(index));
        return;
    }
    // The opener's start is no sign that a browser opened the page: its end
    // tells.
    if (const qint64 opening = platform::StartPageOpening(index))
        new OpenerWatch(opening, index);
    else
        ShowError(GuideNotOpened(index));
}
