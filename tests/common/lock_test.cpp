// The job's lock where its holder cannot simply be asked: another process
// holding it whatever its lock file says, an earlier start that got this
// process's number, a number another program runs now, a clock set back, and
// another window working on the same lock at the same moment.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_status.h"
#include "support/file_calls.h"
#include "support/linux_only.h"
#include <ctime>

#include "common/textfile.h"
#include "common/state.h"
#include "job/file_guard.h"
#include "job/job_file.h"
#include "job/job_lock.h"
#include "job/lock_holder.h"
#include "scratch_files.h"
#include "another_user.h"
#include "support/flock_holder.h"
#include "support/other_program.h"
#include "pipe_writer.h"

namespace {

using Result = JobLock::Result;

void setModifiedAt(const QString& path, time_t when) {
    struct utimbuf t {};
    t.actime = t.modtime = when;
    ::utime(QFile::encodeName(path).constData(), &t);
}

void setModified(const QString& path, int secondsFromNow) { setModifiedAt(path, ::time(nullptr) + secondsFromNow); }

quint64 inodeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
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

struct LiveNumber {
    QString same, bash;
    QByteArray live;
};

class LockFile : public ::testing::Test {
protected:
    void TearDown() override {
        SetJobLockClock(nullptr);
        SetJobLockProcFolder({});
        SetJobLockFileNumbers(nullptr);
        SetJobLockProcessSpace({});
        SetJobLockProcFolderOfAnotherSpace(std::nullopt);
        SetJobLockSystemLocks(true);
        SetJobLockProcessStarts(nullptr);
        SetWriteFaultHook(nullptr);
    }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    LiveNumber liveNumber(qint64 pid, const QByteArray& written) const;
    // A monotonic clock the test moves.
    void useClock() {
        SetJobLockClock([this] { return now; });
    }

