// Commands over several files and the job's lock, as a hostile world meets
// them: every sync the commit needs is really made, a journal that names
// other files is not followed, what a cut write left is cleared, and a lock
// is never lost for good nor taken from another window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "support/file_calls.h"
#include "support/linux_only.h"

#include "job/job_delete.h"
#include "job/job_lock.h"
#include "job/lock_holder.h"
#include "scratch_files.h"
#include "common/cp932.h"
#include "common/durable_write.h"
#include "common/file_moves.h"
#include "common/journal.h"
#include "common/textfile.h"

#include "watched_calls.h"

namespace {

class Commit : public ::testing::Test, protected ScratchJobFolder {
protected:
    void SetUp() override { makeJob(); }
    void makeJob() {
        // The job's folder lies one down, so that names outside it are still
        // inside the test's own scratch folder.
        QDir(root.path()).mkpath(QStringLiteral("data/DataFile"));
        QDir(root.path()).mkpath(QStringLiteral("elsewhere"));
        put(job, "job\r\n");
        put(item, "old\r\n");
    }
    // A deletion of the job cut as the job file was about to be set aside:
    // the item file lies under its set-aside name.
    void cutDeletionBeforeTheJobFile(const QStringList& jobFiles) const {
        SetWriteFaultHook([this](const QString& path, WriteStep step, int) {
            if (path == job && step == WriteStep::Rename) throw 1;
            return true;
        });
        EXPECT_THROW(DeleteJobFiles(jobFiles), int);
    }
    // Runs the call with its k-th write step cut as a crash would cut it;
    // whether it was cut (a call of fewer steps runs whole).
    // A cut closes every file the call opened, as a crash closes them: an
    // open one on Windows could be neither removed nor replaced by the next
    // start's undo.
    template <class Call>
    static bool cutAtStep(int k, Call call) {
        const qsizetype openBefore = openFiles();
        int steps = 0;
        SetWriteFaultHook([&](const QString&, WriteStep, int) {
            if (steps++ == k) throw 1;
            return true;
        });
        bool cut = false;
        try {
            call();
        } catch (int) {
            cut = true;
        }
        SetWriteFaultHook(nullptr);
        EXPECT_EQ(openFiles(), openBefore) << "cut at step " << k;
        return cut;
    }
    // The descriptors this process holds open (Linux's /proc; 0 elsewhere).
    static qsizetype openFiles() {
        return kLinux ? QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size() : 0;
    }
    void TearDown() override {
        SetWriteFaultHook(nullptr);
        g_watchSyncs = false;
        g_full = {};
        g_cutWriteInto = nullptr;
    }
    // Every name beside the job's files, whatever it is (a link, a folder,
    // a FIFO).
    QStringList entries() const {
        QStringList all;
        for (const QString& sub : {QStringLiteral("."), QStringLiteral("DataFile")})
            for (const QString& n : QDir(QDir(folder).filePath(sub))
                                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
                if (sub != QLatin1String(".") || n != QLatin1String("DataFile")) all << sub + QLatin1Char('/') + n;
        return all;
    }
    // A file's bytes, or what it is when it is not a regular file (a FIFO
    // is never opened).
    static QByteArray regularBytes(const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "<none>";
        return S_ISREG(st.st_mode) ? bytesOf(path) : QByteArray("<not a regular file>");
    }
};

}  // namespace

TEST_F(Commit, TheNewFilesAndTheFoldersAreSyncedBeforeAndAfterTheyTakeTheirNames) {
    if (!kCallsWatched) GTEST_SKIP() << "watches the C library's fsync, rename, unlink and write, which only the Linux build calls";
    g_synced.clear();
    g_watchSyncs = true;
    const CommitOutcome out = CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}});
    g_watchSyncs = false;
    ASSERT_TRUE(out.ok()) << out.why.toStdString();
    EXPECT_EQ(bytesOf(item), "new\r\n");
    EXPECT_EQ(bytesOf(job), "job2\r\n");
    EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text"}));
    // The new file beside a target: "<target>.<8 hex>.tmp".
    auto syncedLike = [](const QString& prefix, const QString& suffix) {
        return int(std::count_if(g_synced.begin(), g_synced.end(), [&](const QString& s) {
            return s.startsWith(prefix) && s.endsWith(suffix) && s.size() == prefix.size() + 8 + suffix.size();
        }));
    };
    // Each new file before it takes its name, and the journal.
    EXPECT_EQ(syncedLike(item + QLatin1Char('.'), QStringLiteral(".tmp")), 1) << g_synced.join(' ').toStdString();
    EXPECT_EQ(syncedLike(job + QLatin1Char('.'), QStringLiteral(".tmp")), 1);
    EXPECT_EQ(syncedLike(journal + QLatin1Char('.'), QStringLiteral(".tmp")), 1);
    // Each folder before the journal names the new files, once the journal
    // took its name, after the renames and after the journal went.
    const QString data = QFileInfo(item).absolutePath(), top = QFileInfo(job).absolutePath();
    EXPECT_EQ(g_synced.count(data), 2) << g_synced.join(' ').toStdString();
    EXPECT_EQ(g_synced.count(top), 4) << g_synced.join(' ').toStdString();
}

TEST_F(Commit, ACutCommandIsUndoneAndOnlyTheJobsOwnLeftoversGo) {
    // Cut after both files took their names, before the journal went.
    SetWriteFaultHook([this](const QString& path, WriteStep step, int) {
        if (path == journal && step == WriteStep::Finish) {
            SetWriteFaultHook(nullptr);
            // What a crash at this instant leaves: stop here, nothing undone.
            throw 1;
        }
        return true;
    });
    EXPECT_THROW(CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}), int);
    EXPECT_EQ(bytesOf(item), "new\r\n");
    EXPECT_TRUE(QFile::exists(journal));
    // Another job's leftovers, and a file of the engineer's, stay.
    put(QDir(folder).filePath(QStringLiteral("K.0123abcd.tmp")), "x");
    put(QDir(folder).filePath(QStringLiteral("DataFile/J_Moya.text.bak")), "x");
    put(QDir(folder).filePath(QStringLiteral("DataFile/") + durable::ownSideName(QStringLiteral("J_Moya.text"), 0x0123, "tmp")),
        "cut");

    const CutCommit cut = ResolveCutCommit(journal, targets);
    EXPECT_TRUE(cut.found);
    EXPECT_TRUE(cut.resolved) << cut.why.toStdString();
    EXPECT_EQ(bytesOf(item), "old\r\n");
    EXPECT_EQ(bytesOf(job), "job\r\n");
    EXPECT_EQ(files(), QStringList({"./J", "./K.0123abcd.tmp", "DataFile/J_Moya.text", "DataFile/J_Moya.text.bak"}));
    // Resolved once: the next open finds nothing.
    EXPECT_FALSE(ResolveCutCommit(journal, targets).found);
}

TEST_F(Commit, AJournalThatNamesOtherFilesOrIsSpoiledIsNotFollowed) {
    const QString other = QDir(folder).filePath(QStringLiteral("K"));
    put(other, "other\r\n");
    // Files outside the job's folder, in the test's own scratch folder.
    const QString above = QDir(root.path()).filePath(QStringLiteral("J"));
    const QString elsewhere = QDir(root.path()).filePath(QStringLiteral("elsewhere/J.0123abcd.old"));
    put(above, "above\r\n");
    put(elsewhere, "elsewhere\r\n");
    const QByteArray rows[] = {
        "Vardenel commit 1\r\nK\t\tK.0123abcd.old\r\n",                              // another job's file
        "Vardenel commit 1\r\n../J\t\t\r\n",                                        // outside the folder
        "Vardenel commit 1\r\nJ\t\t../elsewhere/J.0123abcd.old\r\n",                 // a second name elsewhere
        "Vardenel commit 1\r\nJ\t\t" + QFile::encodeName(elsewhere) + "\r\n",       // the same, by its full name
        "Vardenel commit 1\r\nJ\t../elsewhere/J.0123abcd.old\t\r\n",                 // a new file elsewhere
        "Vardenel commit 1\r\nJ\tJ.tmp\t\r\n",                                       // not a name of ours
        "garbage\r\n",
        "Vardenel commit 1\r\nJ\r\n",
        QByteArray(4096, '\0'),
    };
    for (const QByteArray& bytes : rows) {
        put(journal, bytes);
        const CutCommit cut = ResolveCutCommit(journal, targets);
        EXPECT_TRUE(cut.found) << bytes.toStdString();
        EXPECT_FALSE(cut.resolved) << bytes.toStdString();
        EXPECT_FALSE(cut.undone) << bytes.toStdString();
        EXPECT_FALSE(cut.why.isEmpty());
        EXPECT_EQ(bytesOf(other), "other\r\n");
        EXPECT_EQ(bytesOf(job), "job\r\n");
        EXPECT_EQ(bytesOf(above), "above\r\n");
        EXPECT_EQ(bytesOf(elsewhere), "elsewhere\r\n");
        EXPECT_TRUE(QFile::exists(journal));  // kept for whoever repairs it
    }
}

