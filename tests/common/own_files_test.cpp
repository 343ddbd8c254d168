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
#include "support/file_calls.h"
#include "support/linux_only.h"

#include "common/cp932.h"
#include "common/durable_write.h"
#include "common/file_owner.h"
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
#include "file_attribute.h"
#include "support/exclusive_open.h"
#include "support/fake_dialogs.h"
#include "support/flock_holder.h"
#include "pipe_writer.h"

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
    SKIP_UNLESS_LINUX("fork");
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
    // The job as the older copy left it.
    put(files[0], " 1 \r\nX1\r\n");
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
    // What the older copy knew, written or answered, is the engineer's word
    // to this version: taken back with the answers.
    for (const int n : {1, 4}) EXPECT_EQ(KnownVersion(files[0], digestOfNumber(n)), OwnVersion::Answered) << n;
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
    SKIP_UNLESS_LINUX("named pipes and symbolic links");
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
        ASSERT_TRUE(RenameOver(own, QDir(scratch.path()).filePath(QStringLiteral("moved%1").arg(t.word))));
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
// take-back forgets its answers and never what it wrote (which this version
// knows as answered: a take-back here forgets it), and a take-back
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
         {{3, OwnVersion::Answered}, {5, std::nullopt}, {6, OwnVersion::Answered}}},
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
    SKIP_UNLESS_LINUX("fork");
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
    SKIP_UNLESS_LINUX("other uids and groups");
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
    SKIP_UNLESS_LINUX("chattr");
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
        // Asked again, the question says how long its answer holds, and, as
        // the take-back's message does, that the next start reads with the
        // answer the data folder still holds.
        EXPECT_TRUE(ui.shown[1].text.endsWith(
            QStringLiteral("\nデータフォルダに書き込めないため、「はい」の答えはプログラムを終了するまでしか覚えておけません。") +
            (answeredBefore ? QStringLiteral("次に起動したときは、取り消す前の答えで読み取ります。")
                            : QStringLiteral("次に起動したときは、もう一度尋ねます。"))))
            << ui.shown[1].text.toStdString();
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
    SKIP_UNLESS_LINUX("other uids and groups");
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

namespace {

// Why other users cannot reach the test's scratch folder, where they cannot;
// empty where they can (it is made so).
QString reachableByOthers(const QString& scratch) {
    if (::chmod(QFile::encodeName(scratch).constData(), 0755) != 0) return QStringLiteral("the scratch folder keeps its mode");
    for (QDir up(scratch); up.cdUp() && !up.isRoot();) {
        struct stat st {};
        if (::stat(QFile::encodeName(up.path()).constData(), &st) == 0 && !(st.st_mode & S_IXOTH))
            return QStringLiteral("the temporary folder %1 is closed to other users").arg(up.path());
    }
    return {};
}

// A data folder shared by a group, as an administrator makes one: new files
// take its group; mode 2775, or 3775 with the sticky bit.
void shareWithGroup(const QString& folder, gid_t group, mode_t mode) {
    for (const QString& f : {folder, QDir(folder).filePath(QStringLiteral("DataFile"))}) {
        ASSERT_TRUE(QDir().mkpath(f));
        ASSERT_EQ(::chown(QFile::encodeName(f).constData(), 0, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), mode), 0);
    }
}

// Makes the file a user's of the group, readable by all of it.
void giveTo(const QString& path, uid_t uid, gid_t group) {
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
}

// What a process of its own (a start of the program) did as a user of the
// group: its exit status, and every message it showed.
struct Started {
    int status = -1;
    QStringList said;
};

Started startAs(uid_t uid, gid_t group, const std::vector<MsgAnswer>& answers, const std::function<int()>& run) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(uid) != 0) ::_exit(100);
        ::umask(002);
        FakeUi asked;
        asked.answers = {answers.begin(), answers.end()};
        const int status = run();
        for (size_t i = 0; i < asked.shown.size(); ++i) {
            const QByteArray text = asked.shown[i].text.toUtf8() + '\0';
            if (::write(out[1], text.constData(), size_t(text.size())) != text.size()) ::_exit(101);
        }
        ::_exit(status);
    }
    ::close(out[1]);
    Started s;
    QByteArray all;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) all.append(buf, n);
    ::close(out[0]);
    int status = 0;
    if (!reaped(pid, 20, &status) || !WIFEXITED(status)) return s;
    s.status = WEXITSTATUS(status);
    for (const QByteArray& t : all.split('\0'))
        if (!t.isEmpty()) s.said << QString::fromUtf8(t);
    return s;
}

