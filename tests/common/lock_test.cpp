// The job's lock where its holder cannot simply be asked: an earlier start
// that got this process's number, a number another program runs now, a clock
// set back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "job/job_lock.h"

namespace {

using Result = JobLock::Result;

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void setModified(const QString& path, int secondsFromNow) {
    struct utimbuf t {};
    t.actime = t.modtime = ::time(nullptr) + secondsFromNow;
    ::utime(QFile::encodeName(path).constData(), &t);
}

// A live process other than this one, for a lock to name.
class OtherProcess {
public:
    OtherProcess() : pid_(::fork()) {
        if (pid_ == 0)
            for (;;) ::pause();
    }
    ~OtherProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_;
};

class LockFile : public ::testing::Test {
protected:
    void TearDown() override {
        SetJobLockClock(nullptr);
        SetJobLockProcFolder({});
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // A monotonic clock the test moves.
    void useClock() {
        SetJobLockClock([this] { return now; });
    }

    QTemporaryDir dir;
    QString job = path(QStringLiteral("J"));
    QString lock = JobLockPath(job);
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    qint64 now = 1000;
};

TEST_F(LockFile, OneNamingThisProcessIsTakenOverUnlessAJobLockHereHoldsIt) {
    // What this process writes, as an earlier start that got the same number
    // (the first process of a container) left it when it crashed.
    QByteArray crashed;
    {
        JobLock earlier;
        ASSERT_EQ(earlier.acquire(path(QStringLiteral("K"))).result, Result::Locked);
        crashed = bytesOf(JobLockPath(path(QStringLiteral("K"))));
    }
    ASSERT_TRUE(crashed.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    put(lock, crashed);
    JobLock a;
    EXPECT_EQ(a.acquire(job).result, Result::Locked);
    // Held here now, also once handed on to another JobLock.
    JobLock b;
    b.adopt(a);
    JobLock c;
    EXPECT_EQ(c.acquire(job).result, Result::HeldElsewhere);
    b.release();
    EXPECT_FALSE(QFile::exists(lock));
}

TEST_F(LockFile, AProcessNumberRunningAnotherProgramDoesNotHold) {
    OtherProcess other;
    ASSERT_GT(other.pid(), 0);
    QByteArray ownName = bytesOf(QStringLiteral("/proc/self/comm"));
    ownName.chop(1);
    // What the system shows of that process: the file it runs, or where
    // that cannot be read (another user's process) the name it was started
    // by, which the system cuts to 15 bytes.
    struct Case {
        const char* name;
        const char* exe;  // nullptr: unreadable
        QByteArray comm;  // null: unreadable
        bool holds;
    };
    const Case cases[] = {
        {"runs this program", "/opt/v/vardenel-structural", {}, true},
        {"runs another program", "/usr/bin/bash", {}, false},
        {"another user's, by this program's name cut short", nullptr, "vardenel-struct", true},
        {"another user's, by another name", nullptr, "bash", false},
        {"another user's, by this window's own name", nullptr, ownName, true},
        {"another user's, its name unreadable", nullptr, {}, true},
        {"another user's, its name empty", nullptr, "", true},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString proc = path(QStringLiteral("proc%1").arg(i));
        const QString entry = QStringLiteral("%1/%2").arg(proc).arg(other.pid());
        ASSERT_TRUE(QDir().mkpath(entry));
        if (c.exe) {
            ASSERT_TRUE(QFile::link(QString::fromUtf8(c.exe), entry + QStringLiteral("/exe")));
        }
        if (!c.comm.isNull()) put(entry + QStringLiteral("/comm"), c.comm + '\n');
        SetJobLockProcFolder(proc);
        const QString j = path(QStringLiteral("J%1").arg(i++));
        put(JobLockPath(j), QByteArray::number(other.pid()) + "\nvardenel-structural\n" + host + "\n");
        JobLock a;
        const JobLock::Outcome got = a.acquire(j);
        EXPECT_EQ(got.result, c.holds ? Result::HeldElsewhere : Result::Locked) << c.name;
        if (c.holds) {
            EXPECT_EQ(got.holder,
                      QStringLiteral("コンピュータ「%1」のプロセス %2").arg(QString::fromUtf8(host)).arg(other.pid()));
        }
    }
}

TEST_F(LockFile, AnUnreadableLockFromTheFutureIsStaleOnceSeenUnchangedLongEnough) {
    // The clock was set back after a power cut.
    useClock();
    put(lock, "");
    setModified(lock, 3600);
    JobLock a;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    now += kUnreadableLockStaleSeconds * 1000;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    // Written to meanwhile: it is seen anew.
    put(lock, "1");
    setModified(lock, 3600);
    now += 1;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    now += kUnreadableLockStaleSeconds * 1000;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    now += 1;
    EXPECT_EQ(a.acquire(job).result, Result::Locked);
}

}  // namespace
