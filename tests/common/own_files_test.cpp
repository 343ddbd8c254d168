// The record of the program's own files is never lost: not where its lock
// file cannot be opened, not by a note put in place over another, not by
// notes ordered by a disk's coarse clock, not by a store cut short after its
// files took their names; a take-back forgets only the engineer's answers,
// and where the data folder takes nothing, this start forgets.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/cp932.h"
#include "common/durable_write.h"
#include "common/journal.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "job/file_guard.h"
#include "job/job_file.h"
#include "job/job_lock.h"
#include "job/own_files.h"
#include "scratch_files.h"
#include "support/file_attribute.h"
#include "support/fake_dialogs.h"
#include "support/flock_holder.h"

namespace {

QByteArray sha(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
QByteArray digestOfNumber(int n) { return sha(QByteArray::number(n)); }

QString lockIn(const QString& folder) { return QDir(folder).filePath(QString::fromLatin1(kOwnFilesLockName)); }
QString recordIn(const QString& folder) { return QDir(folder).filePath(QString::fromLatin1(kOwnFilesRecordName)); }

QStringList notesIn(const QString& folder) {
    QStringList notes;
    const QString name = QString::fromLatin1(kOwnFilesRecordName);
    for (const QString& n : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (durable::ownSideNameTarget(n, "note") == name) notes << QDir(folder).filePath(n);
    return notes;
}

// Whether the message asks how to read a file valid both ways.
bool AsksHowToRead(const MessageRequest& m) { return m.text.contains(QStringLiteral("としても UTF-8 としても読めるため")); }

// Captions engineers write whose CP932 bytes are UTF-8 too (the last two
// from the lookalikes of tests/data/captions).
const char* const kBothWays[] = {"茗荷谷", "槇山", "凜冽", "凜々"};

// The lines of a store of job's file and its purlin item file, each with the
// caption.
std::vector<FileChange> storeOf(const QString& job, const QString& caption) {
    const QStringList files = JobFilesOf(job);
    return {{files[0], false, {QStringLiteral(" 1 "), caption}}, {files[1], false, {caption, QStringLiteral("0.5")}}};
}

// Waits for a child at most seconds; false (and the child killed) past that.
bool reaped(pid_t pid, int seconds, int* status) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
        if (::waitpid(pid, status, WNOHANG) == pid) return true;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, status, 0);
    return false;
}

// Another program holding the record's lock, for at most seconds.
std::unique_ptr<FlockHolder> heldElsewhere(const QString& folder, unsigned seconds) {
    return std::make_unique<FlockHolder>(lockIn(folder), false, seconds);
}

// Runs each task in a process of its own, all let go at the same instant;
// whether every one ended well within seconds.
bool atOnce(const std::vector<std::function<bool()>>& tasks, int seconds) {
    int go[2];
    if (::pipe(go) != 0) return false;
    std::vector<pid_t> children;
    for (size_t index = 0; index < tasks.size(); ++index) {
        const auto& task = tasks[index];
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Random names of its own, as a program started apart has: a fork
            // goes on with the parent's sequence, so each starts far into it.
            for (size_t skip = 0; skip < index * 100000; ++skip) QRandomGenerator::global()->generate();
            ::close(go[1]);
            char c;
            while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(task() ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    bool all = true;
    for (const pid_t pid : children) {
        int status = 0;
        all = reaped(pid, seconds, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0 && all;
    }
    return all;
}

// A data folder of the test's own scratch folder, as the program's.
class OwnFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
    }
    void TearDown() override {
        SetWriteFaultHook(nullptr);
        SetOwnFilesBetweenReads(nullptr);
        State() = AppState{};
    }
    QTemporaryDir scratch;
    const QString folder = [this] {
        State() = AppState{};
        State().ProgramFolder = QDir(scratch.path()).filePath("data");
        return State().ProgramFolder;
    }();
    FakeUi ui;
};

const QString kLockCannotOpen = QStringLiteral(
    "データフォルダ「%1」の「.vardenel-own-files-lock」を開けません。"
    "文字コードの答えの記録「.vardenel-own-files」を書き換えるときに使うファイルです。"
    "開けないあいだは、記録を書き換えるかわりにそばにメモを残すため、"
    "メモが増えるにつれて件名を開くのも保存するのも遅くなります。\n"
    "「.vardenel-own-files-lock」を削除するか、名前を変えてください（フォルダやシンボリックリンクのときも同じです）。"
    "ほかのユーザーのファイルで削除できないときは、そのユーザーか管理者に削除してもらってください。"
    "そのあと記録を書き換えるときに、メモは記録にまとめられます。");

// What stands at the lock's name, made by someone else, and how the engineer
// follows the message's advice.
struct LockInTheWay {
    const char* what;
    std::function<bool(const QString& lock)> make;
    std::function<bool(const QString& lock)> follow;
};

}  // namespace

// With the lock's name taken by what cannot be opened, two windows storing
// captions that read both ways at the same instant, ten rounds, leave every
// job known at a new start: the record is never rewritten without its lock,
// so each note waits beside it. What is at the name stays. The message comes
// once a start; its advice followed, the next note folds every note in.
TEST_F(OwnFilesTest, ALockFileThatCannotBeOpenedLosesNoStoreAndIsSaidOnce) {
    const LockInTheWay cases[] = {
        {"a dangling link", [](const QString& lock) { return QFile::link(lock + ".gone", lock); },
         [](const QString& lock) { return QFile::remove(lock); }},
        {"a folder", [](const QString& lock) { return QDir().mkdir(lock); },
         [](const QString& lock) { return QDir().rename(lock, lock + ".old"); }},
        // As root a 0600 file of another user opens: the open refused as it
        // would be for the colleague.
        {"another user's 0600 file",
         [](const QString& lock) {
             QFile f(lock);
             if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) return false;
             SetWriteFaultHook([lock](const QString& p, WriteStep step, int) {
                 if (p != lock || step != WriteStep::Open) return true;
                 errno = EACCES;
                 return false;
             });
             return true;
         },
         [](const QString& lock) {
             SetWriteFaultHook(nullptr);
             return QFile::remove(lock);
         }},
    };
    for (const LockInTheWay& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir here;
        State().ProgramFolder = here.path();
        ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
        const QString lock = lockIn(here.path());
        ASSERT_TRUE(c.make(lock));
        std::map<QString, QByteArray> stored;
        for (int round = 0; round < 10; ++round) {
            std::vector<std::function<bool()>> windows;
            for (const QString& job : {QStringLiteral("A"), QStringLiteral("B")}) {
                const QString caption = QString::fromUtf8(kBothWays[round % 4]) + QString::number(round) + job;
                windows.push_back([job, caption] {
                    State().JobName = job;
                    return CommitFiles(JobFilesOf(job)[0] + ".commit", storeOf(job, caption)).ok();
                });
            }
            ASSERT_TRUE(atOnce(windows, 20)) << round;
            for (const QString& job : {QStringLiteral("A"), QStringLiteral("B")})
                for (const QString& file : JobFilesOf(job).mid(0, 2)) {
                    const QByteArray bytes = bytesOf(file);
                    ASSERT_EQ(EncodingOf(bytes), TextEncoding::Either) << file.toStdString();
                    EXPECT_TRUE(IsOwnVersion(file, sha(bytes))) << round << " " << file.toStdString();
                }
        }
        EXPECT_TRUE(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock));
        EXPECT_FALSE(QFileInfo::exists(recordIn(here.path())));

