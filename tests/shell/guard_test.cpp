// A case is never lost behind the engineer's back: one window per job, files
// another program changed, files that could not be read, leftovers of an old
// job, files that are not files, and job names the file system cannot hold.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>
#include <unistd.h>

#include "common/cp932.h"
#include "common/recording_surface.h"
#include "job/job_lock.h"
#include "common/textfile.h"
#include "job/job_file.h"
#include "shell_fixture.h"
#include "support/other_program.h"
#include "test_item_form.h"

namespace {

QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray b;
    for (const char* l : lines) b += QByteArray(l) + "\r\n";
    return b;
}

// A job whose purlin block holds one stored case "P1" in slot 1.
const QByteArray kJobWithP1 = crlf({" 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", "P1", "",
                                    "", "", "", "", "", "", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "});

// What every message about a job's file that could not be read tells the
// engineer to do: the read's, and every store's or delete's it stops.
const QString kWayOut = QStringLiteral(
    "このファイルを Shift_JIS（CP932）、改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、"
    "件名を開き直してください。それまでは計算結果の保存も削除もできません。\n"
    "ファイルを別の場所に移したり削除したりすると、保存したケースが失われます。");

// The refusal of a store or delete over a file that could not be read.
QString unreadRefusal(const QString& file) {
    return file + QStringLiteral("は読み込めなかったため、上書きしません。保存も削除もしませんでした。\n") + kWayOut;
}

// A purlin record of the test form (47 fields).
QByteArray record(const char* no, const char* place, const char* value, const char* ratio) {
    return QByteArray("\"") + no + "\",\"" + place + "\"," + value + ",\"" + ratio + "\"" + QByteArray(43, ',');
}

QByteArray itemFile(std::initializer_list<QByteArray> records) {
    QByteArray b;
    int n = 0;
    for (const QByteArray& r : records) {
        b += r + "\r\n";
        ++n;
    }
    for (; n < 8; ++n) b += QByteArray(46, ',') + "\r\n";
    return b;
}

}  // namespace

class GuardTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterTestForms();
        RegisterItemForm(ItemId::Taifubari, [](QWidget* p) { return new TestItemForm(ItemId::Taifubari, p); });
    }
    void TearDown() override {
        SetWriteFaultHook(nullptr);
        ShellTest::TearDown();
    }
    TestItemForm* choose(ItemId id) { return AppFixture::choose<TestItemForm>(id); }
    void typeCase(TestItemForm* f, const char* no, const char* place, const char* value) {
        f->box("txt_o")->setText(QString::fromUtf8(no));
        f->box("txt_N")->setText(QString::fromUtf8(place));
        f->box("txt_v")->setText(QString::fromUtf8(value));
        f->cmd("cmd1")->click();
    }
    void storeCase(TestItemForm* f, const char* no, const char* place, const char* value) {
        typeCase(f, no, place, value);
        f->cmd("cmd_H")->click();
    }
    QListWidgetItem* row(const char* name) {
        start()->RefreshList();
        QList<QListWidgetItem*> items = start()->File1()->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        return items.size() == 1 ? items[0] : nullptr;
    }
    // A pick in the re-calculation mode's list.
    void pick(const char* name) {
        start()->opt2()->setValue(true);
        QListWidgetItem* it = row(name);
        ASSERT_TRUE(it) << name;
        start()->File1()->setCurrentItem(it);
    }
    void pickAndEnter(const char* name) {
        pick(name);
        start()->Calculate();
    }
    void deleteJob(const char* name) {
        start()->opt3()->setValue(true);
        ui.answers = {MsgAnswer::Yes};
        QListWidgetItem* it = row(name);
        ASSERT_TRUE(it) << name;
        start()->File1()->setCurrentItem(it);
    }
    // A job "J" with one purlin case stored by this program, then closed.
    void makeJobJ() {
        enterNewJob("J");
        storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
        main->FileNew();
        ui.shown.clear();
    }
    QString lastMessage() const { return ui.lastText(); }
    // A file's bytes, or none where there is no file.
    std::optional<QByteArray> bytesIfAny(const QString& rel) const {
        return root->exists(rel) ? std::optional<QByteArray>(root->bytes(rel)) : std::nullopt;
    }
    // A new job whose purlins hold "梁1" and "梁2" in slots 1 and 2;
    // nullptr when anything said a word.
    TestItemForm* newJobWithTwoCases(const QString& job) {
        main->FileNew();
        ui.shown.clear();
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "梁1", "0.5");
        storeCase(f, "2", "梁2", "0.6");
        return ui.shown.empty() ? f : nullptr;
    }
};

TEST_F(GuardTest, AJobOpenInAnotherProgramIsNeitherOpenedNorDeleted) {
    makeJobJ();
    const QByteArray item = root->bytes("DataFile/J_Moya.text"), job = root->bytes("J");
    OtherProgram other(root->file("J"));
    ASSERT_TRUE(other.locked());

    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("件名「J」は、別のウィンドウで開かれています。")));
    EXPECT_TRUE(lastMessage().contains(QString::number(other.pid()))) << lastMessage().toStdString();
    // A holder known to live is asked to close the job; its lock file is
    // never offered for deletion.
    EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("\nこの件名を開いているウィンドウで件名を閉じてから、やり直してください。")))
        << lastMessage().toStdString();
    EXPECT_FALSE(lastMessage().contains(QStringLiteral("削除"))) << lastMessage().toStdString();
    EXPECT_FALSE(main->hasForm2());
    // "計　算" says so again and opens nothing.
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("別のウィンドウで開かれています")));
    EXPECT_FALSE(main->hasForm2());

    deleteJob("J");
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("件名「J」は、別のウィンドウで開かれているため削除できません。")));
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);

    // Another job opens as usual meanwhile.
    ui.shown.clear();
    enterNewJob("K");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_TRUE(visible(main->form2()));

    // The other program ends without removing its lock: it is taken over.
    other.kill();
    main->FileNew();
    ui.shown.clear();
    pickAndEnter("J");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(1)->text(), QStringLiteral("P1"));
}

