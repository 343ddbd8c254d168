// What the program knows of a job's own files is kept with the job, in the
// same command as its files: a store cut short at any step is known at the
// next start; the file takes the job file's group and permissions; what lies
// at its name is never opened or written over; the folder-wide record of
// earlier versions is read and never written; a take-back forgets the
// engineer's answers and what was written from them, and holds over that
// record; where the data folder takes nothing, this start forgets.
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
#include <optional>
#include <vector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include "common/cp932.h"
#include "common/durable_write.h"
#include "common/journal.h"
#include "common/state.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "job/file_guard.h"
#include "job/job_delete.h"
#include "job/job_file.h"
#include "job/job_lock.h"
#include "job/own_files.h"
#include "scratch_files.h"
#include "support/file_attribute.h"
#include "support/fake_dialogs.h"
#include "support/flock_holder.h"
#include "support/pipe_writer.h"

namespace {

QByteArray sha(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
QByteArray digestOfNumber(int n) { return sha(QByteArray::number(n)); }

// The folder-wide record an earlier version of the program kept.
QString recordIn(const QString& folder) { return QDir(folder).filePath(".vardenel-own-files"); }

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

// A data folder of the test's own scratch folder, as the program's.
class OwnFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
    }
    void TearDown() override {
        SetWriteFaultHook(nullptr);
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

// The job's own-files file as lines.
QStringList ownLines(const QString& job) {
    return QString::fromLatin1(bytesOf(OwnFilesPathFor(job))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// A record of the first or second version of the program.
QByteArray earlierRecord(const std::vector<std::tuple<const char*, QByteArray, const char*>>& lines) {
    QByteArray b = "Vardenel own files 2\n";
    int n = 0;
    for (const auto& [kind, digest, file] : lines)
        b += QByteArray::number(1700000000000000000LL + ++n).rightJustified(20, '0') + ".0000000001.0000000001\t" +
             kind + '\t' + digest.toHex() + '\t' + file + '\n';
    return b;
}

}  // namespace

// A store of captions that read both ways, killed at each step from its first
// write to its last, is known at the next start, or was not made: the job's
// own-files file changes under the store's journal. So on a disk with hard
// links and on one like exFAT (none).
TEST_F(OwnFilesTest, AStoreKilledAtAnyStepIsKnownAtTheNextStartOrWasNotMade) {
    for (const bool exFat : {false, true}) {
        SCOPED_TRACE(exFat ? "like exFAT" : "hard links");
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
            const pid_t pid = ::fork();
            if (pid == 0) {
                int step = 0;
                // Killed there, as the process ends at a power cut.
                SetWriteFaultHook([&step, killAt, exFat](const QString&, WriteStep s, int) {
                    if (++step == killAt) ::_exit(9);
                    if (exFat && s == WriteStep::Link) {
                        errno = EPERM;
                        return false;
                    }
                    return true;
                });
                const bool ok = CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[3]))).ok();
                for (const QString& f : files) NoteFileWritten(f);
                ::_exit(ok ? 0 : 1);
            }
            int status = 0;
            ASSERT_TRUE(reaped(pid, 20, &status)) << "killed at " << killAt;
            ASSERT_TRUE(WIFEXITED(status));
            // The next start: a new process knows only what is on disk.
            auto known = [&](const char* when) {
                for (qsizetype i = 0; i < files.size(); ++i) {
                    const QByteArray now = bytesOf(files[i]);
                    EXPECT_TRUE(IsOwnVersion(files[i], sha(now)))
                        << when << " killed at " << killAt << " " << files[i].toStdString();
                }
            };
            known("as left");
            ResolveCutCommit(files[0] + ".commit", AllJobFilesOf("J"));
            known("undone");
            if (WEXITSTATUS(status) == 0) break;
            ASSERT_EQ(WEXITSTATUS(status), 9);
            steps = killAt;
        }
        EXPECT_GE(steps, 10);
    }
}

