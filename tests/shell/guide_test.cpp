// ﾍﾙﾌﾟ → 使い方 and F1: the guide's first page asked of the desktop's browser.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "shell/guide.h"
#include "shell_fixture.h"
#include "support/linux_only.h"

namespace {
// Records what the program asks the browser to open, and answers as told.
struct BrowserRecorder {
    explicit BrowserRecorder(bool answer = true) {
        SetUrlOpener([this, answer](const QUrl& url) {
            opened.push_back(url);
            return answer;
        });
    }
    ~BrowserRecorder() { SetUrlOpener({}); }
    std::vector<QUrl> opened;
};

// The desktop's opener (xdg-open) as a script of the test's scratch folder,
// the only program on PATH while it lives; it notes the page it was given in
// a file beside it. An empty body: no opener at all.
class FakeOpener {
public:
    explicit FakeOpener(const char* body) : path_(qgetenv("PATH")) {
        if (*body) {
            QFile opener(bin_.filePath(QStringLiteral("xdg-open")));
            EXPECT_TRUE(opener.open(QIODevice::WriteOnly));
            opener.write(QByteArray("#!/bin/sh\nprintf '%s' \"$*\" >\"$0.asked\"\n") + body + '\n');
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin_.path()));
    }
    ~FakeOpener() { qputenv("PATH", path_); }
    // The page the opener was asked to open; empty before it ran.
    QString asked() const {
        QFile f(bin_.filePath(QStringLiteral("xdg-open.asked")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    // A named pipe an opener waits on, until letEnd.
    void holdOpen() { ASSERT_EQ(::mkfifo(QFile::encodeName(word()).constData(), 0600), 0) << errno; }
    // Lets the opener waiting on that pipe go on to its end.
    void letEnd() {
        const QByteArray name = QFile::encodeName(word());
        int fd = -1;
        for (int tries = 0; tries < 3000 && fd < 0; ++tries)
            if ((fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK)) < 0) QTest::qWait(10);
        ASSERT_GE(fd, 0) << "the opener never waited for its word";
        EXPECT_EQ(::write(fd, "go\n", 3), 3);
        ::close(fd);
    }

private:
    QString word() const { return bin_.filePath(QStringLiteral("xdg-open.go")); }
    QTemporaryDir bin_;
    QByteArray path_;
};

// The guide of the source tree this test was built from: the Linux edition.
QString SourceGuide() { return QDir::cleanPath(QStringLiteral(VARDENEL_TEST_DATA "/../../doc/guide/index.html")); }
// The guide a build run from its folder opens: on Linux the source tree's, on
// Windows the Windows edition the build made (the test programs lie in the
// build folder's "tests").
QString BuildsGuide() {
    return kLinux ? SourceGuide()
                  : QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../guide/windows/index.html"));
}
}  // namespace

using GuideMenuTest = ShellTest;

TEST_F(GuideMenuTest, TheMenuAndF1OpenTheBuildsGuideWhichOnWindowsSpeaksOfWindows) {
    ASSERT_TRUE(QFile::exists(BuildsGuide()));
    BrowserRecorder browser;
    QAction* use = main->menuAction(QStringLiteral("Men_HUse"));
    ASSERT_NE(use, nullptr);
    EXPECT_EQ(use->text(), QStringLiteral("使い方(&H)"));
    use->trigger();
    // F1 as the engineer presses it, typing a job's name on the start screen.
    start()->txt_Kenmei()->setFocus();
    QTest::keyClick(start()->txt_Kenmei(), Qt::Key_F1);
    ASSERT_EQ(browser.opened.size(), 2u);
    // The same file, whichever way its path is written (under Wine the
    // source tree is on the drive Z:).
    for (const QUrl& url : browser.opened)
        EXPECT_EQ(QFileInfo(url.toLocalFile()).absoluteFilePath(), QFileInfo(BuildsGuide()).absoluteFilePath());
    EXPECT_TRUE(ui.shown.empty());
    // On Windows the guide speaks of Windows: where the jobs are, and no apt-get.
    if (!kLinux) {
        QFile opened(browser.opened.front().toLocalFile());
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(opened.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<code>%APPDATA%\\Vardenel</code>")));
        EXPECT_FALSE(text.contains(QStringLiteral("~/.local/share/Vardenel")));
        EXPECT_FALSE(text.contains(QStringLiteral("apt-get")));
    }
}

// An installed program finds the guide from its own folder, wherever it was
// installed; where the guide is not there, or no browser opens it, the
// message says where it should be.
TEST(GuideLocation, AnInstalledProgramOpensItsInstalledGuideOrSaysWhereItShouldBe) {
    struct Case {
        const char* what;
        bool installed;
        bool browserOpens;
        const char* message;  // empty: opened without a word
    };
    const Case cases[] = {
        {"installed and opened", true, true, ""},
        {"not installed", false, true, "使い方の説明書が見つかりません。\n説明書は「%1」にあるはずです。"},
        {"no browser", true, false, "使い方の説明書をブラウザで開けませんでした。\n「%1」をブラウザで開いてください。"},
    };
    // Staged below the build folder, beside the build's own programs, a
    // program is no build's: it has its own guide.
    const QString staged = QCoreApplication::applicationDirPath() + QStringLiteral("/../package/Vardenel");
    EXPECT_EQ(GuideIndexFor(staged), QDir::cleanPath(staged + QStringLiteral("/" VARDENEL_INSTALLED_GUIDE)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir prefix;
        ASSERT_TRUE(QDir().mkpath(prefix.path() + QStringLiteral("/usr/bin")));
        // Where this build installs the guide from the program's folder;
        // the scratch folder may lie below the build folder (under Wine).
        const QString index =
            QDir::cleanPath(prefix.path() + QStringLiteral("/usr/bin/") + QStringLiteral(VARDENEL_INSTALLED_GUIDE));
        ASSERT_EQ(GuideIndexFor(prefix.path() + QStringLiteral("/usr/bin")), index);
        if (c.installed) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(index).path()));
            QFile page(index);
            ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        }
        FakeUi ui;
        BrowserRecorder browser(c.browserOpens);
        OpenGuide(index);
        EXPECT_EQ(browser.opened, c.installed ? std::vector<QUrl>{QUrl::fromLocalFile(index)} : std::vector<QUrl>{});
        if (*c.message) {
            ASSERT_EQ(ui.shown.size(), 1u);
            // The place in the system's form: with backslashes on Windows.
            QString shown = index;
            if (!kLinux) shown.replace(QLatin1Char('/'), QLatin1Char('\\'));
            EXPECT_EQ(ui.shown[0].text, QString::fromUtf8(c.message).arg(shown));
            EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        } else {
            EXPECT_TRUE(ui.shown.empty());
        }
    }
}