// A lock a crash left spoiled (its bytes are never waited for): refused
// while it may still be being written, taken over once older than that.
TEST_F(GuardTest, ALockThatNamesNoHolderLocksTheJobOutOnlyForAMoment) {
    makeJobJ();
    for (const QByteArray& bytes : {QByteArray(), QByteArray(" "), QByteArray(4096, '\0')}) {
        root->write("J.lock", bytes);
        pick("J");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(), QStringLiteral("件名「J」は、別のウィンドウで開かれています。\n"
                                                "ロックファイル「%1」は書き込み中か壊れています。数秒後にやり直してください。")
                                     .arg(QDir::toNativeSeparators(root->file("J.lock"))));
        EXPECT_FALSE(main->hasForm2());
        struct utimbuf old {};
        old.actime = old.modtime = ::time(nullptr) - kUnreadableLockStaleSeconds - 2;
        ::utime(QFile::encodeName(root->file("J.lock")).constData(), &old);
        ui.shown.clear();
        pickAndEnter("J");
        EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
        EXPECT_TRUE(visible(main->form2()));
        main->FileNew();
        EXPECT_FALSE(root->exists("J.lock"));
    }
}

// A full disk when the job is picked: the job opens, and the engineer is
// told that another window could open it too.
TEST_F(GuardTest, ALockThatCannotBeMadeOpensTheJobWithAWarning) {
    makeJobJ();
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        return !(path.endsWith(QLatin1String("J.lock")) && step == WriteStep::Open);
    });
    pickAndEnter("J");
    SetWriteFaultHook(nullptr);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("件名「J」のロックファイル「%1」を作成できませんでした。")
                                             .arg(QDir::toNativeSeparators(root->file("J.lock")))))
        << lastMessage().toStdString();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("別のウィンドウでもこの件名を開けるため")));
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_FALSE(root->exists("J.lock"));
}

// Only a holder the program cannot see, on another computer, has its lock
// file offered for deletion.
TEST_F(GuardTest, OnlyALockOfAnotherComputerIsOfferedForDeletion) {
    makeJobJ();
    root->write("J.lock", "4242\nvardenel\nother-computer\n");
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(lastMessage(), QStringLiteral("件名「J」は、別のウィンドウで開かれています。\n"
                                            "（コンピュータ「other-computer」のプロセス 4242）\n"
                                            "そのコンピュータでこの件名を開いていないとき（電源が切れているときなど）は、"
                                            "ロックファイル「%1」を削除してかまいません。")
                                 .arg(QDir::toNativeSeparators(root->file("J.lock"))));
    EXPECT_FALSE(main->hasForm2());
}

// A job in a folder that takes no change opens to read and print, whatever
// a crash left there, with one message that says why and what to do; a
// store writes nothing. Writable again, the job opens as usual.
TEST_F(GuardTest, AJobInAFolderThatTakesNoChangeOpensToReadAndPrint) {
    makeJobJ();
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    // What a window of this program that crashed leaves: its own words, its
    // process gone.
    QByteArray crashLeft;
    {
        JobLock crashed;
        ASSERT_EQ(crashed.acquire(root->file("X")).result, JobLock::Result::Locked);
        const QByteArray own = root->bytes("X.lock");
        crashLeft = "999999" + own.mid(own.indexOf('\n'));
    }
    const QString root_ = QDir::toNativeSeparators(root->path());
    const QString advice = QStringLiteral("保存するときは、フォルダに書き込めるようにしてから件名を開き直すか、"
                                          "フォルダ「%1」をフォルダ「DataFile」ごと書き込める場所にコピーして、"
                                          "そこで件名を開いてください。")
                               .arg(root_);
    const QString readOnly = QStringLiteral("フォルダ「%1」に書き込めません。件名「J」は、読み取りと印刷のためだけに開きます。\n"
                                            "計算結果の保存と削除は、フォルダに書き込めるようになるまでできません。\n")
                                 .arg(root_) +
                             advice;
    enum class Left { Nothing, Lock, LockAndJournal };
    for (const Left left : {Left::Nothing, Left::Lock, Left::LockAndJournal}) {
        SCOPED_TRACE(int(left));
        main->FileNew();
        if (left != Left::Nothing) root->write("J.lock", crashLeft);
        if (left == Left::LockAndJournal) {
            SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
                if (path.endsWith(QLatin1String("J.commit")) && step == WriteStep::Finish) throw 1;
                return true;
            });
            const TextReadResult itemLines = ReadTextFile(root->file("DataFile/J_Moya.text"));
            const TextReadResult jobLines = ReadTextFile(root->file("J"));
            EXPECT_THROW(CommitFiles(root->file("J.commit"), {{root->file("DataFile/J_Moya.text"), false, itemLines.lines},
                                                               {root->file("J"), false, jobLines.lines}}),
                         int);
        }
        // No new file can be made, nor any renamed or removed; a lock file
        // that is there is found as it is.
        SetWriteFaultHook([](const QString& path, WriteStep step, int) {
            if (step == WriteStep::Open && path.endsWith(QLatin1String("J.lock")) && QFileInfo::exists(path)) return true;
            if (step == WriteStep::Open) errno = EROFS;
            return step != WriteStep::Open && step != WriteStep::Rename && step != WriteStep::Remove &&
                   step != WriteStep::Finish;
        });
        ui.shown.clear();
        pickAndEnter("J");
        ASSERT_EQ(ui.shown.size(), 1u) << lastMessage().toStdString();
        if (left == Left::LockAndJournal) {
            EXPECT_TRUE(lastMessage().startsWith(
                QStringLiteral("件名「J」の途中で終わった保存を、フォルダに書き込めないため元に戻せませんでした。")))
                << lastMessage().toStdString();
            EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("\n件名は読み取りと印刷のためだけに開きます。"
                                                             "計算結果の保存と削除は、フォルダに書き込めるようになるまでできません。\n") +
                                               advice))
                << lastMessage().toStdString();
        } else {
            EXPECT_EQ(lastMessage(), readOnly);
        }
        ASSERT_TRUE(main->hasForm2());
        TestItemForm* f = choose(ItemId::Moya);
        EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
        ui.printer = [] { return std::make_unique<RecordingSurface>(); };
        ui.printerDialogs = 0;
        f->PrintSheets(true);
        EXPECT_EQ(ui.printerDialogs, 1);
        ui.printer = nullptr;
        typeCase(f, "2", "P2", "0.6");
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        QCoreApplication::processEvents();
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_EQ(ui.shown[0].text, left == Left::LockAndJournal
                                        ? QStringLiteral("件名「J」の保存の記録ファイル「J.commit」を書けなかったため、保存しませんでした。\n"
                                                         "ファイルに書き込めません。")
                                        : QStringLiteral("計算データのファイル「J_Moya.text」を保存できませんでした。\n"
                                                         "フォルダが読み取り専用です。"));
        if (left == Left::Nothing) {
            EXPECT_FALSE(root->exists("J.lock"));
        } else {
            EXPECT_EQ(root->bytes("J.lock"), crashLeft);
        }
        SetWriteFaultHook(nullptr);
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);

        // Writable again: the job opens as usual (a cut save is put back, once).
        ui.shown.clear();
        main->FileNew();
        pickAndEnter("J");
        EXPECT_EQ(ui.shown.size(), left == Left::LockAndJournal ? 1u : 0u) << lastMessage().toStdString();
        EXPECT_TRUE(visible(main->form2()));
        EXPECT_TRUE(root->bytes("J.lock").startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        EXPECT_FALSE(root->exists("J.commit"));
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    }
}