// Journals a hand or another program planted, and what a finished write
// left: a target changes only where the command's own file took its place,
// and only a regular file of the job's folder is put back in it. A journal
// that would put anything else there is not followed at all.
TEST_F(Commit, PlantedJournalsAndLoneLeftoversChangeOnlyWhatTheirCommandChanged) {
    SKIP_UNLESS_LINUX("symbolic links and named pipes planted in the job's folder");
    const QString outside = QDir(root.path()).filePath(QStringLiteral("elsewhere/cases"));
    enum class Kind { File, LinkOutside, LinkToJob, Folder, Fifo };
    struct Planted {
        const char* name;  // in the job's folder
        Kind kind;
        QByteArray bytes;
    };
    // The names a write of this program gives.
    const QByteArray oldName = "DataFile/" + durable::ownSideName(QStringLiteral("J_Moya.text"), 0x0123, "old").toLatin1();
    const QByteArray tmpName = "DataFile/" + durable::ownSideName(QStringLiteral("J_Moya.text"), 0x0123, "tmp").toLatin1();
    const char* const itemOld = oldName.constData();
    const char* const itemTmp = tmpName.constData();
    const QByteArray head = "Vardenel commit 1\r\n";
    // The item file's new file took its name (unless it is still there), and
    // its second name is to be put back.
    const QByteArray renamed = head + "DataFile/J_Moya.text\t" + itemTmp + "\t" + itemOld + "\r\n";
    const QString spoiled = QStringLiteral("記録の内容が正しくありません。");
    const QStringList jobFiles{"./J", "DataFile/J_Moya.text"};
    struct Row {
        const char* situation;
        QByteArray journal;  // none when empty
        std::vector<Planted> planted;
        QStringList left;    // in the job's folders after resolving
        bool found, resolved, undone;
    };
    const Row rows[] = {
        {"a second name linked to a file outside, after a sound entry",
         head + "J\t\tJ.0123abcd.old\r\nDataFile/J_Moya.text\t\t" + itemOld + "\r\n",
         {{"J.0123abcd.old", Kind::File, "older job\r\n"}, {itemOld, Kind::LinkOutside, {}}},
         {"./J", "./J.0123abcd.old", "./J.commit", "DataFile/J_Moya.text", itemOld},
         true, false, false},
        {"a second name linked to the job's own file", renamed, {{itemOld, Kind::LinkToJob, {}}},
         {"./J", "./J.commit", "DataFile/J_Moya.text", itemOld}, true, false, false},
        {"a second name that is a folder", renamed, {{itemOld, Kind::Folder, {}}},
         {"./J", "./J.commit", "DataFile/J_Moya.text", itemOld}, true, false, false},
        {"a second name that is a FIFO", renamed, {{itemOld, Kind::Fifo, {}}},
         {"./J", "./J.commit", "DataFile/J_Moya.text", itemOld}, true, false, false},
        {"a new file never renamed, no second name", head + "DataFile/J_Moya.text\t" + itemTmp + "\t\r\n",
         {{itemTmp, Kind::File, "new\r\n"}}, jobFiles, true, true, true},
        // The item file is not its old file: kept, the old file beside it.
        {"a new file never renamed, a second name of other bytes", renamed,
         {{itemTmp, Kind::File, "new\r\n"}, {itemOld, Kind::File, "older\r\n"}},
         {"./J", "DataFile/J_Moya.text", "DataFile/J_Moya.text.保存前"}, true, true, true},
        {"a removal of a file that was not there", head + "DataFile/J_Moya.text\t\t\r\n", {}, jobFiles, true,
         true, true},
        // Side names as an earlier version gave them: the journal shows them its own.
        {"a new file never renamed, named by an earlier version",
         head + "DataFile/J_Moya.text\tDataFile/J_Moya.text.0123abcd.tmp\t\r\n",
         {{"DataFile/J_Moya.text.0123abcd.tmp", Kind::File, "new\r\n"}}, jobFiles, true, true, true},
        // What a finished write leaves for a while: no save was cut short.
        {"a lone second name, no journal", {}, {{itemOld, Kind::File, "old\r\n"}}, jobFiles, false, true, false},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(QDir(folder).removeRecursively()) << r.situation;
        makeJob();
        put(outside, "outside\r\n");
        for (const Planted& p : r.planted) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(p.name));
            switch (p.kind) {
                case Kind::File: put(path, p.bytes); break;
                case Kind::LinkOutside: ASSERT_TRUE(QFile::link(outside, path)); break;
                case Kind::LinkToJob: ASSERT_TRUE(QFile::link(job, path)); break;
                case Kind::Folder: ASSERT_TRUE(QDir().mkdir(path)); break;
                case Kind::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
            }
        }
        if (!r.journal.isEmpty()) put(journal, r.journal);

        const CutCommit cut = ResolveCutCommit(journal, targets);
        // The item file is the one it was, and nothing outside changed.
        EXPECT_EQ(regularBytes(item).toStdString(), "old\r\n") << r.situation;
        EXPECT_EQ(bytesOf(job), "job\r\n") << r.situation;
        EXPECT_EQ(bytesOf(outside), "outside\r\n") << r.situation;
        EXPECT_EQ(entries().join(QLatin1Char(' ')).toStdString(), r.left.join(QLatin1Char(' ')).toStdString())
            << r.situation;
        EXPECT_EQ(cut.found, r.found) << r.situation;
        EXPECT_EQ(cut.resolved, r.resolved) << r.situation;
        EXPECT_EQ(cut.undone, r.undone) << r.situation;
        // Refused as a journal this program never writes, not as a folder
        // that takes no change.
        EXPECT_FALSE(cut.cannotWrite) << r.situation;
        EXPECT_EQ(cut.why.toStdString(), (r.resolved ? QString() : spoiled).toStdString()) << r.situation;
    }
}

// An undo itself cut short (a crash while the next opening put the files
// back) is finished by the next one: a second name already put back is not
// an error, and the files read as before.
TEST_F(Commit, AnUndoCutShortIsFinishedByTheNext) {
    struct Row {
        const char* situation;
        WriteStep step;  // of the first undo, where it is cut
        bool itemPutBack;
    };
    const Row rows[] = {
        {"the item file put back, not the job file", WriteStep::Rename, true},
        {"both put back, the journal not yet gone", WriteStep::Finish, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeJob();
        // Cut once both files took their names.
        cutStoreOnceBothFilesTookTheirNames();
        // The first undo is cut where the row says: the item file's second
        // name comes first and is put back; the job file's is cut.
        SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
            if (step != r.step) return true;
            if (step == WriteStep::Rename && !path.startsWith(job + QLatin1Char('.'))) return true;
            throw 1;
        });
        EXPECT_THROW(ResolveCutCommit(journal, targets), int);
        SetWriteFaultHook(nullptr);
        EXPECT_EQ(bytesOf(item), r.itemPutBack ? "old\r\n" : "new\r\n");
        ASSERT_TRUE(QFile::exists(journal));

        const CutCommit cut = ResolveCutCommit(journal, targets);
        EXPECT_TRUE(cut.found);
        EXPECT_TRUE(cut.resolved) << cut.why.toStdString();
        EXPECT_FALSE(cut.cannotWrite);
        EXPECT_EQ(bytesOf(item), "old\r\n");
        EXPECT_EQ(bytesOf(job), "job\r\n");
        EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text"}));
        // Nothing stands in the way of the next command.
        EXPECT_TRUE(CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}).ok());
    }
}

TEST_F(Commit, AJournalNamingNoFileUndoesNothingAndSaysSo) {
    put(journal, "Vardenel commit 1\r\n");
    const CutCommit cut = ResolveCutCommit(journal, targets);
    EXPECT_TRUE(cut.found);
    EXPECT_TRUE(cut.resolved);
    EXPECT_FALSE(cut.undone);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_EQ(bytesOf(job), "job\r\n");
    EXPECT_EQ(bytesOf(item), "old\r\n");
}

// A journal left behind stops the next command. Where the folder takes no
// change, that is why, and the reason says so as any store's there would.
TEST_F(Commit, AJournalLeftBehindStopsTheNextCommand) {
    const QByteArray left = "Vardenel commit 1\r\nJ\t\tJ.0123abcd.old\r\n";
    put(journal, left);
    for (const int refused : {0, EROFS, EACCES}) {
        SCOPED_TRACE(refused);
        SetWriteFaultHook([refused](const QString&, WriteStep step, int) {
            if (!refused || step != WriteStep::Open) return true;
            errno = refused;
            return false;
        });
        const CommitOutcome out = CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}});
        SetWriteFaultHook(nullptr);
        EXPECT_FALSE(out.ok());
        EXPECT_TRUE(out.journal);
        EXPECT_EQ(out.why, refused ? FileMakingReason(refused) : QStringLiteral("ファイルに書き込めません。"));
        EXPECT_EQ(bytesOf(journal), left);
        EXPECT_EQ(bytesOf(job), "job\r\n");
        EXPECT_EQ(bytesOf(item), "old\r\n");
        EXPECT_EQ(files(), QStringList({"./J", "./J.commit", "DataFile/J_Moya.text"}));
    }
    EXPECT_EQ(FileMakingReason(EROFS), QStringLiteral("フォルダが読み取り専用です。"));
}

// A file put at the journal's name in the instant between the check and the
// journal taking its name is never written over nor removed: the command is
// refused as for a journal found there, and nothing else changed. So on a
// disk like exFAT too (no rename that refuses to replace, no hard links).
TEST_F(Commit, AFilePutAtTheJournalsNameMeanwhileKeepsItsBytes) {
    for (const bool exFat : {false, true}) {
        SCOPED_TRACE(exFat ? "like exFAT" : "a rename that refuses to replace");
        const QByteArray planted = "a note of the engineer\r\n";
        SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
            if (path == journal && step == WriteStep::Rename && !QFileInfo::exists(journal)) put(journal, planted);
            if (exFat && (step == WriteStep::Link || (step == WriteStep::Rename && path != journal &&
                                                      QFileInfo(path).fileName().startsWith(QLatin1String("J.commit."))))) {
                errno = step == WriteStep::Link ? EPERM : EINVAL;
                return false;
            }
            return true;
        });
        const CommitOutcome out = CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}});
        SetWriteFaultHook(nullptr);
        EXPECT_FALSE(out.ok());
        EXPECT_TRUE(out.journal);
        EXPECT_EQ(bytesOf(journal), planted);
        EXPECT_EQ(bytesOf(job), "job\r\n");
        EXPECT_EQ(bytesOf(item), "old\r\n");
        EXPECT_EQ(files(), QStringList({"./J", "./J.commit", "DataFile/J_Moya.text"}));
        ASSERT_TRUE(QFile::remove(journal));
    }
}

