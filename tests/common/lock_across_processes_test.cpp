// The job's lock between two processes, on every system (on Windows the
// system's lock is LockFileEx, on Linux an open-file-description lock):
// another copy of the program that holds a job keeps it while it lives, and
// its lock is taken over at once when it is killed; a lock file another
// program has open for itself alone is that program's, and never waited on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QSaveFile>
#include <QSysInfo>

#include "common/state.h"
#include "job/file_messages.h"
#include "job/job_lock.h"
#include "support/exclusive_open.h"
#include "support/other_program.h"
#include "support/reading_open.h"
#include "support/temp_root.h"
#include "support/patience.h"

namespace {

QByteArray bytesIn(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(LockAcrossProcesses, AJobAnotherCopyHoldsIsRefusedWhileItLivesAndTakenOverOnceItIsKilled) {
    TempRoot root;
    root.write(QStringLiteral("J"), "job\r\n");
    const QString job = root.file(QStringLiteral("J"));
    const QString lock = JobLockPath(job);
    OtherProgram other(job);
    ASSERT_TRUE(other.locked());
    const QByteArray text = bytesIn(lock);
    EXPECT_TRUE(text.startsWith(QByteArray::number(other.pid()) + '\n')) << text.constData();

    JobLock a;
    const JobLock::Outcome held = a.acquire(job);
    EXPECT_EQ(held.result, JobLock::Result::HeldElsewhere);
    EXPECT_EQ(held.held, JobLock::Holder::Alive);
    const QString holder = QStringLiteral("コンピュータ「%1」のプロセス %2").arg(QSysInfo::machineHostName()).arg(other.pid());
    EXPECT_EQ(held.holder, holder);
    const QString said = FileMessages::HeldElsewhere(QStringLiteral("J"), held, false);
    EXPECT_TRUE(said.startsWith(QStringLiteral("件名「J」は、別のウィンドウで開かれています。\n（%1）\n").arg(holder)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("この件名を開いているウィンドウで、メニューの「ﾌｧｲﾙ」→「閉じる」か")));
    EXPECT_EQ(bytesIn(lock), text) << "left as its holder wrote it";

    // Killed as a crash ends it (TerminateProcess, SIGKILL): its lock file
    // stays, and the next window takes the job at once, with no word.
    other.kill();
    ASSERT_TRUE(QFile::exists(lock));
    const JobLock::Outcome taken = a.acquire(job);
    EXPECT_EQ(taken.result, JobLock::Result::Locked);
    EXPECT_TRUE(bytesIn(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    a.release();
    EXPECT_FALSE(QFile::exists(lock));
}

// Another program (tests/support/hold_file_lock_main.cpp) that made a file at
// the lock's name with a text of its own and holds the system's lock on it:
// its lock, never a window's, said so at once; its file keeps its bytes.
TEST(LockAcrossProcesses, ALockFileAnotherProgramHoldsWithTheSystemsLockIsThatProgramsAtOnce) {
    TempRoot root;
    root.write(QStringLiteral("J"), "job\r\n");
    const QString job = root.file(QStringLiteral("J"));
    const QString lock = JobLockPath(job);
    QProcess other;
    other.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("hold_file_lock")), {lock});
    ASSERT_TRUE(other.waitForStarted(kPatienceMs)) << other.errorString().toStdString();
    ASSERT_TRUE(other.waitForReadyRead(kPatienceMs));
    const QByteArray said = other.readLine().trimmed();
    if (said == "none") GTEST_SKIP() << "this file system takes no lock";
    ASSERT_EQ(said, "locked");
    JobLock a;
    const JobLock::Outcome got = a.acquire(job);
    EXPECT_EQ(got.result, JobLock::Result::HeldElsewhere);
    EXPECT_EQ(got.held, JobLock::Holder::OtherProgram);
    EXPECT_EQ(got.holder, QString());
    EXPECT_EQ(FileMessages::HeldElsewhere(QStringLiteral("J"), got, false),
              QStringLiteral("件名「J」のロックファイル「%1」は、ほかのプログラムがロックしています。\n"
                             "そのプログラムがロックを解いてから、やり直してください。")
                  .arg(FileMessages::LockFileText(QStringLiteral("J"))));
    EXPECT_EQ(bytesIn(lock), "held by another process\n");
    other.kill();
    other.waitForFinished(kPatienceMs);
}

TEST(LockAcrossProcesses, ALockFileAnotherProgramHasOpenForItselfAloneIsThatProgramsAtOnce) {
    TempRoot root;
    root.write(QStringLiteral("J"), "job\r\n");
    const QString job = root.file(QStringLiteral("J"));
    const QString lock = JobLockPath(job);
    // A copy of the program's lock whose window ended, opened by a backup tool.
    {
        OtherProgram ended(job);
        ASSERT_TRUE(ended.locked());
        ended.kill();
    }
    const QByteArray text = bytesIn(lock);
    JobLock a;
    {
        ExclusiveOpen other(lock);
        if (!other.open()) GTEST_SKIP() << "this system has no open of a file for one program alone";
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, JobLock::Result::HeldElsewhere);
        EXPECT_EQ(got.held, JobLock::Holder::OtherProgram);
        EXPECT_FALSE(got.onJobFile);
        EXPECT_EQ(FileMessages::HeldElsewhere(QStringLiteral("J"), got, false),
                  QStringLiteral("件名「J」のロックファイル「%1」は、ほかのプログラムがロックしています。\n"
                                 "そのプログラムがロックを解いてから、やり直してください。")
                      .arg(FileMessages::LockFileText(QStringLiteral("J"))));
    }
    // Read once that program let it go (nobody reads it meanwhile); and
    // then, as the message says, the job is taken.
    EXPECT_EQ(bytesIn(lock), text);
    EXPECT_EQ(a.acquire(job).result, JobLock::Result::Locked);
    a.release();
    EXPECT_FALSE(QFile::exists(lock));
}

// A lock whose window ended, that another program has open to read it and
// lets nobody remove (a viewer, a backup tool copying it): no window has the
// job, but the lock cannot go until that program closes it. Said so, with
// what to do, never as a lock being written that may be deleted by hand; and
// once that program lets go, trying again, as the message says, takes it.
TEST(LockAcrossProcesses, ALeftLockAnotherProgramHasOpenToReadIsRemovedOnceItIsClosedThere) {
    TempRoot root;
    root.write(QStringLiteral("J"), "job\r\n");
    const QString job = root.file(QStringLiteral("J"));
    const QString lock = JobLockPath(job);
    qint64 pid = 0;
    {
        OtherProgram ended(job);
        ASSERT_TRUE(ended.locked());
        pid = ended.pid();
        ended.kill();
    }
    const QByteArray text = bytesIn(lock);
    const QString lockFile = FileMessages::LockFileText(QStringLiteral("J"));
    const QString holder = QStringLiteral("\n（コンピュータ「%1」のプロセス %2）").arg(QSysInfo::machineHostName()).arg(pid);
    const QString wayOut = QStringLiteral(
        "\nほかのプログラム（エディタ、ウイルス対策ソフト、バックアップや同期のソフトなど）がファイルを開いています。"
        "そのプログラムでファイルを閉じてから、やり直してください。");
    JobLock a;
    {
        ReadingOpen other(lock);
        if (!other.open()) GTEST_SKIP() << "this system has no open of a file that keeps it from removal";
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, JobLock::Result::HeldElsewhere);
        EXPECT_EQ(got.held, JobLock::Holder::OpenElsewhere);
        EXPECT_FALSE(a.holds(job));
        EXPECT_EQ(FileMessages::HeldElsewhere(QStringLiteral("J"), got, false),
                  QStringLiteral("件名「J」のロックファイル「%1」は、閉じずに終わったウィンドウが残したもので、"
                                 "どのウィンドウも使っていませんが、削除できません。")
                          .arg(lockFile) +
                      holder + wayOut);
        EXPECT_EQ(FileMessages::HeldElsewhere(QStringLiteral("J"), got, true),
                  QStringLiteral("件名「J」のロックファイル「%1」は、閉じずに終わったウィンドウが残したもので、"
                                 "どのウィンドウも使っていませんが、削除できないため、件名を削除できません。")
                          .arg(lockFile) +
                      holder + wayOut);
        // Asked again while it is still open there: the same.
        EXPECT_EQ(a.acquire(job).held, JobLock::Holder::OpenElsewhere);
        EXPECT_EQ(bytesIn(lock), text);
        EXPECT_FALSE(QFile::exists(lock + QStringLiteral(".rmlock")));
    }
    EXPECT_EQ(a.acquire(job).result, JobLock::Result::Locked);
    a.release();
    EXPECT_FALSE(QFile::exists(lock));
}