// A new job in a folder that takes no change: entered, with word that
// nothing can be stored there.
TEST_F(GuardTest, ANewJobInAFolderThatTakesNoChangeSaysNothingCanBeStored) {
    SetWriteFaultHook([](const QString&, WriteStep step, int) {
        if (step == WriteStep::Open) errno = EACCES;
        return step != WriteStep::Open;
    });
    enterNewJob("N");
    SetWriteFaultHook(nullptr);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(lastMessage(), QStringLiteral("フォルダ「%1」に書き込めません。件名「N」の計算結果の保存と削除は、"
                                            "フォルダに書き込めるようになるまでできません。")
                                 .arg(QDir::toNativeSeparators(root->path())));
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_FALSE(root->exists("N.lock"));
}

// Another program rewrote the item file in place and put its size and time
// back, or put another file of the same size and time in its place: only
// the inode's change time tells, and nothing is written over it.
TEST_F(GuardTest, ARewriteThatPutsTheTimeBackIsStillSeen) {
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replaced" : "rewritten in place");
        main->FileNew();
        const QString job = replace ? QStringLiteral("R") : QStringLiteral("W");
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "P1", "0.5");
        const QString path = root->file(itemRel);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        const QByteArray theirs = itemFile({record("1", "Q1", "0.7", "0.700")});
        ASSERT_EQ(theirs.size(), root->bytes(itemRel).size());
        const QString target = replace ? path + QStringLiteral(".other") : path;
        {
            QFile out(target);
            ASSERT_TRUE(out.open(QIODevice::ReadWrite));  // in place: the same inode
            out.write(theirs);
        }
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(target).constData(), times, 0), 0);
        if (replace) {
            ASSERT_EQ(::rename(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
        }
        ui.shown.clear();
        storeCase(f, "2", "A2", "0.6");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("このウィンドウの外で変更されています")))
            << lastMessage().toStdString();
        EXPECT_EQ(root->bytes(itemRel), theirs);
        QCoreApplication::processEvents();
    }
}

TEST_F(GuardTest, ANewJobNameOpenInAnotherProgramIsRefused) {
    OtherProgram other(root->file("N"));
    ASSERT_TRUE(other.locked());
    enterNewJob("N");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("件名「N」は、別のウィンドウで開かれています。")));
    EXPECT_FALSE(main->hasForm2());
}

TEST_F(GuardTest, TheOpenJobIsLockedUntilItIsClosedOrDeleted) {
    enterNewJob("J");
    EXPECT_TRUE(root->exists("J.lock"));
    storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
    // Another job entered gives up the first.
    main->form2()->BackToStart();
    enterNewJob("K");
    EXPECT_FALSE(root->exists("J.lock"));
    EXPECT_TRUE(root->exists("K.lock"));
    // The job list never shows a lock.
    EXPECT_EQ(row("K.lock"), nullptr);
    main->FileNew();
    EXPECT_FALSE(root->exists("K.lock"));
    // Deleting the job it has open is this window's own business.
    pickAndEnter("J");
    main->form2()->BackToStart();
    deleteJob("J");
    EXPECT_EQ(ui.lastText(), QStringLiteral("削除しますか？"));
    EXPECT_FALSE(root->exists("J"));
    EXPECT_FALSE(root->exists("J.lock"));
}

