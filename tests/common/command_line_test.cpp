#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <optional>

#include "common/command_line.h"
#include "support/release.h"
#include "system_calls.h"

namespace {
using Action = CommandLineAnswer::Action;

struct Row {
    QStringList args;  // after the program's name
    Action action;
    const char* english;   // a part of the text in English, "" for none
    const char* japanese;  // the same in Japanese
};

CommandLineAnswer Read(const QStringList& args, bool ja) {
    return ReadCommandLine(QStringList{QStringLiteral("vardenel")} + args, ja);
}
}  // namespace

TEST(CommandLine, AnswersHelpAndVersionAndRefusesWhatItDoesNotKnow) {
    const Row rows[] = {
        {{}, Action::Start, "", ""},
        {{"--data", "jobs"}, Action::Start, "", ""},
        {{"--data=jobs"}, Action::Start, "", ""},
        // Qt's own options go to the application.
        {{"-platform", "offscreen", "--style", "Fusion", "-reverse"}, Action::Start, "", ""},
        {{"--help"}, Action::Print, "Usage: vardenel [--data DIR]\n", "使い方: vardenel [--data フォルダ]\n"},
        {{"--data", "jobs", "-h"}, Action::Print, "--data DIR", "--data フォルダ"},
        {{"--version"}, Action::Print, "Vardenel 1.08.", "Vardenel　Version 1.08　リリース 1.08."},
        {{"-v", "--bogus"}, Action::Print, "Vardenel 1.08.", "Vardenel　Version 1.08　リリース 1.08."},
        {{"--bogus", "--help"}, Action::Refuse, "vardenel: unknown argument: --bogus (see vardenel --help)\n",
         "vardenel: 使えない引数です: --bogus（使い方: vardenel --help）\n"},
        {{"jobs"}, Action::Refuse, "unknown argument: jobs", "使えない引数です: jobs"},
        {{"--data"}, Action::Refuse, "--data needs a folder.", "--data にはフォルダを指定してください。"},
        {{"--data", ""}, Action::Refuse, "--data needs a folder.", "--data にはフォルダを指定してください。"},
        {{"--data="}, Action::Refuse, "--data needs a folder.", "--data にはフォルダを指定してください。"},
        {{"--data", "jobs", "-style"}, Action::Refuse, "vardenel: -style needs a value. (see vardenel --help)\n",
         "vardenel: -style には値を指定してください。（使い方: vardenel --help）\n"},
        // A value that looks like an option is the folder's name.
        {{"--data", "--help"}, Action::Start, "", ""},
        // Two folders: neither is guessed.
        {{"--data", "a", "--data=b"}, Action::Refuse, "vardenel: --data may be given only once. (see vardenel --help)\n",
         "vardenel: --data は一度だけ指定してください。（使い方: vardenel --help）\n"},
        {{"--data=a", "--data", "a"}, Action::Refuse, "--data may be given only once.", "--data は一度だけ指定してください。"},
    };
    for (const Row& r : rows) {
        for (const bool ja : {false, true}) {
            const CommandLineAnswer a = Read(r.args, ja);
            const QString want = QString::fromUtf8(ja ? r.japanese : r.english);
            SCOPED_TRACE((r.args.join(' ') + (ja ? " (ja)" : " (en)")).toStdString());
            EXPECT_EQ(a.action, r.action);
            EXPECT_TRUE(a.text.contains(want)) << a.text.toStdString();
            if (r.action == Action::Start) EXPECT_TRUE(a.text.isEmpty());
            else EXPECT_TRUE(a.text.endsWith('\n'));
            // One line: a terminal or a log shows it whole.
            if (r.action == Action::Refuse) {
                EXPECT_EQ(a.text.count('\n'), 1);
            }
        }
    }
}

// A copy tells which release it is, the one the package's change log names:
// in Japanese as the version box's two lines read.
TEST(CommandLine, VersionTellsTheReleaseTheChangeLogNames) {
    const QString release = ChangeLogRelease();
    ASSERT_TRUE(release.startsWith(QStringLiteral("1.08."))) << release.toStdString();
    EXPECT_EQ(ProgramVersion(), QStringLiteral("1.08"));
    EXPECT_EQ(ProgramRelease(), release);
    EXPECT_EQ(ReleaseLine(), QStringLiteral("リリース ") + release);
    EXPECT_EQ(Read({"--version"}, false).text, QStringLiteral("Vardenel ") + release + QLatin1Char('\n'));
    EXPECT_EQ(Read({"--version"}, true).text,
              QStringLiteral("Vardenel　Version 1.08　リリース ") + release + QLatin1Char('\n'));
}

