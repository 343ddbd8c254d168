#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

#include "common/command_line.h"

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
        {{"--version"}, Action::Print, "Vardenel 1.08\n", "Vardenel　Version 1.08\n"},
        {{"-v", "--bogus"}, Action::Print, "Vardenel 1.08\n", "Vardenel　Version 1.08\n"},
        {{"--bogus", "--help"}, Action::Refuse, "vardenel: unknown argument: --bogus (see vardenel --help)\n",
         "vardenel: 使えない引数です: --bogus（使い方: vardenel --help）\n"},
        {{"jobs"}, Action::Refuse, "unknown argument: jobs", "使えない引数です: jobs"},
        {{"--data"}, Action::Refuse, "--data needs a folder.", "--data にはフォルダを指定してください。"},
        {{"--data", ""}, Action::Refuse, "--data needs a folder.", "--data にはフォルダを指定してください。"},
        {{"--data="}, Action::Refuse, "--data needs a folder.", "--data にはフォルダを指定してください。"},
        // A value that looks like an option is the folder's name.
        {{"--data", "--help"}, Action::Start, "", ""},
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
        }
    }
}

TEST(CommandLine, HelpSaysWhereTheDataFolderIsAndThatTheTextsAreJapanese) {
    // As main() names the program before it reads the command line.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Vardenel"));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Vardenel")));
    const QString en = Read({"--help"}, false).text, ja = Read({"--help"}, true).text;
    EXPECT_TRUE(en.contains(folder)) << en.toStdString();
    EXPECT_TRUE(en.contains(QStringLiteral("in Japanese")));
    EXPECT_TRUE(ja.contains(folder)) << ja.toStdString();
    EXPECT_TRUE(ja.contains(QStringLiteral("日本語")));
    for (const char* o : {"--data", "--help", "--version"}) {
        EXPECT_TRUE(en.contains(QString::fromUtf8(o)));
        EXPECT_TRUE(ja.contains(QString::fromUtf8(o)));
    }
    QCoreApplication::setApplicationName(name);
}

TEST(CommandLine, JapaneseWhereTheLocaleIsJapanese) {
    const QByteArray saved[] = {qgetenv("LANGUAGE"), qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
    struct Env {
        const char *language, *all, *messages, *lang;
        bool japanese;
    };
    const Env rows[] = {
        {"", "", "", "ja_JP.UTF-8", true},
        {"", "", "", "en_US.UTF-8", false},
        {"", "", "", "C", false},
        {"", "ja_JP.UTF-8", "", "en_US.UTF-8", true},
        {"", "en_US.UTF-8", "", "ja_JP.UTF-8", false},
        {"", "", "ja_JP.UTF-8", "C", true},
        {"ja:en", "", "", "en_US.UTF-8", true},
        {"en", "", "", "ja_JP.UTF-8", false},
        {"ja", "", "", "C", false},
        {"", "", "", "", false},
    };
    for (const Env& e : rows) {
        qputenv("LANGUAGE", e.language);
        qputenv("LC_ALL", e.all);
        qputenv("LC_MESSAGES", e.messages);
        qputenv("LANG", e.lang);
        EXPECT_EQ(JapaneseLocale(), e.japanese) << e.language << " " << e.all << " " << e.messages << " " << e.lang;
    }
    qputenv("LANGUAGE", saved[0]);
    qputenv("LC_ALL", saved[1]);
    qputenv("LC_MESSAGES", saved[2]);
    qputenv("LANG", saved[3]);
}