// What another window (or program) did to the open job's files before this
// one stores: nothing is written, the engineer is told, and the job is read
// again from its files.
TEST_F(GuardTest, FilesChangedByAnotherProgramAreNotWrittenOver) {
    enum class Change { BothFiles, JobFileRewritten, JobFileRemoved, JobFileSpoiled };
    struct Row {
        Change change;
        const char* job;
    };
    for (const Row& r : {Row{Change::BothFiles, "A"}, Row{Change::JobFileRewritten, "B"},
                         Row{Change::JobFileRemoved, "C"}, Row{Change::JobFileSpoiled, "D"}}) {
        SCOPED_TRACE(r.job);
        const QString job = QString::fromUtf8(r.job);
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        main->FileNew();
        ui.shown.clear();
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "P1", "0.5");
        // Both windows showed slot 2 free; the other stored "B2" there.
        if (r.change == Change::BothFiles) {
            root->write(itemRel, itemFile({record("1", "P1", "0.5", "0.500"), record("2", "B2", "0.7", "0.700")}));
            root->write(job, crlf({" 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ",
                                   "P1", "B2", "", "", "", "", "", "", " 1 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ",
                                   " 0 ", " 0 "}));
        }
        if (r.change == Change::JobFileRewritten) root->write(job, root->bytes(job));
        if (r.change == Change::JobFileRemoved) QFile::remove(root->file(job));
        if (r.change == Change::JobFileSpoiled) root->write(job, "\xFF\r\n");
        const QByteArray item = root->bytes(itemRel);
        const std::optional<QByteArray> jobBytes = bytesIfAny(job);
        ui.shown.clear();
        storeCase(f, "2", "A2", "0.6");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("このウィンドウの外で変更されています")))
            << lastMessage().toStdString();
        EXPECT_EQ(root->bytes(itemRel), item);
        EXPECT_EQ(bytesIfAny(job), jobBytes);
        QCoreApplication::processEvents();
        if (r.change == Change::JobFileRemoved || r.change == Change::JobFileSpoiled) {
            // Nothing is left to read: back at the start, no half job made.
            EXPECT_EQ(ui.shown.size(), r.change == Change::JobFileSpoiled ? 2u : 1u) << lastMessage().toStdString();
            EXPECT_FALSE(main->hasForm2());
            EXPECT_TRUE(visible(start()));
            EXPECT_EQ(bytesIfAny(job), jobBytes);
            EXPECT_EQ(root->bytes(itemRel), item);
            EXPECT_FALSE(root->exists(job + ".lock"));
            continue;
        }
        // Read again: the navigator, and the purlins as the files have them.
        ASSERT_TRUE(main->hasForm2());
        EXPECT_TRUE(visible(main->form2()));
        f = choose(ItemId::Moya);
        EXPECT_EQ(f->slotOption(2)->text(), r.change == Change::BothFiles ? QStringLiteral("B2") : QString());
        EXPECT_EQ(ui.shown.size(), 1u) << lastMessage().toStdString();
        // Stores go on from what the files hold now.
        storeCase(f, "3", "A3", "0.6");
        EXPECT_EQ(ui.shown.size(), 1u) << lastMessage().toStdString();
        EXPECT_TRUE(root->bytes(itemRel).contains("\"A3\""));
        if (r.change == Change::BothFiles) {
            EXPECT_TRUE(root->bytes(itemRel).contains("\"B2\""));
        }
    }
}

// An item file another program makes after the job was entered, new or
// picked, where there was none: the job's entry saw it absent, so the first
// store of the item does not write over it.
TEST_F(GuardTest, AnItemFileMadeAfterTheJobWasEnteredIsNotWrittenOver) {
    for (bool picked : {false, true}) {
        SCOPED_TRACE(picked ? "picked" : "new");
        const QString job = picked ? QStringLiteral("P") : QStringLiteral("N");
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        main->FileNew();
        enterNewJob(job);
        if (picked) {
            // A job of one wind beam case, picked again.
            storeCase(choose(ItemId::Taifubari), "1", "W1", "0.5");
            main->FileNew();
            pickAndEnter(job.toUtf8().constData());
        }
        ASSERT_FALSE(root->exists(itemRel));
        const std::optional<QByteArray> jobBytes = bytesIfAny(job);
        TestItemForm* f = choose(ItemId::Moya);
        typeCase(f, "1", "A1", "0.6");
        ASSERT_TRUE(f->hasResult());
        const QByteArray theirs = itemFile({record("1", "Q1", "0.7", "0.700")});
        root->write(itemRel, theirs);
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        EXPECT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("このウィンドウの外で変更されています")))
            << lastMessage().toStdString();
        EXPECT_EQ(root->bytes(itemRel), theirs);
        EXPECT_EQ(bytesIfAny(job), jobBytes);
        QCoreApplication::processEvents();
        EXPECT_EQ(root->bytes(itemRel), theirs);
    }
}

// A store refused because another program changed the files keeps what the
// engineer typed, in this item and in another open one, so that a second
// press stores it; a case under change stays under change.
TEST_F(GuardTest, ARefusedStoreKeepsTheTypedCases) {
    enterNewJob("J");
    TestItemForm* other = choose(ItemId::Taifubari);
    other->box("txt_o")->setText(QStringLiteral("7"));
    other->box("txt_N")->setText(QStringLiteral("WB"));
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    for (bool underChange : {false, true}) {
        SCOPED_TRACE(underChange ? "under change" : "a free slot");
        if (underChange) {
            f->slotOption(1)->setValue(true);
            f->cmd("cmd_C")->click();
        }
        typeCase(f, "2", "A2", "0.6");
        // Another program rewrites the job file as it is.
        const QByteArray job = root->bytes("J");
        QFile::remove(root->file("J"));
        root->write("J", job);
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("保存も削除もせずに、件名を読み込み直します。入力した値はそのまま残します。")))
            << lastMessage().toStdString();
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.shown.size(), 1u) << lastMessage().toStdString();
        ASSERT_TRUE(main->hasItemForm(ItemId::Moya));
        EXPECT_EQ(main->itemForm(ItemId::Moya), f);
        EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("A2"));
        EXPECT_EQ(f->box("txt_v")->text(), QStringLiteral("0.6"));
        EXPECT_TRUE(f->hasResult());
        EXPECT_EQ(other->box("txt_N")->text(), QStringLiteral("WB"));
        EXPECT_EQ(f->book().tick(1), underChange ? 0 : 1);
        // Stored on the second press: over the case under change, else in a free slot.
        f->cmd("cmd_H")->click();
        EXPECT_EQ(ui.shown.size(), 1u) << lastMessage().toStdString();
        const int slot = underChange ? 1 : 2;
        EXPECT_EQ(f->book().caption(slot), QStringLiteral("A2"));
        EXPECT_EQ(f->book().tick(slot), 1);
        EXPECT_TRUE(root->bytes("DataFile/J_Moya.text").contains("\"A2\""));
    }
}