// An editor's UTF-8 save of a job file whose texts read as Shift_JIS too.
const QByteArray kEditorsSave = " 1 \r\n" + QStringLiteral("機械室").toUtf8() + "\r\n";

}  // namespace

// A colleague in a folder shared by a group (2775, and 3775 with the sticky
// bit) writes what the owner's job knows, naming an editor's UTF-8 save of
// the job as the program's own: in the job's own-files file, which no job
// made before this version has, or in the folder-wide record of earlier
// versions. The owner is asked about that save in every start, told once a
// start why, and the owner's store takes up nothing of the colleague's word:
// it replaces the colleague's file where the folder lets it, and says so
// where the sticky bit does not.
TEST_F(OwnFilesTest, AColleaguesWordOnTheOwnersJobIsNotTaken) {
    SKIP_UNLESS_LINUX("other uids and groups");
    if (const QString why = reachableByOthers(scratch.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const gid_t group = 4321;
    const uid_t owner = 65534, colleague = 65533;
    ASSERT_EQ(EncodingOf(kEditorsSave), TextEncoding::Either);
    const QByteArray digest = sha(kEditorsSave).toHex();
    for (const bool sticky : {false, true}) {
        for (const bool record : {false, true}) {
            SCOPED_TRACE(std::string(sticky ? "3775" : "2775") + (record ? ", the folder-wide record" : ", .JA.own-files"));
            State().ProgramFolder = QDir(scratch.path()).filePath(QStringLiteral("shared%1%2").arg(sticky).arg(record));
            const QString data = State().ProgramFolder;
            shareWithGroup(data, group, sticky ? 03775 : 02775);
            const QString job = JobFilePathFor("JA"), own = OwnFilesPathFor("JA");
            put(job, kEditorsSave);
            giveTo(job, owner, group);
            // The colleague's word.
            const QString word = record ? recordIn(data) : own;
            const QByteArray wordBytes = record ? earlierRecord({{"written", sha(kEditorsSave), "JA"}})
                                                : "Vardenel job's own files 1\r\nnext\t2\r\n1\twritten\t" + digest + "\tjob\r\n";
            put(word, wordBytes);
            giveTo(word, colleague, group);

            // A start of the owner: asked, and told why, once.
            const Started first = startAs(owner, group, {MsgAnswer::No, MsgAnswer::No}, [&] {
                State().JobName = QStringLiteral("JA");
                JobLock lock;
                if (lock.acquire(job).result != JobLock::Result::Locked) return 3;
                if (ReadJobText(job).ok) return 4;
                ForgetSeenFiles();
                if (ReadJobText(job).ok) return 5;
                // Put right in Shift_JIS and stored: of captions that read
                // one way only, so that nothing new is noted.
                if (!CommitFiles(CommitJournalPath(job), storeOf("JA", QStringLiteral("北面"))).ok()) return 6;
                NoteFileWritten(job);
                lock.release();
                return 0;
            });
            ASSERT_EQ(first.status, 0);
            const QString colleagues = UserNameOf(colleague);
            const QString notTaken =
                record ? QStringLiteral("データフォルダの「.vardenel-own-files」は、ユーザー「%1」のファイルのため、件名「JA」については使いません。"
                                        "件名のファイルの所有者であるこのユーザーのファイルに書かれたことしか使いません。"
                                        "「.vardenel-own-files」は、前の版のプログラムが、保存したファイルと文字コードの答えを"
                                        "覚えておくためのファイルです。使わないため、前の版のプログラムが保存したファイルについても"
                                        "文字コードを尋ねることがあります。\n"
                                        "尋ねられたときは、左の列（Shift_JIS（CP932）で読むと）が正しく読めていれば「はい」を、"
                                        "右の列（UTF-8 で読むと）が正しければ「いいえ」をクリックしてください。")
                             .arg(colleagues)
                       : QStringLiteral("件名「JA」の「.JA.own-files」は、ユーザー「%1」のファイルのため、使いません。"
                                        "件名のファイルの所有者であるこのユーザーのファイルに書かれたことしか使いません。"
                                        "「.JA.own-files」は、このプログラムが保存したファイルと文字コードの答えを覚えておくための"
                                        "ファイルです。使わないため、このプログラムが保存したファイルについても文字コードを"
                                        "尋ねることがあります。\n%2")
                             .arg(colleagues,
                                  sticky ? QStringLiteral("ユーザー「%1」か管理者に、「.JA.own-files」を削除してもらってください。").arg(colleagues)
                                         : QStringLiteral("「.JA.own-files」は削除してかまいません。削除しなくても、次に計算結果を"
                                                          "保存するときに、このユーザーのファイルとして作り直します。"));
            const bool stuck = sticky && !record;
            ASSERT_EQ(first.said.size(), stuck ? 4 : 3) << first.said.join("\n---\n").toStdString();
            EXPECT_EQ(first.said[0], notTaken);
            EXPECT_TRUE(first.said[1].contains(QStringLiteral("としても UTF-8 としても読めるため")));
            EXPECT_TRUE(first.said[2].contains(QStringLiteral("としても UTF-8 としても読めるため")));
            // The colleague's file stays where the owner may not replace it, and says whose it is.
            if (stuck) {
                EXPECT_TRUE(first.said[3].startsWith(QStringLiteral("件名「JA」の「.JA.own-files」は、このユーザーでは書き換えられないため（ファイルの所有者：ユーザー「%1」）使えません。").arg(colleagues)));
            }

            // Nothing of the colleague's word in the owner's file: the
            // colleague's replaced by the store where the folder lets it.
            // The record is never written.
            struct stat st {};
            if (stuck) {
                EXPECT_EQ(bytesOf(own), wordBytes);
            } else if (::stat(QFile::encodeName(own).constData(), &st) == 0) {
                EXPECT_EQ(st.st_uid, owner);
                EXPECT_FALSE(bytesOf(own).contains(digest)) << bytesOf(own).toStdString();
            } else {
                EXPECT_TRUE(record) << "the colleague's file was removed, not replaced";
            }
            if (record) {
                EXPECT_EQ(bytesOf(word), wordBytes);
            }

            // The editor's save again: every later start asks.
            put(job, kEditorsSave);
            const Started later = startAs(owner, group, {MsgAnswer::No}, [&] {
                JobLock lock;
                if (lock.acquire(job).result != JobLock::Result::Locked) return 3;
                return ReadJobText(job).ok ? 4 : 0;
            });
            ASSERT_EQ(later.status, 0);
            ASSERT_EQ(later.said.size(), stuck || record ? 2 : 1) << later.said.join("\n---\n").toStdString();
            EXPECT_TRUE(later.said.back().contains(QStringLiteral("としても UTF-8 としても読めるため")));
        }
    }
}

// The other side of the same folders: a colleague of the group opens the
// owner's job, whose own-files file the owner's store wrote (the owner's, as
// the job file is), naming the job's files whose captions read both ways as
// the program wrote them. That word is taken: the colleague reads the job
// without a question and is told nothing.
TEST_F(OwnFilesTest, AColleagueOpeningTheOwnersJobTakesTheOwnersWord) {
    SKIP_UNLESS_LINUX("other uids and groups");
    if (const QString why = reachableByOthers(scratch.path()); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    const gid_t group = 4321;
    const uid_t owner = 65534, colleague = 65533;
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "3775" : "2775");
        State().ProgramFolder = QDir(scratch.path()).filePath(QStringLiteral("group%1").arg(sticky));
        shareWithGroup(State().ProgramFolder, group, sticky ? 03775 : 02775);
        const QStringList files = JobFilesOf("JB");
        const Started stored = startAs(owner, group, {}, [&] {
            State().JobName = QStringLiteral("JB");
            JobLock lock;
            if (lock.acquire(files[0]).result != JobLock::Result::Locked) return 3;
            if (!CommitFiles(CommitJournalPath(files[0]), storeOf("JB", QString::fromUtf8(kBothWays[0]))).ok()) return 4;
            for (const QString& f : files.mid(0, 2)) NoteFileWritten(f);
            lock.release();
            return 0;
        });
        ASSERT_EQ(stored.status, 0) << stored.said.join("\n---\n").toStdString();
        ASSERT_TRUE(stored.said.isEmpty()) << stored.said.join("\n---\n").toStdString();
        for (const QString& f : {files[0], files[1], OwnFilesPathFor("JB")}) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
            ASSERT_EQ(st.st_uid, owner) << f.toStdString();
        }
        ASSERT_EQ(EncodingOf(bytesOf(files[0])), TextEncoding::Either);
        ASSERT_EQ(EncodingOf(bytesOf(files[1])), TextEncoding::Either);

        const Started opened = startAs(colleague, group, {MsgAnswer::No, MsgAnswer::No}, [&] {
            State().JobName = QStringLiteral("JB");
            JobLock lock;
            if (lock.acquire(files[0]).result != JobLock::Result::Locked) return 3;
            for (const QString& f : files.mid(0, 2))
                if (!ReadJobText(f).ok) return 4;
            lock.release();
            return 0;
        });
        EXPECT_EQ(opened.status, 0);
        EXPECT_TRUE(opened.said.isEmpty()) << opened.said.join("\n---\n").toStdString();
    }
}

