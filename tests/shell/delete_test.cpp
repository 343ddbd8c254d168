// The start screen's delete of a job takes all of its files or none, whatever
// the file system answers: every file is set aside before any is removed,
// and a deletion cut short is finished or undone by the next start, pick or
// delete.
#include <QDir>
#include <algorithm>
#include <cerrno>
#include "support/file_calls.h"
#include "support/linux_only.h"
#include <functional>
#include <map>

#include "common/file_owner.h"
#include "common/textfile.h"
#include "job/job_delete.h"
#include "job/job_file.h"
#include "job/job_lock.h"
#include "file_attribute.h"
#include "support/flock_holder.h"
#include "support/other_program.h"
#include "test_form_shell.h"

namespace {

const QString kRefused = QStringLiteral("件名「J」の次のファイルを削除できないため、件名を削除しませんでした。どのファイルも削除していません。\n");

}  // namespace

class DeleteTest : public TestFormShellTest {
protected:
    void SetUp() override {
        TestFormShellTest::SetUp();
        makeJobJ();
        root->write("DataFile/J_Doubuti.text", "girt\r\n");
        for (const QString& n : names) before[n] = root->bytes(n);
    }
    // Every attribute set is cleared before the scratch folder goes.
    void TearDown() override {
        for (const auto& [path, flag] : attributes) SetFileAttribute(path, flag, false);
        TestFormShellTest::TearDown();
    }
    bool protect(const QString& rel, int flag) {
        if (!SetFileAttribute(root->file(rel), flag, true)) return false;
        attributes.emplace_back(root->file(rel), flag);
        return true;
    }
    void unprotectAll() {
        for (const auto& [path, flag] : attributes) SetFileAttribute(path, flag, false);
        attributes.clear();
    }
    // A deletion of J decided and cut once every file was set aside, before
    // any was removed (the process ended there).
    static void cutDeletionOfJ() {
        SetWriteFaultHook([](const QString&, WriteStep s, int) {
            if (s == WriteStep::Remove) throw 1;
            return true;
        });
        EXPECT_THROW(DeleteJobFiles(JobFilesOf(QStringLiteral("J"))), int);
        SetWriteFaultHook(nullptr);
    }
    // The job as it was before the delete, listed, and nothing set aside.
    void expectWhole() {
        for (const QString& n : names) EXPECT_EQ(root->bytes(n), before[n]) << n.toStdString();
        EXPECT_EQ(files(), QStringList({"./J", "DataFile/J_Doubuti.text", "DataFile/J_Moya.text"}));
        EXPECT_TRUE(row("J"));
    }
    void expectGone() {
        EXPECT_EQ(files(), QStringList());
        EXPECT_FALSE(row("J"));
    }
    // No set-aside name is ever listed as a job.
    void expectListHoldsOnlyJobs() {
        start()->RefreshList();
        for (int i = 0; i < start()->File1()->count(); ++i)
            EXPECT_EQ(start()->File1()->item(i)->text(), QStringLiteral("J"));
    }
    QString aside(const QString& rel) const {
        for (const QString& f : files()) {
            QString target;
            if (IsSetAsideName(QFileInfo(f).fileName(), &target) && QFileInfo(root->file(rel)).fileName() == target)
                return QDir::cleanPath(root->file(f));
        }
        return {};
    }

    const QStringList names{"J", "DataFile/J_Moya.text", "DataFile/J_Doubuti.text"};
    std::map<QString, QByteArray> before;
    std::vector<std::pair<QString, int>> attributes;
};