// Every slot of the item holds a shown case: "計算結果の保存" says so and
// changes nothing.
TEST_F(GuardTest, AStoreWithEverySlotTakenSaysSo) {
    enterNewJob("J");
    TestItemForm* f = choose(ItemId::Moya);
    for (int n = 1; n <= f->slotCount(); ++n) storeCase(f, "1", QString::number(n).toUtf8().constData(), "0.5");
    const QByteArray item = root->bytes("DataFile/J_Moya.text"), job = root->bytes("J");
    typeCase(f, "9", "X", "0.7");
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("空いているケースがありません。"))) << lastMessage().toStdString();
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_TRUE(f->hasResult());
}

TEST_F(GuardTest, AnItemFileThatWasNotReadIsNeverWrittenOver) {
    struct Row {
        const char* name;
        std::function<void(const QString& path)> make;
    };
    const QByteArray good = itemFile({record("1", "P1", "0.5", "0.500")});
    auto bytes = [](QByteArray b) {
        return [b](const QString& path) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
    };
    const Row rows[] = {
        {"byte-order mark", bytes("\xEF\xBB\xBF" + good)},
        {"byte that is not CP932", bytes(QByteArray(good).replace("P1", "P\xFF"))},
        {"lone CR", bytes(QByteArray(good).replace("\r\n,", "\r,"))},
        {"wrong field count", bytes(QByteArray(good).replace(",,,\r\n", ",,\r\n"))},
        {"64 MiB and a byte",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(kMaxTextFileBytes + 1));
         }},
        {"3 GiB, sparse",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(qint64(3) << 30));
         }},
        {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
        {"FIFO", [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }},
        {"link to a FIFO",
         [](const QString& path) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(path + ".fifo").constData(), 0644), 0);
             ASSERT_TRUE(QFile::link(path + ".fifo", path));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        main->FileNew();
        QDir(root->dataFile()).removeRecursively();
        QDir().mkpath(root->dataFile());
        root->write("R", kJobWithP1);
        const QString path = root->file("DataFile/R_Moya.text");
        r.make(path);
        const QFileInfo before(path);
        const qint64 size = before.size();
        const QByteArray head = before.isFile() && size < 4096 ? root->bytes("DataFile/R_Moya.text") : QByteArray();
        ui.shown.clear();
        pickAndEnter("R");
        TestItemForm* f = choose(ItemId::Moya);
        ASSERT_GE(ui.shown.size(), 1u);
        EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("「R_Moya.text」を読み込めませんでした")))
            << ui.shown[0].text.toStdString();

        const QString refusal = unreadRefusal(QStringLiteral("計算データのファイル「R_Moya.text」"));
        ui.shown.clear();
        storeCase(f, "2", "P2", "0.6");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(), refusal);
        f->slotOption(1)->button()->click();
        ui.shown.clear();
        f->cmd("cmd_E")->click();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(), refusal);

        const QFileInfo after(path);
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        if (before.isFile()) {
            EXPECT_EQ(after.size(), size);
        }
        if (!head.isEmpty()) {
            EXPECT_EQ(root->bytes("DataFile/R_Moya.text"), head);
        }
        EXPECT_EQ(root->bytes("R"), kJobWithP1);
        EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
        QFile::remove(path);
        QFile::remove(path + ".fifo");
        QDir(path).removeRecursively();
    }
}

TEST_F(GuardTest, AReadOnlyFileIsNotReplaced) {
    struct Row {
        const char* job;
        const char* file;
        const char* named;
    };
    for (const Row& r : {Row{"A", "DataFile/A_Moya.text", "計算データのファイル「A_Moya.text」"},
                         Row{"B", "B", "件名のファイル「B」"}}) {
        SCOPED_TRACE(r.file);
        main->FileNew();
        enterNewJob(r.job);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "P1", "0.5");
        const QString file = QString::fromUtf8(r.file);
        ASSERT_TRUE(QFile::setPermissions(root->file(file), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(r.job);
        const QByteArray item = root->bytes(itemRel), job = root->bytes(r.job);
        ui.shown.clear();
        storeCase(f, "2", "P2", "0.6");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(), QString::fromUtf8(r.named) + QStringLiteral("は読み取り専用のため、保存も削除もしませんでした。"));
        EXPECT_EQ(root->bytes(itemRel), item);
        EXPECT_EQ(root->bytes(r.job), job);
        EXPECT_TRUE(f->slotOption(2)->text().isEmpty());
        QFile::setPermissions(root->file(file), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(GuardTest, ANewJobDoesNotAdoptAnOldJobsItemFiles) {
    // A job file gone by hand (or a deletion that could not finish).
    root->write("DataFile/L_Moya.text", itemFile({record("1", "OLD", "0.5", "0.500")}));
    root->write("DataFile/L_Doubuti.text", itemFile({}));
    enterNewJob("L");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("件名「L」の以前の計算データのファイルが残っているため")));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("L_Moya.text\nL_Doubuti.text")) ||
                lastMessage().contains(QStringLiteral("L_Doubuti.text\nL_Moya.text")))
        << lastMessage().toStdString();
    EXPECT_FALSE(main->hasForm2());
    EXPECT_FALSE(root->exists("L"));
    EXPECT_FALSE(root->exists("L.lock"));
    EXPECT_EQ(focusName(), QStringLiteral("txt_Kenmei"));
}