// The job file itself so opened by another program: the same, said of the
// job file.
TEST(LockAcrossProcesses, AJobFileAnotherProgramHasOpenForItselfAloneIsThatProgramsAtOnce) {
    TempRoot root;
    root.write(QStringLiteral("J"), "job\r\n");
    const QString job = root.file(QStringLiteral("J"));
    ExclusiveOpen other(job);
    if (!other.open()) GTEST_SKIP() << "this system has no open of a file for one program alone";
    JobLock a;
    const JobLock::Outcome got = a.acquire(job);
    EXPECT_EQ(got.result, JobLock::Result::HeldElsewhere);
    EXPECT_EQ(got.held, JobLock::Holder::OtherProgram);
    EXPECT_TRUE(got.onJobFile);
    EXPECT_FALSE(QFile::exists(JobLockPath(job)));
}

// A window that has the job keeps nothing on its job file that stops a
// store: the file is replaced whole while the window has the job, and the
// window still has it after.
TEST(HeldJob, ItsJobFileIsReplacedWhileTheWindowHasIt) {
    TempRoot root;
    root.write(QStringLiteral("J"), "old\r\n");
    const QString job = root.file(QStringLiteral("J"));
    JobLock a;
    ASSERT_EQ(a.acquire(job).result, JobLock::Result::Locked);
    QSaveFile stored(job);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
    stored.write("new\r\n");
    EXPECT_TRUE(stored.commit()) << stored.errorString().toStdString();
    JobLockFileSeen(job);
    EXPECT_EQ(bytesIn(job), "new\r\n");
    EXPECT_TRUE(JobLockHeldHere(job));
    OtherProgram other(job);
    EXPECT_FALSE(other.locked());
}

}  // namespace