// A file or folder the system will not let go, for reasons other than
// permissions: the delete removes nothing and says what holds the file. The
// program folder (the job file's) that takes no change while DataFile does
// is found before any item file goes.
TEST_F(DeleteTest, AFileTheSystemRefusesToRemoveRemovesNothingAndNamesTheCause) {
    SKIP_UNLESS_LINUX("other uids");
    const QString rootPath = QDir::toNativeSeparators(root->path());
    struct Case {
        const char* name;
        std::function<bool()> make;  // false: this file system takes no attribute
        QString said;
    };
    const Case cases[] = {
        {"an immutable item file", [&] { return protect("DataFile/J_Doubuti.text", FS_IMMUTABLE_FL); },
         kRefused + QStringLiteral("J_Doubuti.text\nファイル「J_Doubuti.text」は、変更も削除もできないように保護されています"
                                   "（変更不可の属性）。\n管理者がその属性を外してから（chattr -i）、やり直してください。")},
        {"an append-only item file", [&] { return protect("DataFile/J_Moya.text", FS_APPEND_FL); },
         kRefused + QStringLiteral("J_Moya.text\nファイル「J_Moya.text」は、追記しかできないように保護されていて、"
                                   "名前の変更も削除もできません（追記のみの属性）。\n"
                                   "管理者がその属性を外してから（chattr -a）、やり直してください。")},
        {"an immutable job file", [&] { return protect("J", FS_IMMUTABLE_FL); },
         kRefused + QStringLiteral("J\nファイル「J」は、変更も削除もできないように保護されています"
                                   "（変更不可の属性）。\n管理者がその属性を外してから（chattr -i）、やり直してください。")},
        {"an immutable program folder beside a DataFile that takes changes",
         [&] { return protect(QStringLiteral("."), FS_IMMUTABLE_FL); },
         kRefused + QStringLiteral("J\nフォルダ「%1」は、変更できないように保護されていて、中のファイルの名前の変更も削除もできません"
                                   "（変更不可の属性）。\n管理者がその属性を外してから（chattr -i）、やり直してください。")
                        .arg(rootPath)},
        // Set after the check, as another program might: found by its move,
        // after the item file before it was set aside (and is put back).
        {"an item file made immutable after the check",
         [&] {
             if (!protect("DataFile/J_Doubuti.text", FS_IMMUTABLE_FL)) return false;
             unprotectAll();
             SetWriteFaultHook([this](const QString& path, WriteStep step, int) {
                 if (step == WriteStep::Rename && path == root->file("DataFile/J_Doubuti.text")) {
                     EXPECT_TRUE(protect("DataFile/J_Doubuti.text", FS_IMMUTABLE_FL));
                 }
                 return true;
             });
             return true;
         },
         kRefused + QStringLiteral("J_Doubuti.text\nファイル「J_Doubuti.text」は、変更も削除もできないように保護されています"
                                   "（変更不可の属性）。\n管理者がその属性を外してから（chattr -i）、やり直してください。")},
        // The same without an attribute: a program folder another user owns,
        // without room for this user, which root's rename would not stop.
        {"a program folder this user cannot write beside a DataFile it can",
         [&] {
             // Judged for user 4321, whose DataFile is; the program folder stays root's.
             EXPECT_EQ(::chmod(QFile::encodeName(root->path()).constData(), 0755), 0);
             EXPECT_EQ(::chown(QFile::encodeName(root->dataFile()).constData(), 4321, gid_t(-1)), 0);
             SetFileUserForTests(platform::UserId{"4321"});
             return true;
         },
         kRefused + QStringLiteral("J\nフォルダに書き込む権限がありません。")},
    };
    QStringList skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.make()) {
            skipped << QString::fromUtf8(c.name);
            continue;
        }
        ui.shown.clear();
        deleteJob("J");
        SetWriteFaultHook(nullptr);
        EXPECT_EQ(lastMessage(), c.said);
        unprotectAll();
        SetFileUserForTests(std::nullopt);
        expectWhole();
    }
    // Nothing in the way: every file goes, and the job with them.
    ui.shown.clear();
    deleteJob("J");
    EXPECT_EQ(ui.shown.size(), 1u) << lastMessage().toStdString();
    expectGone();
    if (!skipped.isEmpty()) GTEST_SKIP() << "no attributes on this file system: " << skipped.join(", ").toStdString();
}