TEST_F(GuardTest, MessagesSayWhatHappened) {
    // A job file that was refused: "計　算" does not say the name is taken.
    root->write("Bad", "\xFF\r\n");
    pick("Bad");
    ASSERT_EQ(ui.shown.size(), 1u);
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(lastMessage(), QStringLiteral("「Bad」は件名のファイルとして読み込めなかったため、開けません。\n"
                                            "文字コードが正しくありません。\n") +
                                 kWayOut);
    EXPECT_FALSE(main->hasForm2());

    // The job file holds a stored case whose item file is gone.
    root->write("M", kJobWithP1);
    ui.shown.clear();
    pickAndEnter("M");
    TestItemForm* f = choose(ItemId::Moya);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(lastMessage(), QStringLiteral("計算データのファイル「M_Moya.text」がありません。\n"
                                            "1番目のケース「P1」を開けません。"));
    // An empty slot of a new item says nothing.
    ui.shown.clear();
    f->slotOption(2)->button()->click();
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
}

TEST_F(GuardTest, JobNamesEveryItemFileCanHold) {
    // The longest item file name and the write's temporary name beside it
    // must fit 255 bytes: 75 kanji do, 76 do not.
    const QString kanji = QStringLiteral("建");
    const QString fits = kanji.repeated(75);
    ASSERT_EQ(LongestJobFileNameBytes(fits), 253);
    enterNewJob(fits);
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    storeCase(choose(ItemId::Taifubari), "1", "W1", "0.5");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_TRUE(root->exists("DataFile/" + fits + "_Taifubari.text"));

    for (const QString& name : {kanji.repeated(76), kanji.repeated(84), kanji.repeated(90), QString(110, 'a'),
                                QString(101, 'a')}) {
        main->FileNew();
        ui.shown.clear();
        enterNewJob(name);
        ASSERT_EQ(ui.shown.size(), 1u) << name.size();
        EXPECT_EQ(lastMessage(), QStringLiteral("件名が長すぎます。短い件名を入力してください。"));
        EXPECT_EQ(focusName(), QStringLiteral("txt_Kenmei"));
        EXPECT_FALSE(main->hasForm2());
    }
    EXPECT_EQ(CheckJobName(QString(100, 'a')), JobNameFault::None);
    EXPECT_EQ(CheckJobName(QStringLiteral("a/b")), JobNameFault::Characters);
}