// An older copy asked about an editor's UTF-8 save, was answered はい by
// mistake, and stored from that reading: its record holds the answer and
// the version it wrote (among the many it keeps), this version reads the job
// without a question and stores into it. 文字コードを尋ね直す forgets all of
// that however many versions the record holds, and however many stores
// follow; what this version wrote from its own reading stays known.
TEST_F(OwnFilesTest, ATakeBackForgetsWhatAnOlderCopyWroteFromItsAnswer) {
    State().JobName = QStringLiteral("J");
    JobLock lock;
    ASSERT_EQ(lock.acquire(JobFilePathFor("J")).result, JobLock::Result::Locked);
    const QStringList files = JobFilesOf("J");
    // The older copy's store: the garbled captions written back as read.
    const QByteArray olderStored = kEditorsSave + EncodeCp932(QString::fromUtf8(kBothWays[1])).value() + "\r\n";
    ASSERT_EQ(EncodingOf(olderStored), TextEncoding::Either);
    std::vector<std::tuple<const char*, QByteArray, const char*>> lines{{"answer", sha(kEditorsSave), "J"},
                                                                        {"written", sha(olderStored), "J"}};
    for (int i = 0; i < 10; ++i) lines.push_back({"written", digestOfNumber(100 + i), "J"});
    put(recordIn(folder), earlierRecord(lines));
    put(files[0], olderStored);
    ASSERT_TRUE(ReadJobText(files[0]).ok);
    ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    // This version stores into it, and writes an item file of its own.
    ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), storeOf("J", QString::fromUtf8(kBothWays[2]))).ok());
    const QByteArray fromOlder = sha(bytesOf(files[0])), own = sha(bytesOf(files[1]));
    EXPECT_EQ(KnownVersion(files[0], fromOlder), OwnVersion::Answered);
    EXPECT_EQ(KnownVersion(files[1], own), OwnVersion::Written);

    ASSERT_TRUE(ForgetOwnVersions(files));
    std::vector<QByteArray> forgotten{sha(kEditorsSave), sha(olderStored), fromOlder};
    for (int i = 0; i < 10; ++i) forgotten.push_back(digestOfNumber(100 + i));
    auto noneKnown = [&](const char* when) {
        for (size_t i = 0; i < forgotten.size(); ++i) EXPECT_FALSE(IsOwnVersion(files[0], forgotten[i])) << when << " " << i;
    };
    noneKnown("taken back");
    EXPECT_TRUE(IsOwnVersion(files[1], own));
    // Stores of the item file alone after it (the job file as read, asked
    // about again): the take-backs of the record's lines outlive them.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]),
                                {{files[1], false, {QString::fromUtf8(kBothWays[i % 4]) + QString::number(i)}}})
                        .ok());
    noneKnown("after twelve stores");
    EXPECT_FALSE(IsOwnVersion(files[1], own));  // pushed out by the newer versions
    EXPECT_TRUE(IsOwnVersion(files[1], sha(bytesOf(files[1]))));
}

