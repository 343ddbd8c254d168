// A job whose lock file is seen under other numbers than its window saw (a
// FUSE or overlay view of the folder, a disk attached again under another
// device number, a copy of the folder), or that another program holds,
// picked from the start screen.
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <unistd.h>

#include "job/job_lock.h"
#include "test_form_shell.h"
#include "support/flock_holder.h"
#include "support/other_program.h"

class LockMessageTest : public TestFormShellTest {
protected:
    // A job "J" with one purlin case, held by another copy of the program
    // that was then killed; its lock file is seen since under other numbers.
    // The process of that copy.
    qint64 jobJLeftByAKilledWindow() {
        enterNewJob("J");
        storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
        main->FileNew();
        ui.shown.clear();
        OtherProgram killed(root->file("J"));
        EXPECT_TRUE(killed.locked());
        const qint64 pid = killed.pid();
        killed.kill();
        SetJobLockFileNumbers([](LockFileNumbers n) { return LockFileNumbers{n.first + 1, n.second}; });
        return pid;
    }
    bool skipped() const { return QSysInfo::bootUniqueId().isEmpty() || ::access("/proc/self/ns/pid", F_OK) != 0; }
};

// In the killed window's own process-number space its process is seen to
// have ended: the job is taken at once, with no word.
TEST_F(LockMessageTest, AKilledWindowsJobSeenUnderOtherNumbersOpensAtOnce) {
    if (skipped()) GTEST_SKIP() << "this system names no running system or process-number space";
    jobJLeftByAKilledWindow();
    pick("J");
    start()->Calculate();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    ASSERT_TRUE(visible(main->form2()));
    EXPECT_TRUE(JobLockHeldHere(root->file("J")));
}

// Seen from another process-number space the killed window cannot be told
// from a live one: opening and deleting are refused, with the likely causes
// (a lock copied with its folder first) and what to do. Doing it (removing
// the lock file) opens the job.
TEST_F(LockMessageTest, AHolderOfAnotherProcessSpaceIsRefusedWithTheLikelyCauses) {
    if (skipped()) GTEST_SKIP() << "this system names no running system or process-number space";
    const qint64 pid = jobJLeftByAKilledWindow();
    SetJobLockProcessSpace("pid:[1]");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    const QString holder = QStringLiteral("\n（コンピュータ「%1」のプロセス %2）").arg(QSysInfo::machineHostName()).arg(pid);
    const QString wayOut =
        QStringLiteral("\nよくある順に、次のことが考えられます。\n"
                       "・このフォルダは、件名を開いていたフォルダをロックファイルごとコピーしたものです。\n"
                       "・同じフォルダを別の経路（FUSE やオーバーレイのマウントなど）から開いたウィンドウが、"
                       "この件名を開いています。\n"
                       "・別のコンテナーで動いているウィンドウが、この件名を開いています。\n"
                       "フォルダをコピーしたときや、どのウィンドウでもこの件名を開いていないときは、"
                       "ロックファイル「%1」を削除してから、やり直してください。\n"
                       "ほかのウィンドウで開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                       "やり直してください。")
            .arg(QDir::toNativeSeparators(root->file("J.lock")));
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」は、このウィンドウからは見えないウィンドウで開かれているかもしれません。") + holder +
                  wayOut);
    EXPECT_FALSE(main->hasForm2());
    deleteJob("J");
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」は、このウィンドウからは見えないウィンドウで開かれているかもしれないため、削除できません。") +
                  holder + wayOut);
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    // As the message says: the lock file removed, the job opens.
    ASSERT_TRUE(QFile::remove(root->file("J.lock")));
    ui.shown.clear();
    pick("J");
    start()->Calculate();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_TRUE(visible(main->form2()));
}

// A live window of this process-number space holds the job, and this window
// sees its lock file under other numbers (here a copy put in its place,
// where the holder's lock does not reach) through a /proc that shows another
// space's numbers (a space made without a /proc of its own): what runs under
// the holder's number there says nothing of it. Refused as unseen, with the
// way out, never opened.
TEST_F(LockMessageTest, ALiveHolderIsUnseenWhereTheProcFolderShowsAnotherSpace) {
    if (skipped()) GTEST_SKIP() << "this system names no running system or process-number space";
    enterNewJob("J");
    storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
    main->FileNew();
    ui.shown.clear();
    OtherProgram other(root->file("J"));
    ASSERT_TRUE(other.locked());
    root->write("J.lock.copy", root->bytes("J.lock"));
    ASSERT_EQ(::rename(QFile::encodeName(root->file("J.lock.copy")).constData(),
                       QFile::encodeName(root->file("J.lock")).constData()),
              0);
    SetJobLockProcFolderOfAnotherSpace(true);
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.lastText().startsWith(
        QStringLiteral("件名「J」は、このウィンドウからは見えないウィンドウで開かれているかもしれません。\n（コンピュータ「%1」のプロセス %2）\n"
                       "よくある順に、次のことが考えられます。")
            .arg(QSysInfo::machineHostName())
            .arg(other.pid())))
        << ui.lastText().toStdString();
    EXPECT_FALSE(main->hasForm2());
    EXPECT_FALSE(JobLockHeldHere(root->file("J")));
}

// Another program holds the job's lock file with flock(1) (a script, a
// backup tool), which the system's lock does not see: opening and deleting
// are refused at once, the file is left to it, and the message says to wait
// for that program, not to remove the file. Once it lets go, the job opens.
TEST_F(LockMessageTest, ALockFileAnotherProgramHoldsWithFlockIsLeftToIt) {
    enterNewJob("J");
    storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
    main->FileNew();
    ui.shown.clear();
    FlockHolder other(root->file("J.lock"));
    ASSERT_TRUE(other.holds());
    const QByteArray job = root->bytes("J");
    const QString lockFile = QDir::toNativeSeparators(root->file("J.lock"));
    const QString wayOut = QStringLiteral("\nそのプログラムがロックを解いてから、やり直してください。");
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」のロックファイル「%1」は、ほかのプログラムがロックしています。").arg(lockFile) + wayOut);
    EXPECT_FALSE(main->hasForm2());
    deleteJob("J");
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」のロックファイル「%1」は、ほかのプログラムがロックしているため、件名を削除できません。")
                      .arg(lockFile) +
                  wayOut);
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("J.lock"), QByteArray());
    // As the message says: that program lets go, and the job opens.
    other.end();
    ui.shown.clear();
    pick("J");
    start()->Calculate();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_TRUE(JobLockHeldHere(root->file("J")));
}