// Qt takes its options out of argv before the program could see them; the
// program reads what Qt leaves, in every spelling Qt accepts.
TEST(CommandLine, QtsOptionsPassInEverySpellingQtTakes) {
    struct Spelling {
        QStringList args;
        const char* data;      // the folder found, "" for none; nullptr: refused
        const char* platform;  // the platform found
        const char* refused;   // the refusal's words, "" for any
    };
    const Spelling rows[] = {
        {{"-style=fusion", "--data", "D"}, "D", "", ""},
        {{"--style=fusion", "--data", "D"}, "D", "", ""},
        {{"-style", "fusion", "--data", "D"}, "D", "", ""},
        {{"--style", "fusion", "--data=D"}, "D", "", ""},
        {{"-stylesheet=a.qss", "-stylesheet", "b.qss", "--stylesheet=c.qss"}, "", "", ""},
        {{"-platform", "offscreen", "--data", "D"}, "D", "offscreen", ""},
        {{"--platform", "xcb:nomousegrab"}, "", "xcb:nomousegrab", ""},
        {{"-reverse", "--reverse", "-widgetcount", "-nograb", "-dograb", "-testability", "-qdevel"}, "", "", ""},
        // Qt's flags take nothing after them.
        {{"-reverse", "--data", "D"}, "D", "", ""},
        {{"--reverse", "--data=D"}, "D", "", ""},
        {{"-widgetcount", "--data", "D"}, "D", "", ""},
        {{"-nograb", "-dograb", "--data", "D"}, "D", "", ""},
        {{"-testability", "-qdevel", "-qdebug", "--data", "D"}, "D", "", ""},
        {{"-platformtheme", "gtk3", "-platformpluginpath", "/p", "-plugin", "tuio"}, "", "", ""},
        {{"-qwindowgeometry", "800x600", "-geometry", "800x600+0+0", "-qwindowtitle", "T", "-title", "T"}, "", "", ""},
        {{"-qwindowicon", "i.png", "-icon", "i.png", "-display", ":1", "-name", "n", "-visual", "33"}, "", "", ""},
        {{"-session", "s_1", "-qmljsdebugger=port:1234", "-qmljsdebugger", "port:1235"}, "", "", ""},
        // Qt takes the argument after its option whatever it looks like...
        {{"-style", "--data", "D"}, nullptr, "", "unknown argument: D"},
        // ...so a folder named like one of Qt's options is written with "=".
        {{"--data", "-reverse"}, nullptr, "", ""},
        {{"--data=-reverse"}, "-reverse", "", ""},
        // Options Qt takes only with a value after them are left when last,
        // and refused as Qt's options missing their value; Qt's that always
        // take one leave nothing.
        {{"-style"}, nullptr, "", "-style needs a value."},
        {{"--style"}, nullptr, "", "--style needs a value."},
        {{"--data", "D", "-session"}, nullptr, "", "-session needs a value."},
        {{"--", "-display"}, nullptr, "", "-display needs a value."},
        {{"-style", "-style"}, "", "", ""},
        {{"--data", "D", "-platform"}, "D", "", ""},
        // Spellings Qt does not take are not Qt's.
        {{"-platform=offscreen"}, nullptr, "", "unknown argument: -platform=offscreen"},
        {{"-reverse=1"}, nullptr, "", "unknown argument: -reverse=1"},
        {{"---style", "fusion"}, nullptr, "", "unknown argument: ---style"},
        {{"-Style", "fusion"}, nullptr, "", "unknown argument: -Style"},
        // "--" ends the program's options; Qt still takes its own after it.
        {{"--data", "D", "--"}, "D", "", ""},
        {{"--", "-style", "fusion"}, "", "", ""},
        {{"--", "--data", "D"}, nullptr, "", "unknown argument: --data"},
        {{"--", "jobs"}, nullptr, "", "unknown argument: jobs"},
        {{"--data", "--"}, "--", "", ""},
    };
    for (const Spelling& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const CommandLineAnswer a = Read(r.args, false);
        if (!r.data) {
            EXPECT_EQ(a.action, Action::Refuse);
            const QString words = QString::fromUtf8(r.refused);
            if (!words.isEmpty()) {
                EXPECT_EQ(a.text, "vardenel: " + words + " (see vardenel --help)\n");
            }
            continue;
        }
        EXPECT_EQ(a.action, Action::Start) << a.text.toStdString();
        EXPECT_EQ(a.data, QString::fromUtf8(r.data));
        EXPECT_EQ(a.platform, QString::fromUtf8(r.platform));
    }
}