        // Said once a start, naming the file and the folder.
        ASSERT_TRUE(NoteOwnVersion(JobFilesOf("A")[0], digestOfNumber(1)));
        ASSERT_TRUE(NoteOwnVersion(JobFilesOf("A")[0], digestOfNumber(2)));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, kLockCannotOpen.arg(here.path()));
        ui.shown.clear();

        ASSERT_TRUE(c.follow(lock));
        ASSERT_TRUE(NoteOwnVersion(JobFilesOf("B")[0], digestOfNumber(3)));
        EXPECT_TRUE(notesIn(here.path()).isEmpty());
        for (const QString& job : {QStringLiteral("A"), QStringLiteral("B")})
            for (const QString& file : JobFilesOf(job).mid(0, 2)) EXPECT_TRUE(IsOwnVersion(file, sha(bytesOf(file))));
        EXPECT_TRUE(IsOwnVersion(JobFilesOf("A")[0], digestOfNumber(2)));
        EXPECT_TRUE(bytesOf(recordIn(here.path())).contains(digestOfNumber(3).toHex()));
        EXPECT_TRUE(ui.shown.empty());
    }
}

// The lock file the program makes opens for a colleague sharing the folder,
// whatever the umask of the one who made it.
TEST_F(OwnFilesTest, TheLockFileMadeOpensForEveryUser) {
    const mode_t was = ::umask(077);
    const bool noted = NoteOwnVersion(QDir(folder).filePath("J"), digestOfNumber(1));
    ::umask(was);
    ASSERT_TRUE(noted);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(lockIn(folder)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// While another program holds the record's lock, a thousand notes from ten
// windows at once are each kept under a name no other note has, on a disk
// whose rename refuses to replace and on one like exFAT (no such rename, no
// hard links); none waits long for the lock, and the next note that gets it
// folds them all in.
TEST_F(OwnFilesTest, AThousandNotesWhileTheLockIsHeldLoseNone) {
    for (const bool exFat : {false, true}) {
        SCOPED_TRACE(exFat ? "like exFAT" : "a rename that refuses to replace");
        QTemporaryDir here;
        State().ProgramFolder = here.path();
        if (exFat)
            SetWriteFaultHook([](const QString& path, WriteStep step, int) {
                // The note made beside its name meets the disk as it takes it.
                const bool made = QFileInfo(path).fileName().endsWith(QLatin1String(".tmp"));
                if ((step == WriteStep::Rename && made) || step == WriteStep::Link) {
                    errno = step == WriteStep::Link ? EPERM : EINVAL;
                    return false;
                }
                return true;
            });
        auto other = heldElsewhere(here.path(), 60);
        ASSERT_TRUE(other->holds());
        QElapsedTimer took;
        took.start();
        std::vector<std::function<bool()>> windows;
        for (int w = 0; w < 10; ++w)
            windows.push_back([&here, w] {
                for (int i = 0; i < 100; ++i)
                    if (!NoteOwnVersion(QDir(here.path()).filePath(QStringLiteral("F%1").arg(w * 100 + i)),
                                        digestOfNumber(w * 100 + i)))
                        return false;
                return true;
            });
        ASSERT_TRUE(atOnce(windows, 50));
        EXPECT_LT(took.elapsed(), 30000);
        EXPECT_EQ(notesIn(here.path()).size(), 1000);
        other->end();
        SetWriteFaultHook(nullptr);
        ASSERT_TRUE(NoteOwnVersion(QDir(here.path()).filePath("G"), digestOfNumber(5000)));
        EXPECT_TRUE(notesIn(here.path()).isEmpty());
        const QByteArray record = bytesOf(recordIn(here.path()));
        int known = 0;
        for (int n = 0; n < 1000; ++n)
            known += record.contains(digestOfNumber(n).toHex() + "\tF" + QByteArray::number(n) + "\n");
        EXPECT_EQ(known, 1000);
        // Nothing a move of a note began is left beside the record.
        EXPECT_EQ(QDir(here.path()).entryList(QDir::Files | QDir::Hidden).size(), 2)
            << QDir(here.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    }
}

// Six versions of one job noted beside the record within one second, on a
// disk whose clock keeps whole seconds or shows the notes in another order:
// folded in by the stamps the program wrote, the newest four are kept.
TEST_F(OwnFilesTest, NotesAreFoldedInInTheOrderTheyWereMadeWhateverTheirFilesTimes) {
    const QString job = QDir(folder).filePath("J");
    put(job, "x");
    {
        auto other = heldElsewhere(folder, 30);
        ASSERT_TRUE(other->holds());
        for (int n = 0; n < 6; ++n) ASSERT_TRUE(NoteOwnVersion(job, digestOfNumber(n)));
        const QStringList notes = notesIn(folder);
        ASSERT_EQ(notes.size(), 6);
        // The newest note the oldest by its time, all within one second.
        const time_t second = ::time(nullptr) - 10;
        for (const QString& note : notes) {
            int n = 0;
            while (n < 6 && !bytesOf(note).contains(digestOfNumber(n).toHex())) ++n;
            const timeval times[2] = {{second, 900000 - n * 100000}, {second, 900000 - n * 100000}};
            ASSERT_EQ(::utimes(QFile::encodeName(note).constData(), times), 0);
        }
    }
    put(QDir(folder).filePath("K"), "x");
    ASSERT_TRUE(NoteOwnVersion(QDir(folder).filePath("K"), digestOfNumber(9)));
    ASSERT_TRUE(notesIn(folder).isEmpty());
    for (int n = 0; n < 6; ++n) EXPECT_EQ(IsOwnVersion(job, digestOfNumber(n)), n >= 2) << n;
}

// A read takes the notes before the record: a note folded in between its two
// reads is in the record by then.
TEST_F(OwnFilesTest, AReadBetweenItsTwoReadsMissesNoNoteFoldedInMeanwhile) {
    const QString job = QDir(folder).filePath("J"), other = QDir(folder).filePath("K");
    put(job, "x");
    put(other, "x");
    auto held = heldElsewhere(folder, 30);
    ASSERT_TRUE(held->holds());
    ASSERT_TRUE(NoteOwnVersion(job, digestOfNumber(1)));
    ASSERT_EQ(notesIn(folder).size(), 1);
    SetOwnFilesBetweenReads([&] {
        SetOwnFilesBetweenReads(nullptr);
        held.reset();
        ASSERT_TRUE(NoteOwnVersion(other, digestOfNumber(2)));
    });
    EXPECT_TRUE(IsOwnVersion(job, digestOfNumber(1)));
    EXPECT_TRUE(notesIn(folder).isEmpty());
}

// A store of captions that read both ways, killed at each step from its first
// write to its last (before its files take their names, between them, after
// them, while the record is rewritten), is known at the next start, or was
// not made. So with the record's lock free, and held by another program.
TEST_F(OwnFilesTest, AStoreKilledAtAnyStepIsKnownAtTheNextStartOrWasNotMade) {
    for (const bool lockHeld : {false, true}) {
        SCOPED_TRACE(lockHeld ? "the lock held" : "the lock free");
        int steps = 0;
        for (int killAt = 1;; ++killAt) {
            ASSERT_LT(killAt, 200);
            QTemporaryDir here;
            State().ProgramFolder = here.path();
            State().JobName = QStringLiteral("J");
            ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
            const QStringList files = JobFilesOf("J").mid(0, 2);
            ASSERT_TRUE(CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[0]))).ok());
            std::vector<QByteArray> before;
            for (const QString& f : files) before.push_back(bytesOf(f));
            // Longer than the store is waited for: a store that waits on
            // the lock fails the test.
            std::unique_ptr<FlockHolder> other;
            if (lockHeld) other = heldElsewhere(here.path(), 60);
            const pid_t pid = ::fork();
            if (pid == 0) {
                int step = 0;
                // Killed there, as the process ends at a power cut.
                SetWriteFaultHook([&step, killAt](const QString&, WriteStep, int) {
                    if (++step == killAt) ::_exit(9);
                    return true;
                });
                const bool ok = CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[3]))).ok();
                for (const QString& f : files) NoteFileWritten(f);
                ::_exit(ok ? 0 : 1);
            }
            int status = 0;
            ASSERT_TRUE(reaped(pid, 20, &status)) << "killed at " << killAt;
            ASSERT_TRUE(WIFEXITED(status));
            other.reset();
            // The next start: a new process knows only what is on disk.
            auto known = [&](const char* when) {
                for (qsizetype i = 0; i < files.size(); ++i) {
                    const QByteArray now = bytesOf(files[i]);
                    if (now == before[size_t(i)]) continue;
                    EXPECT_TRUE(IsOwnVersion(files[i], sha(now)))
                        << when << " killed at " << killAt << " " << files[i].toStdString();
                }
            };
            known("as left");
            ResolveCutCommit(files[0] + ".commit", JobFilesOf("J"));
            known("undone");
            if (WEXITSTATUS(status) == 0) break;
            ASSERT_EQ(WEXITSTATUS(status), 9);
            steps = killAt;
        }
        EXPECT_GE(steps, 6);
    }
}