// An older copy deletes a job without its .<job>.own-files; the folder-wide
// record may still name files of that job. A new job of that name takes up
// nothing of it at its first store, whether or not its captions read both
// ways (and so are noted): none of the deleted job's versions or answers is
// known. A job whose job file alone was removed by hand, written again by
// its window, keeps what its other files still hold.
TEST_F(OwnFilesTest, ANewJobOfADeletedJobsNameTakesUpNothingOfIt) {
    for (const bool newBothWays : {true, false}) {
        SCOPED_TRACE(newBothWays ? "the new job's captions read both ways" : "the new job's captions read one way");
        State().ProgramFolder = QDir(scratch.path()).filePath(newBothWays ? "both" : "one");
        ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
        State().JobName = QStringLiteral("J");
        JobLock lock;
        ASSERT_EQ(lock.acquire(JobFilePathFor("J")).result, JobLock::Result::Locked);
        const QString data = State().ProgramFolder;
        const QStringList files = JobFilesOf("J");
        std::vector<QByteArray> jobVersions, itemVersions;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), storeOf("J", QString::fromUtf8(kBothWays[i]))).ok());
            jobVersions.push_back(sha(bytesOf(files[0])));
            itemVersions.push_back(sha(bytesOf(files[1])));
        }
        const QByteArray recordItem = files[1].mid(data.size() + 1).toUtf8();
        put(recordIn(data), earlierRecord({{"answer", digestOfNumber(7), "J"}, {"written", digestOfNumber(8), recordItem.constData()}}));
        // The older copy's 削除: the job's files, not what this version keeps.
        ASSERT_TRUE(QFile::remove(files[0]));
        ASSERT_TRUE(QFile::remove(files[1]));
        ASSERT_TRUE(QFileInfo::exists(OwnFilesPathFor("J")));

        // The new job's first store.
        const QString caption = newBothWays ? QString::fromUtf8(kBothWays[2]) : QStringLiteral("北面");
        ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), storeOf("J", caption)).ok());
        for (const QByteArray& d : jobVersions) EXPECT_FALSE(IsOwnVersion(files[0], d));
        for (const QByteArray& d : itemVersions) EXPECT_FALSE(IsOwnVersion(files[1], d));
        EXPECT_FALSE(IsOwnVersion(files[0], digestOfNumber(7)));
        EXPECT_FALSE(IsOwnVersion(files[1], digestOfNumber(8)));
        const QByteArray newJob = sha(bytesOf(files[0])), newItem = sha(bytesOf(files[1]));
        EXPECT_EQ(IsOwnVersion(files[0], newJob), newBothWays);
        EXPECT_EQ(IsOwnVersion(files[1], newItem), newBothWays);
        std::vector<QByteArray> deleted = jobVersions;
        deleted.insert(deleted.end(), itemVersions.begin(), itemVersions.end());
        for (const QString& line : ownLines("J"))
            for (const QByteArray& d : deleted)
                EXPECT_FALSE(line.contains(QString::fromLatin1(d.toHex())) && !line.contains(QStringLiteral("taken-back")))
                    << line.toStdString();

        // The job file removed by hand, and written again from the window's cases.
        ASSERT_TRUE(QFile::remove(files[0]));
        ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), {storeOf("J", QString::fromUtf8(kBothWays[3]))[0]}).ok());
        EXPECT_EQ(IsOwnVersion(files[1], newItem), newBothWays);
        EXPECT_TRUE(IsOwnVersion(files[0], sha(bytesOf(files[0]))));
    }
}