    QTemporaryDir dir;
    QString job = path(QStringLiteral("J"));
    QString lock = JobLockPath(job);
    QString remover = lock + QStringLiteral(".rmlock");
    QByteArray host = QSysInfo::machineHostName().toUtf8();
    qint64 now = 1000;
};

// What this process writes into a lock, with another process number.
QByteArray ownTextNaming(qint64 pid) {
    QTemporaryDir d;
    const QString j = QDir(d.path()).filePath(QStringLiteral("J"));
    JobLock l;
    if (l.acquire(j).result != Result::Locked) return {};
    const QByteArray own = bytesOf(JobLockPath(j));
    return QByteArray::number(pid) + own.mid(own.indexOf('\n'));
}

// A program this process starts, as a window starts a printer filter: it
// keeps every descriptor not closed on its start. Made once it has started.
class StartedProgram {
public:
    StartedProgram() {
        int started[2];
        if (::pipe2(started, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(started[1]);
        // The pipe closes as the program starts.
        char c;
        while (pid_ > 0 && ::read(started[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::close(started[0]);
    }
    ~StartedProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// The lines of a lock text, with line n replaced.
QByteArray withLine(const QByteArray& text, int n, const QByteArray& line) {
    QList<QByteArray> lines = text.split('\n');
    if (n < lines.size()) lines[n] = line;
    return lines.join('\n');
}

// The process-number space this process runs in, as the system names it.
QByteArray ownSpace() {
    char buf[128];
    const ssize_t n = ::readlink("/proc/self/ns/pid", buf, sizeof buf);
    return n > 0 && size_t(n) < sizeof buf ? QByteArray(buf, int(n)) : QByteArray();
}

// The holder's lock file replaced by a copy of its text, as a copied folder
// has it: a file of its own, with other numbers, where the holder's system
// lock does not reach. The text.
QByteArray ReplaceLockByACopy(const QString& lock, const QString& copy) {
    const QByteArray text = bytesOf(lock);
    QFile f(copy);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) return {};
    f.close();
    return RenameOver(copy, lock) ? text : QByteArray();
}

// The name this program is running under, as its lock text gives it.
QByteArray ownProgramName() { return ownTextNaming(1).split('\n').value(1); }

// The first n lines of a lock text, as an older copy of the program wrote it.
QByteArray firstLines(const QByteArray& text, int n) {
    QList<QByteArray> lines = text.split('\n');
    return lines.mid(0, n).join('\n') + '\n';
}

// The line of this program's lock text that names the lock file as its holder saw it.
QByteArray numbersOf(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino));
}

// Puts what a window of this program with process pid leaves in lockPath
// when it crashes (the lock file it names is this one); returns it.
QByteArray plantCrashLeft(const QString& lockPath, qint64 pid) {
    put(lockPath, "");
    const QByteArray text = withLine(ownTextNaming(pid), 6, numbersOf(lockPath));
    put(lockPath, text);
    return text;
}

// A process folder in which the process pid runs the program exe.
void fakeProcess(const QString& proc, qint64 pid, const QString& exe) {
    const QString entry = QStringLiteral("%1/%2").arg(proc).arg(pid);
    ASSERT_TRUE(QDir().mkpath(entry));
    ASSERT_TRUE(QFile::link(exe, entry + QStringLiteral("/exe")));
}

// A live process's number under two process folders, one in which it runs
// this program and one in which it runs bash, and a holder's lock text
// naming it.
LiveNumber LockFile::liveNumber(qint64 pid, const QByteArray& written) const {
    LiveNumber n{path(QStringLiteral("proc-same")), path(QStringLiteral("proc-bash")),
                 QByteArray::number(pid) + written.mid(written.indexOf('\n'))};
    fakeProcess(n.same, pid, QCoreApplication::applicationFilePath());
    fakeProcess(n.bash, pid, QStringLiteral("/usr/bin/bash"));
    return n;
}

// Another process holds the job: held, whatever its lock file says and
// whatever can be seen of the process number it names. It is told as a
// window only where the text names a live window of this program; where it
// names a process that has ended or runs another program, or nothing, the
// holder is another program; where its holder cannot be seen from here
// (another computer, another process-number space), either.
TEST_F(LockFile, ALockAnotherProcessHoldsIsHeldWhateverItSays) {
    SKIP_UNLESS_LINUX("fork");
    put(job, "job");
    OtherProgram other(job);
    ASSERT_TRUE(other.locked());
    const QByteArray written = bytesOf(lock);
    ASSERT_TRUE(written.startsWith(QByteArray::number(other.pid()) + '\n'));
    const QString gone = path(QStringLiteral("proc-empty"));
    ASSERT_TRUE(QDir().mkpath(gone));
    const QString bash = path(QStringLiteral("proc-bash"));
    fakeProcess(bash, other.pid(), QStringLiteral("/usr/bin/bash"));
    using H = JobLock::Holder;
    struct Case {
        const char* name;
        QByteArray text;  // written in place (the holder's lock stays on it)
        QString proc;     // what the process folder shows
        H held;
    };
    const Case cases[] = {
        {"as written", written, {}, H::Alive},
        {"its number gone from the process folder", written, gone, H::OtherProgram},
        {"its number running another program", written, bash, H::OtherProgram},
        {"naming this process's own number", ownTextNaming(QCoreApplication::applicationPid()), {}, H::OtherProgram},
        {"naming another computer", "4242\nvardenel\nother-computer\n", {}, H::WindowOrProgram},
        {"naming another process-number space", withLine(written, 7, "pid:[1]"), gone, H::WindowOrProgram},
        {"spoiled long ago", "", {}, H::OtherProgram},
        {"another program's text", "locked by taro\n", {}, H::OtherProgram},
    };
    for (const Case& c : cases) {
        put(lock, c.text);
        setModified(lock, -3600);
        SetJobLockProcFolder(c.proc);
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::HeldElsewhere) << c.name;
        EXPECT_EQ(got.held, c.held) << c.name;
        EXPECT_FALSE(got.onJobFile) << c.name;
        EXPECT_EQ(bytesOf(lock), c.text) << c.name;
    }
    SetJobLockProcFolder({});

    // Killed: its lock is free at once, whatever the text names (here a
    // live process that runs this program) and however young it is.
    put(lock, written);
    other.kill();
    OtherProcess alive;
    const QString same = path(QStringLiteral("proc-same"));
    fakeProcess(same, alive.pid(), QCoreApplication::applicationFilePath());
    SetJobLockProcFolder(same);
    useClock();
    put(lock, QByteArray::number(alive.pid()) + written.mid(written.indexOf('\n')));
    JobLock b;
    EXPECT_EQ(b.acquire(job).result, Result::Locked);
    EXPECT_TRUE(bytesOf(lock).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

// Programs started at once for the same stale lock: one of them wins.
TEST_F(LockFile, ProgramsRacingForAStaleLockLeaveOneWinner) {
    put(job, "job");
    for (int round = 0; round < 3; ++round) {
        QFile::remove(lock);
        plantCrashLeft(lock, 999999);
        std::vector<std::unique_ptr<OtherProgram>> racers;
        for (int i = 0; i < 4; ++i) racers.push_back(std::make_unique<OtherProgram>(job, false));
        int won = 0;
        for (auto& r : racers) won += r->settle() ? 1 : 0;
        EXPECT_EQ(won, 1) << "round " << round;
        EXPECT_FALSE(QFile::exists(remover));
    }
}

// A lock file deleted by hand while its holder lives: the holder's shared
// lock on the job file keeps every other window out, also after the
// holder's own save put a new job file in place. A shared lock there may be
// another program's as well, which cannot be told from here. Where the
// deletion is refused while the window holds the job (Windows), the lock
// file itself keeps every other window out.
TEST_F(LockFile, ALockFileDeletedUnderItsHolderLetsNoSecondWindowIn) {
    put(job, "job");
    if (!platform::HeldFilesCanBeRemoved()) {
        OtherProgram other(job);
        ASSERT_TRUE(other.locked());
        const QByteArray text = bytesOf(lock);
        EXPECT_FALSE(QFile::remove(lock));
        EXPECT_EQ(bytesOf(lock), text);
        JobLock a;
        EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
        EXPECT_EQ(bytesOf(lock), text);
        GTEST_SKIP() << "a lock file is not removed while its window holds the job on this system";
    }
    {
        OtherProgram other(job);
        ASSERT_TRUE(other.locked());
        ASSERT_TRUE(QFile::remove(lock));
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::HeldElsewhere);
        EXPECT_EQ(got.held, JobLock::Holder::WindowOrProgram);
        EXPECT_TRUE(got.onJobFile);
        EXPECT_FALSE(QFile::exists(lock));
    }
    JobLock mine;
    ASSERT_EQ(mine.acquire(job).result, Result::Locked);
    ASSERT_EQ(WriteTextFile(job, {QStringLiteral("saved")}), QString());
    NoteFileWritten(job);
    ASSERT_TRUE(QFile::remove(lock));
    JobLock second;
    EXPECT_EQ(second.acquire(job).result, Result::HeldElsewhere);
    EXPECT_FALSE(QFile::exists(lock));
    mine.release();
    EXPECT_EQ(second.acquire(job).result, Result::Locked);
}

// A new job has no job file yet: a second lock made after the first one's
// file was deleted by hand is not the first's to remove, though it says the
// same but for the lock file it names (two locks of one process).
TEST_F(LockFile, LeavingRemovesOnlyTheLockFileThisLockMade) {
    JobLock first;
    ASSERT_EQ(first.acquire(job).result, Result::Locked);
    const QByteArray text = bytesOf(lock);
    if (!platform::HeldFilesCanBeRemoved()) {
        EXPECT_FALSE(QFile::remove(lock));
        JobLock second;
        EXPECT_EQ(second.acquire(job).result, Result::HeldElsewhere);
        EXPECT_EQ(bytesOf(lock), text);
        first.release();
        EXPECT_FALSE(QFile::exists(lock));
        GTEST_SKIP() << "a lock file is not removed while its window holds the job on this system";
    }
    ASSERT_TRUE(QFile::remove(lock));
    JobLock second;
    ASSERT_EQ(second.acquire(job).result, Result::Locked);
    ASSERT_EQ(withLine(bytesOf(lock), 6, {}), withLine(text, 6, {}));
    first.release();
    EXPECT_TRUE(QFile::exists(lock));
    JobLock third;
    EXPECT_EQ(third.acquire(job).result, Result::HeldElsewhere);
    second.release();
    EXPECT_FALSE(QFile::exists(lock));
}

// A lock from an earlier boot of this computer: its process number may run
// this very program again, but not the window that locked.
TEST_F(LockFile, ALockFromAnEarlierBootIsTakenOver) {
    SKIP_UNLESS_LINUX("fork");
    if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot identifier";
    OtherProcess alive;
    const QString proc = path(QStringLiteral("proc"));
    fakeProcess(proc, alive.pid(), QStringLiteral("/opt/v/vardenel"));
    SetJobLockProcFolder(proc);
    const QByteArray head = QByteArray::number(alive.pid()) + "\nvardenel\n" + host + '\n' +
                            QSysInfo::machineUniqueId() + '\n';
    for (const QByteArray& tail : {QByteArray("earlier-boot\n"), QByteArray("earlier-boot\nofd-lock\n")}) {
        put(lock, head + tail);
        JobLock a;
        EXPECT_EQ(a.acquire(job).result, Result::Locked) << tail.constData();
        a.release();
        // The same boot: that process may be the window.
        put(lock, head + QSysInfo::bootUniqueId() + '\n');
        JobLock b;
        EXPECT_EQ(b.acquire(job).result, Result::HeldElsewhere);
        QFile::remove(lock);
    }
}

// A computer with no host name writes an empty host line: a whole text
// still names its holder, who is not taken for gone once it is a few seconds
// old.
TEST_F(LockFile, ALockOfAComputerWithoutAHostNameNamesItsHolder) {
    if (host.isEmpty()) GTEST_SKIP() << "this computer has no host name itself";
    put(lock, "4242\nvardenel\n\nmachine\nboot\n");
    setModified(lock, -3600);
    JobLock a;
    const JobLock::Outcome got = a.acquire(job);
    EXPECT_EQ(got.result, Result::HeldElsewhere);
    EXPECT_EQ(got.held, JobLock::Holder::OtherComputer);
    EXPECT_EQ(got.holder, QStringLiteral("コンピュータ「」のプロセス 4242"));
}

// A crash-left lock in a folder that takes no change: the job opens without
// a lock of its own, to read and print, and the lock is left as it is.
TEST_F(LockFile, ACrashLeftLockInAFolderThatTakesNoChangeOpensToRead) {
    const QByteArray left = plantCrashLeft(lock, 999999);
    for (const int error : {EROFS, EACCES}) {
        // Only new files are refused: the lock file, being there, is found.
        SetWriteFaultHook([&](const QString& p, WriteStep step, int) {
            if (p != remover || step != WriteStep::Open) return true;
            errno = error;
            return false;
        });
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::NotMade) << error;
        EXPECT_TRUE(got.cannotStore) << error;
        EXPECT_EQ(got.why, error == EROFS ? QStringLiteral("フォルダが読み取り専用です。")
                                          : QStringLiteral("フォルダに書き込む権限がありません。"));
        EXPECT_EQ(bytesOf(lock), left);
        EXPECT_FALSE(QFile::exists(remover));
    }
}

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
    // The same without the mark, as an older copy of the program or one on a
    // file system that takes no locks writes it: only its text can tell.
    const QByteArray unmarked = crashed.left(crashed.indexOf(QByteArray("ofd-lock\n")));
    ASSERT_EQ(unmarked.count('\n'), 5);
    for (const bool marked : {true, false}) {
        // Marked, it names this lock file, as the crashed start would have.
        put(lock, "");
        const QByteArray text = marked ? withLine(crashed, 6, numbersOf(lock)) : unmarked;
        put(lock, text);
        JobLock a;
        EXPECT_EQ(a.acquire(job).result, Result::Locked) << text.constData();
        // Held here now, also once handed on to another JobLock.
        JobLock b;
        b.adopt(a);
        JobLock c;
        EXPECT_EQ(c.acquire(job).result, Result::HeldElsewhere);
        b.release();
        EXPECT_FALSE(QFile::exists(lock));
    }
}

// A lock of this very process seen through another view of the folder
// (here a copy put in its place, where its system lock does not reach): it
// names this process and this process-number space, and is held here.
TEST_F(LockFile, ThisProcesssOwnLockSeenThroughAnotherViewIsHeldHere) {
    if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot identifier";
    if (ownSpace().isEmpty()) GTEST_SKIP() << "this system does not name its process-number spaces";
    JobLock mine;
    ASSERT_EQ(mine.acquire(job).result, Result::Locked);
    const QByteArray text = bytesOf(lock);
    const QString copy = path(QStringLiteral("copy"));
    put(copy, text);
    ASSERT_TRUE(RenameOver(copy, lock));
    JobLock second;
    const JobLock::Outcome got = second.acquire(job);
    EXPECT_EQ(got.result, Result::HeldElsewhere);
    EXPECT_EQ(got.held, JobLock::Holder::Alive);
    EXPECT_EQ(bytesOf(lock), text);
}

// A free system lock says the holder is gone only where that lock reaches
// it: on this running system (whatever host name a container gives it), not
// on another computer sharing the folder, whose locks may stay there. A text
// that names the lock file as this window sees it is judged the same.
TEST_F(LockFile, AFreeSystemLockSaysItsHolderIsGoneOnlyOnThisRunningSystem) {
    if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot identifier";
    struct Case {
        const char* name;
        QByteArray text;
        Result result;
    };
    const Case cases[] = {
        {"another computer, another boot", "4242\nvardenel\nother-computer\nother-machine\nother-boot\nofd-lock\n",
         Result::HeldElsewhere},
        {"a container of this running system under another host name",
         "4242\nvardenel\ncontainer\nother-machine\n" + QSysInfo::bootUniqueId() + "\nofd-lock\n", Result::Locked},
    };
    for (const Case& c : cases) {
        for (const bool numbered : {false, true}) {
            SCOPED_TRACE(numbered ? "naming the lock file" : "an older text");
            put(lock, "");
            put(lock, c.text + (numbered ? numbersOf(lock) + '\n' : QByteArray()));
            JobLock a;
            const JobLock::Outcome got = a.acquire(job);
            EXPECT_EQ(got.result, c.result) << c.name;
            if (c.result == Result::HeldElsewhere) {
                EXPECT_EQ(got.held, JobLock::Holder::OtherComputer) << c.name;
            }
            a.release();
            QFile::remove(lock);
        }
    }
}

// Seen through another view of the folder (a FUSE view, an overlay, a disk
// attached again under another device number), the lock file shows other
// numbers than its holder saw, and its free system lock says nothing: the
// text decides. A holder of this running system in this process-number space
// is judged by its process; one of another space, or a text that names none
// (an older copy of the program), whose process cannot be told from here,
// cannot be judged.
TEST_F(LockFile, ALockSeenThroughAnotherViewIsJudgedByItsText) {
    SKIP_UNLESS_LINUX("fork");
    if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot identifier";
    if (ownSpace().isEmpty()) GTEST_SKIP() << "this system does not name its process-number spaces";
    put(job, "job");
    QByteArray written;
    qint64 gonePid = 0;
    {
        OtherProgram other(job);
        ASSERT_TRUE(other.locked());
        written = bytesOf(lock);
        gonePid = other.pid();
    }
    ASSERT_EQ(written.count('\n'), 8);
    ASSERT_TRUE(written.endsWith("ofd-lock\n" + numbersOf(lock) + '\n' + ownSpace() + '\n'));
    OtherProcess alive;
    const LiveNumber number = liveNumber(alive.pid(), written);
    const QString &same = number.same, &bash = number.bash;
    const QByteArray& live = number.live;
    using Holder = JobLock::Holder;
    struct Want {
        Result result;
        Holder held;
    };
    const Want taken{Result::Locked, Holder::Unknown}, held{Result::HeldElsewhere, Holder::Alive},
        unseen{Result::HeldElsewhere, Holder::Unseen}, elsewhere{Result::HeldElsewhere, Holder::OtherComputer};
    struct Case {
        const char* name;
        QByteArray text;
        QString proc;
        Want sameSpace, otherSpace, noSpace;  // through another view
        Want ownView;                         // through the holder's own
    };
    const Case cases[] = {
        {"its process runs this program", live, same, held, unseen, held, taken},
        {"its process has ended", written, {}, taken, unseen, unseen, taken},
        {"its number runs another program", live, bash, taken, unseen, unseen, taken},
        {"a container of this running system", withLine(written, 2, "container"), {}, taken, unseen, unseen, taken},
        {"an earlier boot of this computer", withLine(written, 4, "earlier-boot"), {}, taken, taken, taken, taken},
        {"another computer", withLine(withLine(written, 2, "other-computer"), 4, "other-boot"), {}, elsewhere,
         elsewhere, elsewhere, elsewhere},
    };
    enum Space { SameSpace, OtherSpace, NoSpace };
    for (const Case& c : cases) {
        for (const Space space : {SameSpace, OtherSpace, NoSpace}) {
            for (const bool otherView : {true, false}) {
                SCOPED_TRACE(::testing::Message() << c.name << (otherView ? ", another view" : ", the holder's view")
                                                  << ", space " << int(space));
                // The text names the lock file as it is.
                put(lock, "");
                QByteArray text = withLine(c.text, 6, numbersOf(lock));
                if (space == OtherSpace) text = withLine(text, 7, "pid:[1]");
                if (space == NoSpace) text = firstLines(text, 7);
                put(lock, text);
                SetJobLockProcFolder(c.proc);
                if (otherView)
                    SetJobLockFileNumbers([](LockFileNumbers n) { return LockFileNumbers{n.first, n.second + 1}; });
                JobLock a;
                const JobLock::Outcome got = a.acquire(job);
                SetJobLockFileNumbers(nullptr);
                SetJobLockProcFolder({});
                const Want want = !otherView            ? c.ownView
                                  : space == SameSpace  ? c.sameSpace
                                  : space == OtherSpace ? c.otherSpace
                                                        : c.noSpace;
                EXPECT_EQ(got.result, want.result);
                if (want.result == Result::HeldElsewhere) {
                    EXPECT_EQ(got.held, want.held);
                    EXPECT_EQ(bytesOf(lock), text);
                }
                a.release();
            }
        }
    }
    // Unseen: named for the message.
    put(lock, written);
    SetJobLockProcessSpace("pid:[1]");
    SetJobLockFileNumbers([](LockFileNumbers n) { return LockFileNumbers{n.first + 1, n.second}; });
    JobLock a;
    EXPECT_EQ(a.acquire(job).holder,
              QStringLiteral("コンピュータ「%1」のプロセス %2").arg(QString::fromUtf8(host)).arg(gonePid));
}

// A window holding the job is killed, and its lock file is seen since under
// other numbers than it saw (here a copy put in its place, where the
// holder's system lock does not reach): from the holder's own process-number
// space the job is taken at once; from another, where the holder's process
// cannot be seen, it is refused, as it is while the holder lives.
TEST_F(LockFile, AKilledHolderSeenUnderOtherNumbersFreesTheJobInItsOwnProcessSpace) {
    if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot identifier";
    if (ownSpace().isEmpty()) GTEST_SKIP() << "this system does not name its process-number spaces";
    put(job, "job");
    OtherProgram other(job);
    ASSERT_TRUE(other.locked());
    const QByteArray text = ReplaceLockByACopy(lock, path(QStringLiteral("copy")));
    ASSERT_FALSE(text.isEmpty());
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "alive");
        if (killed) other.kill();
        SetJobLockProcessSpace("pid:[1]");
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::HeldElsewhere);
        EXPECT_EQ(got.held, JobLock::Holder::Unseen);
        EXPECT_EQ(bytesOf(lock), text);
        SetJobLockProcessSpace({});
        const JobLock::Outcome same = a.acquire(job);
        EXPECT_EQ(same.result, killed ? Result::Locked : Result::HeldElsewhere);
        if (!killed) {
            EXPECT_EQ(same.held, JobLock::Holder::Alive);
        }
    }
}