// A disk that fills during a command: whichever call meets it (a write cut
// short, then refused; a sync) says the disk is full, with its errno, and
// the files are as before with nothing left beside them.
TEST_F(Commit, AFullDiskSaysSoWhicheverCallMeetsIt) {
    if (!kCallsWatched) GTEST_SKIP() << "watches the C library's fsync, rename, unlink and write, which only the Linux build calls";
    struct Row {
        const char* situation;
        QString prefix;
        bool atSync;
        int error;
        int failed;
        bool journal;
    };
    const QString full = QStringLiteral("ディスクに空きがありません。");
    const QString quota = QStringLiteral("ディスクの使用量が上限に達しています。");
    const Row rows[] = {
        {"the item file's write", item + QLatin1Char('.'), false, ENOSPC, 0, false},
        {"the job file's write", job + QLatin1Char('.'), false, ENOSPC, 1, false},
        {"the journal's write", journal + QLatin1Char('.'), false, ENOSPC, 0, true},
        {"the item file's sync, over quota", item + QLatin1Char('.'), true, platform::kQuotaErrno, 0, false},
        {"the job file's write, over quota", job + QLatin1Char('.'), false, platform::kQuotaErrno, 1, false},
    };
    // Long enough that a write of half of it is a write cut short.
    const QStringList lines(200, QStringLiteral("new line of a case"));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        g_full = {r.prefix, r.atSync, r.error, false};
        const CommitOutcome out = CommitFiles(journal, {{item, false, lines}, {job, false, {"job2"}}});
        g_full = {};
        EXPECT_EQ(out.failed, r.failed);
        EXPECT_EQ(out.journal, r.journal);
        EXPECT_EQ(out.error, r.error);
        EXPECT_EQ(out.why, r.error == ENOSPC ? full : quota);
        EXPECT_TRUE(out.putBack);
        EXPECT_TRUE(DiskIsFull(out.error));
        EXPECT_EQ(bytesOf(item), "old\r\n");
        EXPECT_EQ(bytesOf(job), "job\r\n");
        EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text"}));
    }
    // The same for a file written alone.
    g_full = {item + QLatin1Char('.'), false, ENOSPC, false};
    EXPECT_EQ(WriteTextFile(item, lines), full);
    g_full = {};
    EXPECT_EQ(bytesOf(item), "old\r\n");
    EXPECT_FALSE(DiskIsFull(EIO));
}

// A file that cannot be made for a real reason, no test hook in the way:
// the reason is the engineer's words for what the system said, for a file
// written alone and for either file of a command.
TEST_F(Commit, AFileThatCannotBeMadeSaysWhyInTheEngineersWords) {
    const QString scratch = root.path();
    const QString longName = QString(250, QLatin1Char('a'));
    QDir(scratch).mkpath(QStringLiteral("readonly"));
    struct Row {
        const char* situation;
        QString path;
        QString why;
    };
    std::vector<Row> rows = {
        {"a missing folder", QDir(scratch).filePath(QStringLiteral("gone/J")), QStringLiteral("フォルダがありません。")},
        {"a path under a regular file", job + QStringLiteral("/J"), QStringLiteral("フォルダがありません。")},
        {"a name too long for the write's file beside it", QDir(folder).filePath(longName),
         QStringLiteral("ファイルの名前が長すぎます。")},
    };
    // The system lets root write into a read-only folder; Windows' read-only
    // attribute does not close a folder.
    if (kLinux && ::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(QDir(scratch).filePath(QStringLiteral("readonly")),
                                          QFile::ReadOwner | QFile::ExeOwner));
        rows.push_back({"a read-only folder", QDir(scratch).filePath(QStringLiteral("readonly/J")),
                        QStringLiteral("フォルダに書き込む権限がありません。")});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        EXPECT_EQ(WriteTextFile(r.path, {"x"}), r.why);
        for (const int at : {0, 1}) {
            std::vector<FileChange> changes{{item, false, {"new"}}, {job, false, {"job2"}}};
            changes[size_t(at)].path = r.path;
            const CommitOutcome out = CommitFiles(journal, changes);
            EXPECT_EQ(out.failed, at);
            EXPECT_EQ(out.why, r.why);
            EXPECT_FALSE(DiskIsFull(out.error));
            EXPECT_EQ(bytesOf(item), "old\r\n");
            EXPECT_EQ(bytesOf(job), "job\r\n");
            EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text"}));
        }
    }
    QFile::setPermissions(QDir(scratch).filePath(QStringLiteral("readonly")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(Commit, AJournalThatCannotBeWrittenIsReportedAsTheJournal) {
    SetWriteFaultHook([this](const QString& path, WriteStep step, int) { return !(path == journal && step == WriteStep::Open); });
    const CommitOutcome out = CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}});
    EXPECT_FALSE(out.ok());
    EXPECT_TRUE(out.journal);
    EXPECT_EQ(bytesOf(job), "job\r\n");
    EXPECT_EQ(bytesOf(item), "old\r\n");
    EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text"}));
}

TEST_F(Commit, TheOldFilesCopyIsSyncedWhereAHardLinkIsRefused) {
    if (!kCallsWatched) GTEST_SKIP() << "watches the C library's fsync, rename, unlink and write, which only the Linux build calls";
    // Cut once both files took their names: the copies are what undoes it.
    // The link is refused as exFAT and vfat refuse it.
    SetWriteFaultHook([this](const QString& path, WriteStep step, int) {
        if (step == WriteStep::Link) {
            errno = EPERM;
            return false;
        }
        if (path == journal && step == WriteStep::Finish) throw 1;
        return true;
    });
    g_synced.clear();
    g_watchSyncs = true;
    EXPECT_THROW(CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}), int);
    g_watchSyncs = false;
    SetWriteFaultHook(nullptr);
    for (const QString& target : {item, job}) {
        const QString prefix = target + QLatin1Char('.');
        EXPECT_EQ(std::count_if(g_synced.begin(), g_synced.end(),
                                [&](const QString& s) {
                                    return s.startsWith(prefix) && s.endsWith(QLatin1String(".old")) &&
                                           s.size() == prefix.size() + 12;
                                }),
                  1)
            << target.toStdString() << ": " << g_synced.join(' ').toStdString();
    }
    const CutCommit cut = ResolveCutCommit(journal, targets);
    EXPECT_TRUE(cut.resolved);
    EXPECT_TRUE(cut.undone);
    EXPECT_EQ(bytesOf(item), "old\r\n");
    EXPECT_EQ(bytesOf(job), "job\r\n");
}

// A folder that takes no change (read-only, or a read-only disk): what a cut
// write left cannot go, and is not reported as undone; a journal that cannot
// be undone says that the files could not be changed.
TEST_F(Commit, InAFolderThatTakesNoChangeNothingIsReportedUndone) {
    const QString tmp = QFileInfo(item).dir().filePath(durable::ownSideName(QFileInfo(item).fileName(), 0x0123, "tmp"));
    put(tmp, "cut");
    SetWriteFaultHook([](const QString&, WriteStep step, int) { return step != WriteStep::Remove; });
    CutCommit cut = ResolveCutCommit(journal, targets);
    EXPECT_TRUE(cut.found);
    EXPECT_TRUE(cut.resolved);
    EXPECT_FALSE(cut.undone);
    EXPECT_TRUE(QFile::exists(tmp));
    SetWriteFaultHook(nullptr);
    QFile::remove(tmp);

    cutStoreOnceBothFilesTookTheirNames();
    SetWriteFaultHook([](const QString&, WriteStep step, int) {
        if (step != WriteStep::Rename) return true;
        errno = EROFS;
        return false;
    });
    cut = ResolveCutCommit(journal, targets);
    EXPECT_FALSE(cut.resolved);
    EXPECT_TRUE(cut.cannotWrite);
    EXPECT_FALSE(cut.undone);
    EXPECT_EQ(cut.why, QStringLiteral("フォルダが読み取り専用です。"));
    EXPECT_TRUE(QFile::exists(journal));
    SetWriteFaultHook(nullptr);
    cut = ResolveCutCommit(journal, targets);
    EXPECT_TRUE(cut.resolved);
    EXPECT_EQ(bytesOf(item), "old\r\n");
}

TEST_F(Commit, AFirstStoreCutShortLeavesNoJob) {
    QFile::remove(job);
    QFile::remove(item);
    SetWriteFaultHook([this](const QString& path, WriteStep step, int) {
        if (path == job && step == WriteStep::Rename) throw 1;
        return true;
    });
    EXPECT_THROW(CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}), int);
    SetWriteFaultHook(nullptr);
    EXPECT_TRUE(QFile::exists(item));
    const CutCommit cut = ResolveCutCommit(journal, targets);
    EXPECT_TRUE(cut.resolved);
    EXPECT_EQ(files(), QStringList());
}

// --- The job's lock ----------------------------------------------------------------

namespace {

void age(const QString& path, int seconds) {
    struct utimbuf t {};
    t.actime = t.modtime = ::time(nullptr) - seconds;
    ::utime(QFile::encodeName(path).constData(), &t);
}

}  // namespace

// A lock text no write of this program leaves, cut short or not, is never
// taken for one being written nor taken over, however old. (An empty one,
// or one cut short, is taken over: lock_test.cpp.)
TEST(JobLockTest, ALockTextThisProgramNeverWritesIsNeverTakenOver) {
    QTemporaryDir dir;
    const QString job = QDir(dir.path()).filePath(QStringLiteral("J"));
    const QString lock = JobLockPath(job);
    const std::pair<const char*, QByteArray> spoiled[] = {
        {"blank", " "}, {"NUL bytes", QByteArray(4096, '\0')}, {"no number", "x\nvardenel\nhost\n"}};
    for (const auto& [name, bytes] : spoiled) {
        put(lock, bytes);
        for (const int seconds : {0, kUnreadableLockStaleSeconds + 2}) {
            age(lock, seconds);
            JobLock a;
            const JobLock::Outcome held = a.acquire(job);
            EXPECT_EQ(held.result, JobLock::Result::HeldElsewhere) << name;
            EXPECT_EQ(held.held, JobLock::Holder::Stranger) << name;
            EXPECT_TRUE(held.holder.isEmpty()) << name;
            EXPECT_EQ(bytesOf(lock), bytes) << name;
        }
    }
}

TEST(JobLockTest, ALockOfAnotherComputerOrALiveProcessHolds) {
    QTemporaryDir dir;
    const QString job = QDir(dir.path()).filePath(QStringLiteral("J"));
    const QString lock = JobLockPath(job);
    put(lock, "4242\nvardenel\nother-computer\n");
    age(lock, 3600);
    JobLock a;
    const JobLock::Outcome got = a.acquire(job);
    EXPECT_EQ(got.result, JobLock::Result::HeldElsewhere);
    EXPECT_EQ(got.holder, QStringLiteral("コンピュータ「other-computer」のプロセス 4242"));
    // This very process (as another window of it would be) is alive.
    JobLock b;
    QFile::remove(lock);
    ASSERT_EQ(b.acquire(job).result, JobLock::Result::Locked);
    JobLock c;
    EXPECT_EQ(c.acquire(job).result, JobLock::Result::HeldElsewhere);
}