// A .<job>.own-files that cannot be replaced (immutable, append-only, a disk
// error on that file alone) is what the program keeps for itself: every
// store goes on, and the program says once, naming that file and its cause,
// what to do. Its advice followed, the next store writes what this start
// kept.
TEST_F(OwnFilesTest, AnOwnFilesFileThatCannotBeReplacedNeverStopsAStoreAndIsSaidAsWhatItIs) {
    SKIP_UNLESS_LINUX("chattr");
    struct Row {
        const char* name;
        std::function<bool(const QString& own)> make;
        std::function<void(const QString& own)> lift;
        QString cause, advice;
    };
    const QString middle = QStringLiteral(
        "「.J.own-files」は、このプログラムが保存したファイルと文字コードの答えを覚えておくためのファイルです。"
        "使えないあいだは、プログラムを終了するまでしか覚えておけないため、次に起動したときに、"
        "このプログラムが保存したファイルについても文字コードを尋ねることがあります。\n");
    const Row rows[] = {
        {"immutable", [](const QString& own) { return SetFileAttribute(own, FS_IMMUTABLE_FL, true); },
         [](const QString& own) { SetFileAttribute(own, FS_IMMUTABLE_FL, false); },
         QStringLiteral("「.J.own-files」は、変更も削除もできないように保護されています（変更不可の属性）。"),
         QStringLiteral("管理者に、その属性を外してもらってください（chattr -i）。")},
        {"append-only", [](const QString& own) { return SetFileAttribute(own, FS_APPEND_FL, true); },
         [](const QString& own) { SetFileAttribute(own, FS_APPEND_FL, false); },
         QStringLiteral("「.J.own-files」は、追記しかできないように保護されていて、置き換えられません（追記のみの属性）。"),
         QStringLiteral("管理者に、その属性を外してもらってください（chattr -a）。")},
        {"a disk error on it alone",
         [](const QString& own) {
             SetWriteFaultHook([own](const QString& path, WriteStep step, int) {
                 if (path != own || step != WriteStep::Rename) return true;
                 errno = EIO;
                 return false;
             });
             return true;
         },
         [](const QString& own) {
             SetWriteFaultHook(nullptr);
             ASSERT_TRUE(QFile::rename(own, own + QStringLiteral(".moved")));
         },
         QStringLiteral("ディスクの読み書きに失敗しました。"), QString()},
        // Moved aside, it would take what the program knows with it: only
        // closed, and the next store writes it where it lies.
        {"another program holding it open",
         [](const QString& own) {
             SetWriteFaultHook([own](const QString& path, WriteStep step, int) {
                 if (path != own || step != WriteStep::Rename) return true;
                 errno = EBUSY;
                 return false;
             });
             return true;
         },
         [](const QString&) { SetWriteFaultHook(nullptr); },
         QStringLiteral("ほかのプログラム（エディタ、ウイルス対策ソフト、バックアップや同期のソフトなど）がファイルを開いています。"),
         QStringLiteral("そのプログラムで「.J.own-files」を閉じてください。")},
    };
    int made = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir here;
        State().ProgramFolder = QDir(here.path()).filePath(QStringLiteral("data"));
        // Whatever fails, the scratch folder can go.
        struct Freed {
            QString own;
            ~Freed() {
                SetWriteFaultHook(nullptr);
                SetFileAttribute(own, FS_IMMUTABLE_FL, false);
                SetFileAttribute(own, FS_APPEND_FL, false);
            }
        } freed{OwnFilesPathFor("J")};
        State().JobName = QStringLiteral("J");
        ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
        JobLock lock;
        ASSERT_EQ(lock.acquire(JobFilePathFor("J")).result, JobLock::Result::Locked);
        const QStringList files = JobFilesOf("J");
        const QString own = OwnFilesPathFor("J");
        ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), storeOf("J", QString::fromUtf8(kBothWays[0]))).ok());
        // A file system that keeps no attributes: that row cannot be made.
        if (!row.make(own)) continue;
        ++made;
        std::vector<QByteArray> stored;
        for (int i = 1; i <= 2; ++i) {
            const CommitOutcome out = CommitFiles(CommitJournalPath(files[0]), storeOf("J", QString::fromUtf8(kBothWays[i])));
            EXPECT_TRUE(out.ok()) << out.why.toStdString();
            for (const QString& f : files.mid(0, 2)) NoteFileWritten(f);
            EXPECT_EQ(bytesOf(files[0]), " 1 \r\n" + EncodeCp932(QString::fromUtf8(kBothWays[i])).value() + "\r\n");
            stored.push_back(sha(bytesOf(files[0])));
            EXPECT_TRUE(IsOwnVersion(files[0], stored.back()));
        }
        const QString advice = row.advice.isEmpty()
                                   ? QStringLiteral("「.J.own-files」をフォルダ「%1」の外に移すか、名前を変えてください。").arg(State().ProgramFolder)
                                   : row.advice;
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text, QStringLiteral("件名「J」の「.J.own-files」は、書き換えられないため使えません。") + row.cause + middle +
                                        advice + QStringLiteral("次に計算結果を保存するときに、覚えていることを書き込みます。"));
        // Nothing beside the files.
        EXPECT_EQ(QDir(State().ProgramFolder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".tmp")), QStringList());
        row.lift(own);
        ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), storeOf("J", QString::fromUtf8(kBothWays[3]))).ok());
        NoteFileWritten(files[0]);
        const QByteArray written = bytesOf(own);
        for (const QByteArray& d : stored) EXPECT_TRUE(written.contains(d.toHex()));
        EXPECT_EQ(ui.shown.size(), 1u);
        ui.shown.clear();
        lock.release();
    }
    EXPECT_GE(made, 1);
}