// What this start could not keep (the folder took no new file) is known in
// it, and written with the next note the folder takes, in the record or in a
// note beside it: a later start knows it too.
TEST_F(OwnFilesTest, WhatThisStartCouldNotKeepIsWrittenWithTheNextNote) {
    for (const bool lockHeld : {false, true}) {
        SCOPED_TRACE(lockHeld ? "the lock held" : "the lock free");
        QTemporaryDir here;
        State().ProgramFolder = here.path();
        const QString job = QDir(here.path()).filePath("J");
        put(job, "x");
        ASSERT_TRUE(NoteOwnVersion(job, digestOfNumber(0)));
        // As a read-only disk: the lock file there opens, nothing new is made.
        SetWriteFaultHook([](const QString& p, WriteStep step, int) {
            const QString name = QFileInfo(p).fileName();
            if (step != WriteStep::Open || !name.startsWith(QString::fromLatin1(kOwnFilesRecordName)) ||
                name == QString::fromLatin1(kOwnFilesLockName))
                return true;
            errno = EROFS;
            return false;
        });
        EXPECT_FALSE(NoteOwnVersion(job, digestOfNumber(1)));
        EXPECT_FALSE(ForgetOwnVersions({job}));
        EXPECT_TRUE(IsOwnVersion(job, digestOfNumber(1)));
        SetWriteFaultHook(nullptr);
        std::unique_ptr<FlockHolder> other;
        if (lockHeld) other = heldElsewhere(here.path(), 30);
        ASSERT_TRUE(NoteOwnVersion(QDir(here.path()).filePath("K"), digestOfNumber(2)));
        QByteArray onDisk = bytesOf(recordIn(here.path()));
        for (const QString& note : notesIn(here.path())) onDisk += bytesOf(note);
        EXPECT_TRUE(onDisk.contains(digestOfNumber(1).toHex()));
        EXPECT_TRUE(onDisk.contains(digestOfNumber(0).toHex()));
        EXPECT_TRUE(onDisk.contains("\tforget\t") || !lockHeld);
    }
}