// The folder-wide record of an earlier version, and its notes, are read and
// never written or removed; the job's lines in it move into the job's own
// file at its next store, older than all this version writes. An older copy
// rewriting the record with only its own lines then costs this version
// nothing, and a take-back made here stays taken back whatever the record
// says again.
TEST_F(OwnFilesTest, TheFolderWideRecordIsReadNeverWrittenAndAnOlderCopysRewriteCostsNothing) {
    State().JobName = QStringLiteral("J");
    JobLock lock;
    ASSERT_EQ(lock.acquire(JobFilePathFor("J")).result, JobLock::Result::Locked);
    const QStringList files = JobFilesOf("J");
    const QString item = QStringLiteral("DataFile/J") + QString::fromUtf8(DesignItems()[0].fileSuffix);
    ASSERT_EQ(QFileInfo(files[1]).fileName(), QFileInfo(item).fileName());
    const QByteArray itemName = item.toUtf8();
    const QByteArray record = earlierRecord({{"written", digestOfNumber(1), "J"},
                                             {"written", digestOfNumber(2), "J"},
                                             {"written", digestOfNumber(3), "J"},
                                             {"written", digestOfNumber(4), "J"},
                                             {"answer", digestOfNumber(5), itemName.constData()}});
    put(recordIn(folder), record);
    const QString note = QDir(folder).filePath(durable::ownSideName(".vardenel-own-files", 0x0042, "note"));
    const QByteArray noted = earlierRecord({{"written", digestOfNumber(6), "K"}});
    put(note, noted);
    for (const int n : {1, 4}) EXPECT_EQ(KnownVersion(files[0], digestOfNumber(n)), OwnVersion::Written) << n;
    EXPECT_EQ(KnownVersion(files[1], digestOfNumber(5)), OwnVersion::Answered);

    // Four stores of the job file by this version: each known, none pushed
    // out by the record's lines, which are older.
    std::vector<QByteArray> stored;
    for (int i = 0; i < 4; ++i) {
        const std::vector<FileChange> jobFile{storeOf("J", QString::fromUtf8(kBothWays[i]))[0]};
        ASSERT_TRUE(CommitFiles(files[0] + ".commit", jobFile).ok());
        stored.push_back(sha(bytesOf(files[0])));
    }
    EXPECT_EQ(bytesOf(recordIn(folder)), record);
    EXPECT_EQ(bytesOf(note), noted);
    EXPECT_TRUE(ownLines("J").contains(QStringLiteral("moved")));
    // The older copy rewrites the record with only its lines, the notes removed.
    put(recordIn(folder), "Vardenel own files 1\n" + digestOfNumber(9).toHex() + "\tK\n");
    ASSERT_TRUE(QFile::remove(note));
    for (const QByteArray& d : stored) EXPECT_EQ(KnownVersion(files[0], d), OwnVersion::Written);
    EXPECT_EQ(KnownVersion(files[1], digestOfNumber(5)), OwnVersion::Answered);

    // Taken back here, then the older copy writes the answer into the record
    // again: it stays taken back; what the program wrote stays known.
    ASSERT_TRUE(ForgetOwnVersions({files[1]}));
    EXPECT_FALSE(IsOwnVersion(files[1], digestOfNumber(5)));
    put(recordIn(folder), record);
    EXPECT_FALSE(IsOwnVersion(files[1], digestOfNumber(5)));
    EXPECT_TRUE(IsOwnVersion(files[0], digestOfNumber(1)));
    EXPECT_EQ(bytesOf(recordIn(folder)), record);
}