// A .<job>.own-files another program has open (an editor sharing nothing;
// a virus scanner, an indexer, a backup or sync tool sharing more) never
// stops a store, and is said once to be closed there, never to be moved
// aside: closed, the next store writes in it every version kept meanwhile.
TEST_F(OwnFilesTest, AnOwnFilesFileAnotherProgramHasOpenIsToldToBeClosedAndIsWrittenOnceItIs) {
    {
        const QString own = OwnFilesPathFor("J");
        put(own, "x");
        if (!ExclusiveOpen(own).open())
            GTEST_SKIP() << "needs an open that shares nothing with other programs, which only the Windows build has";
        ASSERT_TRUE(QFile::remove(own));
    }
    const QString middle = QStringLiteral(
        "ほかのプログラム（エディタ、ウイルス対策ソフト、バックアップや同期のソフトなど）がファイルを開いています。"
        "「.J.own-files」は、このプログラムが保存したファイルと文字コードの答えを覚えておくためのファイルです。"
        "使えないあいだは、プログラムを終了するまでしか覚えておけないため、次に起動したときに、"
        "このプログラムが保存したファイルについても文字コードを尋ねることがあります。\n"
        "そのプログラムで「.J.own-files」を閉じてください。次に計算結果を保存するときに、覚えていることを書き込みます。");
    int n = 0;
    for (const OtherProgramShares shares : kEverySharing) {
        SCOPED_TRACE(SharingName(shares));
        // A job of its own each time: each is said once.
        const QString job = QStringLiteral("J%1").arg(++n);
        State().JobName = job;
        JobLock lock;
        ASSERT_EQ(lock.acquire(JobFilePathFor(job)).result, JobLock::Result::Locked);
        const QStringList jobFiles = JobFilesOf(job);
        const QString jobOwn = OwnFilesPathFor(job);
        ASSERT_TRUE(CommitFiles(CommitJournalPath(jobFiles[0]), storeOf(job, QString::fromUtf8(kBothWays[0]))).ok());
        NoteFileWritten(jobFiles[0]);
        ui.shown.clear();
        std::vector<QByteArray> stored;
        {
            ExclusiveOpen other(jobOwn, shares);
            ASSERT_TRUE(other.open());
            for (int i = 1; i <= 2; ++i) {
                const CommitOutcome out = CommitFiles(CommitJournalPath(jobFiles[0]), storeOf(job, QString::fromUtf8(kBothWays[i])));
                EXPECT_TRUE(out.ok()) << out.why.toStdString();
                NoteFileWritten(jobFiles[0]);
                stored.push_back(sha(bytesOf(jobFiles[0])));
            }
        }
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text,
                  QStringLiteral("件名「%1」の「.%1.own-files」は、%2使えません。")
                          .arg(job, shares == OtherProgramShares::Nothing ? QStringLiteral("読み込めないため")
                                                                          : QStringLiteral("書き換えられないため")) +
                      QString(middle).replace(QStringLiteral(".J.own-files"), QStringLiteral(".%1.own-files").arg(job)));
        ASSERT_TRUE(CommitFiles(CommitJournalPath(jobFiles[0]), storeOf(job, QString::fromUtf8(kBothWays[3]))).ok());
        NoteFileWritten(jobFiles[0]);
        const QByteArray written = bytesOf(jobOwn);
        for (const QByteArray& d : stored) EXPECT_TRUE(written.contains(d.toHex()));
        EXPECT_EQ(ui.shown.size(), 1u);
        lock.release();
    }
}