// Leaving removes the lock file only while it is still this window's:
// another program rewrote it in place, or removed it and another window took
// the job (where a lock file can be removed while its window holds it at all:
// on Windows the removal is refused, and leaving removes the window's own).
TEST(JobLockTest, LeavingRemovesTheLockOnlyWhileItIsStillThisWindows) {
    const QByteArray theirs = "999999\nvardenel\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    for (const bool removedFirst : {false, true}) {
        SCOPED_TRACE(removedFirst ? "removed, then another window's" : "rewritten in place");
        QTemporaryDir dir;
        const QString job = QDir(dir.path()).filePath(QStringLiteral("J"));
        const QString lock = JobLockPath(job);
        JobLock mine;
        ASSERT_EQ(mine.acquire(job).result, JobLock::Result::Locked);
        const QByteArray text = bytesOf(lock);
        if (removedFirst) {
            const bool removed = QFile::remove(lock);
            EXPECT_EQ(removed, platform::HeldFilesCanBeRemoved());
            if (!removed) {
                EXPECT_EQ(bytesOf(lock), text);
                mine.release();
                EXPECT_FALSE(QFile::exists(lock));
                continue;
            }
        }
        put(lock, theirs);
        mine.release();
        EXPECT_EQ(bytesOf(lock), theirs);
    }
}

TEST(JobLockTest, ALockThatCannotBeMadeSaysWhy) {
    QTemporaryDir dir;
    // No such folder.
    JobLock a;
    const JobLock::Outcome none = a.acquire(QDir(dir.path()).filePath(QStringLiteral("gone/J")));
    EXPECT_EQ(none.result, JobLock::Result::NotMade);
    // In the engineer's words, never the system's.
    EXPECT_EQ(none.why, QStringLiteral("フォルダがありません。"));
    EXPECT_FALSE(a.holds(QDir(dir.path()).filePath(QStringLiteral("gone/J"))));
    // A full disk while the lock is written: no empty lock is left behind.
    const QString job = QDir(dir.path()).filePath(QStringLiteral("J"));
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        return !(path.endsWith(QLatin1String(".lock")) && step == WriteStep::Write);
    });
    JobLock b;
    const JobLock::Outcome full = b.acquire(job);
    EXPECT_EQ(full.result, JobLock::Result::NotMade);
    EXPECT_EQ(full.why, QStringLiteral("ディスクに空きがありません。"));
    EXPECT_FALSE(full.cannotStore);
    SetWriteFaultHook(nullptr);
    EXPECT_FALSE(QFile::exists(JobLockPath(job)));
}

// --- An undo never overwrites what it did not write --------------------------------

namespace {

// Each file an undo kept and where its earlier version is: "<file> <earlier>".
QStringList keptOf(const CutCommit& cut) {
    QStringList all;
    for (const auto& [target, earlier] : cut.kept) all << target + QLatin1Char(' ') + earlier;
    return all;
}

// Saves bytes over a file as an editor does: a new file renamed over it.
void editByHand(const QString& path, const QByteArray& bytes) {
    const QString fresh = path + QStringLiteral(".edit");
    put(fresh, bytes);
    ASSERT_TRUE(RenameOver(fresh, path));
}

}  // namespace

// A store (both files written) or a delete (the item file's last case gone,
// the job file written) cut at each of its steps, one of its files then
// edited by hand, and the job resolved: the edit is kept, the file's earlier
// version lies beside it under the name given, and the other file is as
// before the command. Cut before its journal, the command changed nothing.
TEST_F(Commit, AFileEditedAfterACutCommandIsKeptWithItsEarlierVersionBeside) {
    // A caption changed, in CP932 with CR LF.
    const QByteArray edited = "\x96\x6b\x96\xca\r\n";  // 北面
    struct Row {
        const char* command;
        CommitKind kind;
        bool editJob;  // else the item file
    };
    const Row rows[] = {
        {"a store, the job file edited", CommitKind::Store, true},
        {"a store, the item file edited", CommitKind::Store, false},
        {"a delete, the job file edited", CommitKind::Delete, true},
        {"a delete, the item file edited (made again)", CommitKind::Delete, false},
    };
    for (const Row& r : rows) {
        const std::vector<FileChange> changes{
            r.kind == CommitKind::Store ? FileChange{item, false, {"new"}} : FileChange{item, true, {}},
            {job, false, {"job2"}}};
        const QString target = r.editJob ? job : item, other = r.editJob ? item : job;
        const QByteArray otherBefore = r.editJob ? "old\r\n" : "job\r\n";
        const QString earlier = target + (r.kind == CommitKind::Store ? QStringLiteral(".保存前") : QStringLiteral(".削除前"));
        int journalled = 0;
        for (int k = 0;; ++k) {
            SCOPED_TRACE(std::string(r.command) + ", cut at step " + std::to_string(k));
            ASSERT_LT(k, 100);
            ASSERT_TRUE(QDir(folder).removeRecursively());
            makeJob();
            if (!cutAtStep(k, [&] { CommitFiles(journal, changes, r.kind); })) break;
            const bool hasJournal = QFile::exists(journal);
            journalled += hasJournal;
            ASSERT_NO_FATAL_FAILURE(editByHand(target, edited));

            const CutCommit undone = ResolveCutCommit(journal, targets);
            EXPECT_TRUE(undone.resolved) << undone.why.toStdString();
            EXPECT_EQ(bytesOf(target), edited);
            EXPECT_EQ(bytesOf(other), otherBefore);
            if (!hasJournal) {
                EXPECT_TRUE(undone.kept.empty());
                EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text"}));
                continue;
            }
            EXPECT_EQ(undone.deleting, r.kind == CommitKind::Delete);
            ASSERT_EQ(undone.kept.size(), 1u);
            EXPECT_EQ(undone.kept[0].first, target);
            EXPECT_EQ(undone.kept[0].second, earlier);
            EXPECT_EQ(bytesOf(earlier), r.editJob ? "job\r\n" : "old\r\n");
            QStringList left{"./J", "DataFile/J_Moya.text", QFileInfo(earlier).fileName()};
            left.last().prepend(r.editJob ? "./" : "DataFile/");
            left.sort();
            EXPECT_EQ(files(), left);
            // Resolved once: the earlier version is no leftover of a write.
            EXPECT_FALSE(ResolveCutCommit(journal, targets).found);
            EXPECT_TRUE(QFile::exists(earlier));
            if (HasFailure()) return;
        }
        // From the journal written to its removal.
        EXPECT_GE(journalled, 5) << r.command;
    }
}

// Where the targets are as the cut command left them, or as it found them,
// all is put back as before; a name taken by the engineer's own file, or by
// an earlier version kept before, is never written over.
TEST_F(Commit, AnUndoPutsBackWhatItWroteAndKeepsBesideUnderAFreeName) {
    auto cutAtFinish = [&](CommitKind kind) {
        cutStoreOnceBothFilesTookTheirNames(kind);
        SetWriteFaultHook(nullptr);
    };
    // Unchanged since: put back.
    cutAtFinish(CommitKind::Store);
    CutCommit cut = ResolveCutCommit(journal, targets);
    EXPECT_TRUE(cut.resolved);
    EXPECT_TRUE(cut.kept.empty());
    EXPECT_EQ(bytesOf(job), "job\r\n");
    EXPECT_EQ(bytesOf(item), "old\r\n");
    // Edited twice after two cut stores, with the engineer's own file at the
    // first name.
    const QString own = job + QStringLiteral(".保存前");
    put(own, "mine\r\n");
    for (const QString& expected : {QStringLiteral(".保存前2"), QStringLiteral(".保存前3")}) {
        cutAtFinish(CommitKind::Store);
        put(job, "edited in place\r\n");  // the same file, rewritten
        cut = ResolveCutCommit(journal, targets);
        ASSERT_EQ(cut.kept.size(), 1u);
        EXPECT_EQ(cut.kept[0].second, job + expected);
        EXPECT_EQ(bytesOf(job + expected), "job\r\n");
        EXPECT_EQ(bytesOf(job), "edited in place\r\n");
        EXPECT_EQ(bytesOf(item), "old\r\n");
        put(job, "job\r\n");
    }
    EXPECT_EQ(bytesOf(own), "mine\r\n");
}

