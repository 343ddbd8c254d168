// The journal where the folder keeps what it holds: a folder that takes no
// change, and a shared folder with the sticky bit whose files are another
// user's. Tests run as root, whom neither stops: the write hook stands for
// the folder's refusals, and the file user seam for this user.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include "support/file_calls.h"
#include "support/linux_only.h"

#include "common/file_owner.h"
#include "common/journal.h"
#include "common/textfile.h"
#include "job/file_guard.h"
#include "scratch_files.h"

namespace {

class JournalTest : public ::testing::Test, protected ScratchJobFolder {
protected:
    void SetUp() override {
        QDir(root.path()).mkpath(QStringLiteral("data/DataFile"));
        put(job, "job\r\n");
    }
    void TearDown() override {
        SetWriteFaultHook(nullptr);
        SetFileUserForTests(std::nullopt);
        ReadJobFilesAsBefore({});
    }
    QStringList files() const { return ScratchJobFolder::files(QDir::Files | QDir::Hidden | QDir::System); }
    // The folder takes no change from now on: no name is made, renamed or removed.
    static void folderTakesNoChange() {
        SetWriteFaultHook([](const QString&, WriteStep step, int) {
            if (step != WriteStep::Rename && step != WriteStep::Remove && step != WriteStep::Finish) return true;
            errno = EROFS;
            return false;
        });
    }
    // The job, in such a folder, read as the cut store left it to be: the
    // job file edited since as it is, the item file as before the store.
    void readsEditedJobAndOldItem(const QByteArray& edited) {
        const CutCommit cut = ResolveCutCommit(journal, targets);
        ASSERT_TRUE(cut.cannotWrite);
        ASSERT_TRUE(cut.beforeKnown);
        EXPECT_EQ(cut.changedSince, QStringList{job});
        ReadJobFilesAsBefore(cut.before);
        EXPECT_EQ(ReadJobText(job).lines, QStringList{QString::fromLatin1(edited)});
        EXPECT_EQ(ReadJobText(item).lines, QStringList{"old"});
    }
};

}  // namespace

// A store cut short that made the item file, in a folder that then takes no
// change at all: the new file stays under its name, the undo cannot remove
// it, and the job read as before the store has no item file.
TEST_F(JournalTest, ACutFirstStoreInAFolderThatTakesNoChangeReadsAsBeforeWithoutTheNewFile) {
    cutStoreOnceBothFilesTookTheirNames();
    folderTakesNoChange();
    const CutCommit cut = ResolveCutCommit(journal, targets);
    ASSERT_FALSE(cut.resolved);
    ASSERT_TRUE(cut.cannotWrite);
    ASSERT_TRUE(cut.beforeKnown);
    EXPECT_EQ(bytesOf(item), "new\r\n");
    ReadJobFilesAsBefore(cut.before);
    const TextReadResult itemBefore = ReadJobText(item);
    EXPECT_TRUE(itemBefore.missing) << itemBefore.lines.join('|').toStdString();
    EXPECT_EQ(ReadJobText(job).lines, QStringList{"job"});
}

// Another user's job in a shared folder with the sticky bit: this user can
// make its new files there but not put them in place. A write meets it at the
// rename; it says so, and leaves nothing beside the files, no second name of
// another user's file above all (a hard link this user could never remove).
TEST_F(JournalTest, AWriteOverAnotherUsersFileInAStickyFolderSaysWhyAndLeavesNothing) {
    SKIP_UNLESS_LINUX("other uids");
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QDir(folder).filePath("DataFile")).constData(), 01777), 0);
    put(item, "old\r\n");
    const QStringList before = files();
    SetFileUserForTests(platform::UserId{"4321"});
    const QString owner = UserNameOf(::geteuid());
    int links = 0;
    // The rename over the file is refused as the kernel refuses it.
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Rename || !targets.contains(path)) return true;
        for (const QString& f : files()) {
            struct stat st {};
            if (::lstat(QFile::encodeName(QDir(folder).filePath(f)).constData(), &st) == 0 && st.st_nlink > 1) ++links;
        }
        errno = EPERM;
        return false;
    });
    struct Case {
        const char* name;
        std::function<QString()> write;
        QString file;
    };
    const Case cases[] = {
        {"a command over two files",
         [&] { return CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}).why; }, "J_Moya.text"},
        {"one file alone", [&] { return WriteTextFile(job, {"job2"}); }, "J"},
        {"one file alone, through the journal", [&] { return CommitFiles(journal, {{job, false, {"job2"}}}).why; }, "J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        links = 0;
        EXPECT_EQ(c.write(),
                  QStringLiteral("ファイル「%1」は別のユーザー（ユーザー「%2」）のファイルで、このユーザーでは書き換えられません"
                                 "（フォルダにスティッキービットがあり、ほかのユーザーのファイルは置き換えも削除もできません）。\n"
                                 "ユーザー「%2」か管理者に、ファイルをこのユーザーのものにしてもらってから、やり直してください。")
                      .arg(c.file, owner));
        EXPECT_EQ(links, 0);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(bytesOf(job), "job\r\n");
        EXPECT_EQ(bytesOf(item), "old\r\n");
    }
    // This user's own file there, or the folder's owner: replaced as always.
    SetWriteFaultHook(nullptr);
    SetFileUserForTests(platform::CurrentUser());
    EXPECT_TRUE(CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}).ok());
    EXPECT_EQ(files(), before);
}