// A .<job>.own-files larger than the program reads is said to be so (not
// another user's); its advice followed, the next store writes it anew.
TEST_F(OwnFilesTest, AnOwnFilesFileTooLargeToReadIsSaidToBeSo) {
    State().JobName = QStringLiteral("J");
    JobLock lock;
    ASSERT_EQ(lock.acquire(JobFilePathFor("J")).result, JobLock::Result::Locked);
    const QStringList files = JobFilesOf("J");
    const QString own = OwnFilesPathFor("J");
    {
        QFile f(own);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65 << 20));
    }
    ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), storeOf("J", QString::fromUtf8(kBothWays[0]))).ok());
    NoteFileWritten(files[0]);
    const QByteArray stored = sha(bytesOf(files[0]));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              QStringLiteral("件名「J」の「.J.own-files」は、このプログラムが読み込める大きさ（64 MB）を超えているため使えません。"
                             "「.J.own-files」は、このプログラムが保存したファイルと文字コードの答えを覚えておくためのファイルです。"
                             "使えないあいだは、プログラムを終了するまでしか覚えておけないため、次に起動したときに、"
                             "このプログラムが保存したファイルについても文字コードを尋ねることがあります。\n"
                             "「.J.own-files」をフォルダ「%1」の外に移すか、名前を変えてください。"
                             "次に計算結果を保存するときに、覚えていることを書き込みます。")
                  .arg(QDir::toNativeSeparators(folder)));
    EXPECT_EQ(QFileInfo(own).size(), qint64(65) << 20);
    ASSERT_TRUE(QFile::rename(own, QDir(scratch.path()).filePath(QStringLiteral("moved"))));
    ASSERT_TRUE(CommitFiles(CommitJournalPath(files[0]), storeOf("J", QString::fromUtf8(kBothWays[1]))).ok());
    NoteFileWritten(files[0]);
    EXPECT_TRUE(bytesOf(own).contains(stored.toHex()));
    EXPECT_EQ(ui.shown.size(), 1u);

    // A job file that reads both ways, read while its own-files file is too
    // large: why it is asked about is said first, then the question.
    JobLock other;
    ASSERT_EQ(other.acquire(JobFilePathFor("K")).result, JobLock::Result::Locked);
    {
        QFile f(OwnFilesPathFor("K"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65 << 20));
    }
    put(JobFilePathFor("K"), " 1 \r\n" + EncodeCp932(QString::fromUtf8(kBothWays[0])).value() + "\r\n");
    ui.shown.clear();
    ui.answers = {MsgAnswer::Ok, MsgAnswer::Yes};
    EXPECT_TRUE(ReadJobText(JobFilePathFor("K")).ok);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(ui.shown[0].text.startsWith(
        QStringLiteral("件名「K」の「.K.own-files」は、このプログラムが読み込める大きさ（64 MB）を超えているため使えません。")))
        << ui.shown[0].text.toStdString();
    EXPECT_TRUE(AsksHowToRead(ui.shown[1])) << ui.shown[1].text.toStdString();
}