// A journal the last version left (no command, no digests): what the command
// wrote is not known, so a target of other bytes than its old file's, be it
// the command's or an edit, is kept and its old file set beside it, whatever
// its time says (a copy put back with cp -p or unzip keeps an old one). Only
// a target holding its old file's bytes is as before.
TEST_F(Commit, AJournalOfTheLastVersionKeepsEveryTargetOfOtherBytesWhateverItsTime) {
    struct Row {
        const char* situation;
        QByteArray job;   // put at the job file after the cut, none: as the command left it
        int age;          // seconds its time lies before the journal's
        QByteArray jobAfter, jobEarlier;
    };
    const Row rows[] = {
        {"the files as the command left them, at the journal's time", {}, 0, "job2\r\n", "job\r\n"},
        {"the job file restored from a copy with its old time", "copy\r\n", 3600, "copy\r\n", "job\r\n"},
        {"the job file restored to its old bytes with its old time", "job\r\n", 3600, "job\r\n", "<none>"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeJob();
        cutStoreOnceBothFilesTookTheirNames();
        SetWriteFaultHook(nullptr);
        // The same journal as the last version wrote it.
        const QStringList lines = QString::fromLatin1(bytesOf(journal)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4);
        ASSERT_EQ(lines[1], QStringLiteral("store"));
        QByteArray old = "Vardenel commit 1\r\n";
        for (const QString& l : lines.mid(2)) old += l.section(QLatin1Char('\t'), 0, 2).toLatin1() + "\r\n";
        put(journal, old);
        if (!r.job.isEmpty()) put(job, r.job);
        const std::optional<FileTimes> js = TimesOf(journal);
        ASSERT_TRUE(js);
        const FileTimes times{js->modifiedSeconds, js->modifiedNanoseconds, js->modifiedSeconds - r.age,
                              js->modifiedNanoseconds};
        for (const QString& t : targets) ASSERT_TRUE(SetTimes(t, times));

        const CutCommit cut = ResolveCutCommit(journal, targets);
        EXPECT_TRUE(cut.resolved) << cut.why.toStdString();
        EXPECT_FALSE(cut.deleting);
        EXPECT_EQ(bytesOf(item), "new\r\n");
        EXPECT_EQ(bytesOf(item + QStringLiteral(".保存前")), "old\r\n");
        EXPECT_EQ(bytesOf(job), r.jobAfter);
        EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前")), r.jobEarlier);
        QStringList kept{item + QStringLiteral(" ") + item + QStringLiteral(".保存前")};
        if (r.jobEarlier != "<none>") kept << job + QStringLiteral(" ") + job + QStringLiteral(".保存前");
        EXPECT_EQ(keptOf(cut), kept);
        EXPECT_FALSE(QFile::exists(journal));
    }
}

// What stands at a target after a cut command that the command did not put
// there: a file made by hand where the command found none is kept and named
// (with no earlier version); a file the engineer removed where the command
// put its new file stays removed, its earlier version beside it. A delete's
// own removal is put back.
TEST_F(Commit, AFileMadeOrRemovedSinceACutCommandStaysSoAndIsNamed) {
    const QByteArray mine = "\x96\x6b\x96\xca\r\n";  // 北面, by hand
    enum class After { MadeByHand, Removed };
    struct Row {
        const char* situation;
        bool firstStore;   // no item file before the command
        WriteStep cutAt;   // the command cut at this step of the item file (Finish: of the journal)
        CommitKind kind;
        After after;
        QByteArray itemAfter;
        bool kept;  // the item file, with its earlier version beside where it was removed
    };
    const Row rows[] = {
        {"a first store cut before the item file took its name, a file made there by hand", true, WriteStep::Rename,
         CommitKind::Store, After::MadeByHand, mine, true},
        {"a first store cut after both took their names, the item file made again by hand", true, WriteStep::Finish,
         CommitKind::Store, After::MadeByHand, mine, true},
        {"a store cut after both took their names, the item file removed by hand", false, WriteStep::Finish,
         CommitKind::Store, After::Removed, "<none>", true},
        {"a delete cut after both took their names, its own removal", false, WriteStep::Finish, CommitKind::Delete,
         After::Removed, "old\r\n", false},
        // Not reached by the command: still the engineer's removal.
        {"a store cut before the item file took its name, the item file removed by hand", false, WriteStep::Rename,
         CommitKind::Store, After::Removed, "<none>", true},
        {"a delete rewriting the item file cut before it took its name, the item file removed by hand", false,
         WriteStep::Rename, CommitKind::Delete, After::Removed, "<none>", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeJob();
        if (r.firstStore) QFile::remove(item);
        // A delete that leaves cases rewrites the item file.
        const bool rewrites = r.kind == CommitKind::Delete && r.cutAt == WriteStep::Rename;
        const QString earlier = item + (r.kind == CommitKind::Store ? QStringLiteral(".保存前") : QStringLiteral(".削除前"));
        SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
            if (step == r.cutAt && path == (r.cutAt == WriteStep::Finish ? journal : item)) throw 1;
            return true;
        });
        const std::vector<FileChange> changes{
            r.kind == CommitKind::Store || rewrites ? FileChange{item, false, {"new"}} : FileChange{item, true, {}},
            {job, false, {"job2"}}};
        EXPECT_THROW(CommitFiles(journal, changes, r.kind), int);
        SetWriteFaultHook(nullptr);
        if (r.after == After::MadeByHand) {
            put(item, mine);
        } else if (r.kind == CommitKind::Store || rewrites) {
            ASSERT_TRUE(QFile::remove(item));
        }
        const CutCommit cut = ResolveCutCommit(journal, targets);
        EXPECT_TRUE(cut.resolved) << cut.why.toStdString();
        EXPECT_EQ(bytesOf(item), r.itemAfter);
        EXPECT_EQ(bytesOf(job), "job\r\n");
        const bool removed = r.kept && r.after == After::Removed;
        QStringList kept;
        if (r.kept) kept << item + QLatin1Char(' ') + (removed ? earlier : QString());
        EXPECT_EQ(keptOf(cut), kept);
        EXPECT_EQ(cut.removedSince, removed ? QStringList{item} : QStringList());
        EXPECT_EQ(bytesOf(earlier), removed ? "old\r\n" : "<none>");
        EXPECT_FALSE(QFile::exists(journal));
        // Nothing else beside the files: the command's own names are gone.
        QStringList left{"./J"};
        if (r.itemAfter != "<none>") left << "DataFile/J_Moya.text";
        if (removed) left << "DataFile/" + QFileInfo(earlier).fileName();
        EXPECT_EQ(files(), left);
    }
}

// An undo itself cut short at each of its steps, its targets edited by hand
// after the cut command, and run again: it keeps what the first kept, names
// every file kept and its earlier version, and says nothing is put back
// that is not.
TEST_F(Commit, AnUndoCutShortAndRunAgainNamesEveryFileItKept) {
    const QByteArray edited = "edited\r\n";
    struct Row {
        const char* situation;
        bool editItem;
    };
    const Row rows[] = {{"both files edited", true}, {"the job file edited", false}};
    for (const Row& r : rows) {
        int cuts = 0;
        for (int k = 0;; ++k) {
            SCOPED_TRACE(std::string(r.situation) + ", the undo cut at step " + std::to_string(k));
            ASSERT_LT(k, 100);
            ASSERT_TRUE(QDir(folder).removeRecursively());
            makeJob();
            cutStoreOnceBothFilesTookTheirNames();
            put(job, edited);
            if (r.editItem) put(item, edited);
            const bool cut = cutAtStep(k, [&] { ResolveCutCommit(journal, targets); });
            cuts += cut;
            const CutCommit again = ResolveCutCommit(journal, targets);
            if (!cut) {
                // Undone whole at once: the next finds nothing.
                EXPECT_FALSE(again.found);
                EXPECT_GE(cuts, 3);
                break;
            }
            EXPECT_TRUE(again.resolved) << again.why.toStdString();
            EXPECT_EQ(bytesOf(job), edited);
            EXPECT_EQ(bytesOf(item), r.editItem ? edited : "old\r\n");
            QStringList kept;
            if (r.editItem) kept << item + QStringLiteral(" ") + item + QStringLiteral(".保存前");
            kept << job + QStringLiteral(" ") + job + QStringLiteral(".保存前");
            EXPECT_EQ(keptOf(again), kept);
            EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前")), "job\r\n");
            EXPECT_EQ(bytesOf(item + QStringLiteral(".保存前")), r.editItem ? "old\r\n" : "<none>");
            QStringList left{"./J", "./J.保存前", "DataFile/J_Moya.text"};
            if (r.editItem) left << "DataFile/J_Moya.text.保存前";
            EXPECT_EQ(files(), left);
            if (HasFailure()) return;
        }
    }
}

// A disk without a rename that refuses to replace, nor hard links (exFAT,
// vfat, many network shares), as the job file's earlier version meets it.
bool ExFat(const QString& path, WriteStep step, int, const QString& job) {
    if (step == WriteStep::Rename && path.startsWith(job + QLatin1Char('.')) && path.endsWith(QLatin1String(".old"))) {
        errno = EINVAL;
        return false;
    }
    if (step == WriteStep::Link) {
        errno = EPERM;
        return false;
    }
    return true;
}

// A disk whose rename cannot refuse to replace, as a deletion's set-aside
// files meet it; with links (NFS) or without (exFAT, vfat, many network
// shares).
bool SetAsideRenameRefused(const QString& path, WriteStep step, bool links) {
    if (step == WriteStep::Rename && path.endsWith(QLatin1String(".del"))) {
        errno = EINVAL;
        return false;
    }
    if (!links && step == WriteStep::Link) {
        errno = EPERM;
        return false;
    }
    return true;
}

// The job file's second name a cut command gave it.
QString secondNameOf(const QString& job) {
    const QFileInfo fi(job);
    const QStringList found = fi.dir().entryList({fi.fileName() + QStringLiteral(".*.old")}, QDir::Files | QDir::Hidden);
    return found.size() == 1 ? fi.dir().filePath(found[0]) : QString();
}

// On such a disk the earlier version of a file kept is copied under a side
// name of its own and takes its name only whole, never over a file there;
// the second name goes. Where the copy fails, the undo names where the
// earlier version really lies, and nothing is left beside it.
TEST_F(Commit, AnUndoKeepsTheEarlierVersionWhereTheFileSystemHasNeitherNoReplaceNorLinks) {
    if (!kCallsWatched) GTEST_SKIP() << "watches the C library's fsync, rename, unlink and write, which only the Linux build calls";
    const QString own = job + QStringLiteral(".保存前");
    put(own, "mine\r\n");
    cutStoreOnceBothFilesTookTheirNames();
    put(job, "edited\r\n");
    const QString second = secondNameOf(job);
    ASSERT_FALSE(second.isEmpty());

    // The disk fills at the copy.
    SetWriteFaultHook([this](const QString& path, WriteStep step, int i) { return ExFat(path, step, i, job); });
    g_full = {second + QLatin1Char('.'), false, ENOSPC, false};
    CutCommit cut = ResolveCutCommit(journal, targets);
    g_full = {};
    EXPECT_FALSE(cut.resolved);
    EXPECT_EQ(cut.why, QStringLiteral("ディスクに空きがありません。"));
    EXPECT_EQ(cut.changedSince, QStringList{job});
    EXPECT_EQ(keptOf(cut), QStringList{job + QStringLiteral(" ") + second});
    EXPECT_EQ(bytesOf(second), "job\r\n");
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_EQ(bytesOf(job), "edited\r\n");
    QStringList left{"./J", "./J.commit", "./" + QFileInfo(second).fileName(), "./J.保存前", "DataFile/J_Moya.text"};
    left.sort();
    EXPECT_EQ(files(), left);

    // Another program takes the planned name while the copy is made: its
    // file stays, and the earlier version takes the next name.
    SetWriteFaultHook([this](const QString& path, WriteStep step, int i) {
        if (step == WriteStep::Open && path == job + QStringLiteral(".保存前2") && !QFile::exists(path))
            put(path, "theirs\r\n");
        return ExFat(path, step, i, job);
    });
    cut = ResolveCutCommit(journal, targets);
    SetWriteFaultHook(nullptr);
    EXPECT_TRUE(cut.resolved) << cut.why.toStdString();
    EXPECT_EQ(keptOf(cut), QStringList{job + QStringLiteral(" ") + job + QStringLiteral(".保存前3")});
    EXPECT_EQ(bytesOf(job), "edited\r\n");
    EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前2")), "theirs\r\n");
    EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前3")), "job\r\n");
    EXPECT_EQ(bytesOf(own), "mine\r\n");
    EXPECT_EQ(bytesOf(item), "old\r\n");
    EXPECT_EQ(files(), QStringList({"./J", "./J.保存前", "./J.保存前2", "./J.保存前3", "DataFile/J_Moya.text"}));
}

