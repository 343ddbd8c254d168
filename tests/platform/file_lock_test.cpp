// The system's lock on a lock file and the processes that hold it, as the
// job's lock relies on them on every system: a lock held through one open
// file is seen through another and by another process, keeps nobody from
// reading the file's text, and goes when its file closes or its process is
// killed; a process is seen alive until it ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/file_lock.h"
#include "platform/file_status.h"
#include "platform/process.h"
#include "support/exclusive_open.h"
#include "support/patience.h"

namespace {

using platform::LockKind;
using platform::LockState;

class FileLock : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override {
        for (const int fd : fds) platform::CloseFile(fd);
    }

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Kept open until the test ends, unless closed by close().
    int keep(int fd) {
        if (fd >= 0) fds.push_back(fd);
        return fd;
    }
    void close(int fd) {
        platform::CloseFile(fd);
        fds.erase(std::remove(fds.begin(), fds.end(), fd), fds.end());
    }
    // A file made with that text, open for reading and writing.
    int made(const QString& file, const QByteArray& text) {
        const int fd = keep(platform::CreateNewFile(file, true));
        if (fd >= 0) {
            EXPECT_EQ(platform::WriteSome(fd, text.constData(), text.size()), text.size());
        }
        return fd;
    }
    static QByteArray readAll(int fd) {
        QByteArray bytes;
        char piece[256];
        for (;;) {
            const qint64 n = platform::ReadSome(fd, piece, sizeof piece);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            bytes.append(piece, n);
        }
        return bytes;
    }

    QTemporaryDir dir;
    std::vector<int> fds;
};

// The system may take a moment to free a killed process's lock; never more
// than this is waited.
bool freeWithin(int fd, int ms) {
    QElapsedTimer since;
    since.start();
    for (;;) {
        if (platform::ProbeFileLock(fd).state == LockState::Free) return true;
        if (since.elapsed() > ms) return false;
        QThread::msleep(20);
    }
}