TEST_F(GuardTest, ClearingAResultNeverRemovesAnItemFileThatHoldsCases) {
    // A job file that lost the purlins' captions; their item file still
    // holds a stored case.
    root->write("H", crlf({" 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", "", "", "",
                           "", "", "", "", "", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "}));
    const QByteArray item = itemFile({record("1", "P1", "0.5", "0.500")});
    root->write("DataFile/H_Moya.text", item);
    pickAndEnter("H");
    TestItemForm* f = choose(ItemId::Moya);
    typeCase(f, "2", "P2", "0.6");
    ASSERT_TRUE(f->hasResult());
    // A typed edit empties the result, which would end an item with no case.
    QTest::keyClick(f->box("txt_v"), Qt::Key_5);
    EXPECT_FALSE(f->hasResult());
    EXPECT_EQ(root->bytes("DataFile/H_Moya.text"), item);
}

namespace {

// What another program does to a file: an editor saving it as UTF-8, a copy
// cut short, a line added after the first.
// With why the read refuses the spoiled file, an item file's and a job file's.
struct Spoil {
    const char* name;
    std::function<QByteArray(const QByteArray&)> apply;
    const char* itemWhy;
    const char* jobWhy;
};
const Spoil kSpoils[] = {
    {"saved as UTF-8", [](const QByteArray& b) { return DecodeCp932(b).value_or(QString()).toUtf8(); },
     "文字コードが UTF-8 になっています。", "文字コードが UTF-8 になっています。"},
    {"cut short", [](const QByteArray& b) { return b.left(b.size() / 2); }, "行数が 8 行ではありません。",
     "行数が足りません。"},
    {"a line added", [](const QByteArray& b) { return QByteArray(b).insert(b.indexOf("\r\n") + 2, "x\r\n"); },
     "行数が 8 行ではありません。", "2行目が 0 または 1 ではありません。"},
};

}  // namespace

// Another program spoils the item file (an editor saving it as UTF-8, a copy
// cut short, a line added) and the program reads it on one of its paths:
// whichever path read it, no store or delete writes over it or the job file,
// and every refused command says so.
TEST_F(GuardTest, ASpoiledItemFileIsNeverWrittenOverWhicheverPathReadIt) {
    enum class Path { ReadAgainAfterARefusedStore, SlotClick, NavigatorChoice, Pick, ReloadBeforePrinting };
    const std::pair<const char*, Path> paths[] = {
        {"the read again after a refused store", Path::ReadAgainAfterARefusedStore},
        {"a slot click", Path::SlotClick},
        {"the navigator's choice", Path::NavigatorChoice},
        {"the pick", Path::Pick},
        {"the reload before printing", Path::ReloadBeforePrinting},
    };
    enum class Command { StoreTwice, Delete };
    int n = 0;
    for (const Spoil& sp : kSpoils) {
        for (const auto& [pathName, path] : paths) {
            for (Command command : {Command::StoreTwice, Command::Delete}) {
                const std::string trace = std::string(sp.name) + " / " + pathName +
                                          (command == Command::Delete ? " / delete" : " / store twice");
                SCOPED_TRACE(trace);
                const QString job = QStringLiteral("S%1").arg(++n);
                const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
                TestItemForm* f = newJobWithTwoCases(job);
                ASSERT_TRUE(f);
                ASSERT_TRUE(root->bytes(itemRel).contains("\x97\xC0"));  // 梁 in CP932
                const QByteArray spoiled = sp.apply(root->bytes(itemRel));
                root->write(itemRel, spoiled);
                const QByteArray jobBytes = root->bytes(job);
                const QString file = QStringLiteral("計算データのファイル「%1_Moya.text」").arg(job);

                // The path reads the spoiled file and says it cannot.
                switch (path) {
                    case Path::ReadAgainAfterARefusedStore:
                        typeCase(f, "3", "梁3", "0.7");
                        f->cmd("cmd_H")->click();
                        ASSERT_GE(ui.shown.size(), 1u);
                        EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("このウィンドウの外で変更されています")));
                        QCoreApplication::processEvents();
                        break;
                    case Path::SlotClick: f->slotOption(1)->button()->click(); break;
                    case Path::NavigatorChoice:
                        choose(ItemId::Taifubari);
                        f = choose(ItemId::Moya);
                        break;
                    case Path::Pick:
                        main->FileNew();
                        pickAndEnter(job.toUtf8().constData());
                        f = choose(ItemId::Moya);
                        break;
                    case Path::ReloadBeforePrinting:
                        ui.printer = [] { return std::make_unique<RecordingSurface>(); };
                        f->PrintSheets(true);
                        break;
                }
                ASSERT_TRUE(main->hasItemForm(ItemId::Moya));
                EXPECT_EQ(lastMessage(), file + QStringLiteral("を読み込めませんでした。\n") + QString::fromUtf8(sp.itemWhy) +
                                             '\n' + kWayOut);
                EXPECT_EQ(root->bytes(itemRel), spoiled);

                // The same way out as the read, never "move it away".
                auto refused = [&](const char* what) {
                    ASSERT_EQ(ui.shown.size(), 1u) << what;
                    EXPECT_EQ(lastMessage(), unreadRefusal(file)) << what;
                    EXPECT_EQ(root->bytes(itemRel), spoiled) << what;
                    EXPECT_EQ(root->bytes(job), jobBytes) << what;
                };
                if (command == Command::StoreTwice) {
                    for (const char* press : {"first store", "second store"}) {
                        if (!f->hasResult()) typeCase(f, "3", "梁3", "0.7");
                        ui.shown.clear();
                        f->cmd("cmd_H")->click();
                        QCoreApplication::processEvents();
                        refused(press);
                    }
                } else {
                    f->slotOption(2)->button()->click();
                    ui.shown.clear();
                    f->cmd("cmd_E")->click();
                    QCoreApplication::processEvents();
                    refused("delete");
                }
                ui.printer = nullptr;
            }
        }
    }
}

// The same for a spoiled job file: the store or delete reads the job again,
// which cannot be read, and nothing is written.
TEST_F(GuardTest, ASpoiledJobFileIsNeverWrittenOver) {
    int n = 0;
    for (const Spoil& sp : kSpoils) {
        for (bool deleting : {false, true}) {
            SCOPED_TRACE(std::string(sp.name) + (deleting ? " / delete" : " / store"));
            const QString job = QStringLiteral("T%1").arg(++n);
            const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
            // Its captions hold 梁, which a UTF-8 save changes.
            TestItemForm* f = newJobWithTwoCases(job);
            ASSERT_TRUE(f);
            const QByteArray spoiled = sp.apply(root->bytes(job));
            root->write(job, spoiled);
            const QByteArray item = root->bytes(itemRel);
            ui.shown.clear();
            if (deleting) {
                f->slotOption(2)->button()->click();
                ui.shown.clear();
                f->cmd("cmd_E")->click();
            } else {
                typeCase(f, "3", "A3", "0.7");
                f->cmd("cmd_H")->click();
            }
            QCoreApplication::processEvents();
            ASSERT_EQ(ui.shown.size(), 2u);
            EXPECT_EQ(ui.shown[0].text, QStringLiteral("件名のファイル「%1」が、このウィンドウの外で変更されています。\n"
                                                       "保存も削除もせずに、件名を読み込み直します。入力した値はそのまま残します。")
                                            .arg(job));
            EXPECT_EQ(ui.shown[1].text, QStringLiteral("「%1」は件名のファイルとして読み込めませんでした。\n").arg(job) +
                                            QString::fromUtf8(sp.jobWhy) + '\n' + kWayOut);
            EXPECT_EQ(root->bytes(job), spoiled);
            EXPECT_EQ(root->bytes(itemRel), item);
            EXPECT_FALSE(main->hasForm2());
        }
    }
}

// A save cut short leaves its journal; the next opening of the job puts the
// files back. Where the folder takes no change (read-only), the job still
// opens to read and print, and says why nothing can be stored.
TEST_F(GuardTest, AJobWhoseCutSaveCannotBeUndoneOpensToReadAndPrint) {
    makeJobJ();
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (path.endsWith(QLatin1String("J.commit")) && step == WriteStep::Finish) throw 1;
        return true;
    });
    // Cut once both files took their new names (here the same lines again).
    const TextReadResult itemLines = ReadTextFile(itemPath), jobLines = ReadTextFile(jobPath);
    EXPECT_THROW(CommitFiles(root->file("J.commit"),
                             {{itemPath, false, itemLines.lines}, {jobPath, false, jobLines.lines}}),
                 int);
    // Nothing in the folder can be renamed or removed any more.
    SetWriteFaultHook([](const QString&, WriteStep step, int) {
        return step != WriteStep::Rename && step != WriteStep::Remove && step != WriteStep::Finish;
    });
    // At the start the job is not opened: the message says only that the
    // save could not be undone.
    ui.shown.clear();
    start()->Load();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("件名「J」の途中で終わった保存を元に戻せませんでした。")))
        << lastMessage().toStdString();
    ui.shown.clear();
    pickAndEnter("J");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("フォルダに書き込めないため元に戻せませんでした")))
        << ui.shown[0].text.toStdString();
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("読み取りと印刷のためだけに開きます")));
    ASSERT_TRUE(main->hasForm2());
    EXPECT_TRUE(visible(main->form2()));
    TestItemForm* f = choose(ItemId::Moya);
    ui.printer = [] { return std::make_unique<RecordingSurface>(); };
    ui.shown.clear();
    f->PrintSheets(true);
    EXPECT_EQ(ui.printerDialogs, 1);
    // A store is refused: the journal still stands.
    typeCase(f, "2", "P2", "0.6");
    ASSERT_TRUE(f->hasResult()) << lastMessage().toStdString();
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(ui.shown.empty()) << f->cmd("cmd_H")->isEnabled();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("保存しませんでした"))) << lastMessage().toStdString();
    EXPECT_TRUE(root->exists("J.commit"));
    SetWriteFaultHook(nullptr);
    // Writable again: back at the start both files are put back, once.
    ui.shown.clear();
    main->FileNew();
    pickAndEnter("J");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("保存前の状態に戻しました"))) << ui.shown[0].text.toStdString();
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_FALSE(root->exists("J.commit"));
}