// The undo on such a disk cut at each of its steps, the copy's included,
// and run again: the earlier version lies whole under the one name the
// message gives, and no empty, partial or second copy is left.
TEST_F(Commit, AnUndoCutWhileItCopiesTheEarlierVersionLeavesOneWholeCopyNamed) {
    if (!kCallsWatched) GTEST_SKIP() << "watches the C library's fsync, rename, unlink and write, which only the Linux build calls";
    int cuts = 0;
    for (int k = 0;; ++k) {
        SCOPED_TRACE("the undo cut at step " + std::to_string(k));
        ASSERT_LT(k, 100);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeJob();
        put(job + QStringLiteral(".保存前"), "mine\r\n");
        cutStoreOnceBothFilesTookTheirNames();
        put(job, "edited\r\n");
        int steps = 0;
        // As the system answers there: a rename that refuses to replace is
        // refused for a name taken (EEXIST) before the file system, which
        // has none, is asked (EINVAL).
        const QString planned = job + QStringLiteral(".保存前2");
        auto exFat = [&](const QString& path, WriteStep step, int i) {
            const bool ok = ExFat(path, step, i, job);
            const int refused = errno;
            errno = !ok && refused == EINVAL && QFileInfo::exists(planned) ? EEXIST : refused;
            return ok;
        };
        SetWriteFaultHook([&](const QString& path, WriteStep step, int i) {
            if (steps++ == k) throw 1;
            return exFat(path, step, i);
        });
        bool cut = false;
        try {
            ResolveCutCommit(journal, targets);
        } catch (int) {
            cut = true;
        }
        // Where the cut left it, a kept name holds the whole earlier version,
        // or nothing yet (its name taken for the copy).
        const QByteArray at2 = bytesOf(planned);
        EXPECT_TRUE(at2 == "<none>" || at2 == "job\r\n" || at2.isEmpty()) << at2.toStdString();
        SetWriteFaultHook(exFat);
        const CutCommit again = ResolveCutCommit(journal, targets);
        SetWriteFaultHook(nullptr);
        if (!cut) {
            EXPECT_FALSE(again.found);
            break;
        }
        ++cuts;
        EXPECT_TRUE(again.resolved) << again.why.toStdString();
        EXPECT_EQ(keptOf(again), QStringList{job + QStringLiteral(" ") + job + QStringLiteral(".保存前2")});
        EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前2")), "job\r\n");
        EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前")), "mine\r\n");
        EXPECT_EQ(bytesOf(job), "edited\r\n");
        EXPECT_EQ(bytesOf(item), "old\r\n");
        EXPECT_EQ(files(), QStringList({"./J", "./J.保存前", "./J.保存前2", "DataFile/J_Moya.text"}));
        if (HasFailure()) return;
    }
    // The plan, the copy, its name, the second name's removal, the journal's.
    EXPECT_GE(cuts, 8);

    // Cut halfway through the copy's bytes.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    makeJob();
    put(job + QStringLiteral(".保存前"), "mine\r\n");
    cutStoreOnceBothFilesTookTheirNames();
    put(job, "edited\r\n");
    SetWriteFaultHook([this](const QString& path, WriteStep step, int i) { return ExFat(path, step, i, job); });
    g_cutWriteInto = [this](const QString& name) {
        return name.startsWith(job + QLatin1Char('.')) && !name.startsWith(journal);
    };
    EXPECT_THROW(ResolveCutCommit(journal, targets), int);
    g_cutWriteInto = nullptr;
    const CutCommit again = ResolveCutCommit(journal, targets);
    SetWriteFaultHook(nullptr);
    EXPECT_TRUE(again.resolved) << again.why.toStdString();
    EXPECT_EQ(keptOf(again), QStringList{job + QStringLiteral(" ") + job + QStringLiteral(".保存前2")});
    EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前2")), "job\r\n");
    EXPECT_EQ(files(), QStringList({"./J", "./J.保存前", "./J.保存前2", "DataFile/J_Moya.text"}));
}

// The plan an undo records names only the command's own files: a target of
// its entries and a name an earlier version of it is kept under, beside it.
// A plan line naming any other file is refused, and nothing moves.
TEST_F(Commit, APlanNamingAnyOtherFileIsRefusedAndNothingMoves) {
    const QString outside = QDir(root.path()).filePath(QStringLiteral("elsewhere/x"));
    struct Row {
        QByteArray line;
        bool own;
    };
    const Row rows[] = {
        {"J\tJ.保存前2", true},                                // the command's own: followed
        {"J\t../elsewhere/x", false},                         // outside the data folder
        {"J\t" + QFile::encodeName(outside), false},          // the same by its full name
        {"J\tDataFile/J.保存前", false},                      // a kept name, not beside its file
        {"J\tK.保存前", false},                               // another job's kept name
        {"J\tJ.bak", false},                                  // no name an earlier version is kept under
        {"J\tJ", false},                                      // the file itself
        {"J\tDataFile/J_Moya.text", false},                   // another file of the job
        {"K\tK.保存前", false},                               // a file the command did not change
        {"J", false},                                         // no earlier name at all
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line.toStdString());
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeJob();
        QFile::remove(outside);
        // The job file edited since: an undo keeps it, and moves its old
        // file to the name the plan gives.
        cutStoreOnceBothFilesTookTheirNames();
        put(job, "edited\r\n");
        // In the journal's own encoding.
        put(journal, bytesOf(journal) + "kept\r\n" + EncodeCp932(QString::fromUtf8(r.line)).value() + "\r\n");
        const QStringList before = entries();

        const CutCommit cut = ResolveCutCommit(journal, targets);
        EXPECT_FALSE(QFile::exists(outside));
        EXPECT_EQ(bytesOf(job), "edited\r\n");
        if (r.own) {
            EXPECT_TRUE(cut.resolved) << cut.why.toStdString();
            EXPECT_EQ(keptOf(cut), QStringList{job + QStringLiteral(" ") + job + QStringLiteral(".保存前2")});
            EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前2")), "job\r\n");
            continue;
        }
        EXPECT_FALSE(cut.resolved);
        EXPECT_FALSE(cut.undone);
        EXPECT_FALSE(cut.cannotWrite);
        EXPECT_EQ(cut.why, QStringLiteral("記録の内容が正しくありません。"));
        EXPECT_EQ(entries(), before);
        EXPECT_TRUE(QFile::exists(journal));
    }
}

// On a disk without a rename that refuses to replace, nor hard links, the
// copy of an earlier version is durable, and in the folder for good, before
// it takes its name, and its name is durable before the second name goes:
// a power cut at any instant leaves the earlier version whole somewhere.
TEST_F(Commit, TheCopyOfAnEarlierVersionIsDurableBeforeItTakesItsNameAndItsNameBeforeTheSecondGoes) {
    if (!kCallsWatched) GTEST_SKIP() << "watches the C library's fsync, rename, unlink and write, which only the Linux build calls";
    cutStoreOnceBothFilesTookTheirNames();
    put(job, "edited\r\n");
    const QString second = secondNameOf(job), kept = job + QStringLiteral(".保存前"), top = QFileInfo(job).absolutePath();
    ASSERT_FALSE(second.isEmpty());
    SetWriteFaultHook([this](const QString& path, WriteStep step, int i) { return ExFat(path, step, i, job); });
    g_calls.clear();
    g_watchSyncs = true;
    const CutCommit cut = ResolveCutCommit(journal, targets);
    g_watchSyncs = false;
    SetWriteFaultHook(nullptr);
    ASSERT_TRUE(cut.resolved) << cut.why.toStdString();
    EXPECT_EQ(bytesOf(kept), "job\r\n");
    const QString calls = g_calls.join(QLatin1Char('\n'));
    // The copy: "<second name>.<8 hex>.cpy".
    const qsizetype copied = g_calls.indexOf(QRegularExpression(
        QStringLiteral("^fsync ") + QRegularExpression::escape(second) + QStringLiteral("\\.[0-9a-f]{8}\\.cpy$")));
    ASSERT_GE(copied, 0) << calls.toStdString();
    const QString copy = g_calls[copied].mid(6);
    const qsizetype folderBefore = g_calls.indexOf(QStringLiteral("fsync ") + top, copied);
    // Once it reserved the name, it is renamed beside that name to say so:
    // "<kept name>.<8 hex>.cpy".
    const qsizetype tied = g_calls.indexOf(QRegularExpression(
        QStringLiteral("^rename ") + QRegularExpression::escape(copy + QLatin1Char(' ') + kept) + QStringLiteral("\\.[0-9a-f]{8}\\.cpy$")));
    ASSERT_GE(tied, 0) << calls.toStdString();
    const qsizetype named =
        g_calls.indexOf(g_calls[tied].section(QLatin1Char(' '), 2).prepend(QStringLiteral("rename ")) + QLatin1Char(' ') + kept);
    EXPECT_GT(tied, folderBefore) << calls.toStdString();
    const qsizetype folderAfter = g_calls.indexOf(QStringLiteral("fsync ") + top, named);
    const qsizetype gone = g_calls.indexOf(QStringLiteral("unlink ") + second);
    EXPECT_GT(folderBefore, copied) << calls.toStdString();
    EXPECT_GT(named, folderBefore) << calls.toStdString();
    EXPECT_GT(folderAfter, named) << calls.toStdString();
    EXPECT_GT(gone, folderAfter) << calls.toStdString();
}