// Where this process's /proc shows another process-number space's numbers
// (a space made without a /proc of its own), the number a holder of this
// space wrote names another process there: a holder whose number lives
// cannot be judged by it and is refused as unseen, whatever the folder shows
// under that number; one whose number is gone frees the job, as anywhere.
TEST_F(LockFile, WhereTheProcFolderIsAnotherSpacesALiveNumberSaysNothingOfItsHolder) {
    SKIP_UNLESS_LINUX("process-number spaces and /proc");
    if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot identifier";
    if (ownSpace().isEmpty()) GTEST_SKIP() << "this system does not name its process-number spaces";
    put(job, "job");
    QByteArray written;
    {
        OtherProgram other(job);
        ASSERT_TRUE(other.locked());
        written = bytesOf(lock);
    }
    OtherProcess alive;
    const LiveNumber number = liveNumber(alive.pid(), written);
    const QString &same = number.same, &bash = number.bash;
    const QByteArray& live = number.live;
    const QByteArray own = ownTextNaming(QCoreApplication::applicationPid());
    struct Case {
        const char* name;
        QByteArray text;
        QString proc;
        bool held;  // refused as unseen; else taken
    };
    const Case cases[] = {
        {"its number shows this program", live, same, true},
        {"its number shows another program", live, bash, true},
        {"its process has ended", written, {}, false},
        {"this process's own number, not held here", own, {}, false},
    };
    for (const Case& c : cases) {
        // Seen through another view (it names this space), or by an older
        // copy of the program on a file system that takes no locks.
        for (const bool olderText : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (olderText ? ", an older text" : ", another view"));
            put(lock, "");
            const QByteArray text = olderText ? firstLines(c.text, 5) : withLine(c.text, 6, numbersOf(lock));
            put(lock, text);
            SetJobLockProcFolder(c.proc);
            SetJobLockProcFolderOfAnotherSpace(true);
            if (!olderText)
                SetJobLockFileNumbers([](LockFileNumbers n) { return LockFileNumbers{n.first, n.second + 1}; });
            JobLock a;
            const JobLock::Outcome got = a.acquire(job);
            SetJobLockFileNumbers(nullptr);
            SetJobLockProcFolderOfAnotherSpace(std::nullopt);
            SetJobLockProcFolder({});
            EXPECT_EQ(got.result, c.held ? Result::HeldElsewhere : Result::Locked);
            if (c.held) {
                EXPECT_EQ(got.held, JobLock::Holder::Unseen);
                EXPECT_EQ(bytesOf(lock), text);
            }
            a.release();
        }
    }
}

