#include "shell/guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {
// How long the desktop's opener is watched. An opener that fails (no
// browser installed, none that can start) ends within a second or so, with
// a failing status; one that has started a browser either ends at once or,
// with no desktop of its own, waits while that browser shows the page. Still
// running at the end of this: a browser has the page.
constexpr int kOpenerPatienceMs = 10000;

int& openersWatched() {
    static int watched = 0;
    return watched;
}

// Watches one opener without blocking the window: says so where it ends with
// a failure while watched, and reaps it whenever it ends.
class OpenerWatch : public QObject {
public:
    OpenerWatch(pid_t pid, QString index) : QObject(QCoreApplication::instance()), pid_(pid), index_(std::move(index)) {
        ++openersWatched();
        since_.start();
        connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
        poll_.start(20);
    }
    ~OpenerWatch() override {
        if (watched_) --openersWatched();
    }

private:
    void poll() {
        int status = 0;
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended == 0) {
            if (watched_ && since_.elapsed() >= kOpenerPatienceMs) {
                // A browser has the page; the opener is only reaped from now.
                watched_ = false;
                --openersWatched();
                poll_.setInterval(1000);
            }
            return;
        }
        poll_.stop();
        deleteLater();
        // Ended (or not this program's to wait for, where nothing can be told).
        const bool failed = ended == pid_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const bool say = watched_ && failed;
        if (watched_) --openersWatched();
        watched_ = false;
        if (say) ShowError(GuideNotOpened(index_));
    }

    pid_t pid_;
    QString index_;
    QElapsedTimer since_;
    QTimer poll_;
    bool watched_ = true;
};

// Starts the desktop's opener (xdg-open, which finds the desktop's own, or a
// browser) on the page, in a session of its own: a browser it starts
// outlives this program. Its process, or 0 where it cannot be started.
pid_t startOpener(const QString& page) {
    QByteArray program("xdg-open");
    QByteArray path = QFile::encodeName(page);
    char* argv[] = {program.data(), path.data(), nullptr};
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attributes) != 0) return 0;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return 0;
    }
    // Signals as a program started afresh has them.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv, environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}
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
    if (const pid_t opener = startOpener(index))
        new OpenerWatch(opener, index);
    else
        ShowError(GuideNotOpened(index));
}