// A disk whose rename cannot refuse to replace but which has hard links
// (NFS): a deletion cut before the job file was set aside is undone by a
// second name and the first removed, so that the next start finds nothing
// left to undo, and says nothing again.
TEST_F(Commit, AnUndoneDeletionLeavesNoSetAsideNameWhereTheDiskHasLinksButNoRenameThatRefusesToReplace) {
    const QStringList jobFiles{job, item};
    cutDeletionBeforeTheJobFile(jobFiles);
    SetWriteFaultHook([](const QString& path, WriteStep step, int) { return SetAsideRenameRefused(path, step, true); });
    const CutDeletion undone = ResolveCutDeletion(jobFiles);
    EXPECT_TRUE(undone.found);
    EXPECT_TRUE(undone.undone);
    EXPECT_TRUE(undone.resolved) << undone.why.toStdString();
    EXPECT_EQ(bytesOf(item), "old\r\n");
    EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text"}));
    EXPECT_FALSE(ResolveCutDeletion(jobFiles).found);
    SetWriteFaultHook(nullptr);
}

// An undo cut once its plan was recorded, before the earlier version took
// the planned name, and a file put at that name meanwhile: the run again
// leaves that file as it is and keeps the earlier version under the next
// free name, which it names. So on a disk with links and on one without.
TEST_F(Commit, ANameTakenBetweenThePlanAndItsRunAgainIsLeftAndTheNextOneTaken) {
    for (const bool exfat : {false, true}) {
        SCOPED_TRACE(exfat ? "no rename that refuses to replace, no links" : "a rename that refuses to replace");
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeJob();
        cutStoreOnceBothFilesTookTheirNames();
        put(job, "edited\r\n");
        const QString second = secondNameOf(job);
        SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
            if (path == second && step == WriteStep::Rename) throw 1;
            return true;
        });
        EXPECT_THROW(ResolveCutCommit(journal, targets), int);
        ASSERT_TRUE(bytesOf(journal).contains("\r\nkept\r\n"));
        put(job + QStringLiteral(".保存前"), "theirs\r\n");
        SetWriteFaultHook([&](const QString& path, WriteStep step, int i) { return !exfat || ExFat(path, step, i, job); });
        const CutCommit cut = ResolveCutCommit(journal, targets);
        SetWriteFaultHook(nullptr);
        EXPECT_TRUE(cut.resolved) << cut.why.toStdString();
        EXPECT_EQ(keptOf(cut), QStringList{job + QStringLiteral(" ") + job + QStringLiteral(".保存前2")});
        EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前")), "theirs\r\n");
        EXPECT_EQ(bytesOf(job + QStringLiteral(".保存前2")), "job\r\n");
        EXPECT_EQ(bytesOf(job), "edited\r\n");
        EXPECT_EQ(files(), QStringList({"./J", "./J.保存前", "./J.保存前2", "DataFile/J_Moya.text"}));
    }
}

// On a disk with neither a rename that refuses to replace nor hard links, a
// deletion undone whose item file is put back at its name while the set-
// aside file is copied there: the file put back stays, and the set-aside
// one is kept beside it and named.
TEST_F(Commit, AnUndoneDeletionNeverCopiesOverAFilePutAtItsNameMeanwhile) {
    const QStringList jobFiles{job, item};
    cutDeletionBeforeTheJobFile(jobFiles);
    SetWriteFaultHook([this](const QString& path, WriteStep step, int) {
        if (!SetAsideRenameRefused(path, step, false)) return false;
        // Restored from a copy by hand, just as the name is taken.
        if (step == WriteStep::Open && path == item && !QFile::exists(item)) put(item, "restored\r\n");
        return true;
    });
    const CutDeletion undone = ResolveCutDeletion(jobFiles);
    SetWriteFaultHook(nullptr);
    EXPECT_TRUE(undone.resolved) << undone.why.toStdString();
    ASSERT_EQ(undone.kept.size(), 1u);
    EXPECT_EQ(undone.kept[0].first, item);
    EXPECT_EQ(undone.kept[0].second, item + QStringLiteral(".削除前"));
    EXPECT_EQ(bytesOf(item), "restored\r\n");
    EXPECT_EQ(bytesOf(item + QStringLiteral(".削除前")), "old\r\n");
    EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text", "DataFile/J_Moya.text.削除前"}));
}

namespace {

// The copies a move began or that reserved a name, beside the job's files.
QStringList copiesIn(const QStringList& files) {
    return files.filter(QRegularExpression(QStringLiteral("\\.[0-9a-f]{8}\\.cpy$")));
}

// A disk with neither a rename that refuses to replace nor hard links, as a
// move meets it (moving: the rename at hand is that move): the system
// answers a taken name before the file system is asked.
bool NoReplaceNorLinksFor(bool moving, const QString& name, WriteStep step) {
    if (step == WriteStep::Rename && moving) {
        errno = QFileInfo::exists(name) ? EEXIST : EINVAL;
        return false;
    }
    if (step == WriteStep::Link) {
        errno = EPERM;
        return false;
    }
    return true;
}

// The same, for the move of from.
bool NoReplaceNorLinks(const QString& from, const QString& name, const QString& path, WriteStep step) {
    return NoReplaceNorLinksFor(path == from, name, step);
}

}  // namespace

// A move cut short on such a disk is finished by the next only over what
// that move left at the name: the empty name it reserved, or its whole copy.
// A file put there since, an empty one too, is another's, and so is an
// empty file beside a copy cut short: it stays, the file stays where it
// was, and no copy is left beside either.
TEST_F(Commit, AMoveCutShortIsFinishedOnlyOverWhatItLeftAtTheName) {
    if (!kCallsWatched) GTEST_SKIP() << "watches the C library's fsync, rename, unlink and write, which only the Linux build calls";
    const QString from = item + QStringLiteral(".0123abcd.old"), name = item + QStringLiteral(".保存前");
    struct Row {
        const char* what;
        std::function<bool(const QString& path, WriteStep step)> cutAt;  // none: cut halfway through the copy
        std::optional<QByteArray> putSince;                              // a file put at the name after the cut
        bool moves;
        int copiesLeft;  // by the cut
    };
    auto isCopy = [](const QString& path) { return path.endsWith(QLatin1String(".cpy")); };
    const Row rows[] = {
        {"the empty name the move reserved",
         [&](const QString& p, WriteStep s) { return s == WriteStep::Rename && p.startsWith(name + QLatin1Char('.')) && isCopy(p); },
         std::nullopt, true, 1},
        {"its whole copy", [&](const QString& p, WriteStep s) { return s == WriteStep::SyncFolder && p == name; }, std::nullopt,
         true, 0},
        {"the name free, its copy beside it", [&](const QString& p, WriteStep s) { return s == WriteStep::Open && p == name; },
         std::nullopt, true, 1},
        {"an empty file put there since", [&](const QString& p, WriteStep s) { return s == WriteStep::SyncFile && isCopy(p); },
         QByteArray(), false, 1},
        {"a file put there since", [&](const QString& p, WriteStep s) { return s == WriteStep::Open && p == name; },
         QByteArray("theirs\r\n"), false, 1},
        {"an empty file beside a copy cut short", nullptr, QByteArray(), false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeJob();
        put(from, "earlier\r\n");
        SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
            if (r.cutAt && r.cutAt(path, step)) throw 1;
            return NoReplaceNorLinks(from, name, path, step);
        });
        if (!r.cutAt) g_cutWriteInto = isCopy;
        int error = 0;
        EXPECT_THROW(durable::moveNoReplace(from, name, &error), int);
        g_cutWriteInto = nullptr;
        if (r.putSince) put(name, *r.putSince);
        const QStringList cut = files();
        ASSERT_EQ(copiesIn(cut).size(), qsizetype(r.copiesLeft)) << cut.join(' ').toStdString();

        SetWriteFaultHook([&](const QString& path, WriteStep step, int) { return NoReplaceNorLinks(from, name, path, step); });
        const bool moved = durable::moveNoReplace(from, name, &error);
        SetWriteFaultHook(nullptr);
        EXPECT_EQ(moved, r.moves);
        if (r.moves) {
            EXPECT_EQ(bytesOf(name), "earlier\r\n");
            EXPECT_FALSE(QFile::exists(from));
        } else {
            EXPECT_EQ(error, EEXIST);
            EXPECT_EQ(bytesOf(name), *r.putSince);
            EXPECT_EQ(bytesOf(from), "earlier\r\n");
        }
        EXPECT_EQ(copiesIn(files()), QStringList()) << files().join(' ').toStdString();
    }
}

// Cut twice in a row while its copy is written, a move leaves one copy
// beside the file, never a second; run whole, it leaves none.
TEST_F(Commit, AMoveCutTwiceWhileItCopiesLeavesOneCopyBesideTheFile) {
    if (!kCallsWatched) GTEST_SKIP() << "watches the C library's fsync, rename, unlink and write, which only the Linux build calls";
    const QString from = item + QStringLiteral(".0123abcd.old"), name = item + QStringLiteral(".保存前");
    put(from, "earlier\r\n");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) { return NoReplaceNorLinks(from, name, path, step); });
    int error = 0;
    for (int cut = 0; cut < 2; ++cut) {
        g_cutWriteInto = [](const QString& path) { return path.endsWith(QLatin1String(".cpy")); };
        EXPECT_THROW(durable::moveNoReplace(from, name, &error), int);
        EXPECT_EQ(copiesIn(files()).size(), 1u) << files().join(' ').toStdString();
    }
    g_cutWriteInto = nullptr;
    EXPECT_TRUE(durable::moveNoReplace(from, name, &error));
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(bytesOf(name), "earlier\r\n");
    EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text", "DataFile/J_Moya.text.保存前"}));
}