// The take-back forgets the engineer's answers and what the program wrote
// from bytes read through them (a 保存 after a mistaken はい), never what it
// wrote from its own readings.
TEST_F(OwnFilesTest, ATakeBackForgetsAnswersAndWhatWasWrittenFromThem) {
    State().JobName = QStringLiteral("J");
    JobLock lock;
    ASSERT_EQ(lock.acquire(JobFilePathFor("J")).result, JobLock::Result::Locked);
    const QStringList files = JobFilesOf("J");
    put(files[0], " 1 \r\n" + EncodeCp932(QString::fromUtf8(kBothWays[1])).value() + "\r\n");
    ui.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(ReadJobText(files[0]).ok);
    ASSERT_EQ(ui.shown.size(), 1u);
    const QByteArray answered = sha(bytesOf(files[0]));
    // Stored from the answer's reading (the job file), and from the
    // program's own (a new item file).
    ASSERT_TRUE(CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[2]))).ok());
    const QByteArray fromAnswer = sha(bytesOf(files[0])), own = sha(bytesOf(files[1]));
    EXPECT_EQ(KnownVersion(files[0], fromAnswer), OwnVersion::Answered);
    EXPECT_EQ(KnownVersion(files[1], own), OwnVersion::Written);
    ASSERT_TRUE(ForgetOwnVersions(files));
    EXPECT_FALSE(IsOwnVersion(files[0], answered));
    EXPECT_FALSE(IsOwnVersion(files[0], fromAnswer));
    EXPECT_TRUE(IsOwnVersion(files[1], own));
    // An answer given after the take-back holds.
    ui.answers = {MsgAnswer::Yes};
    ForgetSeenFiles();
    ASSERT_TRUE(ReadJobText(files[0]).ok);
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(KnownVersion(files[0], fromAnswer), OwnVersion::Answered);
}

// A folder, a pipe or a link at the name of the job's own-files file is
// never opened (a program blocked writing into the pipe stays blocked) nor
// written over; the store goes on, known in this start, and says once why
// the next start may ask. Its advice followed, the next store writes what
// this start kept, also a store of nothing new.
TEST_F(OwnFilesTest, WhatLiesAtTheNameIsNeverOpenedNorWrittenOverAndIsSaidOnce) {
    struct Thing {
        const char* what;
        const char* word;
        std::function<bool(const QString&)> make;
    };
    const Thing things[] = {
        {"a folder", "フォルダ", [](const QString& p) { return QDir().mkdir(p); }},
        {"a pipe", "名前付きパイプ", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; }},
        {"a dangling link", "シンボリックリンク", [](const QString& p) { return QFile::link(p + ".gone", p); }},
    };
    for (const Thing& t : things) {
        SCOPED_TRACE(t.what);
        QTemporaryDir here;
        State().ProgramFolder = here.path();
        State().JobName = QStringLiteral("J");
        ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
        JobLock lock;
        ASSERT_EQ(lock.acquire(JobFilePathFor("J")).result, JobLock::Result::Locked);
        const QString own = OwnFilesPathFor("J");
        ASSERT_TRUE(t.make(own));
        // A program writing into the pipe, blocked until someone opens it.
        std::unique_ptr<PipeWriter> writer;
        if (std::string(t.what) == "a pipe") {
            writer = std::make_unique<PipeWriter>(own);
            const PipeWriter::Seen seen = writer->blocked();
            if (seen != PipeWriter::Seen::Unknowable) {
                ASSERT_EQ(seen, PipeWriter::Seen::Blocked);
            }
        }
        const QStringList files = JobFilesOf("J");
        std::vector<QByteArray> stored;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[i]))).ok());
            NoteFileWritten(files[0]);
            stored.push_back(sha(bytesOf(files[0])));
            EXPECT_TRUE(IsOwnVersion(files[0], stored.back()));
        }
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text,
                  QStringLiteral("件名「J」の「.J.own-files」は、ファイルではなく%1のため使えません。"
                                 "「.J.own-files」は、このプログラムが保存したファイルと文字コードの答えを覚えておくためのファイルです。"
                                 "使えないあいだは、プログラムを終了するまでしか覚えておけないため、次に起動したときに、"
                                 "このプログラムが保存したファイルについても文字コードを尋ねることがあります。\n"
                                 "「.J.own-files」をフォルダ「%2」の外に移すか、名前を変えてください。"
                                 "次に計算結果を保存するときに、覚えていることを書き込みます。")
                      .arg(QString::fromUtf8(t.word), here.path()));
        if (writer) {
            EXPECT_TRUE(writer->stillBlocked()) << "the pipe was opened";
        }
        writer.reset();
        EXPECT_TRUE(QFileInfo(own).isSymLink() || QFileInfo(own).isDir() || QFileInfo(own).exists());
        // The advice followed: moved out of the folder.
        ASSERT_EQ(::rename(QFile::encodeName(own).constData(),
                           QFile::encodeName(QDir(scratch.path()).filePath(QStringLiteral("moved%1").arg(t.word))).constData()),
                  0);
        // A store of nothing new (the case stored again as it was) writes
        // what this start kept all the same: it would be lost at the end.
        ASSERT_TRUE(CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[1]))).ok());
        NoteFileWritten(files[0]);
        ASSERT_EQ(sha(bytesOf(files[0])), stored.back());
        QByteArray written = bytesOf(own);
        for (const QByteArray& d : stored) EXPECT_TRUE(written.contains(d.toHex()));
        // And a store of a new case adds it.
        ASSERT_TRUE(CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[2]))).ok());
        NoteFileWritten(files[0]);
        written = bytesOf(own);
        for (const QByteArray& d : stored) EXPECT_TRUE(written.contains(d.toHex()));
        EXPECT_TRUE(written.contains(sha(bytesOf(files[0])).toHex()));
        EXPECT_EQ(ui.shown.size(), 1u);
        ui.shown.clear();
    }
}