// A journal planted by hand whose second name of the item file is a link to a
// file elsewhere: it is not followed. The pick says the cut save could not be
// undone and which files to check, the job does not open, and the item
// file's cases stay in the folder.
TEST_F(GuardTest, APlantedJournalWhoseSecondNameIsALinkIsNotFollowed) {
    makeJobJ();
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("cases"));
    {
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("outside\r\n");
    }
    ASSERT_TRUE(QFile::link(outside, root->file("DataFile/J_Moya.text.0123abcd.old")));
    const QByteArray journal = "Vardenel commit 1\r\nDataFile/J_Moya.text\tDataFile/J_Moya.text.0123abcd.tmp\t"
                               "DataFile/J_Moya.text.0123abcd.old\r\n";
    root->write("J.commit", journal);
    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 2u) << lastMessage().toStdString();
    EXPECT_EQ(ui.shown[0].text,
              QStringLiteral("件名「J」の途中で終わった保存を元に戻せませんでした。\n記録の内容が正しくありません。\n"
                             "ファイル「%1」と、フォルダ「%2」の件名「J」のファイルを確かめてください。")
                  .arg(QDir::toNativeSeparators(root->file("J.commit")), QDir::toNativeSeparators(root->dataFile())));
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("件名「J」の途中で終わった保存を元に戻せなかったため、開けません。"));
    EXPECT_FALSE(main->hasForm2());
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_FALSE(QFileInfo(root->file("DataFile/J_Moya.text")).isSymLink());
    EXPECT_EQ(root->bytes("J.commit"), journal);
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "outside\r\n");
}

// A leftover of a cut write that cannot be removed is not reported as a save
// undone at every pick.
TEST_F(GuardTest, ALeftoverThatCannotBeRemovedIsNotReportedAsUndone) {
    makeJobJ();
    root->write("DataFile/J_Moya.text.0123abcd.tmp", "cut");
    SetWriteFaultHook([](const QString&, WriteStep step, int) { return step != WriteStep::Remove; });
    for (int pickNo = 0; pickNo < 2; ++pickNo) {
        main->FileNew();
        ui.shown.clear();
        pickAndEnter("J");
        EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
        EXPECT_TRUE(main->hasForm2());
    }
    SetWriteFaultHook(nullptr);
}

// The first save of a new job cut short: the name is free again at once,
// not refused for the files the cut save left.
TEST_F(GuardTest, ANewJobsNameIsFreeAfterItsCutFirstSave) {
    QDir().mkpath(root->dataFile());
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        if (path.endsWith(QLatin1String("N.commit")) && step == WriteStep::Finish) throw 1;
        return true;
    });
    EXPECT_THROW(CommitFiles(root->file("N.commit"),
                             {{root->file("DataFile/N_Moya.text"), false, {"x"}}, {root->file("N"), false, {"y"}}}),
                 int);
    SetWriteFaultHook(nullptr);
    ASSERT_TRUE(root->exists("N"));
    ASSERT_TRUE(root->exists("DataFile/N_Moya.text"));
    ui.shown.clear();
    enterNewJob("N");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    ASSERT_TRUE(main->hasForm2());
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_FALSE(root->exists("N"));
    EXPECT_FALSE(root->exists("N.commit"));
    EXPECT_FALSE(root->exists("DataFile/N_Moya.text"));
    EXPECT_TRUE(root->exists("N.lock"));
}

// A file repaired after it was refused reads whole again on the next choice
// of its item, and the refusal is forgotten: stores go on.
TEST_F(GuardTest, ANavigatorChoiceAfterARepairedFileReadsItAgain) {
    makeJobJ();
    const QByteArray good = root->bytes("DataFile/J_Moya.text");
    root->write("DataFile/J_Moya.text", good.left(good.size() / 2));
    pickAndEnter("J");
    TestItemForm* f = choose(ItemId::Moya);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("を読み込めませんでした"))) << lastMessage().toStdString();
    root->write("DataFile/J_Moya.text", good);
    ui.shown.clear();
    f = choose(ItemId::Moya);
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_FALSE(f->readFailed());
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
    ASSERT_GE(f->book().records.size(), 1u);
    EXPECT_EQ(FieldText(f->book().records[0][1]), QStringLiteral("P1"));
    storeCase(f, "2", "P2", "0.6");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_TRUE(root->bytes("DataFile/J_Moya.text").contains("\"P1\""));
    EXPECT_TRUE(root->bytes("DataFile/J_Moya.text").contains("\"P2\""));
}