// The take-back forgets the engineer's answers and the lines of a record of
// the first version (which cannot tell them from the program's own), never
// what the program wrote: its bytes put back from a copy open without a
// question. A record of the first version is read, and kept when rewritten.
TEST_F(OwnFilesTest, ATakeBackForgetsOnlyAnswers) {
    const QString job = QDir(folder).filePath("J");
    put(job, "x");
    put(recordIn(folder), "Vardenel own files 1\n" + digestOfNumber(7).toHex() + "\tJ\n");
    EXPECT_TRUE(IsOwnVersion(job, digestOfNumber(7)));
    ASSERT_TRUE(NoteOwnVersion(job, digestOfNumber(1)));
    ASSERT_TRUE(NoteOwnVersion(job, digestOfNumber(2), OwnVersion::Answered));
    EXPECT_TRUE(IsOwnVersion(job, digestOfNumber(7)));
    EXPECT_TRUE(bytesOf(recordIn(folder)).startsWith("Vardenel own files 2\n"));
    ASSERT_TRUE(ForgetOwnVersions({job}));
    for (const auto& [n, known] : {std::pair{7, false}, {1, true}, {2, false}})
        EXPECT_EQ(IsOwnVersion(job, digestOfNumber(n)), known) << n;
    // An answer given after the take-back holds.
    ASSERT_TRUE(NoteOwnVersion(job, digestOfNumber(3), OwnVersion::Answered));
    EXPECT_TRUE(IsOwnVersion(job, digestOfNumber(3)));
}