// With no seam, the guide goes to the desktop's opener, and the program
// learns from its end whether a browser opened the page: an opener that
// starts and then fails (no browser installed), however late it gives up,
// one that ends by a signal, or no opener at all, gets the message; one that
// opens the page gets no word, and one still running is no failure yet.
TEST_F(GuideMenuTest, F1SaysSoWheneverNoBrowserOpensTheGuide) {
    SKIP_UNLESS_LINUX("xdg-open as the desktop's opener of pages");
    struct Case {
        const char* what;
        const char* opener;  // the opener's last line; empty: none installed
        int runsMs;          // how long the test lets it run before it ends
        bool message;
    };
    const Case cases[] = {
        {"no browser installed: the opener fails", "exit 3", 0, true},
        {"the opener's action fails", "exit 4", 0, true},
        {"the opener ends by a signal", "kill -KILL $$", 0, true},
        {"a slow browser gives up after more than 10 s", "exit 3", 10500, true},
        {"no opener installed", "", 0, true},
        {"a browser opens the guide", "exit 0", 0, false},
        {"a slow browser opens the guide", "exit 0", 500, false},
    };
    const QString index = GuideIndex();
    ASSERT_EQ(index, SourceGuide());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.shown.clear();
        // A slow one waits for the test's word before its end.
        const QByteArray body = c.runsMs ? QByteArray("read word <\"$0.go\"\n") + c.opener : QByteArray(c.opener);
        FakeOpener opener(body.constData());
        if (c.runsMs) opener.holdOpen();
        start()->txt_Kenmei()->setFocus();
        QTest::keyClick(start()->txt_Kenmei(), Qt::Key_F1);
        if (*c.opener) QTRY_COMPARE_WITH_TIMEOUT(opener.asked(), index, 30000);
        if (c.runsMs) {
            QTest::qWait(c.runsMs);
            EXPECT_TRUE(ui.shown.empty());
            EXPECT_EQ(GuideOpenersWatched(), 1);
            opener.letEnd();
        }
        QTRY_COMPARE_WITH_TIMEOUT(GuideOpenersWatched(), 0, 30000);
        if (c.message) {
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.shown[0].text, GuideNotOpened(index));
            EXPECT_EQ(ui.shown[0].title, QStringLiteral("エラーメッセージ"));
        } else {
            EXPECT_TRUE(ui.shown.empty());
        }
    }
}