TEST_F(FileLock, ALockHeldThroughOneOpenFileIsSeenThroughAnotherUntilItCloses) {
    struct Case {
        const char* name;
        LockKind held;
        bool sharedMayJoin;
    };
    const Case cases[] = {
        {"exclusive", LockKind::Exclusive, false},
        {"shared", LockKind::Shared, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        const QByteArray text = "4242\nvardenel\n";
        const int holder = made(file, text);
        ASSERT_GE(holder, 0);
        const LockState taken = platform::TakeFileLock(holder, c.held);
        if (taken == LockState::None) GTEST_SKIP() << "this file system takes no lock";
        ASSERT_EQ(taken, LockState::Free);

        const int other = keep(platform::OpenToLook(file));
        ASSERT_GE(other, 0);
        const platform::LockSeen seen = platform::ProbeFileLock(other);
        EXPECT_EQ(seen.state, LockState::Held);
        EXPECT_EQ(seen.holder, -1) << "a lock of the kind TakeFileLock takes";
        EXPECT_EQ(seen.shared, c.held == LockKind::Shared);
        // The lock keeps nobody from the text.
        EXPECT_EQ(readAll(other), text);
        // Asking took nothing: what a shared lock meets is as before.
        EXPECT_EQ(platform::TakeFileLock(other, LockKind::Shared), c.sharedMayJoin ? LockState::Free : LockState::Held);
        close(other);

        close(holder);
        const int after = keep(platform::OpenToLook(file));
        EXPECT_EQ(platform::ProbeFileLock(after).state, LockState::Free);
        EXPECT_EQ(platform::TakeFileLock(after, LockKind::Shared), LockState::Free);
    }
}

// A lock file is removed by its holder as it lets it go (leaving a job),
// while another window has it open to look at it, and a new one is made
// under its name.
TEST_F(FileLock, AFileIsRemovedWhileOpenAndItsNameMadeAgain) {
    const QString file = path("K.lock");
    const int holder = made(file, "1\n");
    ASSERT_GE(holder, 0);
    platform::TakeFileLock(holder, LockKind::Exclusive);
    const int looker = keep(platform::OpenToLook(file));
    ASSERT_GE(looker, 0);
    fds.erase(std::remove(fds.begin(), fds.end(), holder), fds.end());
    EXPECT_TRUE(platform::RemoveAndClose(holder, file)) << errno;
    close(looker);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_GE(made(file, "2\n"), 0) << errno;
}

// A file kept open with a lock on it is replaced by a rename over its name
// exactly where the system says it can be (a window keeps such a lock on its
// job file only there).
TEST_F(FileLock, AFileKeptOpenWithALockIsReplacedOnlyWhereTheSystemSaysSo) {
    const QString file = path("J");
    close(made(file, "old\r\n"));
    const int kept = keep(platform::OpenToLook(file));
    ASSERT_GE(kept, 0);
    platform::TakeFileLock(kept, LockKind::Shared);
    QSaveFile replaced(file);
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.write("new\r\n");
    const bool committed = replaced.commit();
    EXPECT_EQ(committed, platform::OpenFilesCanBeReplaced());
    close(kept);
    QFile now(file);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_EQ(now.readAll(), committed ? "new\r\n" : "old\r\n");
}

// A file this program made is removed by another while it is open exactly
// where the system says so (elsewhere refused as open elsewhere); its maker
// removes it as it closes it, and the name is free at once.
TEST_F(FileLock, AMadeFileIsRemovedWhileOpenOnlyWhereTheSystemSaysSoAndByItsMakerAsItCloses) {
    const QString file = path("K.lock");
    const int fd = made(file, "1\n");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(platform::TakeFileLock(fd, LockKind::Exclusive), LockState::Free);
    errno = 0;
    const bool removed = platform::RemoveFile(file);
    EXPECT_EQ(removed, platform::HeldFilesCanBeRemoved());
    if (!removed) {
        EXPECT_EQ(errno, EBUSY);
        // Still read by others while it is held.
        const int look = keep(platform::OpenToLook(file));
        ASSERT_GE(look, 0);
        EXPECT_EQ(readAll(look), "1\n");
        close(look);
        fds.erase(std::remove(fds.begin(), fds.end(), fd), fds.end());
        EXPECT_TRUE(platform::RemoveAndClose(fd, file));
    } else {
        close(fd);
    }
    EXPECT_FALSE(QFile::exists(file));
    const int again = keep(platform::CreateNewFile(file, true));
    ASSERT_GE(again, 0);
    EXPECT_EQ(platform::TakeFileLock(again, LockKind::Exclusive), LockState::Free);
    fds.erase(std::remove(fds.begin(), fds.end(), again), fds.end());
    EXPECT_TRUE(platform::RemoveAndClose(again, file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(FileLock, WhatCannotBeOpenedSaysWhy) {
    const QString file = path("K.lock");
    ASSERT_GE(made(file, "1\n"), 0);
    errno = 0;
    EXPECT_EQ(platform::CreateNewFile(file, true), -1);
    EXPECT_EQ(errno, EEXIST);
    errno = 0;
    EXPECT_EQ(platform::OpenToLook(path("absent.lock")), -1);
    EXPECT_EQ(errno, ENOENT);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.lock")));
    errno = 0;
    EXPECT_EQ(platform::OpenToLook(path("folder.lock")), -1);
    EXPECT_EQ(errno, ENXIO);
    errno = 0;
    EXPECT_FALSE(platform::RemoveFile(path("absent.lock")));
    EXPECT_EQ(errno, ENOENT);
}

// A file another program has open for itself alone (Windows: an editor, a
// virus scanner, a backup or sync tool) is told as such at once, never
// waited on: opened to look at, or removed.
TEST_F(FileLock, AFileAnotherProgramHasOpenForItselfAloneIsBusy) {
    const QString file = path("K.lock");
    close(made(file, "1\n"));
    ExclusiveOpen other(file);
    if (!other.open()) GTEST_SKIP() << "this system has no open of a file for one program alone";
    errno = 0;
    EXPECT_EQ(platform::OpenToLook(file), -1);
    EXPECT_EQ(errno, EBUSY);
    errno = 0;
    EXPECT_FALSE(platform::RemoveFile(file));
    EXPECT_EQ(errno, EBUSY);
    EXPECT_TRUE(QFileInfo::exists(file));
}

// Another process (tests/support/hold_file_lock_main.cpp) that holds a
// file's lock until it is killed.
class Holder {
public:
    explicit Holder(const QString& file) {
        const QString program = QFileInfo(platform::OwnProgramPath()).dir().filePath(QStringLiteral("hold_file_lock"));
        process.start(program, {file});
        if (process.waitForStarted(kPatienceMs) && process.waitForReadyRead(kPatienceMs)) said = process.readLine().trimmed();
    }
    ~Holder() { kill(); }
    void kill() {
        if (process.state() == QProcess::NotRunning) return;
        process.kill();
        process.waitForFinished(kPatienceMs);
    }

    QProcess process;
    QByteArray said;
};

TEST_F(FileLock, AnotherProcesssLockIsHeldUntilItIsKilled) {
    int argc = 1;
    char name[] = "test_platform";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const QString file = path("job.txt.lock");
    auto holder = std::make_unique<Holder>(file);
    if (holder->said == "none") GTEST_SKIP() << "this file system takes no lock";
    ASSERT_EQ(holder->said, "locked") << holder->process.errorString().toStdString();
    const qint64 pid = holder->process.processId();

    const int looker = keep(platform::OpenToLook(file));
    ASSERT_GE(looker, 0);
    const platform::LockSeen seen = platform::ProbeFileLock(looker);
    EXPECT_EQ(seen.state, LockState::Held);
    EXPECT_FALSE(seen.shared);
    EXPECT_EQ(readAll(looker), "held by another process\n");
    const int mine = keep(platform::CreateNewFile(path("mine"), true));
    EXPECT_EQ(platform::TakeFileLock(mine, LockKind::Exclusive), LockState::Free);

    // The holder as the system shows it: alive, running its program, started
    // once (where the system tells when: then not when this process did).
    EXPECT_TRUE(platform::ProcessLives(pid));
    EXPECT_TRUE(platform::ProgramNameOf({}, pid).startsWith(QStringLiteral("hold_file_lock")))
        << platform::ProgramNameOf({}, pid).toStdString();
    const QByteArray started = platform::ProcessStartOf(pid);
    EXPECT_EQ(platform::ProcessStartOf(pid), started);
    const QByteArray ownStart = platform::ProcessStartOf(QCoreApplication::applicationPid());
    EXPECT_EQ(started.isEmpty(), ownStart.isEmpty());
    if (!started.isEmpty()) {
        EXPECT_NE(started, ownStart);
    }

    holder->kill();
    EXPECT_FALSE(platform::ProcessLives(pid)) << "ended, though its handle may still be held";
    EXPECT_TRUE(freeWithin(looker, 10000)) << "the lock of a killed process goes with it";
    holder.reset();
    EXPECT_FALSE(platform::ProcessLives(pid));
    // Its text stays, for the next window to judge.
    close(looker);
    const int again = keep(platform::OpenToLook(file));
    EXPECT_EQ(readAll(again), "held by another process\n");
}

TEST(Process, ThisProcessIsSeenAsItRuns) {
    EXPECT_TRUE(platform::ProcessLives(qint64(QCoreApplication::applicationPid())));
    const QString own = platform::OwnProgramName();
    EXPECT_TRUE(own.startsWith(QStringLiteral("test_platform"))) << own.toStdString();
    EXPECT_EQ(QFileInfo(platform::OwnProgramPath()).fileName(), own);
    EXPECT_EQ(platform::ProgramNameOf({}, QCoreApplication::applicationPid()), own);
}

}  // namespace