// For real where the system lets this user make a process-number space: a
// window that runs as the first process of a space made without a /proc of
// its own holds the job, and a second window of that space sees the job's
// files through another view (here copies put in their places, where the
// holder's locks do not reach). Under the holder's number the system's
// /proc shows another process: the second window is refused, never let in,
// and the lock names the holder's own program, not that process's.
TEST_F(LockFile, ASecondWindowInASpaceWithoutItsOwnProcFolderIsRefused) {
    SKIP_UNLESS_LINUX("process-number spaces and /proc");
    if (::geteuid() != 0) GTEST_SKIP() << "making a process-number space needs the administrator";
    if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot identifier";
    if (ownSpace().isEmpty()) GTEST_SKIP() << "this system does not name its process-number spaces";
    put(job, "job");
    enum Code { Refused, NoSpace, NotLocked, NotCopied, LetIn, OtherwiseRefused, Misnamed, Died };
    // Each process ends at once, leaving the test's state to the test.
    const pid_t outer = ::fork();
    ASSERT_GE(outer, 0);
    if (outer == 0) {
        if (::unshare(CLONE_NEWPID) != 0) ::_exit(NoSpace);
        const pid_t holder = ::fork();
        if (holder < 0) ::_exit(NoSpace);
        if (holder == 0) {
            JobLock held;
            if (held.acquire(job).result != Result::Locked) ::_exit(NotLocked);
            if (bytesOf(lock).split('\n').value(1) != QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8())
                ::_exit(Misnamed);
            if (ReplaceLockByACopy(lock, path(QStringLiteral("lock-copy"))).isEmpty()) ::_exit(NotCopied);
            QFile::copy(job, path(QStringLiteral("job-copy")));
            if (!RenameOver(path(QStringLiteral("job-copy")), job))
                ::_exit(NotCopied);
            const pid_t second = ::fork();
            if (second == 0) {
                JobLock a;
                const JobLock::Outcome got = a.acquire(job);
                ::_exit(got.result == Result::Locked                                          ? LetIn
                        : got.result == Result::HeldElsewhere && got.held == JobLock::Holder::Unseen ? Refused
                                                                                                     : OtherwiseRefused);
            }
            int status = 0;
            if (second < 0 || ::waitpid(second, &status, 0) != second || !WIFEXITED(status)) ::_exit(Died);
            ::_exit(WEXITSTATUS(status));
        }
        int status = 0;
        if (::waitpid(holder, &status, 0) != holder || !WIFEXITED(status)) ::_exit(Died);
        ::_exit(WEXITSTATUS(status));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(outer, &status, 0), outer);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    if (code == NoSpace) GTEST_SKIP() << "this system makes no process-number space here";
    const char* const said[] = {"refused as unseen", "", "the holder got no lock", "the views were not made",
                                "the second window was let in", "refused, not as unseen",
                                "the lock names another program", "a window died"};
    EXPECT_EQ(code, Refused) << (code >= 0 && code < Died + 1 ? said[code] : "?");
}

// A lock copied with its folder while its window had the job names a live
// window of this program in this process-number space: held while that
// window has the job, and taken over once it has left it, though its
// program runs on.
TEST_F(LockFile, ALockCopiedWithItsFolderIsFreeOnceItsWindowLeavesTheJob) {
    if (QSysInfo::bootUniqueId().isEmpty()) GTEST_SKIP() << "this system has no boot identifier";
    if (ownSpace().isEmpty()) GTEST_SKIP() << "this system does not name its process-number spaces";
    put(job, "job");
    OtherProgram other(job);
    ASSERT_TRUE(other.locked());
    const QByteArray text = ReplaceLockByACopy(lock, path(QStringLiteral("copy")));
    ASSERT_FALSE(text.isEmpty());
    JobLock a;
    const JobLock::Outcome got = a.acquire(job);
    EXPECT_EQ(got.result, Result::HeldElsewhere);
    EXPECT_EQ(got.held, JobLock::Holder::Alive);
    ASSERT_TRUE(other.leave());
    EXPECT_EQ(bytesOf(lock), text);
    EXPECT_EQ(a.acquire(job).result, Result::Locked);
}

// A lock cut short while it was written (a start or a take-over ended
// between its calls), where the file system takes the system's lock and
// nobody holds it: every window takes that lock before it writes, so nothing
// is writing it, and it is taken over at once, also where what was written
// names another computer or no host. Never the engineer's to delete.
TEST_F(LockFile, ALockCutShortIsTakenOverAtOnceWhereNobodyHoldsTheSystemsLock) {
    {
        JobLock probe;
        ASSERT_EQ(probe.acquire(job).result, Result::Locked);
        if (!bytesOf(lock).contains("ofd-lock")) GTEST_SKIP() << "this file system takes no system lock";
    }
    const QByteArray name = ownProgramName();
    const QByteArray texts[] = {
        "",
        "42",
        "4242\n",
        "4242\n" + name.left(3),  // this program's name cut
        "4242\n" + name + "\n",
        "4242\n" + name + "\nother-comp",  // the host name cut
        "4242\n" + name + "\n\n",
        "4242\n" + name + "\n\nmachine\n",
        "4242\n" + name + "\n\nmachine\nbo",
        "4242\n" + name + "\n" + host + "\nmach",
        // Come as far as the system's lock, under another name of the program.
        "4242\nvardenel\n" + host + "\nmachine\nboot\nofd-lock\n12 3",
    };
    for (const QByteArray& text : texts) {
        put(lock, text);
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::Locked) << text.constData() << " held as " << int(got.held);
        a.release();
        EXPECT_FALSE(QFile::exists(lock)) << text.constData();
    }
}

