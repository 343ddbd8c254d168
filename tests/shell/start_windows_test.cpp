// The program itself started as an engineer starts it on Windows: its data
// folder named on the command line in any script, and an unusable one told
// in a message box where no display is named. Built only for Windows.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <windows.h>

#include "support/patience.h"

namespace {

// vardenel.exe of this build, started as a program of its own; its
// environment that of the tests less gtest's, with the variables named
// removed and the ones given set.
class Program {
public:
    Program(const QStringList& args, const QStringList& removed, const QStringList& set = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* gtest :
             {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT", "GTEST_FILTER"})
            env.remove(QString::fromLatin1(gtest));
        for (const QString& v : removed) env.remove(v);
        for (const QString& v : set) env.insert(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
        p_.setProcessEnvironment(env);
        p_.start(QStringLiteral(VARDENEL_PROGRAM), args);
    }
    ~Program() {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(kPatienceMs);
        }
    }
    QProcess& process() { return p_; }
    // Waits until done() or the program's end; whether done() came.
    template <class Done>
    bool waitFor(Done done) {
        if (!p_.waitForStarted(kPatienceMs)) return false;
        for (int waited = 0; waited < kPatienceMs; waited += 100) {
            if (done()) return true;
            if (p_.state() == QProcess::NotRunning) return done();
            p_.waitForFinished(100);
        }
        return done();
    }

private:
    QProcess p_;
};

struct Found {
    DWORD pid;
    QString title;
    HWND window = nullptr;
};

// A window of that process with that title, shown.
HWND ShownWindow(DWORD pid, const QString& title) {
    Found found{pid, title};
    ::EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            auto* f = reinterpret_cast<Found*>(param);
            DWORD owner = 0;
            ::GetWindowThreadProcessId(w, &owner);
            wchar_t text[256] = {};
            ::GetWindowTextW(w, text, 256);
            if (owner != f->pid || !::IsWindowVisible(w) || QString::fromWCharArray(text) != f->title) return TRUE;
            f->window = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.window;
}

}  // namespace

// Windows gives the command line in UTF-16: a folder's name in kanji opens
// that folder wherever the ANSI code page has no kanji, and so does one in a
// script CP932 lacks (Hangul, a kanji beyond JIS).
TEST(WindowsStart, TheDataFolderNamedOnTheCommandLineIsOpenedInAnyScript) {
    for (const QString& name : {QStringLiteral("構造計算"), QStringLiteral("한글𠮷")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(QDir(scratch.path()).mkdir(name));
        const QString data = QDir(scratch.filePath(name)).filePath(QStringLiteral("jobs"));
        // Offscreen, as every test: the program makes the folder, then waits in
        // its window; on any other name it would end.
        Program program({QStringLiteral("--data"), QDir::toNativeSeparators(data)}, {});
        const bool made = program.waitFor([&] { return QFileInfo(data).isDir(); });
        EXPECT_TRUE(made) << program.process().readAllStandardError().toStdString();
        EXPECT_EQ(program.process().state(), QProcess::Running);
        EXPECT_EQ(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{name});
    }
}

// Started from the Start menu, the program has no console to print to: a
// data folder it cannot use is told in its message box, whether or not
// DISPLAY is set (Windows has none; a Unix tool may leave one), and the box,
// once closed, ends it with status 2.
TEST(WindowsStart, AnUnusableDataFolderIsToldInAMessageBoxWithoutADisplay) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString file = scratch.filePath(QStringLiteral("not-a-folder"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    // Qt's own platform, as an engineer's Windows has it.
    Program program({QStringLiteral("--data"), QDir::toNativeSeparators(file)},
                    {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
    HWND box = nullptr;
    const bool shown = program.waitFor([&] {
        box = ShownWindow(DWORD(program.process().processId()), QStringLiteral("エラーメッセージ"));
        return box != nullptr;
    });
    ASSERT_TRUE(shown) << "status " << program.process().exitCode() << ": "
                       << program.process().readAllStandardError().toStdString();
    ::PostMessageW(box, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.process().waitForFinished(kPatienceMs));
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 2);
    EXPECT_TRUE(program.process().readAllStandardError().contains("not-a-folder"));
}