// A file that refuses as it is set aside, whose set-aside files then cannot
// all take their names back: nothing is removed, and the message says
// exactly which file lies under which name. The next pick puts it back.
TEST_F(DeleteTest, AMoveThatCannotBePutBackSaysWhereEachFileLies) {
    const QString failing = root->file("DataFile/J_Doubuti.text");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Rename) return true;
        // The set-aside of one item file, and every way back.
        if (path != failing && !path.endsWith(QLatin1String(".del"))) return true;
        errno = EIO;
        return false;
    });
    ui.shown.clear();
    deleteJob("J");
    SetWriteFaultHook(nullptr);
    const QString moya = aside("DataFile/J_Moya.text");
    ASSERT_FALSE(moya.isEmpty()) << files().join(' ').toStdString();
    EXPECT_EQ(lastMessage(),
              kRefused + QStringLiteral("J_Doubuti.text\nディスクの読み書きに失敗しました。\n"
                                        "削除のために名前を変えた次のファイルは、元の名前に戻せませんでした。\n"
                                        "ファイル「J_Moya.text」は「%1」という名前で残っています。\n"
                                        "ディスクの読み書きに失敗しました。\n"
                                        "この件名をもう一度選ぶか、プログラムを起動し直すと、元の名前に戻します。")
                            .arg(QDir::toNativeSeparators(moya)));
    EXPECT_EQ(root->bytes("J"), before["J"]);
    expectListHoldsOnlyJobs();
    // Picked again, the job is whole before it is read.
    ui.shown.clear();
    pickAndEnter("J");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("件名「J」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。"
                                               "件名は削除されていません。"));
    main->FileNew();
    expectWhole();
}

// Decided (the job file set aside) but a file that cannot be removed: the job
// is deleted, the message names what stays and where, and the next start
// removes it.
TEST_F(DeleteTest, ARemovalRefusedAfterTheJobWasSetAsideIsFinishedAtTheNextStart) {
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Remove || !path.contains(QLatin1String("J_Moya.text."))) return true;
        errno = EIO;
        return false;
    });
    ui.shown.clear();
    deleteJob("J");
    SetWriteFaultHook(nullptr);
    const QString moya = aside("DataFile/J_Moya.text"), job = aside("J");
    ASSERT_FALSE(moya.isEmpty());
    ASSERT_FALSE(job.isEmpty());
    EXPECT_EQ(lastMessage(), QStringLiteral("件名「J」を削除しましたが、次のファイルを削除できませんでした。"
                                            "プログラムを次に起動したときに、もう一度削除します。\n"
                                            "ファイル「J_Moya.text」は「%1」という名前で残っています。\n"
                                            "ファイル「J」は「%2」という名前で残っています。\n"
                                            "ディスクの読み書きに失敗しました。")
                                 .arg(QDir::toNativeSeparators(moya), QDir::toNativeSeparators(job)));
    EXPECT_FALSE(row("J"));
    ui.shown.clear();
    start()->Load();
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    expectGone();
}

// A deletion killed at each of its steps: a job never shows with some of its
// files gone. Before the job file was set aside the next start, pick or
// delete puts every file back (the start and the pick say so); after it, the
// deletion is finished.
TEST_F(DeleteTest, ADeletionCutShortIsFinishedOrUndoneByTheNextCommand) {
    enum class Next { Start, Pick, Delete };
    const QStringList jobFiles = JobFilesOf(QStringLiteral("J"));
    bool ran = false;
    for (int cut = 0; !ran; ++cut) {
        for (Next next : {Next::Start, Next::Pick, Next::Delete}) {
            SCOPED_TRACE(testing::Message() << "killed at step " << cut << ", then " << int(next));
            int step = 0;
            SetWriteFaultHook([&](const QString&, WriteStep s, int) {
                if ((s == WriteStep::Rename || s == WriteStep::Remove) && step++ == cut) throw 1;
                return true;
            });
            try {
                DeleteJobFiles(jobFiles);
                ran = true;
            } catch (int) {
            }
            SetWriteFaultHook(nullptr);
            if (ran) {
                expectGone();
                break;
            }
            expectListHoldsOnlyJobs();
            const bool decided = !root->exists("J");
            const QStringList lying = files();
            const bool setAside = std::any_of(lying.begin(), lying.end(),
                                              [](const QString& f) { return IsSetAsideName(QFileInfo(f).fileName()); });
            ui.shown.clear();
            if (next == Next::Start || decided) {
                start()->Load();
            } else if (next == Next::Pick) {
                pickAndEnter("J");
                EXPECT_TRUE(main->hasForm2() && visible(main->form2()));
                main->FileNew();
            } else {
                deleteJob("J");
            }
            if (decided || next == Next::Delete) {
                EXPECT_TRUE(ui.shown.size() == (next == Next::Delete && !decided ? 1u : 0u))
                    << lastMessage().toStdString();
                expectGone();
            } else {
                if (setAside) {
                    ASSERT_EQ(ui.shown.size(), 1u);
                    EXPECT_EQ(ui.shown[0].text,
                              QStringLiteral("件名「J」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。"
                                             "件名は削除されていません。"));
                } else {
                    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
                }
                expectWhole();
            }
            // The job as it was, for the next kill.
            if (!root->exists("J")) {
                for (const auto& [n, b] : before) root->write(n, b);
            }
        }
    }
}