// Where the file system takes no system lock, a lock cut short may be one
// another window is writing this very moment: it is taken over only once it
// has been seen unchanged for the time a lock takes to be written.
TEST_F(LockFile, ACutShortLockWhereNoSystemLockIsTakenWaitsUntilItIsStale) {
    SetJobLockSystemLocks(false);
    useClock();
    const QByteArray name = ownProgramName();
    const QByteArray texts[] = {"", "42", "4242\n", "4242\n" + name + "\n", "4242\n" + name + "\n\nmachine\n"};
    for (const QByteArray& text : texts) {
        put(lock, text);
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::HeldElsewhere) << text.constData();
        EXPECT_EQ(got.held, JobLock::Holder::Unknown) << text.constData();
        EXPECT_EQ(bytesOf(lock), text);
        now += kUnreadableLockStaleSeconds * 1000 + 1;
        EXPECT_EQ(a.acquire(job).result, Result::Locked) << text.constData();
        a.release();
        EXPECT_FALSE(QFile::exists(lock)) << text.constData();
    }
}

// A takeover removes the crash-left lock only while it holds the file's
// system lock for reading: a window that has just made that file anew and
// not yet locked it (here at the very moment of the removal) finds it held
// and gives way. Never two windows on one job.
TEST_F(LockFile, ATakeoverKeepsAWindowThatMadeTheLockFileFromLockingIt) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    put(job, "job");
    put(lock, "");
    const int theirs = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(theirs, 0);
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    if (::fcntl(theirs, F_OFD_GETLK, &probe) != 0) GTEST_SKIP() << "this file system takes no system lock";
    int removals = 0;
    bool theyLocked = false;
    SetWriteFaultHook([&](const QString& p, WriteStep step, int) {
        if (p == lock && step == WriteStep::Remove && removals++ == 0) {
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            theyLocked = ::fcntl(theirs, F_OFD_SETLK, &fl) == 0;
        }
        return true;
    });
    JobLock a;
    EXPECT_EQ(a.acquire(job).result, Result::Locked);
    SetWriteFaultHook(nullptr);
    ::close(theirs);
    EXPECT_EQ(removals, 1);
    EXPECT_FALSE(theyLocked) << "two windows have the job";
}

// Another program holds the lock file with flock(2), as a script's flock(1)
// or a backup tool does; the system's lock does not see that. The file is
// never taken over nor removed, whether empty or this program's own text left
// by a crash, and nothing waits for it; once that program lets go, the job is
// taken as usual.
TEST_F(LockFile, ALockFileAnotherProgramHoldsWithFlockIsNeverTakenOver) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    put(job, "job");
    for (const bool shared : {false, true}) {
        for (const bool empty : {true, false}) {
            SCOPED_TRACE(std::string(shared ? "shared" : "exclusive") + (empty ? ", empty" : ", crash-left"));
            QFile::remove(lock);
            const QByteArray text = empty ? QByteArray() : plantCrashLeft(lock, 999999);
            if (empty) put(lock, text);
            const quint64 inode = inodeOf(lock);
            FlockHolder other(lock, shared);
            ASSERT_TRUE(other.holds());
            JobLock a;
            const JobLock::Outcome got = a.acquire(job);
            EXPECT_EQ(got.result, Result::HeldElsewhere);
            EXPECT_EQ(got.held, JobLock::Holder::OtherProgram);
            EXPECT_EQ(bytesOf(lock), text);
            EXPECT_EQ(inodeOf(lock), inode);
            EXPECT_FALSE(QFile::exists(remover));
            other.end();
            EXPECT_EQ(a.acquire(job).result, Result::Locked);
            a.release();
        }
    }
}

// Whether the file system here takes the system's locks (a FIFO-free probe
// on a scratch file of the test's own).
bool systemLocksTaken(const QString& scratch) {
    put(scratch, "");
    const int fd = ::open(QFile::encodeName(scratch).constData(), O_RDWR | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    const bool taken = fd >= 0 && ::fcntl(fd, F_OFD_GETLK, &fl) == 0;
    if (fd >= 0) ::close(fd);
    QFile::remove(scratch);
    return taken;
}

// Another program (a backup or sync tool) holds the lock file with a lock of
// the system's, classic or open-file-description, over an empty file, one a
// window left when it crashed, or a text of its own: never told as a window,
// never taken over, nothing waits for it. Once it lets go, this program's
// text is taken over as usual.
TEST_F(LockFile, ALockFileAnotherProgramHoldsWithASystemLockIsItsOwn) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    if (!systemLocksTaken(path(QStringLiteral("probe")))) GTEST_SKIP() << "this file system takes no system lock";
    put(job, "job");
    for (const OtherLock kind : {OtherLock::Lockf, OtherLock::FcntlShared, OtherLock::Ofd, OtherLock::OfdShared}) {
        for (const int text : {0, 1}) {
            SCOPED_TRACE("lock kind " + std::to_string(int(kind)) + (text ? ", crash-left" : ", empty"));
            QFile::remove(lock);
            const QByteArray bytes = text ? plantCrashLeft(lock, 999999) : QByteArray();
            if (!text) put(lock, bytes);
            const quint64 inode = inodeOf(lock);
            FlockHolder other(lock, kind);
            ASSERT_TRUE(other.holds());
            JobLock a;
            const JobLock::Outcome got = a.acquire(job);
            EXPECT_EQ(got.result, Result::HeldElsewhere);
            EXPECT_EQ(got.held, JobLock::Holder::OtherProgram);
            EXPECT_FALSE(got.onJobFile);
            EXPECT_EQ(bytesOf(lock), bytes);
            EXPECT_EQ(inodeOf(lock), inode);
            other.end();
            EXPECT_EQ(a.acquire(job).result, Result::Locked);
            a.release();
        }
    }
}

// Another program holds the job file itself: a lock a window never takes
// there (a classic one, one for writing) is that program's; a shared
// open-file-description lock may be a window's whose lock file was deleted
// by hand, or that program's. No lock file is left behind.
TEST_F(LockFile, AJobFileAnotherProgramHoldsIsToldAsSuch) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    if (!systemLocksTaken(path(QStringLiteral("probe")))) GTEST_SKIP() << "this file system takes no system lock";
    put(job, "job");
    using H = JobLock::Holder;
    const std::pair<OtherLock, H> cases[] = {
        {OtherLock::Lockf, H::OtherProgram},
        {OtherLock::FcntlShared, H::OtherProgram},
        {OtherLock::Ofd, H::OtherProgram},
        {OtherLock::OfdShared, H::WindowOrProgram},
    };
    for (const auto& [kind, held] : cases) {
        SCOPED_TRACE("lock kind " + std::to_string(int(kind)));
        FlockHolder other(job, kind);
        ASSERT_TRUE(other.holds());
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::HeldElsewhere);
        EXPECT_EQ(got.held, held);
        EXPECT_TRUE(got.onJobFile);
        EXPECT_FALSE(QFile::exists(lock));
        EXPECT_EQ(bytesOf(job), "job");
        other.end();
        EXPECT_EQ(a.acquire(job).result, Result::Locked);
        a.release();
    }
}