// A store by the administrator into another user's job: every file put in
// place keeps its owner, group and permissions, so that its owner can go on
// storing; so does an old file put back by an undo from a copy (where no
// second name could be linked).
TEST_F(JournalTest, AStoreKeepsEachFilesOwnerAndPermissions) {
    SKIP_UNLESS_LINUX("other uids");
    if (::geteuid() != 0) GTEST_SKIP() << "only the administrator can give a file another user";
    struct Owned {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    const Owned jobOwner{4321, 4322, 0640}, itemOwner{4323, 4324, 0604};
    auto give = [](const QString& path, const Owned& o) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), o.uid, o.gid), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), o.mode), 0);
    };
    auto expectOwned = [](const QString& path, const Owned& o) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, o.uid) << path.toStdString();
        EXPECT_EQ(st.st_gid, o.gid) << path.toStdString();
        EXPECT_EQ(st.st_mode & 07777, o.mode) << path.toStdString();
    };
    struct Case {
        const char* name;
        std::function<bool()> write;  // whether it stored
        QByteArray job, item;         // the files after it
    };
    const Case cases[] = {
        {"one file alone", [&] { return WriteTextFile(job, {"job2"}).isEmpty(); }, "job2\r\n", "old\r\n"},
        {"a command over two files",
         [&] { return CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}).ok(); }, "job2\r\n",
         "new\r\n"},
        {"a command undone after its first file was put in place",
         [&] {
             SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
                 if (step == WriteStep::Link) return false;
                 if (step != WriteStep::Rename || path != job) return true;
                 errno = EIO;
                 return false;
             });
             return CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}).ok();
         },
         "job\r\n", "old\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(job, "job\r\n");
        put(item, "old\r\n");
        give(job, jobOwner);
        give(item, itemOwner);
        EXPECT_EQ(c.write(), c.job != "job\r\n");
        SetWriteFaultHook(nullptr);
        EXPECT_EQ(bytesOf(job), c.job);
        EXPECT_EQ(bytesOf(item), c.item);
        expectOwned(job, jobOwner);
        expectOwned(item, itemOwner);
        EXPECT_EQ(files(), (QStringList{"./J", "DataFile/J_Moya.text"}));
    }
}

// A cut store in a folder that then takes no change, its job file edited by
// hand since: the job read as before the store reads the edit, never the
// backup over it, and says which file is read as it is.
TEST_F(JournalTest, ReadAsBeforeACutStoreAFileEditedSinceReadsAsEdited) {
    put(item, "old\r\n");
    cutStoreOnceBothFilesTookTheirNames();
    put(job, "edited\r\n");
    folderTakesNoChange();
    readsEditedJobAndOldItem("edited");
}

// An undo that recorded it keeps the job file (edited since the cut store),
// cut before it moved anything; the file then holds again what the store
// wrote. In a folder that takes no change the job opens to read as the
// undo will leave it: the file kept as it is, never its earlier version.
TEST_F(JournalTest, ReadAsBeforeACutStoreFollowsThePlanOfAnUndoCutShort) {
    put(item, "old\r\n");
    cutStoreOnceBothFilesTookTheirNames();
    put(job, "edited\r\n");
    const QString second = QDir(QFileInfo(job).absolutePath())
                               .entryList({QFileInfo(job).fileName() + QStringLiteral(".*.old")}, QDir::Files)
                               .value(0);
    ASSERT_FALSE(second.isEmpty());
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step == WriteStep::Rename && QFileInfo(path).fileName() == second) throw 1;
        return true;
    });
    EXPECT_THROW(ResolveCutCommit(journal, targets), int);
    put(job, "job2\r\n");
    folderTakesNoChange();
    readsEditedJobAndOldItem("job2");
}

// Whether a journal would be followed is told without following it: a cut
// command's journal is left with its files as the cut left them; a journal
// the undo refuses gets the undo's own reason, and the command it names.
TEST_F(JournalTest, AJournalNotFollowedIsToldWithoutAnUndo) {
    struct Row {
        const char* situation;
        std::function<void()> make;
        bool refused;
        bool deleting;
    };
    const Row rows[] = {
        {"no journal", [] {}, false, false},
        {"a cut delete", [this] { cutStoreOnceBothFilesTookTheirNames(CommitKind::Delete); }, false, true},
        {"a delete's journal naming another file",
         [this] { put(journal, "Vardenel commit 2\r\ndelete\r\nK\t\tK.0123abcd.old\t\r\n"); }, true, true},
        {"a folder", [this] { ASSERT_TRUE(QDir().mkpath(journal)); }, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        r.make();
        const QDir::Filters all = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
        const QStringList before = ScratchJobFolder::files(all);
        const QByteArray itemBytes = bytesOf(item), jobBytes = bytesOf(job);
        bool deleting = false;
        const QString why = WhyCutCommitIsNotFollowed(journal, targets, &deleting);
        EXPECT_EQ(ScratchJobFolder::files(all), before);
        EXPECT_EQ(bytesOf(item), itemBytes);
        EXPECT_EQ(bytesOf(job), jobBytes);
        EXPECT_EQ(why.isEmpty(), !r.refused) << why.toStdString();
        EXPECT_EQ(deleting, r.deleting);
        // The undo agrees.
        const CutCommit cut = ResolveCutCommit(journal, targets);
        EXPECT_EQ(cut.resolved, !r.refused);
        EXPECT_EQ(cut.why, why);
        QDir().rmdir(journal);
        QFile::remove(journal);
        put(job, "job\r\n");
        QFile::remove(item);
    }
}