// A store meets a file or folder an attribute protects: nothing is written,
// the message names the protection and its remedy (never a folder without
// write permission), and once it is lifted the same press stores.
TEST_F(DeleteTest, AStoreOverAProtectedFileNamesTheProtectionAndStoresOnceItIsLifted) {
    const QString immutable = QStringLiteral("は、変更も削除もできないように保護されています（変更不可の属性）。\n"
                                             "管理者がその属性を外してから（chattr -i）、やり直してください。");
    struct Case {
        const char* name;
        const char* rel;
        int flag;
        QString said;
    };
    const Case cases[] = {
        {"an immutable item file", "DataFile/J_Moya.text", FS_IMMUTABLE_FL,
         QStringLiteral("ファイル「J_Moya.text」") + immutable},
        {"an append-only item file", "DataFile/J_Moya.text", FS_APPEND_FL,
         QStringLiteral("ファイル「J_Moya.text」は、追記しかできないように保護されていて、名前の変更も削除もできません"
                        "（追記のみの属性）。\n管理者がその属性を外してから（chattr -a）、やり直してください。")},
        {"an immutable job file", "J", FS_IMMUTABLE_FL, QStringLiteral("ファイル「J」") + immutable},
        {"an immutable DataFile folder", "DataFile", FS_IMMUTABLE_FL,
         QStringLiteral("フォルダ「%1」は、変更できないように保護されていて、中のファイルの名前の変更も削除もできません"
                        "（変更不可の属性）。\n管理者がその属性を外してから（chattr -i）、やり直してください。")
             .arg(QDir::toNativeSeparators(root->file("DataFile")))},
    };
    int n = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->FileNew();
        pickAndEnter("J");
        TestItemForm* f = choose(ItemId::Moya);
        const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
        typeCase(f, "2", "P2", "0.6");
        if (!protect(c.rel, c.flag)) GTEST_SKIP() << "this file system takes no attribute";
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
        EXPECT_TRUE(ui.lastText().contains(c.said)) << ui.lastText().toStdString();
        EXPECT_FALSE(ui.lastText().contains(QStringLiteral("フォルダに書き込"))) << ui.lastText().toStdString();
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
        EXPECT_EQ(files(), QStringList({"./J", "./J.lock", "DataFile/J_Doubuti.text", "DataFile/J_Moya.text"}));
        // As it says: the attribute taken off, and the store pressed again.
        unprotectAll();
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("P2"));
        // The next row stores into the same slot anew.
        f->slotOption(2)->button()->click();
        ui.answers = {MsgAnswer::Yes};
        f->cmd("cmd_E")->click();
        ui.answers.clear();
        ASSERT_EQ(f->slotOption(2)->text(), QString()) << n++;
    }
}