// Only this program's text is taken over: the whole of it, or any start of
// it a write cut short leaves, byte by byte. Another text, however old, and
// whether or not the file system takes the system's lock, is left as it is
// and refused: a note, another program's lock, bytes of no text at all.
TEST_F(LockFile, OnlyThisProgramsTextIsEverTakenOver) {
    put(job, "job");
    const QByteArray planted = plantCrashLeft(lock, 999999);
    QFile::remove(lock);
    const bool systemLocks = planted.contains("ofd-lock");
    // Where the system tells when a process started (Windows), the text
    // names that too, on a line of its own (its ninth): taken over with it
    // and without it, whichever this system writes.
    const bool startNamed = planted.count('\n') == 9;
    const QByteArray whole = startNamed ? planted.left(planted.lastIndexOf('\n', planted.size() - 2) + 1) : planted;
    const QByteArray withStart = startNamed ? planted : whole + "133792054123456789\n";
    for (const QByteArray& written : {whole, withStart}) {
        if (written == withStart && !systemLocks) continue;
        for (qsizetype n = 0; n <= written.size(); ++n) {
            const QByteArray cut = written.left(n);
            // A start that names the lock file is written into that very file.
            put(lock, "");
            put(lock, n > 0 ? withLine(written, 6, numbersOf(lock)).left(n) : cut);
            setModified(lock, -3600);
            JobLock a;
            const JobLock::Outcome got = a.acquire(job);
            EXPECT_EQ(got.result, Result::Locked) << n << " bytes: " << cut.constData() << " held as " << int(got.held);
            a.release();
            QFile::remove(lock);
        }
    }
    QByteArray noise;
    for (int i = 0; i < 200; ++i) noise += char(i * 37 + 11);
    const QByteArray strangers[] = {
        "locked by taro",
        "locked by taro\n",
        "2024\nnote",
        "2024\nnote\n",
        "4242\n\n",
        " ",
        noise,
        QByteArray(4096, '\0'),
        QByteArray(5000, '1'),
        whole + "x\n",
        withLine(whole, 5, "ofd-lockx"),
        withLine(whole, 6, "12 x"),
        withLine(whole, 7, "net:[1]"),
        whole + "13379205412345678x\n",
        whole + "\n",
        withStart + "1\n",
    };
    for (const bool takesSystemLocks : {true, false}) {
        if (takesSystemLocks && !systemLocks) continue;
        SetJobLockSystemLocks(takesSystemLocks);
        useClock();
        for (const QByteArray& text : strangers) {
            SCOPED_TRACE(text.left(40).toStdString());
            put(lock, text);
            setModified(lock, -3600);
            JobLock a;
            JobLock::Outcome got = a.acquire(job);
            now += kUnreadableLockStaleSeconds * 1000 + 1;
            got = a.acquire(job);
            EXPECT_EQ(got.result, Result::HeldElsewhere);
            EXPECT_EQ(got.held, JobLock::Holder::Stranger);
            EXPECT_EQ(got.holder, QString());
            EXPECT_EQ(bytesOf(lock), text);
            EXPECT_FALSE(QFile::exists(remover));
        }
    }
    // The program started again remembers nothing of the file, and still
    // leaves it.
    SetJobLockSystemLocks(true);
    put(lock, "2024\nnote");
    setModified(lock, -3600);
    OtherProgram again(job);
    EXPECT_FALSE(again.locked());
    EXPECT_EQ(bytesOf(lock), "2024\nnote");
}

// A folder, a named pipe or a link at the lock's name is nothing a lock
// could be: refused at once, said what it is, and left as it is; nothing
// opens a pipe.
TEST_F(LockFile, NothingButAFileAtTheLocksNameIsRefusedAsWhatItIs) {
    SKIP_UNLESS_LINUX("named pipes and symbolic links");
    put(job, "job");
    using K = JobLock::Kind;
    struct Case {
        const char* name;
        K kind;
        bool (*make)(const QString& at, const QString& dir);
    };
    const Case cases[] = {
        {"a folder", K::Folder, [](const QString& at, const QString&) { return QDir().mkdir(at); }},
        {"a named pipe", K::Pipe,
         [](const QString& at, const QString&) { return ::mkfifo(QFile::encodeName(at).constData(), 0644) == 0; }},
        {"a link to a lock text", K::Link,
         [](const QString& at, const QString& dir) {
             put(QDir(dir).filePath(QStringLiteral("text")), "");
             return QFile::link(QDir(dir).filePath(QStringLiteral("text")), at);
         }},
        {"a link to nothing", K::Link,
         [](const QString& at, const QString& dir) { return QFile::link(QDir(dir).filePath(QStringLiteral("none")), at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.make(lock, dir.path()));
        struct stat before {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &before), 0);
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::HeldElsewhere);
        EXPECT_EQ(got.held, JobLock::Holder::NotAFile);
        EXPECT_EQ(got.kind, c.kind);
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        RemoveLeftJobLocks(dir.path(), [](const QString&) { return true; });
        EXPECT_EQ(::lstat(QFile::encodeName(lock).constData(), &after), 0);
        ASSERT_EQ(::unlink(QFile::encodeName(lock).constData()) == 0 || ::rmdir(QFile::encodeName(lock).constData()) == 0,
                  true);
    }
}

// The flock a removal holds on a lock file stays until the file is gone, at
// a takeover and at a start's sweep: another program that opens the file at
// that very moment cannot take it, and is never left holding a file that is
// no longer there.
TEST_F(LockFile, ARemovalKeepsItsFlockUntilTheLockFileIsGone) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    const QString left = path(QStringLiteral("K.lock"));
    int removals = 0;
    int refused = 0;
    SetWriteFaultHook([&](const QString& p, WriteStep step, int) {
        if (step != WriteStep::Remove || (p != lock && p != left)) return true;
        ++removals;
        const int theirs = ::open(QFile::encodeName(p).constData(), O_RDONLY | O_CLOEXEC);
        if (theirs >= 0) {
            refused += ::flock(theirs, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(theirs);
        }
        return true;
    });
    put(job, "job");
    plantCrashLeft(lock, 999999);
    JobLock a;
    EXPECT_EQ(a.acquire(job).result, Result::Locked);
    plantCrashLeft(left, 999999);
    RemoveLeftJobLocks(dir.path(), [](const QString& name) { return name == QStringLiteral("K"); });
    SetWriteFaultHook(nullptr);
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_EQ(removals, 2);
    EXPECT_EQ(refused, 2);
}

// A start removes a lock file beside no job file only where its whole text is
// this program's, naming this very file, and its holder is gone (a deleted
// job's lock that could not be removed): never by its name or its look, nor
// one another program holds with flock.
TEST_F(LockFile, OnlyThisProgramsWholeLeftLockBesideNoJobFileIsRemovedAtAStart) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    const QString left = path(QStringLiteral("K.lock"));
    struct Case {
        const char* name;
        QByteArray (*text)(const QByteArray& whole);
        bool flocked;
        bool removed;
    };
    const Case cases[] = {
        {"empty", [](const QByteArray&) { return QByteArray(); }, false, false},
        {"digits, then a note", [](const QByteArray&) { return QByteArray("2024\nnotes on the roof\n"); }, false, false},
        {"digits alone", [](const QByteArray&) { return QByteArray("12345"); }, false, false},
        {"this program's text cut short", [](const QByteArray& w) { return firstLines(w, 3); }, false, false},
        {"this program's text and a line more", [](const QByteArray& w) { return w + "x\n"; }, false, false},
        {"this program's text naming another file", [](const QByteArray& w) { return withLine(w, 6, "1 2"); }, false,
         false},
        {"this program's text, its number spoiled", [](const QByteArray& w) { return withLine(w, 0, "0999999"); },
         false, false},
        {"this program's whole text, held with flock", [](const QByteArray& w) { return w; }, true, false},
        {"this program's whole text", [](const QByteArray& w) { return w; }, false, true},
        {"this program's whole text where no system lock is taken",
         [](const QByteArray& w) { return firstLines(w, 5); }, false, true},
        {"this program's whole text naming when its process started",
         [](const QByteArray& w) { return w + "133792054123456789\n"; }, false, true},
        {"this program's whole text naming its computer by a GUID, as Windows numbers it",
         [](const QByteArray& w) { return withLine(w, 3, "0c5d8dd9-b372-4b9a-ba4f-df55db431f5d"); }, false, true},
        {"this program's whole text, its start spoiled",
         [](const QByteArray& w) { return w + "1337920541x\n"; }, false, false},
    };
    for (const Case& c : cases) {
        QFile::remove(left);
        const QByteArray whole = plantCrashLeft(left, 999999);
        if (!whole.contains("ofd-lock")) GTEST_SKIP() << "this file system takes no system lock";
        const QByteArray text = c.text(whole);
        put(left, text);
        std::unique_ptr<FlockHolder> other;
        if (c.flocked) {
            other = std::make_unique<FlockHolder>(left);
            ASSERT_TRUE(other->holds()) << c.name;
        }
        RemoveLeftJobLocks(dir.path(), [](const QString&) { return true; });
        EXPECT_EQ(!QFile::exists(left), c.removed) << c.name;
        if (!c.removed) {
            EXPECT_EQ(bytesOf(left), text) << c.name;
        }
        EXPECT_FALSE(QFile::exists(left + QStringLiteral(".rmlock"))) << c.name;
    }
}