// The older copy's record means what that copy meant by it: a line of its
// first format is an answer (it wrote none of another kind), its own
// take-back forgets its answers and never what it wrote, and a take-back
// here forgets every answer it holds about the file, also for a job this
// version never wrote. So after a store of this version, which moves the
// job's lines in.
TEST_F(OwnFilesTest, AnOlderCopysRecordIsReadAndTakenBackAsThatCopyMeantIt) {
    const QString item = JobFilesOf("J")[1];
    const QByteArray itemName = "DataFile/" + QFileInfo(item).fileName().toUtf8();
    auto line = [](int stamp, const char* kind, const QByteArray& digest, const QByteArray& file) {
        return QByteArray::number(1700000000000000000LL + stamp).rightJustified(20, '0') +
               ".0000000001.0000000001\t" + kind + '\t' + digest + '\t' + file + '\n';
    };
    const QByteArray second = "Vardenel own files 2\n";
    struct Row {
        const char* what;
        QByteArray record;
        bool takeBack;  // the item file's answers taken back here
        std::vector<std::pair<int, std::optional<OwnVersion>>> item;  // digests of the item file and how they are known
    };
    const Row rows[] = {
        {"an answer about a job this version never wrote, taken back",
         second + line(1, "written", digestOfNumber(1).toHex(), "J") +
             line(2, "answer", digestOfNumber(5).toHex(), itemName),
         true,
         {{5, std::nullopt}}},
        {"a line of the first format, an answer, taken back",
         "Vardenel own files 1\n" + digestOfNumber(5).toHex() + '\t' + itemName + '\n',
         true,
         {{5, std::nullopt}}},
        {"a line of the first format, not taken back",
         "Vardenel own files 1\n" + digestOfNumber(5).toHex() + '\t' + itemName + '\n',
         false,
         {{5, OwnVersion::Answered}}},
        {"the older copy's own take-back",
         second + line(1, "written", digestOfNumber(3).toHex(), itemName) +
             line(2, "answer", digestOfNumber(5).toHex(), itemName) + line(3, "forget", "-", itemName) +
             line(4, "answer", digestOfNumber(6).toHex(), itemName),
         false,
         {{3, OwnVersion::Written}, {5, std::nullopt}, {6, OwnVersion::Answered}}},
        {"two answers about one file, taken back",
         second + line(1, "answer", digestOfNumber(5).toHex(), itemName) +
             line(2, "answer", digestOfNumber(6).toHex(), itemName),
         true,
         {{5, std::nullopt}, {6, std::nullopt}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QTemporaryDir here;
        State().ProgramFolder = here.path();
        State().JobName = QStringLiteral("J");
        ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
        const QStringList files = JobFilesOf("J");
        // The job as the older copy left it: no own-files file of this version.
        put(files[0], " 1 \r\nX1\r\n");
        put(files[1], "\r\n");
        put(recordIn(here.path()), r.record);
        JobLock lock;
        ASSERT_EQ(lock.acquire(files[0]).result, JobLock::Result::Locked);
        if (r.takeBack) {
            EXPECT_TRUE(ForgetOwnVersions({files[1]}));
        }
        auto expectKnown = [&](const char* when) {
            for (const auto& [n, known] : r.item)
                EXPECT_EQ(KnownVersion(files[1], digestOfNumber(n)), known) << when << " " << n;
        };
        expectKnown("read");
        const std::vector<FileChange> jobFile{storeOf("J", QStringLiteral("X2"))[0]};
        ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), jobFile).ok());
        ASSERT_TRUE(ownLines("J").contains(QStringLiteral("moved")));
        expectKnown("moved in");
        EXPECT_EQ(bytesOf(recordIn(here.path())), r.record);
        lock.release();
    }
}