TEST(CommandLine, AWindowIsShownOnlyWhereThePlatformCanShowOne) {
    const char* vars[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = qgetenv(vars[i]);
    // Linux needs a display named for its plugin; Windows has its own plugin
    // in every desktop session, with or without DISPLAY (a Unix tool may
    // leave one set, a batch file may clear it).
    struct Env {
        const char *platformOption, *env, *display, *wayland;
        bool onLinux, onWindows;
    };
    const Env rows[] = {
        {"", "", ":0", "", true, true},
        {"", "", "", "wayland-0", true, true},
        {"", "", "", "", false, true},
        {"", "offscreen", ":0", "wayland-0", false, false},
        {"", "minimal", ":0", "", false, false},
        {"offscreen", "xcb", ":0", "", false, false},
        {"xcb", "offscreen", ":0", "", true, false},
        {"", "xcb", "", "wayland-0", false, false},
        {"", "xcb:nomousegrab", ":0", "", true, false},
        {"", "wayland;xcb", "", "wayland-0", true, false},
        {"", "wayland-egl", ":0", "", false, false},
        {"", "vnc", ":0", "", false, false},
        {"", "windows", "", "", false, true},
        {"", "windows:fontengine=freetype", "", "", false, true},
        {"windows", "offscreen", "", "", false, true},
        {"offscreen", "windows", ":0", "", false, false},
    };
    for (const Env& e : rows) {
        qputenv("QT_QPA_PLATFORM", e.env);
        qputenv("DISPLAY", e.display);
        qputenv("WAYLAND_DISPLAY", e.wayland);
        EXPECT_EQ(WindowCanBeShown(QString::fromUtf8(e.platformOption)), kLinux ? e.onLinux : e.onWindows)
            << e.platformOption << " | " << e.env << " | " << e.display << " | " << e.wayland;
    }
    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull()) qunsetenv(vars[i]);
        else qputenv(vars[i], saved[i]);
    }
}

TEST(CommandLine, HelpSaysWhereTheDataFolderIsAndThatTheTextsAreJapanese) {
    // As main() names the program before it reads the command line.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Vardenel"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Vardenel")));
    // Named in the system's form: with backslashes on Windows.
    QString shown = folder;
    if (!kLinux) shown.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString en = Read({"--help"}, false).text, ja = Read({"--help"}, true).text;
    EXPECT_TRUE(en.contains(shown)) << en.toStdString();
    EXPECT_TRUE(en.contains(QStringLiteral("in Japanese")));
    // The sentence ends where the folder is named.
    EXPECT_TRUE(ja.contains(QStringLiteral("指定しないときは %1 に置きます。\n").arg(shown))) << ja.toStdString();
    EXPECT_TRUE(ja.contains(QStringLiteral("日本語")));
    for (const char* o : {"--data", "--help", "--version"}) {
        EXPECT_TRUE(en.contains(QString::fromUtf8(o)));
        EXPECT_TRUE(ja.contains(QString::fromUtf8(o)));
    }
    QCoreApplication::setApplicationName(name);
}

// Linux follows the locale; Windows sets no LANG and follows the display
// language alone, whatever a Unix tool left in the environment (the test of
// the program's start under Wine tries both languages).
TEST(CommandLine, JapaneseWhereTheLocaleIsJapanese) {
    const char* vars[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    QByteArray saved[4];
    for (int i = 0; i < 4; ++i) saved[i] = qgetenv(vars[i]);
    struct Env {
        const char *language, *all, *messages, *lang;
        bool japanese;
    };
    const Env rows[] = {
        {"", "", "", "", false},
        {"", "", "", "ja_JP.UTF-8", true},
        {"", "", "", "en_US.UTF-8", false},
        {"", "", "", "C", false},
        {"", "ja_JP.UTF-8", "", "en_US.UTF-8", true},
        {"", "en_US.UTF-8", "", "ja_JP.UTF-8", false},
        {"", "", "ja_JP.UTF-8", "C", true},
        {"ja:en", "", "", "en_US.UTF-8", true},
        {"en", "", "", "ja_JP.UTF-8", false},
        {"ja", "", "", "C", false},
    };
    std::optional<bool> displayLanguage;
    for (const Env& e : rows) {
        qputenv("LANGUAGE", e.language);
        qputenv("LC_ALL", e.all);
        qputenv("LC_MESSAGES", e.messages);
        qputenv("LANG", e.lang);
        if (!displayLanguage) displayLanguage = JapaneseLocale();
        EXPECT_EQ(JapaneseLocale(), kLinux ? e.japanese : *displayLanguage)
            << e.language << " " << e.all << " " << e.messages << " " << e.lang;
    }
    for (int i = 0; i < 4; ++i) qputenv(vars[i], saved[i]);
}