// A program the window started inherits none of the lock's descriptors: once
// the window is gone (as a crash ends it: its descriptors closed, its lock
// file left) the job is free at once, though the program still runs.
TEST_F(LockFile, AProgramTheWindowStartedKeepsNoLockAfterTheWindowIsGone) {
    SKIP_UNLESS_LINUX("fork");
    put(job, "job");
    JobLock a;
    ASSERT_EQ(a.acquire(job).result, Result::Locked);
    StartedProgram started;
    ASSERT_GT(started.pid(), 0);
    const QString aside = path(QStringLiteral("aside"));
    ASSERT_TRUE(QFile::rename(lock, aside));
    a.release();
    ASSERT_TRUE(QFile::rename(aside, lock));
    JobLock b;
    EXPECT_EQ(b.acquire(job).result, Result::Locked);
}

// A lock nobody holds that this user cannot remove (another user's, left in
// a folder with the sticky bit): it never frees itself, so it is not "being
// written"; the job opens to read, and the lock's owner and holder are named.
TEST_F(LockFile, AStaleLockThatCannotBeRemovedOpensTheJobToRead) {
    const QString user = platform::UserNameOf(platform::CurrentUser());
    struct Case {
        qint64 pid;  // 0: spoiled long ago
        QString holder;
    };
    const Case cases[] = {
        {999999, QStringLiteral("コンピュータ「%1」のプロセス 999999").arg(QString::fromUtf8(host))},
        {0, {}},
    };
    for (const Case& c : cases) {
        for (const int error : {EPERM, EACCES}) {
            const QByteArray text = c.pid ? plantCrashLeft(lock, c.pid) : QByteArray();
            if (!c.pid) put(lock, text);
            setModified(lock, -3600);
            SetWriteFaultHook([&](const QString& p, WriteStep step, int) {
                if (p != lock || step != WriteStep::Remove) return true;
                errno = error;
                return false;
            });
            JobLock a;
            const JobLock::Outcome got = a.acquire(job);
            SetWriteFaultHook(nullptr);
            EXPECT_EQ(got.result, Result::Unremovable) << error;
            EXPECT_EQ(got.owner, user);
            EXPECT_EQ(got.holder, c.holder);
            EXPECT_FALSE(a.holds(job));
            EXPECT_EQ(bytesOf(lock), text);
            EXPECT_FALSE(QFile::exists(remover));
        }
    }
    // Removable again: taken over as usual.
    JobLock b;
    EXPECT_EQ(b.acquire(job).result, Result::Locked);
}