// The counts only order the versions: a count edited by hand to the top of
// its range never wraps. The next writes number the lines anew in the same
// order, and the newest versions are the ones kept.
TEST_F(OwnFilesTest, ACountAtTheTopOfItsRangeNeverWraps) {
    State().JobName = QStringLiteral("J");
    JobLock lock;
    ASSERT_EQ(lock.acquire(JobFilePathFor("J")).result, JobLock::Result::Locked);
    const QString job = JobFilePathFor("J");
    put(OwnFilesPathFor("J"), "Vardenel job's own files 1\r\nnext\t9223372036854775807\r\n9223372036854775806\twritten\t" +
                                  digestOfNumber(1).toHex() + "\tjob\r\n9223372036854775807\twritten\t" +
                                  digestOfNumber(2).toHex() + "\tjob\r\n");
    EXPECT_TRUE(IsOwnVersion(job, digestOfNumber(2)));
    std::vector<QByteArray> stored;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(CommitFiles(CommitJournalPath(job), {storeOf("J", QString::fromUtf8(kBothWays[i % 4]) + QString::number(i))[0]}).ok());
        stored.push_back(sha(bytesOf(job)));
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(IsOwnVersion(job, stored[size_t(i)]), i >= 2) << i;
    for (const int n : {1, 2}) EXPECT_FALSE(IsOwnVersion(job, digestOfNumber(n))) << n;
    qint64 last = 0, next = 0;
    for (const QString& line : ownLines("J")) {
        const QStringList f = line.split('\t');
        if (f.size() == 2 && f[0] == QLatin1String("next")) next = f[1].toLongLong();
        if (f.size() != 4) continue;
        const qint64 count = f[0].toLongLong();
        EXPECT_GT(count, last) << line.toStdString();
        last = count;
    }
    EXPECT_GT(next, last);
}

// An answer, or a take-back of answers (文字コードを尋ね直す), written alone
// and cut before its file took its name changed nothing: the next opening
// removes what it left and tells it as what it was, never as a store.
TEST_F(OwnFilesTest, AnAnswerOrATakeBackCutBeforeItsFileTookItsNameIsToldAsWhatItWas) {
    SKIP_UNLESS_LINUX("fork");
    for (const bool takeBack : {false, true}) {
        SCOPED_TRACE(takeBack ? "a take-back" : "an answer");
        QTemporaryDir here;
        State().ProgramFolder = here.path();
        State().JobName = QStringLiteral("J");
        const QString job = JobFilePathFor("J"), own = OwnFilesPathFor("J");
        put(job, " 1 \r\n" + EncodeCp932(QString::fromUtf8(kBothWays[1])).value() + "\r\n");
        if (takeBack) {
            JobLock lock;
            ASSERT_EQ(lock.acquire(job).result, JobLock::Result::Locked);
            ui.answers = {MsgAnswer::Yes};
            ASSERT_TRUE(ReadJobText(job).ok);
            ASSERT_TRUE(QFileInfo::exists(own));
        }
        const QByteArray before = bytesOf(own);
        const pid_t pid = ::fork();
        if (pid == 0) {
            JobLock lock;
            if (lock.acquire(job).result != JobLock::Result::Locked) ::_exit(3);
            SetWriteFaultHook([own](const QString& path, WriteStep step, int) {
                if (path == own && step == WriteStep::Rename) ::_exit(9);
                return true;
            });
            FakeUi asked;
            asked.answers = {MsgAnswer::Yes};
            ForgetSeenFiles();
            if (takeBack)
                AskAgainAbout({job});
            else
                ReadJobText(job);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_TRUE(reaped(pid, 20, &status));
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 9);
        ASSERT_EQ(QDir(here.path()).entryList({QStringLiteral(".J.own-files.*.tmp")}, QDir::Files | QDir::Hidden).size(), 1);
        JobLock lock;
        ASSERT_EQ(lock.acquire(job).result, JobLock::Result::Locked);
        const CutCommit cut = ResolveCutCommit(CommitJournalPath(job), AllJobFilesOf("J"));
        EXPECT_EQ(cut.cutAlone, takeBack ? CutCommit::Alone::TakeBack : CutCommit::Alone::Answer);
        EXPECT_FALSE(cut.undone);
        EXPECT_FALSE(cut.deleting);
        EXPECT_TRUE(cut.kept.empty());
        EXPECT_EQ(bytesOf(own), before);
        EXPECT_EQ(QDir(here.path()).entryList({QStringLiteral(".J.own-files.*")}, QDir::Files | QDir::Hidden), QStringList());
        ui.shown.clear();
    }
}