// Files of the engineer's named like the program's own leftovers (a dated
// copy, a copy marked by hand), and lock files other programs or the
// engineer made beside the job (empty, digits first, one held with flock(1)
// all the while), are never taken for one: each survives a start, a pick, a
// store, the delete of the job and the start after it.
TEST_F(DeleteTest, TheEngineersFilesNamedLikeLeftoversSurviveEveryCommandOnTheJob) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    const QByteArray copy = "the engineer's copy\r\n";
    const std::map<QString, QByteArray> theirs{
        {"J.20241216.old", copy},
        {"J.20241216.tmp", copy},
        {"J.20241216.del", copy},
        {"J.oldcopy1.del", copy},
        {"J-12345678.old", copy},
        {"J.ABCDEF12.old", copy},
        {"DataFile/J_Moya.text.20241216.old", copy},
        {"DataFile/J_Moya.text.20241216.tmp", copy},
        {"DataFile/J_Moya.text.20241216.del", copy},
        {"backup.lock", ""},
        {"notes.lock", "2024\nkeep the roof cases\n"},
        {"12345.lock", "12345\n"},
        {"sync.lock", ""},
    };
    for (const auto& [n, bytes] : theirs) root->write(n, bytes);
    FlockHolder sync(root->file("sync.lock"));
    ASSERT_TRUE(sync.holds());
    auto expectKept = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        for (const auto& [n, bytes] : theirs) EXPECT_EQ(root->bytes(n), bytes) << n.toStdString();
        ui.shown.clear();
    };
    start()->Load();
    expectKept("a start");
    pickAndEnter("J");
    expectKept("a pick");
    storeCase(choose(ItemId::Moya), "2", "P2", "0.6");
    expectKept("a store");
    main->FileNew();
    ui.shown.clear();
    deleteJob("J");
    EXPECT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();  // the question
    ui.shown.clear();
    expectKept("the delete");
    EXPECT_FALSE(root->exists("J"));
    EXPECT_FALSE(root->exists("DataFile/J_Moya.text"));
    start()->Load();
    expectKept("the start after the delete");
}

// A deletion cut before the job file was set aside, and meanwhile a file at
// the name of a set-aside item file (put back by hand from a copy, or made
// as the set-aside file goes back): both stay, the newer at its name and the
// set-aside one beside it under a name of its own, never over a file there;
// the job resolves, the message names both, and no later command removes
// the kept file.
TEST_F(DeleteTest, AFileThatTookASetAsideNameIsKeptAndTheSetAsideOneBesideIt) {
    const QString moya = root->file("DataFile/J_Moya.text");
    struct Case {
        const char* name;
        bool meanwhile;     // made at the put-back's own step
        bool earlierKept;   // "<file>.削除前" is taken already
        const char* keptAs;
    };
    const Case cases[] = {
        {"put back from a copy, an earlier kept file beside it", false, true, "DataFile/J_Moya.text.削除前2"},
        {"made as the set-aside file is put back", true, false, "DataFile/J_Moya.text.削除前"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cut after the purlins' file was set aside, the job file not.
        int step = 0;
        SetWriteFaultHook([&](const QString&, WriteStep s, int) {
            if (s == WriteStep::Rename && step++ == 1) throw 1;
            return true;
        });
        EXPECT_THROW(DeleteJobFiles(JobFilesOf(QStringLiteral("J"))), int);
        ASSERT_FALSE(root->exists("DataFile/J_Moya.text"));
        if (c.earlierKept) root->write("DataFile/J_Moya.text.削除前", "kept earlier\r\n");
        if (c.meanwhile) {
            SetWriteFaultHook([&](const QString& path, WriteStep s, int) {
                if (s == WriteStep::Rename && path.endsWith(QLatin1String(".del")) && !root->exists("DataFile/J_Moya.text"))
                    root->write("DataFile/J_Moya.text", "newer\r\n");
                return true;
            });
        } else {
            SetWriteFaultHook(nullptr);
            root->write("DataFile/J_Moya.text", "newer\r\n");
        }
        ui.shown.clear();
        start()->Load();
        SetWriteFaultHook(nullptr);
        ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
        EXPECT_EQ(ui.shown[0].text,
                  QStringLiteral("件名「J」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。件名は削除されていません。\n"
                                 "ファイル「%1」は、途中で終わった削除のあとで同じ名前のファイルが置かれていたため、"
                                 "置かれたファイルをそのまま残しました。削除の前のファイルは「%2」として残してあります。\n"
                                 "置かれたファイルと削除の前のファイルを見比べて、件名のケースが正しいか確かめてください。")
                      .arg(QDir::toNativeSeparators(moya), QDir::toNativeSeparators(root->file(c.keptAs))));
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), "newer\r\n");
        EXPECT_EQ(root->bytes(c.keptAs), before["DataFile/J_Moya.text"]);
        if (c.earlierKept) {
            EXPECT_EQ(root->bytes("DataFile/J_Moya.text.削除前"), "kept earlier\r\n");
        }
        EXPECT_EQ(root->bytes("J"), before["J"]);
        EXPECT_EQ(root->bytes("DataFile/J_Doubuti.text"), before["DataFile/J_Doubuti.text"]);
        EXPECT_EQ(aside("DataFile/J_Moya.text"), QString());
        // Resolved: the job opens and deletes without a word of it, and
        // what was kept stays.
        ui.shown.clear();
        pickAndEnter("J");
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_TRUE(main->hasForm2());
        main->FileNew();
        deleteJob("J");
        EXPECT_EQ(lastMessage(), QStringLiteral("削除しますか？"));
        EXPECT_FALSE(root->exists("J"));
        EXPECT_EQ(root->bytes(c.keptAs), before["DataFile/J_Moya.text"]);
        QFile::remove(root->file("DataFile/J_Moya.text.削除前"));
        QFile::remove(root->file("DataFile/J_Moya.text.削除前2"));
        for (const auto& [n, b] : before) root->write(n, b);
    }
}