// An answer given while a store cut short waits to be undone (its journal
// names the job's own-files file) leaves that file as the cut left it: the
// undo then puts back the files as they were, keeping nothing beside them,
// and the answer, known in this start, is written by the next store.
TEST_F(OwnFilesTest, AnAnswerWhileACutStoreWaitsToBeUndoneLeavesTheJournalsFilesAlone) {
    State().JobName = QStringLiteral("J");
    const QStringList files = JobFilesOf("J");
    const QString own = OwnFilesPathFor("J"), journal = CommitJournalPath(files[0]);
    JobLock lock;
    ASSERT_EQ(lock.acquire(files[0]).result, JobLock::Result::Locked);
    ASSERT_TRUE(CommitFiles(journal, storeOf("J", QString::fromUtf8(kBothWays[0]))).ok());
    std::map<QString, QByteArray> before;
    for (const QString& f : {files[0], files[1], own}) before[f] = bytesOf(f);
    // The next store ended as the job file was to take its name.
    const pid_t pid = ::fork();
    if (pid == 0) {
        SetWriteFaultHook([&files](const QString& path, WriteStep step, int) {
            if (path == files[0] && step == WriteStep::Rename) ::_exit(9);
            return true;
        });
        CommitFiles(journal, storeOf("J", QString::fromUtf8(kBothWays[1])));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_TRUE(reaped(pid, 20, &status));
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    ASSERT_TRUE(QFileInfo::exists(journal));
    ASSERT_TRUE(bytesOf(journal).contains(".J.own-files\t"));
    const QByteArray cut = bytesOf(own);
    ASSERT_NE(cut, before[own]);

    // An editor's file of another item, asked about and answered.
    const QByteArray edited = " 1 \r\n" + EncodeCp932(QString::fromUtf8(kBothWays[2])).value() + "\r\n";
    put(files[2], edited);
    ui.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(ReadJobText(files[2]).ok);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
    EXPECT_EQ(bytesOf(own), cut);
    EXPECT_EQ(KnownVersion(files[2], sha(edited)), OwnVersion::Answered);

    const CutCommit undone = ResolveCutCommit(journal, AllJobFilesOf("J"));
    EXPECT_TRUE(undone.undone);
    EXPECT_TRUE(undone.kept.empty());
    for (const auto& [f, bytes] : before) EXPECT_EQ(bytesOf(f), bytes) << f.toStdString();
    for (const QString& dir : {folder, DataFileFolder()})
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("前")), QStringList())
            << dir.toStdString();
    EXPECT_EQ(KnownVersion(files[2], sha(edited)), OwnVersion::Answered);

    ASSERT_TRUE(CommitFiles(journal, storeOf("J", QString::fromUtf8(kBothWays[3]))).ok());
    EXPECT_TRUE(ownLines("J").join('\n').contains(QStringLiteral("\tanswer\t") + QString::fromLatin1(sha(edited).toHex()) +
                                       QLatin1Char('\t') + QFileInfo(files[2]).fileName().mid(1)))
        << ownLines("J").join('\n').toStdString();
    EXPECT_EQ(ui.shown.size(), 1u);
}