// A deletion's undo on such a disk, cut once the set-aside file reserved
// "<file>.削除前" and before its copy took it: the run again finishes that
// move there, and leaves no empty 削除前 beside a 削除前2.
TEST_F(Commit, AnUndoneDeletionCutAfterItReservedTheKeptNameFinishesThere) {
    // Cut as the copy is set beside the name it is for, as the name is
    // reserved, and as the copy takes the reserved name: each time the next
    // run finishes under the first kept name, with no empty one beside a
    // second.
    const QString kept = item + QStringLiteral(".削除前");
    // The copy's renames: beside the name it is for (from beside the file),
    // and onto that name (from beside it).
    auto besideName = [kept](const QString& p) { return p.startsWith(kept + QLatin1Char('.')) && p.endsWith(QLatin1String(".cpy")); };
    auto besideFile = [besideName](const QString& p) { return p.endsWith(QLatin1String(".cpy")) && !besideName(p); };
    const struct {
        const char* cut;
        std::function<bool(const QString& path, WriteStep step)> at;
    } cuts[] = {
        {"setting the copy beside the name", [&](const QString& p, WriteStep s) { return s == WriteStep::Rename && besideFile(p); }},
        {"reserving the name", [&](const QString& p, WriteStep s) { return s == WriteStep::Open && p == kept; }},
        {"giving the copy the name", [&](const QString& p, WriteStep s) { return s == WriteStep::Rename && besideName(p); }},
    };
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.cut);
        QDir(root.path() + QStringLiteral("/data")).removeRecursively();
        makeJob();
        const QStringList jobFiles{job, item};
        cutDeletionBeforeTheJobFile(jobFiles);
        put(item, "restored\r\n");
        SetWriteFaultHook([&c](const QString& path, WriteStep step, int) {
            if (c.at(path, step)) throw 1;
            return SetAsideRenameRefused(path, step, false);
        });
        EXPECT_THROW(ResolveCutDeletion(jobFiles), int);
        SetWriteFaultHook([](const QString& path, WriteStep step, int) { return SetAsideRenameRefused(path, step, false); });
        const CutDeletion undone = ResolveCutDeletion(jobFiles);
        SetWriteFaultHook(nullptr);
        EXPECT_TRUE(undone.resolved) << undone.why.toStdString();
        ASSERT_EQ(undone.kept.size(), 1u);
        EXPECT_EQ(undone.kept[0].second, item + QStringLiteral(".削除前"));
        EXPECT_EQ(bytesOf(item), "restored\r\n");
        EXPECT_EQ(bytesOf(item + QStringLiteral(".削除前")), "old\r\n");
        EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text", "DataFile/J_Moya.text.削除前"}));
    }
}

namespace {

// A disk with neither a rename that refuses to replace nor hard links, as
// the journal meets it when it takes its name: it is copied and the copy
// renamed onto the empty name it reserved.
bool JournalOnNoLinks(const QString& journal, const QString& path, WriteStep step) {
    return NoReplaceNorLinksFor(
        durable::ownSideNameTarget(QFileInfo(path).fileName(), "tmp") == QFileInfo(journal).fileName(), journal, step);
}

}  // namespace

// A store or a delete on such a disk cut at each of its steps, the instant
// between the journal's empty name and its copy taking it included: the
// next opening reads the journal whole, names the command as it was, puts
// the files back as they were before it, and leaves none of its names
// beside them, no copy of the journal either.
TEST_F(Commit, ACommandCutWhileItsJournalTakesItsNameWithoutLinksIsUndoneAndLeavesNoCopy) {
    for (const CommitKind kind : {CommitKind::Store, CommitKind::Delete}) {
        const bool deleting = kind == CommitKind::Delete;
        SCOPED_TRACE(deleting ? "a delete" : "a store");
        int cuts = 0, reserved = 0;
        for (int k = 0;; ++k) {
            SCOPED_TRACE("cut at step " + std::to_string(k));
            ASSERT_LT(k, 100);
            ASSERT_TRUE(QDir(folder).removeRecursively());
            makeJob();
            int steps = 0;
            SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
                if (steps++ == k) throw 1;
                return JournalOnNoLinks(journal, path, step);
            });
            const std::vector<FileChange> changes{{item, deleting, deleting ? QStringList() : QStringList{"new"}},
                                                  {job, false, {"job2"}}};
            bool cut = false;
            try {
                EXPECT_TRUE(CommitFiles(journal, changes, kind).ok());
            } catch (int) {
                cut = true;
            }
            SetWriteFaultHook([&](const QString& path, WriteStep step, int) { return JournalOnNoLinks(journal, path, step); });
            if (!cut) {
                SetWriteFaultHook(nullptr);
                EXPECT_EQ(bytesOf(item), deleting ? "<none>" : "new\r\n");
                EXPECT_EQ(bytesOf(job), "job2\r\n");
                EXPECT_EQ(files(), deleting ? QStringList{"./J"} : QStringList({"./J", "DataFile/J_Moya.text"}));
                break;
            }
            ++cuts;
            const bool emptyJournal = QFileInfo::exists(journal) && QFileInfo(journal).size() == 0;
            reserved += emptyJournal;
            // Told as what it was by a window that meets it too.
            if (QFileInfo::exists(journal)) {
                bool named = !deleting;
                EXPECT_EQ(WhyCutCommitIsNotFollowed(journal, targets, &named), QString());
                EXPECT_EQ(named, deleting);
            }
            const CutCommit undone = ResolveCutCommit(journal, targets);
            SetWriteFaultHook(nullptr);
            EXPECT_TRUE(undone.resolved) << undone.why.toStdString();
            EXPECT_TRUE(undone.kept.empty());
            if (undone.undone) {
                EXPECT_EQ(undone.deleting, deleting);
            }
            if (emptyJournal) {
                EXPECT_TRUE(undone.undone);
            }
            EXPECT_EQ(bytesOf(item), "old\r\n");
            EXPECT_EQ(bytesOf(job), "job\r\n");
            EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Moya.text"})) << files().join(' ').toStdString();
            if (HasFailure()) return;
        }
        // The new files, the second names, the journal's copy and its moves.
        EXPECT_GE(cuts, 20);
        EXPECT_EQ(reserved, 1);
    }
}

// An empty file at the journal's name is the journal's own only beside a
// whole copy that reserved the name for it, of the bytes of the journal's
// first name, a journal of the job's files: another's empty file, with no
// such copy beside it, is refused as a spoiled journal always was and kept
// as it is, and so are the copies beside it.
TEST_F(Commit, AnEmptyJournalIsTheProgramsOwnOnlyBesideItsWholeCopy) {
    const QString journalName = QFileInfo(journal).fileName();
    const QByteArray whole = "Vardenel commit 2\r\nstore\r\nJ\t" +
                             durable::ownSideName(QStringLiteral("J"), 0x0042, "tmp").toLatin1() + "\t\t" +
                             QByteArray(64, 'a') + "\r\n";
    const QByteArray otherJob = "Vardenel commit 2\r\nstore\r\nK\tK.0042abcd.tmp\t\t" + QByteArray(64, 'a') + "\r\n";
    const QString first = QDir(folder).filePath(durable::ownSideName(journalName, 0x0101, "tmp"));
    // Its name of a copy that reserved the journal's name: set by the move
    // itself, the only way to give it.
    auto reservingCopy = [&](const QByteArray& bytes) {
        const QString copy = QDir(folder).filePath(durable::ownSideName(journalName, 0x0202, "cpy", "reserved"));
        put(copy, bytes);
        return copy;
    };
    struct Row {
        const char* situation;
        std::optional<QByteArray> firstName;  // the journal's first name beside it
        std::optional<QByteArray> copy;        // a copy that reserved the name
    };
    const Row rows[] = {
        {"alone", std::nullopt, std::nullopt},
        {"beside a whole journal under its first name, no copy", whole, std::nullopt},
        {"beside a copy of another job's journal", otherJob, otherJob},
        {"beside a copy of other bytes than its first name's", whole, whole + "J\t\t\t\r\n"},
        {"beside a copy of no journal", QByteArray("notes\r\n"), QByteArray("notes\r\n")},
        {"beside a copy, its first name gone", std::nullopt, whole},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        makeJob();
        put(journal, {});
        if (r.firstName) put(first, *r.firstName);
        if (r.copy) reservingCopy(*r.copy);
        const QStringList before = files();
        EXPECT_EQ(WhyCutCommitIsNotFollowed(journal, targets), QStringLiteral("記録の内容が正しくありません。"));
        const CutCommit cut = ResolveCutCommit(journal, targets);
        EXPECT_TRUE(cut.found);
        EXPECT_FALSE(cut.resolved);
        EXPECT_EQ(cut.why, QStringLiteral("記録の内容が正しくありません。"));
        EXPECT_EQ(bytesOf(journal), QByteArray());
        EXPECT_EQ(bytesOf(job), "job\r\n");
        EXPECT_EQ(files(), before);
    }
}

// The copies of the journal that moves cut short left, begun beside its
// first name or set beside its name, go at the next opening of the job,
// whole or cut short; a file of that shape that holds no journal, an
// engineer's copy, another job's, stay.
TEST_F(Commit, TheJournalsCopiesThatCutMovesLeftGoAtTheNextOpening) {
    const QString journalName = QFileInfo(journal).fileName();
    const QString firstName = durable::ownSideName(journalName, 0x0101, "tmp");
    const QByteArray whole = "Vardenel commit 2\r\nstore\r\nJ\tJ.0042abcd.tmp\t\t" + QByteArray(64, 'a') + "\r\n";
    auto at = [&](const QString& name) { return QDir(folder).filePath(name); };
    const QString reserved = durable::ownSideName(journalName, 0x0202, "cpy", "reserved");
    const QString begun = durable::ownSideName(firstName, 0x0303, "cpy");
    const QString begunEmpty = durable::ownSideName(firstName, 0x0304, "cpy");
    const QString begunCut = durable::ownSideName(durable::ownSideName(journalName, 0x0102, "tmp"), 0x0305, "cpy");
    put(at(reserved), whole);
    put(at(begun), whole);
    put(at(begunEmpty), {});
    put(at(begunCut), "Vardenel com");
    // Stay: not a journal, another job's, an engineer's.
    const QString notAJournal = durable::ownSideName(journalName, 0x0203, "cpy", "reserved");
    const QString otherJobs = durable::ownSideName(QStringLiteral("K.commit"), 0x0204, "cpy", "reserved");
    const QStringList staying{notAJournal, otherJobs, QStringLiteral("J.commit.20241216.cpy"), QStringLiteral("J.commit.cpy")};
    put(at(notAJournal), "notes of the engineer\r\n");
    put(at(otherJobs), whole);
    put(at(QStringLiteral("J.commit.20241216.cpy")), whole);
    put(at(QStringLiteral("J.commit.cpy")), whole);

    const CutCommit cut = ResolveCutCommit(journal, targets);
    EXPECT_TRUE(cut.resolved);
    EXPECT_FALSE(cut.undone);
    QStringList left{"./J", "DataFile/J_Moya.text"};
    for (const QString& n : staying) left << QStringLiteral("./") + n;
    left.sort();
    EXPECT_EQ(files(), left) << files().join(' ').toStdString();
}