// A deletion decided and cut, then a new job of that name made by a window
// that never saw the cut: the pick finishes the earlier deletion, opens the
// new job and speaks of no deletion; the new job's files stay.
TEST_F(DeleteTest, ANewJobOfANameWhoseDeletionWasCutIsPickedAsItsOwn) {
    cutDeletionOfJ();
    ASSERT_FALSE(root->exists("J"));
    enterNewJob("J");
    storeCase(choose(ItemId::Moya), "1", "N1", "0.7");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    main->FileNew();
    ui.shown.clear();
    pickAndEnter("J");
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    ASSERT_TRUE(main->hasForm2() && visible(main->form2()));
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(1)->text(), QStringLiteral("N1"));
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_EQ(files(), QStringList({"./J", "./J.lock", "DataFile/J_Moya.text"}));
}

// The lock of a deleted job that could not be removed then is removed at the
// next start, where no window holds it; the lock of a new job another window
// has, with no job file yet, stays.
TEST_F(DeleteTest, ALockLeftByADeletionGoesAtTheNextStart) {
    OtherProgram other(root->file("N"));
    ASSERT_TRUE(other.locked());
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Remove || !path.endsWith(QLatin1String("J.lock"))) return true;
        errno = EIO;
        return false;
    });
    deleteJob("J");
    SetWriteFaultHook(nullptr);
    EXPECT_FALSE(root->exists("J"));
    ASSERT_TRUE(root->exists("J.lock"));
    ui.shown.clear();
    start()->Load();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    EXPECT_EQ(files(), QStringList({"./N.lock"}));
    expectListHoldsOnlyJobs();
}

// The order of a delete's steps: the item files are set aside, DataFile's
// names made durable, and only then the job file set aside, whose name
// decides a deletion cut short.
TEST_F(DeleteTest, DataFileIsMadeDurableBeforeTheJobFileIsSetAside) {
    QStringList steps;
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step == WriteStep::Rename) steps << QStringLiteral("set aside ") + QFileInfo(path).fileName();
        if (step == WriteStep::SyncFolder) steps << QStringLiteral("sync ") + QFileInfo(path).fileName();
        return true;
    });
    deleteJob("J");
    SetWriteFaultHook(nullptr);
    EXPECT_EQ(lastMessage(), QStringLiteral("削除しますか？"));
    expectGone();
    ASSERT_GE(steps.size(), 4);
    EXPECT_EQ(steps.mid(0, 4), QStringList({"set aside J_Moya.text", "set aside J_Doubuti.text", "sync DataFile",
                                            "set aside J"}))
        << steps.join(" / ").toStdString();
}

// A refused delete of the job this window has open leaves the job this
// window's: its lock stays held, and no other window takes it.
TEST_F(DeleteTest, ARefusedDeleteOfTheOpenJobKeepsItsLock) {
    pickAndEnter("J");
    ASSERT_TRUE(main->hasForm2());
    main->form2()->BackToStart();
    SetWriteFaultHook([this](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Rename || path != root->file("DataFile/J_Doubuti.text")) return true;
        errno = EIO;
        return false;
    });
    ui.shown.clear();
    deleteJob("J");
    SetWriteFaultHook(nullptr);
    EXPECT_TRUE(lastMessage().startsWith(kRefused)) << allSaid().toStdString();
    for (const QString& n : names) EXPECT_EQ(root->bytes(n), before[n]) << n.toStdString();
    EXPECT_TRUE(JobLockHeldHere(root->file("J")));
    EXPECT_TRUE(root->exists("J.lock"));
    JobLock other;
    EXPECT_EQ(other.acquire(root->file("J")).result, JobLock::Result::HeldElsewhere);
}