// The job's own-files file takes the job file's group and permissions,
// whatever the umask of the one who stores: whoever may read the job may
// read what the program knows of it. A new job's first store makes both
// alike.
TEST_F(OwnFilesTest, TheJobsOwnFileTakesTheJobFilesGroupAndPermissions) {
    const QStringList files = JobFilesOf("J");
    ASSERT_TRUE(CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[0]))).ok());
    const gid_t group = 4321;
    ASSERT_EQ(::chown(QFile::encodeName(files[0]).constData(), uid_t(-1), group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(files[0]).constData(), 0664), 0);
    const mode_t was = ::umask(077);
    const bool stored = CommitFiles(files[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[1]))).ok();
    ::umask(was);
    ASSERT_TRUE(stored);
    struct stat job {}, own {};
    ASSERT_EQ(::stat(QFile::encodeName(files[0]).constData(), &job), 0);
    ASSERT_EQ(::stat(QFile::encodeName(OwnFilesPathFor("J")).constData(), &own), 0);
    EXPECT_EQ(own.st_mode & 0777, 0664u);
    EXPECT_EQ(own.st_mode & 0777, job.st_mode & 0777);
    EXPECT_EQ(own.st_gid, group);
}

// Deleting a job deletes what the program knows of its files, with them.
TEST_F(OwnFilesTest, DeletingAJobDeletesItsOwnFile) {
    ASSERT_TRUE(CommitFiles(JobFilesOf("J")[0] + ".commit", storeOf("J", QString::fromUtf8(kBothWays[0]))).ok());
    ASSERT_TRUE(QFileInfo::exists(OwnFilesPathFor("J")));
    EXPECT_TRUE(DeleteJobFiles(AllJobFilesOf("J")).deleted);
    EXPECT_FALSE(QFileInfo::exists(OwnFilesPathFor("J")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// In a data folder that takes no change at all (immutable, which refuses
// root too), a mistaken はい is taken back in the same window: the job is
// asked about again. Where the data folder holds that answer, the take-back
// says it holds for this start only; where the answer was this start's
// alone, forgetting it is all there is to do.
TEST_F(OwnFilesTest, AMistakenYesInAFolderThatTakesNoChangeIsTakenBackInTheSameStart) {
    for (const bool answeredBefore : {true, false}) {
        SCOPED_TRACE(answeredBefore ? "the answer in the data folder" : "the answer of this start alone");
        QTemporaryDir here;
        State().ProgramFolder = here.path();
        State().JobName = QStringLiteral("J");
        const QString job = JobFilePathFor("J");
        put(job, " 1 \r\n" + EncodeCp932(QString::fromUtf8(kBothWays[1])).value() + "\r\n");
        JobLock lock;
        ASSERT_EQ(lock.acquire(job).result, JobLock::Result::Locked);
        ui.shown.clear();
        ui.answers = {MsgAnswer::Yes};
        if (answeredBefore) {
            ASSERT_TRUE(ReadJobText(job).ok);
            ASSERT_TRUE(QFileInfo::exists(OwnFilesPathFor("J")));
        }
        if (!SetFileAttribute(here.path(), FS_IMMUTABLE_FL, true)) GTEST_SKIP() << "the file system keeps no attributes";
        struct Cleared {
            QString folder;
            ~Cleared() { SetFileAttribute(folder, FS_IMMUTABLE_FL, false); }
        } cleared{here.path()};
        if (!answeredBefore) {
            ASSERT_TRUE(ReadJobText(job).ok);
        }
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
        EXPECT_TRUE(ReadJobText(job).ok);
        EXPECT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(AskAgainAbout({job}), !answeredBefore);
        ui.answers = {MsgAnswer::No};
        EXPECT_FALSE(ReadJobText(job).ok);
        ASSERT_EQ(ui.shown.size(), 2u);
        EXPECT_TRUE(AsksHowToRead(ui.shown[1]));
        // Its advice followed: the folder takes changes again, and the
        // take-back asked again is kept in the data folder.
        ASSERT_TRUE(SetFileAttribute(here.path(), FS_IMMUTABLE_FL, false));
        EXPECT_TRUE(AskAgainAbout({job}));
        EXPECT_FALSE(IsOwnVersion(job, sha(bytesOf(job))));
        EXPECT_FALSE(ownLines("J").join('\n').contains(QStringLiteral("\tanswer\t")));
        lock.release();
    }
}

// Two users of one group share a folder that gives new files its group
// (setgid, group-writable); one stores under umask 077, the other under 022,
// each into a job of their own whose captions read both ways, twenty rounds
// in turn, each round a process of its own (a new start): neither is ever
// asked about their own job.
TEST_F(OwnFilesTest, TwoUsersOfOneGroupStoringInTurnAreNeverAskedAboutTheirOwnJobs) {
    const gid_t group = 4321;
    // Reachable by the two users: the scratch folder and what holds it.
    ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
    for (QDir up(scratch.path()); up.cdUp() && !up.isRoot();)
        if (::access(QFile::encodeName(up.path()).constData(), F_OK) == 0) {
            struct stat st {};
            if (::stat(QFile::encodeName(up.path()).constData(), &st) == 0 && !(st.st_mode & S_IXOTH))
                GTEST_SKIP() << "the temporary folder " << up.path().toStdString() << " is closed to other users";
        }
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(DataFileFolder()).constData(), 0, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(DataFileFolder()).constData(), 02777), 0);
    struct User {
        uid_t uid;
        mode_t umask;
        const char* job;
    };
    const User users[] = {{65534, 077, "A"}, {65533, 022, "B"}};
    for (int round = 0; round < 20; ++round) {
        for (const User& u : users) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(u.uid) != 0) ::_exit(2);
                ::umask(u.umask);
                FakeUi asked;
                asked.answers = {MsgAnswer::No};
                const QString job = QString::fromLatin1(u.job);
                State().JobName = job;
                JobLock lock;
                if (lock.acquire(JobFilePathFor(job)).result != JobLock::Result::Locked) ::_exit(3);
                const QStringList files = JobFilesOf(job).mid(0, 2);
                for (const QString& f : files)
                    if (QFileInfo::exists(f) && !ReadJobText(f).ok) ::_exit(4);
                if (!asked.shown.empty()) ::_exit(5);
                const QString caption = QString::fromUtf8(kBothWays[round % 4]) + QString::number(round);
                if (!CommitFiles(CommitJournalPath(files[0]), storeOf(job, caption)).ok()) ::_exit(6);
                for (const QString& f : files) NoteFileWritten(f);
                lock.release();
                ::_exit(asked.shown.empty() ? 0 : 7);
            }
            int status = 0;
            ASSERT_TRUE(reaped(pid, 20, &status));
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0) << "round " << round << " user " << u.job;
        }
    }
    for (const User& u : users) {
        struct stat job {}, own {};
        ASSERT_EQ(::stat(QFile::encodeName(JobFilePathFor(u.job)).constData(), &job), 0);
        ASSERT_EQ(::stat(QFile::encodeName(OwnFilesPathFor(u.job)).constData(), &own), 0);
        EXPECT_EQ(own.st_mode & 0777, job.st_mode & 0777) << u.job;
        EXPECT_EQ(own.st_gid, group) << u.job;
        EXPECT_EQ(own.st_uid, u.uid) << u.job;
    }
}