// In a data folder that takes no change at all (immutable, which refuses
// root too), a mistaken はい of this start is taken back in the same window:
// the job is asked about again.
TEST_F(OwnFilesTest, AMistakenYesInAFolderThatTakesNoChangeIsTakenBackInTheSameStart) {
    State().JobName = QStringLiteral("J");
    const QString job = JobFilePathFor("J");
    put(job, " 1 \r\n" + EncodeCp932(QString::fromUtf8(kBothWays[1])).value() + "\r\n");
    JobLock lock;
    ASSERT_EQ(lock.acquire(job).result, JobLock::Result::Locked);
    if (!SetFileAttribute(folder, FS_IMMUTABLE_FL, true)) GTEST_SKIP() << "the file system keeps no attributes";
    struct Cleared {
        QString folder;
        ~Cleared() { SetFileAttribute(folder, FS_IMMUTABLE_FL, false); }
    } cleared{folder};
    ui.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(ReadJobText(job).ok);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
    EXPECT_TRUE(ReadJobText(job).ok);
    EXPECT_EQ(ui.shown.size(), 1u);
    AskAgainAbout({job});
    ui.answers = {MsgAnswer::No};
    EXPECT_FALSE(ReadJobText(job).ok);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(AsksHowToRead(ui.shown[1]));
    EXPECT_TRUE(notesIn(folder).isEmpty());
}