// A colleague's lock file this user cannot open (made under umask 077 in a
// shared folder): neither its text nor the system's lock on it can be seen,
// so however old, it is never taken over or removed, whether the colleague's
// window lives, crashed or was cut short in its write; the job is refused at
// once with the owner named. Nor does the start's sweep remove one beside no
// job file.
TEST_F(LockFile, ALockFileThisUserCannotOpenIsNeverTakenOver) {
    SKIP_UNLESS_LINUX("other uids");
    put(job, "job");
    struct Case {
        const char* name;
        bool live;
        QByteArray (*text)(const QString& lock);
    };
    const Case cases[] = {
        {"a live window's", true, nullptr},
        {"a crashed window's", false, [](const QString& l) { return plantCrashLeft(l, 999999); }},
        {"one cut short before its first byte", false, [](const QString& l) {
             put(l, "");
             return QByteArray();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<OtherProgram> window;
        if (c.live) {
            window = std::make_unique<OtherProgram>(job);
            ASSERT_TRUE(window->locked());
        }
        const QByteArray text = c.live ? bytesOf(lock) : c.text(lock);
        if (!GiveToColleague(lock)) GTEST_SKIP() << "giving a file to another user needs the administrator";
        setModified(lock, -3600);
        const quint64 inode = inodeOf(lock);
        {
            LikeAnotherUser me;
            ASSERT_TRUE(me.active());
            JobLock a;
            const JobLock::Outcome got = a.acquire(job);
            EXPECT_EQ(got.result, Result::HeldElsewhere);
            EXPECT_EQ(got.held, JobLock::Holder::Unreadable);
            EXPECT_EQ(got.owner, ColleagueName());
            EXPECT_EQ(got.holder, QString());
            EXPECT_FALSE(a.holds(job));
        }
        EXPECT_EQ(inodeOf(lock), inode);
        EXPECT_EQ(bytesOf(lock), text);
        EXPECT_FALSE(QFile::exists(remover));
        window.reset();
        QFile::remove(lock);
    }
    const QString left = path(QStringLiteral("K.lock"));
    const QByteArray text = plantCrashLeft(left, 999999);
    ASSERT_TRUE(GiveToColleague(left));
    setModified(left, -3600);
    {
        LikeAnotherUser me;
        ASSERT_TRUE(me.active());
        RemoveLeftJobLocks(dir.path(), [](const QString&) { return true; });
    }
    EXPECT_EQ(bytesOf(left), text);
    EXPECT_FALSE(QFile::exists(left + QStringLiteral(".rmlock")));
}

TEST_F(LockFile, AProcessNumberRunningAnotherProgramDoesNotHold) {
    SKIP_UNLESS_LINUX("process-number spaces and /proc");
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
        {"runs this program, replaced on disk since", "/opt/v/vardenel-structural (deleted)", {}, true},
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

// Where the system tells when a process started (Windows), a window names its
// own start in its lock, and a lock is its holder's only while the process of
// its number is the one that started then: a number taken over by a later
// process holds nothing. Where the system tells no start, the program its
// number runs decides, as before.
TEST_F(LockFile, AHolderIsTheProcessOfItsNumberOnlyWhileItIsTheOneThatStartedThen) {
    SetJobLockProcessStarts([](qint64 pid) {
        return pid == QCoreApplication::applicationPid() ? QByteArray("133792054000000001") : QByteArray();
    });
    {
        JobLock own;
        ASSERT_EQ(own.acquire(job).result, Result::Locked);
        const QByteArray text = bytesOf(lock);
        if (!text.contains("ofd-lock")) GTEST_SKIP() << "this file system takes no system lock";
        EXPECT_TRUE(text.endsWith("\n133792054000000001\n")) << text.constData();
        EXPECT_EQ(text.count('\n'), 9);
    }
    SetJobLockProcessStarts(nullptr);
    SKIP_UNLESS_LINUX("fork");
    OtherProcess other;  // runs this program
    ASSERT_GT(other.pid(), 0);
    const QByteArray written = "133792054000000002";
    struct Case {
        const char* name;
        QByteArray started;  // as the system tells it now
        bool holds;
    };
    const Case cases[] = {
        {"the process that started then", written, true},
        {"a later process of its number", "133792054999999999", false},
        {"the system tells no start", {}, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetJobLockSystemLocks(true);
        const QString j = path(QStringLiteral("S%1").arg(i++));
        const QString l = JobLockPath(j);
        put(l, plantCrashLeft(l, other.pid()) + written + '\n');
        // Where no system lock is taken, the text alone tells.
        SetJobLockSystemLocks(false);
        SetJobLockProcessStarts([&](qint64 pid) { return pid == other.pid() ? c.started : QByteArray(); });
        JobLock a;
        const JobLock::Outcome got = a.acquire(j);
        EXPECT_EQ(got.result, c.holds ? Result::HeldElsewhere : Result::Locked);
        if (c.holds) {
            EXPECT_EQ(got.held, JobLock::Holder::Alive);
            EXPECT_EQ(got.holder,
                      QStringLiteral("コンピュータ「%1」のプロセス %2").arg(QString::fromUtf8(host)).arg(other.pid()));
        }
    }
}

// A lock cut short, where the file system takes no system lock, names no
// readable holder.
TEST_F(LockFile, AnUnreadableLockFromTheFutureIsStaleOnceSeenUnchangedLongEnough) {
    // The clock was set back after a power cut.
    SetJobLockSystemLocks(false);
    useClock();
    put(lock, "4");
    setModified(lock, 3600);
    JobLock a;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    now += kUnreadableLockStaleSeconds * 1000;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    // Written to meanwhile: it is seen anew.
    put(lock, "42");
    setModified(lock, 3600);
    now += 1;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    now += kUnreadableLockStaleSeconds * 1000;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    now += 1;
    EXPECT_EQ(a.acquire(job).result, Result::Locked);
}

TEST_F(LockFile, LeavingLeavesALockRewrittenInPlaceByAnotherHolder) {
    SKIP_UNLESS_LINUX("inode numbers");
    JobLock mine;
    ASSERT_EQ(mine.acquire(job).result, Result::Locked);
    const quint64 inode = inodeOf(lock);
    const QByteArray theirs = "999999\nvardenel\n" + host + "\n";
    put(lock, theirs);
    ASSERT_EQ(inodeOf(lock), inode);
    mine.release();
    EXPECT_EQ(bytesOf(lock), theirs);
}

TEST_F(LockFile, AnotherWindowsRemovalStopsATakeoverUntilItIsLeftOverLongEnough) {
    useClock();
    put(lock, "");
    setModified(lock, -3600);
    put(remover, "");
    JobLock a;
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    EXPECT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(QFile::exists(remover));
    // Left by a window that ended while removing: by its age, or, with the
    // clock set back since, once seen unchanged long enough.
    setModified(remover, 3600);
    EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere);
    now += kUnreadableLockStaleSeconds * 1000 + 1;
    EXPECT_EQ(a.acquire(job).result, Result::Locked);
    EXPECT_FALSE(QFile::exists(remover));
    a.release();
    put(lock, "");
    setModified(lock, -3600);
    put(remover, "");
    setModified(remover, -3600);
    EXPECT_EQ(a.acquire(job).result, Result::Locked);
    EXPECT_FALSE(QFile::exists(remover));
}

TEST_F(LockFile, AStaleLockIsRemovedOnlyIfItIsStillTheOneJudged) {
    SKIP_UNLESS_LINUX("inode numbers");
    // Another window swaps the lock between this one's judging it and
    // removing it.
    const QByteArray theirs = "4242\nvardenel\nother-computer\n";
    const QString fresh = path(QStringLiteral("fresh"));
    struct Swap {
        const char* name;
        bool newFile;
        QByteArray bytes;
    };
    const Swap swaps[] = {
        {"a new file of another holder", true, theirs},
        {"a new file as spoiled and as old (only its inode differs)", true, ""},
        {"rewritten in place, as spoiled and as old (only its bytes differ)", false, "x"},
    };
    const time_t old = ::time(nullptr) - 3600;
    for (const Swap& s : swaps) {
        put(lock, "");
        setModifiedAt(lock, old);
        quint64 swapped = 0;
        SetWriteFaultHook([&](const QString& p, WriteStep step, int) {
            if (p == remover && step == WriteStep::Open && !swapped) {
                put(s.newFile ? fresh : lock, s.bytes);
                setModifiedAt(s.newFile ? fresh : lock, old);
                if (s.newFile) RenameOver(fresh, lock);
                swapped = inodeOf(lock);
            }
            return true;
        });
        JobLock a;
        EXPECT_EQ(a.acquire(job).result, Result::HeldElsewhere) << s.name;
        SetWriteFaultHook(nullptr);
        EXPECT_NE(swapped, 0u) << s.name;
        EXPECT_EQ(inodeOf(lock), swapped) << s.name;
        EXPECT_EQ(bytesOf(lock), s.bytes) << s.name;
        EXPECT_FALSE(QFile::exists(remover)) << s.name;
        QFile::remove(lock);
    }
}

}  // namespace

// A pipe at the lock's name or at the job file's is never opened, not even
// without blocking: a program blocked writing into it stays blocked through
// a pick, a start's sweep of left locks and a read of the job's files.
TEST_F(LockFile, APipeAtALocksOrAJobFilesNameIsNeverOpened) {
    SKIP_UNLESS_LINUX("named pipes and symbolic links");
    for (const bool atLock : {true, false}) {
        SCOPED_TRACE(atLock ? "at the lock's name" : "at the job file's name");
        const QString pipe = atLock ? lock : job;
        if (atLock) put(job, "job");
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
        {
            const PipeWriter writer(pipe);
            const PipeWriter::Seen seen = writer.blocked();
            if (seen == PipeWriter::Seen::Unknowable) GTEST_SKIP() << "the system does not say where a process sleeps";
            ASSERT_EQ(seen, PipeWriter::Seen::Blocked);
            JobLock a;
            a.acquire(job);
            a.release();
            RemoveLeftJobLocks(dir.path(), [](const QString&) { return true; });
            EXPECT_FALSE(ReadFileBytes(pipe).ok);
            EXPECT_TRUE(writer.stillBlocked()) << "the pipe was opened";
        }
        ASSERT_EQ(::unlink(QFile::encodeName(pipe).constData()), 0);
        QFile::remove(job);
        QFile::remove(lock);
    }
}

// A colleague's window has the job open, its job file 0600 (umask 077), and
// the lock file was deleted by hand: the job file this user cannot open is
// never taken for free. The pick and the delete are refused, naming its
// owner, and nothing is removed.
TEST_F(LockFile, AJobFileThisUserCannotOpenIsNeverTakenForFree) {
    SKIP_UNLESS_LINUX("other uids");
    put(job, "job");
    ASSERT_EQ(::chmod(QFile::encodeName(job).constData(), 0600), 0);
    if (!GiveToColleague(job)) GTEST_SKIP() << "giving a file to another user needs the administrator";
    {
        LikeAnotherUser me;
        ASSERT_TRUE(me.active());
        JobLock a;
        const JobLock::Outcome got = a.acquire(job);
        EXPECT_EQ(got.result, Result::HeldElsewhere);
        EXPECT_EQ(got.held, JobLock::Holder::Unreadable);
        EXPECT_TRUE(got.onJobFile);
        EXPECT_EQ(got.owner, ColleagueName());
        EXPECT_FALSE(a.holds(job));
    }
    EXPECT_EQ(bytesOf(job), "job");
    EXPECT_FALSE(QFile::exists(lock));
}

// A job file, or the item files' folder, that this user may not read
// (a colleague's, made under umask 077) is refused with words that say so,
// whose it is and what to ask of them; never with advice to save it again
// in another encoding, which this user cannot do and which would not help.
TEST(UnreadableByThisUser, AFileOrFolderThisUserMayNotReadNamesItsOwner) {
    SKIP_UNLESS_LINUX("other uids");
    QTemporaryDir dir;
    State() = AppState{};
    State().ProgramFolder = dir.path();
    const QString job = QDir(dir.path()).filePath("J"), item = JobFilesOf("J")[1];
    ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
    put(job, " 1 \r\n");
    put(item, "x\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(job).constData(), 0600), 0);
    if (!GiveToColleague(job) || !GiveToColleague(DataFileFolder())) GTEST_SKIP() << "needs the administrator";
    ASSERT_EQ(::chmod(QFile::encodeName(DataFileFolder()).constData(), 0700), 0);
    {
        LikeAnotherUser me;
        ASSERT_TRUE(me.active());
        const TextReadResult j = ReadJobText(job);
        EXPECT_FALSE(j.ok);
        EXPECT_EQ(j.error, QStringLiteral("ファイルを開けません。\nこのユーザーには、このファイルを読み取る権限がありません"
                                          "（所有者：ユーザー「%1」）。\nユーザー「%1」か管理者に、このファイルを"
                                          "このユーザーが読み取れるようにしてもらってから、件名を開き直してください。"
                                          "それまでは計算結果の保存も削除もできません。")
                               .arg(ColleagueName()));
        const TextReadResult i = ReadJobText(item);
        EXPECT_FALSE(i.ok);
        EXPECT_TRUE(i.error.contains(QStringLiteral("フォルダ「%1」を読み取る権限がありません（所有者：ユーザー「%2」）")
                                         .arg(DataFileFolder(), ColleagueName())))
            << i.error.toStdString();
        EXPECT_FALSE(i.error.contains(QStringLiteral("Shift_JIS")));
        EXPECT_EQ(UnreadableFileWayOut(job, QStringLiteral("計算結果の保存")),
                  j.error.mid(j.error.indexOf('\n') + 1)
                      .replace(QStringLiteral("件名を開き直してください。"),
                               QStringLiteral("もう一度「計算結果の保存」をクリックしてください。")));
    }
    ::chmod(QFile::encodeName(DataFileFolder()).constData(), 0755);
    State() = AppState{};
}