// A pick that finds the job's deletion decided and cut finishes it and
// reads nothing more: it says so, and why the job does not open.
TEST_F(DeleteTest, APickThatFinishesACutDeletionReadsNothingOfTheGoneJob) {
    start()->opt2()->setValue(true);
    QListWidgetItem* listed = row("J");
    ASSERT_TRUE(listed);
    cutDeletionOfJ();
    ui.shown.clear();
    start()->File1()->setCurrentItem(listed);
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("件名「J」の前回の削除は途中で終わっていたため、削除を最後まで終えました。"));
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("件名「J」は削除されているため、開けません。"));
    EXPECT_FALSE(main->hasForm2());
    EXPECT_EQ(files(), QStringList());
    EXPECT_FALSE(row("J"));
}

// A pick refused for a delete cut short that cannot be undone: pressing
// "計　算" again says why once more, naming the delete, not a save.
TEST_F(DeleteTest, CalculateAfterAPickRefusedForACutDeleteNamesTheDelete) {
    root->write("J.commit", "Vardenel commit 2\r\ndelete\r\nK\t\tK.0123abcd.old\t\r\n");
    const QString refused = QStringLiteral("件名「J」の途中で終わった削除を元に戻せなかったため、開けません。");
    ui.shown.clear();
    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    EXPECT_TRUE(ui.shown[0].text.startsWith(QStringLiteral("件名「J」の途中で終わった削除を元に戻せませんでした。")))
        << ui.shown[0].text.toStdString();
    EXPECT_EQ(ui.shown[1].text, refused);
    ui.shown.clear();
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[0].text, refused);
    EXPECT_FALSE(main->hasForm2());
}

// A store cut in another window after this window's start screen was made,
// its job file edited since: the start screen's delete of the job undoes it
// first, and says which file it kept as it was and where its earlier
// version lies (a file the delete never removes).
TEST_F(DeleteTest, ACutStoreMetAtTheDeleteNamesTheFileKeptAndItsEarlierVersion) {
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (path == root->file("J.commit") && step == WriteStep::Finish) throw 1;
        return true;
    });
    EXPECT_THROW(CommitFiles(root->file("J.commit"), {{itemPath, false, {"new"}}, {jobPath, false, {"job2"}}}), int);
    SetWriteFaultHook(nullptr);
    root->write("J", "edited\r\n");
    ui.shown.clear();
    deleteJob("J");
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[1].text,
              QStringLiteral("件名「J」の前回の保存は途中で終わっていました。\n"
                             "ファイル「%1」は、途中で終わった保存のあとで書き換えられていたため、書き換えられたまま残しました。"
                             "保存の前のファイルは「%1.保存前」として残してあります。\n"
                             "ほかのファイルは保存の前の状態に戻しました。\n"
                             "書き換えられたファイルと保存の前のファイルを見比べて、件名のケースが正しいか確かめてください。")
                  .arg(QDir::toNativeSeparators(jobPath)));
    EXPECT_EQ(root->bytes("J.保存前"), before["J"]);
    EXPECT_EQ(files(), QStringList({"./J.保存前"}));
    EXPECT_FALSE(row("J"));
}

// A deletion cut in another window after this window's start screen was
// made, and a new job made since under that name by a window that did not
// see it: this start screen's pick finishes the deletion of the earlier
// job's files and opens the new job, without a word of the deletion.
TEST_F(DeleteTest, APickOfANewJobMadeSinceADeletionWasCutInAnotherWindowOpensIt) {
    cutDeletionOfJ();
    ASSERT_FALSE(root->exists("J"));
    ASSERT_FALSE(aside("J").isEmpty());
    // The new job's files, as its window stored them.
    root->write("J", before["J"]);
    root->write("DataFile/J_Moya.text", before["DataFile/J_Moya.text"]);
    ui.shown.clear();
    pickAndEnter("J");
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    ASSERT_TRUE(main->hasForm2() && visible(main->form2()));
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(root->bytes("J"), before["J"]);
    EXPECT_EQ(files(), QStringList({"./J", "./J.lock", "DataFile/J_Moya.text"}));
}
