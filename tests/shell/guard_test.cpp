// A case is never lost behind the engineer's back: one window per job, files
// another program changed, files that could not be read, leftovers of an old
// job, files that are not files, and job names the file system cannot hold.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <iostream>
#include <memory>
#include <string>

#include "platform/file_lock.h"
#include "platform/file_status.h"
#include "platform/file_system.h"
#include "support/file_calls.h"
#include "support/linux_only.h"

#include "common/cp932.h"
#include "common/durable_write.h"
#include "common/file_owner.h"
#include "common/recording_surface.h"
#include "job/file_guard.h"
#include "job/job_lock.h"
#include "job/lock_holder.h"
#include "common/textfile.h"
#include "job/job_file.h"
#include "test_form_shell.h"
#include "support/other_program.h"
#include "file_attribute.h"
#include "support/exclusive_open.h"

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
// Where its lines are spoiled (a copy cut short, a line added), saving it
// again cannot help: only its copy as it was does.
const QString kRestoreWayOut = QStringLiteral(
    "このファイルを元のファイル（バックアップやコピー）に戻してから、件名を開き直してください。"
    "それまでは計算結果の保存も削除もできません。\n"
    "ファイルを別の場所に移したり削除したりすると、保存したケースが失われます。");

// After a refused store or delete the way out ends with that command
// pressed again, not with the job opened again (which drops what was typed).
QString pressAgain(const QString& wayOut, bool deleting) {
    return QString(wayOut).replace(QStringLiteral("件名を開き直してください。"),
                                   deleting ? QStringLiteral("もう一度「削除」をクリックしてください。")
                                            : QStringLiteral("もう一度「計算結果の保存」をクリックしてください。"));
}

// The refusal of a store or delete over a file that could not be read: it
// says which of the two it did not do.
QString unreadRefusal(const QString& file, bool deleting = false, const QString& wayOut = kWayOut) {
    return file + (deleting ? QStringLiteral("は読み込めなかったファイルのため、内容を失わないよう削除しませんでした。\n")
                            : QStringLiteral("は読み込めなかったファイルのため、内容を失わないよう保存しませんでした。\n")) +
           pressAgain(wayOut, deleting);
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

// A folder whose names can no longer change: nothing renamed or removed, no
// lock file made (as on a folder made read-only).
bool NoRenameNoRemoveNoLock(const QString& path, WriteStep step, int) {
    if (step == WriteStep::Open && path.endsWith(QLatin1String(".lock"))) errno = EROFS;
    return step != WriteStep::Rename && step != WriteStep::Remove && step != WriteStep::Finish &&
           !(step == WriteStep::Open && path.endsWith(QLatin1String(".lock")));
}

}  // namespace

class GuardTest : public TestFormShellTest {
protected:
    void SetUp() override {
        TestFormShellTest::SetUp();
        RegisterItemForm(ItemId::Taifubari, [](QWidget* p) { return new TestItemForm(ItemId::Taifubari, p); });
    }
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
    // A holder known to live is asked to close the job, and told how: the
    // start screen's button keeps it. Its lock file is never offered for
    // deletion.
    const QString closeIt = QStringLiteral(
        "\nこの件名を開いているウィンドウで、メニューの「ﾌｧｲﾙ」→「閉じる」か「ﾌｧｲﾙ」→「終了」を選ぶか、"
        "別の件名を開いてから、やり直してください。\n"
        "そのウィンドウの「＜ 起動画面」ボタンで起動画面に戻っても、件名は開いたままです。");
    const QString holder =
        QStringLiteral("\n（コンピュータ「%1」のプロセス %2）").arg(QSysInfo::machineHostName()).arg(other.pid());
    EXPECT_EQ(lastMessage(), QStringLiteral("件名「J」は、別のウィンドウで開かれています。") + holder + closeIt);
    EXPECT_FALSE(lastMessage().contains(QStringLiteral("削除"))) << lastMessage().toStdString();
    EXPECT_FALSE(main->hasForm2());
    // "計　算" says so again and opens nothing.
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("別のウィンドウで開かれています")));
    EXPECT_FALSE(main->hasForm2());

    deleteJob("J");
    EXPECT_EQ(lastMessage(), QStringLiteral("件名「J」は、別のウィンドウで開かれているため削除できません。") + holder + closeIt);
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

// A lock a crash left cut short where the file system takes no system lock
// (elsewhere it is taken over at once): refused while it may still be
// being written, taken over once older than that. Nothing says another
// window has the job: nothing is known of one.
TEST_F(GuardTest, ALockThatNamesNoHolderLocksTheJobOutOnlyForAMoment) {
    makeJobJ();
    SetJobLockSystemLocks(false);
    const QString lockFile = QDir::toNativeSeparators(root->file("J.lock"));
    const QString wayOut = QStringLiteral("\n数秒たつと使えるようになるので、そのあとでやり直してください。\n"
                                          "数秒たっても同じメッセージが出るときは、この件名を開いているウィンドウがないことを"
                                          "確かめてから、ロックファイル「%1」を削除してください。")
                               .arg(lockFile);
    for (const QByteArray& bytes : {QByteArray(""), QByteArray("4242")}) {
        root->write("J.lock", bytes);
        pick("J");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(),
                  QStringLiteral("件名「J」のロックファイル「%1」は、書き込み中か壊れています。").arg(lockFile) + wayOut);
        EXPECT_FALSE(main->hasForm2());
        deleteJob("J");
        EXPECT_EQ(lastMessage(),
                  QStringLiteral("件名「J」のロックファイル「%1」は、書き込み中か壊れているため、件名を削除できません。")
                          .arg(lockFile) +
                      wayOut);
        EXPECT_TRUE(root->exists("J"));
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

// A full disk when the job is picked: another window could open the job too,
// so this one opens it to read and print, and says so; its store writes
// nothing.
TEST_F(GuardTest, ALockThatCannotBeMadeOpensTheJobToRead) {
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
    EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("\nディスクに空きがありません。\n"
                                                     "別のウィンドウでもこの件名を開けるため、このウィンドウでは読み取りと印刷のためだけに開きます。"
                                                     "計算結果の保存と削除はできません。\n"
                                                     "保存するときは、ロックファイル「%1」を作成できるようにしてから（ディスクの空きを作るなど）、"
                                                     "起動画面の「既計算建物の再計算」でこの件名を選び直してください。")
                                           .arg(QDir::toNativeSeparators(root->file("J.lock")))))
        << lastMessage().toStdString();
    EXPECT_TRUE(visible(main->form2()));
    TestItemForm* f = choose(ItemId::Moya);
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_FALSE(root->exists("J.lock"));
    const QByteArray job = root->bytes("J");
    typeCase(f, "2", "P2", "0.6");
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("件名「J」は、このウィンドウでは読み取りと印刷のためだけに開いているため、")))
        << lastMessage().toStdString();
    EXPECT_EQ(root->bytes("J"), job);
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

// Another user's crash-left lock in a folder with the sticky bit: nobody
// holds it, but this user cannot remove it. The job opens to read and print;
// the message names the lock file, its owner and who can free it, and never
// says to wait. Deleting the job, or a new job of a name so locked, meets
// the same lock.
TEST_F(GuardTest, AStaleLockThatCannotBeRemovedOpensTheJobToRead) {
    makeJobJ();
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    const QString user = platform::UserNameOf(platform::CurrentUser());
    qint64 pid = 0;
    for (const char* name : {"J", "N"}) {
        OtherProgram crashed(root->file(QString::fromUtf8(name)));
        ASSERT_TRUE(crashed.locked());
        if (*name == 'J') pid = crashed.pid();
    }
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Remove || !path.endsWith(QLatin1String(".lock"))) return true;
        errno = EPERM;
        return false;
    });
    auto stuck = [&](const char* name, const QString& holder) {
        return QStringLiteral("件名「%1」のロックファイル「%2」は、閉じずに終わったウィンドウが残したもので、"
                              "どのウィンドウも使っていませんが、このユーザーでは削除できません。\n"
                              "（ファイルの所有者：ユーザー「%3」、%4）\n")
            .arg(QString::fromUtf8(name), QDir::toNativeSeparators(root->file(QString::fromUtf8(name) + ".lock")), user,
                 holder);
    };
    const QString freeIt =
        QStringLiteral("ユーザー「%1」か管理者がロックファイル「%2」を削除してから件名を開き直すと、保存できるようになります。")
            .arg(user, QDir::toNativeSeparators(root->file("J.lock")));
    const QString holderJ = QStringLiteral("コンピュータ「%1」のプロセス %2").arg(QSysInfo::machineHostName()).arg(pid);
    const QByteArray lockJ = root->bytes("J.lock");

    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(lastMessage(), stuck("J", holderJ) +
                                 QStringLiteral("件名は、読み取りと印刷のためだけに開きます。計算結果の保存と削除はできません。\n") +
                                 freeIt);
    ASSERT_TRUE(main->hasForm2());
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(root->bytes("J.lock"), lockJ);

    main->FileNew();
    ui.shown.clear();
    deleteJob("J");
    EXPECT_EQ(lastMessage(), stuck("J", holderJ) +
                                 QStringLiteral("件名は削除しませんでした。\nユーザー「%1」か管理者がロックファイル「%2」を削除してから、"
                                                "やり直してください。")
                                     .arg(user, QDir::toNativeSeparators(root->file("J.lock"))));
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);

    main->FileNew();
    ui.shown.clear();
    const QByteArray lockN = root->bytes("N.lock");
    enterNewJob("N");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("件名「N」のロックファイル「%1」は、")
                                             .arg(QDir::toNativeSeparators(root->file("N.lock")))));
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("\n件名「N」の計算結果の保存と削除はできません。\n")))
        << lastMessage().toStdString();
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_EQ(root->bytes("N.lock"), lockN);

    // Removable again: the job opens as usual.
    SetWriteFaultHook(nullptr);
    main->FileNew();
    ui.shown.clear();
    pickAndEnter("J");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_TRUE(root->bytes("J.lock").startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
}

// A lock whose window ended, kept by an attribute that refuses its removal
// whoever asks (Windows' read-only one, Linux's immutable one): the words
// name the attribute and how it is taken away, never this user's rights; the
// job opens to read and print, and once the attribute is gone, picked again
// as they say, to store.
TEST_F(GuardTest, AStaleLockAnAttributeKeepsNamesItAndStoresOnceItIsTakenAway) {
    makeJobJ();
    qint64 pid = 0;
    {
        OtherProgram crashed(root->file("J"));
        ASSERT_TRUE(crashed.locked());
        pid = crashed.pid();
    }
    const QString lock = root->file("J.lock");
    if (!SetRemovalRefused(lock, true)) GTEST_SKIP() << "no attribute that refuses a file's removal can be set here";
    struct Attribute {
        FileProtection protection;
        const char* name;
        const char* takenAway;
    };
    const Attribute attributes[] = {
        {FileProtection::ReadOnly, "読み取り専用の属性", "ロックファイル「%1」のプロパティで「読み取り専用」のチェックを外してから"},
        {FileProtection::Immutable, "変更不可の属性", "管理者がロックファイル「%1」の変更不可の属性を外してから（chattr -i）"},
    };
    const FileProtection kept = ProtectionOfFile(lock);
    const auto a = std::find_if(std::begin(attributes), std::end(attributes),
                                [kept](const Attribute& x) { return x.protection == kept; });
    ASSERT_NE(a, std::end(attributes));
    const QString shownLock = QDir::toNativeSeparators(lock);
    const QString head = QStringLiteral("件名「J」のロックファイル「%1」は、閉じずに終わったウィンドウが残したもので、"
                                        "どのウィンドウも使っていませんが、%2があるため削除できません。\n"
                                        "（コンピュータ「%3」のプロセス %4）\n")
                             .arg(shownLock, QString::fromUtf8(a->name), QSysInfo::machineHostName())
                             .arg(pid);
    const QString takenAway = QString::fromUtf8(a->takenAway).arg(shownLock);
    const QByteArray lockBytes = root->bytes("J.lock");

    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(lastMessage(), head + QStringLiteral("件名は、読み取りと印刷のためだけに開きます。計算結果の保存と削除はできません。\n") +
                                 takenAway + QStringLiteral("件名を開き直すと、保存できるようになります。"));
    ASSERT_TRUE(main->hasForm2());
    EXPECT_FALSE(JobLockHeldHere(root->file("J")));
    // The store refused says the same way out.
    ui.shown.clear();
    TestItemForm* f = choose(ItemId::Moya);
    typeCase(f, "2", "P2", "0.7");
    f->cmd("cmd_H")->click();
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("\n保存するときは、") + takenAway + QStringLiteral("、")))
        << lastMessage().toStdString();
    EXPECT_FALSE(root->bytes("DataFile/J_Moya.text").contains("P2"));

    main->FileNew();
    ui.shown.clear();
    deleteJob("J");
    EXPECT_EQ(lastMessage(), head + QStringLiteral("件名は削除しませんでした。\n") + takenAway + QStringLiteral("、やり直してください。"));
    EXPECT_TRUE(QFileInfo::exists(root->file("J")));
    EXPECT_EQ(root->bytes("J.lock"), lockBytes);

    // As the words say: the attribute taken away, the job picked again.
    ASSERT_TRUE(SetRemovalRefused(lock, false));
    main->FileNew();
    ui.shown.clear();
    pickAndEnter("J");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_TRUE(JobLockHeldHere(root->file("J")));
    storeCase(choose(ItemId::Moya), "2", "P2", "0.7");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_TRUE(root->bytes("DataFile/J_Moya.text").contains("P2"));
}

// The window's shared lock on the job file follows the file now there:
// after the start screen hands its lock to the job (a new job, a picked
// one), after each store, and after a cut save is undone at the pick. A lock
// file deleted by hand then lets no second window in beside this one.
TEST_F(GuardTest, ALockFileDeletedByHandLetsNoSecondWindowInBesideTheOpenJob) {
    auto secondWindowRefused = [&](const char* when) {
        // Where a lock file cannot be removed while its window holds the job
        // (Windows), the deletion by hand itself is refused.
        EXPECT_EQ(QFile::remove(root->file("J.lock")), platform::HeldFilesCanBeRemoved()) << when;
        OtherProgram second(root->file("J"));
        EXPECT_FALSE(second.locked()) << when;
    };
    enterNewJob("J");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    secondWindowRefused("a new job, after its first store");

    main->FileNew();
    pickAndEnter("J");
    storeCase(choose(ItemId::Moya), "2", "P2", "0.6");
    secondWindowRefused("a picked job, after a store");

    // A save cut short after the files took their new names: undone at the pick.
    main->FileNew();
    const QByteArray job = root->bytes("J");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (path.endsWith(QLatin1String("J.commit")) && step == WriteStep::Finish) throw 1;
        return true;
    });
    QStringList jobLines = ReadTextFile(root->file("J")).lines;
    ASSERT_GT(jobLines.size(), 13);
    jobLines[13] = QStringLiteral("P3");
    const QStringList itemLines = ReadTextFile(root->file("DataFile/J_Moya.text")).lines;
    EXPECT_THROW(CommitFiles(root->file("J.commit"),
                             {{root->file("DataFile/J_Moya.text"), false, itemLines}, {root->file("J"), false, jobLines}}),
                 int);
    SetWriteFaultHook(nullptr);
    ASSERT_NE(root->bytes("J"), job);
    ui.shown.clear();
    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("保存前の状態に戻しました"))) << lastMessage().toStdString();
    ASSERT_EQ(root->bytes("J"), job);
    secondWindowRefused("after a cut save undone at the pick");
}

// A job in a folder that takes no change opens to read and print, whatever
// a crash left there, with one message that says why and what to do; a
// store writes nothing. Writable again, the job opens as usual.
TEST_F(GuardTest, AJobInAFolderThatTakesNoChangeOpensToReadAndPrint) {
    makeJobJ();
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    QByteArray crashLeft;
    const QString root_ = QDir::toNativeSeparators(root->path());
    const QString advice = QStringLiteral("保存するときは、フォルダに書き込めるようにしてから件名を開き直すか、"
                                          "フォルダ「%1」をフォルダ「DataFile」ごと書き込める場所にコピーし、"
                                          "プログラムをそのフォルダで起動して（vardenel --data コピー先のフォルダ）、"
                                          "そこで件名を開いてください。"
                                          "コピーにロックファイル「J.lock」があれば、それを削除してから開いてください。\n"
                                          "件名を開き直すには、起動画面の「既計算建物の再計算」でこの件名を選び直してください。")
                               .arg(root_);
    const QString readOnly = QStringLiteral("フォルダ「%1」に書き込めません。件名「J」は、読み取りと印刷のためだけに開きます。\n"
                                            "計算結果の保存と削除は、フォルダに書き込めるようになっても、件名を開き直すまでできません。\n")
                                 .arg(root_) +
                             advice;
    enum class Left { Nothing, Lock, LockAndJournal };
    for (const Left left : {Left::Nothing, Left::Lock, Left::LockAndJournal}) {
        SCOPED_TRACE(int(left));
        main->FileNew();
        if (left != Left::Nothing) {
            // What a window of this program that crashed leaves: its own
            // words, its process gone.
            OtherProgram crashed(root->file("J"));
            ASSERT_TRUE(crashed.locked());
            crashed.kill();
            crashLeft = root->bytes("J.lock");
        }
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
            EXPECT_TRUE(lastMessage().endsWith(QStringLiteral("\n件名は、途中で終わった保存の前の状態で、読み取りと印刷のためだけに開きます。"
                                                             "計算結果の保存と削除は、フォルダに書き込めるようになっても、"
                                                             "件名を開き直すまでできません。\n") +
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
        // The window holds no lock: it says so, and how to store.
        EXPECT_EQ(ui.shown[0].text,
                  QStringLiteral("件名「J」は、このウィンドウでは読み取りと印刷のためだけに開いているため、保存しませんでした。\n") +
                      KeepingCasesWhenPickedAgain(advice));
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
    EXPECT_EQ(lastMessage(), QStringLiteral("フォルダ「%1」に書き込めません。件名「N」の計算結果は、保存も削除もできません。\n"
                                            "保存するときは、フォルダに書き込めるようにしてから、"
                                            "起動画面の「新規建物の計算」でこの件名をもう一度入力してください。")
                                 .arg(QDir::toNativeSeparators(root->path())));
    EXPECT_TRUE(visible(main->form2()));
    EXPECT_FALSE(root->exists("N.lock"));
}

// A window that opened the job to read (its folder took no change) holds no
// lock: once the folder is writable again, another window may have taken
// the job, or none has; either way the reader's store and delete write
// nothing, and say how to open the job to write.
TEST_F(GuardTest, AWindowOpenedToReadNeverWritesWhateverBecomesOfItsFolder) {
    makeJobJ();
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    SetWriteFaultHook([](const QString&, WriteStep step, int) {
        if (step == WriteStep::Open) errno = EROFS;
        return step != WriteStep::Open;
    });
    pickAndEnter("J");
    SetWriteFaultHook(nullptr);
    ASSERT_TRUE(main->hasForm2());
    TestItemForm* f = choose(ItemId::Moya);
    const QString refusal = QStringLiteral("件名「J」は、このウィンドウでは読み取りと印刷のためだけに開いているため、");
    for (const bool otherWindow : {true, false}) {
        SCOPED_TRACE(otherWindow ? "another window has the job" : "no other window");
        std::unique_ptr<OtherProgram> other;
        if (otherWindow) {
            other = std::make_unique<OtherProgram>(root->file("J"));
            ASSERT_TRUE(other->locked());
        }
        typeCase(f, "2", "P2", "0.6");
        ASSERT_TRUE(f->hasResult()) << lastMessage().toStdString();
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(lastMessage().startsWith(refusal)) << lastMessage().toStdString();
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("「既計算建物の再計算」でこの件名を選び直して「計　算」をクリックしてください。")));
        f->slotOption(1)->button()->click();
        ui.shown.clear();
        ui.answers = {MsgAnswer::Yes};
        f->cmd("cmd_E")->click();
        QCoreApplication::processEvents();
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_TRUE(lastMessage().startsWith(refusal)) << lastMessage().toStdString();
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
        EXPECT_FALSE(root->exists("J.commit"));
        EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
    }
    // Opened again, the job is written as usual.
    main->FileNew();
    pickAndEnter("J");
    f = choose(ItemId::Moya);
    ui.shown.clear();
    storeCase(f, "2", "P2", "0.6");
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_NE(root->bytes("J"), job);
}

// The check before every write asks for the entered job's lock: another
// job than the one this window holds, or a job left (its lock given up),
// may not be written.
TEST_F(GuardTest, OnlyTheJobWhoseLockThisWindowHoldsMayBeWritten) {
    makeJobJ();
    pickAndEnter("J");
    EXPECT_EQ(CheckBeforeWrite(root->file("J")), FileGuard::Ok);
    State().JobName = QStringLiteral("K");
    EXPECT_EQ(CheckBeforeWrite(root->file("J")), FileGuard::NotHeld);
    main->FileNew();
    State().JobName = QStringLiteral("J");
    EXPECT_EQ(CheckBeforeWrite(root->file("J")), FileGuard::NotHeld);
}

// A save cut short between its renames in a folder that then takes no
// change: the job opens to read and print as it was before that save, read
// from the second names the journal lists; where those cannot be judged,
// the message says plainly that what is shown may hold half of that save.
TEST_F(GuardTest, ACutSaveThatCannotBeUndoneIsShownAsItWasBefore) {
    SKIP_UNLESS_LINUX("symbolic links");
    makeJobJ();
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    // The cut save changes P1's value and adds P2: the item file took its
    // new name, the job file did not.
    const QByteArray newItem = itemFile({record("1", "P1", "0.9", "x"), record("2", "P2", "0.6", "x")});
    QByteArray newJob = job;
    newJob.replace("P1\r\n\r\n", "P1\r\nP2\r\n");
    ASSERT_NE(newJob, job);
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (path == jobPath && step == WriteStep::Rename) throw 1;
        return true;
    });
    const TextReadResult itemLines = DecodeTextLines(newItem), jobLines = DecodeTextLines(newJob);
    EXPECT_THROW(CommitFiles(root->file("J.commit"), {{itemPath, false, itemLines.lines}, {jobPath, false, jobLines.lines}}),
                 int);
    ASSERT_EQ(root->bytes("DataFile/J_Moya.text"), newItem);
    ASSERT_EQ(root->bytes("J"), job);
    // Nothing in the folder can be renamed or removed any more.
    SetWriteFaultHook(NoRenameNoRemoveNoLock);
    ui.shown.clear();
    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("件名は、途中で終わった保存の前の状態で、読み取りと印刷のためだけに開きます。")))
        << lastMessage().toStdString();
    TestItemForm* f = choose(ItemId::Moya);
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
    EXPECT_EQ(f->slotOption(2)->text(), QString());
    f->slotOption(1)->button()->click();
    EXPECT_EQ(f->box("txt_v")->text(), QStringLiteral("0.5"));
    // Printed as before too: the reload reads the second name.
    ui.printer = [] { return std::make_unique<RecordingSurface>(); };
    ui.shown.clear();
    f->PrintSheets(true);
    EXPECT_EQ(ui.printerDialogs, 1);
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
    EXPECT_EQ(f->box("txt_v")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), newItem);

    // The item files' folder cannot be looked into: what the save changed
    // cannot be told, and the message says so, naming the files.
    main->FileNew();
    const QString data = root->file("DataFile"), moved = root->file("DataFile.real");
    ASSERT_TRUE(QFile::rename(data, moved));
    ASSERT_TRUE(QFile::link(data, data));  // a link to itself: every name below it fails to resolve
    ui.shown.clear();
    pickAndEnter("J");
    SetWriteFaultHook(nullptr);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("表示と印刷の内容には途中で終わった保存の一部が含まれているかもしれません。\n"
                                                         "その保存で書き換えられた可能性のあるファイル：J_Moya.text、J\n")))
        << ui.shown[0].text.toStdString();
    main->FileNew();
    ASSERT_TRUE(QFile::remove(data));
    ASSERT_TRUE(QFile::rename(moved, data));
    // Writable and reachable again: put back, once.
    ui.shown.clear();
    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("保存前の状態に戻しました"))) << lastMessage().toStdString();
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_FALSE(root->exists("J.commit"));
}

// A delete cut short between its renames, its item file then edited by
// hand: opened to read, the edit is read, never the backup over it, and the
// message names the delete and the file; once the folder takes changes, the
// edit stays and its earlier version lies beside it under the name given.
TEST_F(GuardTest, ACutDeleteWithAnItemFileEditedSinceReadsAndKeepsTheEdit) {
    makeJobJ();
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (path == jobPath && step == WriteStep::Rename) throw 1;
        return true;
    });
    const TextReadResult itemLines = DecodeTextLines(itemFile({record("2", "P2", "0.6", "x")}));
    const TextReadResult jobLines = DecodeTextLines(job);
    EXPECT_THROW(CommitFiles(root->file("J.commit"), {{itemPath, false, itemLines.lines}, {jobPath, false, jobLines.lines}},
                             CommitKind::Delete),
                 int);
    const QByteArray edited = itemFile({record("1", "P1", "0.7", "x")});
    root->write("DataFile/J_Moya.text", edited);
    SetWriteFaultHook(NoRenameNoRemoveNoLock);
    ui.shown.clear();
    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(
        QStringLiteral("件名「J」の途中で終わった削除を、フォルダに書き込めないため元に戻せませんでした。\n")))
        << lastMessage().toStdString();
    // Its earlier version is named where it lies: still under the second
    // name the delete gave it.
    const QStringList second =
        QDir(root->file("DataFile")).entryList({QStringLiteral("J_Moya.text.*.old")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(second.size(), 1) << second.join(' ').toStdString();
    EXPECT_EQ(root->bytes("DataFile/" + second[0]), item);
    EXPECT_TRUE(lastMessage().contains(
        QStringLiteral("件名は、途中で終わった削除の前の状態で、読み取りと印刷のためだけに開きます。\n"
                       "ファイル「%1」は、途中で終わった削除のあとで書き換えられているため、そのまま読み取ります。"
                       "削除の前のファイルは「%2」として残してあります。\n"
                       "計算結果の保存と削除は")
            .arg(QDir::toNativeSeparators(itemPath), QDir::toNativeSeparators(root->file("DataFile/" + second[0])))))
        << lastMessage().toStdString();
    TestItemForm* f = choose(ItemId::Moya);
    f->slotOption(1)->button()->click();
    EXPECT_EQ(f->box("txt_v")->text(), QStringLiteral("0.7"));
    main->FileNew();
    SetWriteFaultHook(nullptr);

    ui.shown.clear();
    pickAndEnter("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    const QString earlier = itemPath + QStringLiteral(".削除前");
    EXPECT_EQ(lastMessage(),
              QStringLiteral("件名「J」の前回の削除は途中で終わっていました。\n"
                             "ファイル「%1」は、途中で終わった削除のあとで書き換えられていたため、書き換えられたまま残しました。"
                             "削除の前のファイルは「%2」として残してあります。\n"
                             "ほかのファイルは削除の前の状態に戻しました。\n"
                             "書き換えられたファイルと削除の前のファイルを見比べて、件名のケースが正しいか確かめてください。")
                  .arg(QDir::toNativeSeparators(itemPath), QDir::toNativeSeparators(earlier)));
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), edited);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text.削除前"), item);
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_FALSE(root->exists("J.commit"));
}

// A cut store undone at a pick, its files changed by hand since: the message
// names every file kept, as what became of it, with its earlier version,
// and says the other files were put back only where one was.
TEST_F(GuardTest, AnUndoSaysWhatItKeptAndOnlyWhatItPutBack) {
    makeJobJ();
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    QByteArray editedJob = job;
    editedJob.replace("P1\r\n", "P9\r\n");
    ASSERT_NE(editedJob, job);
    const QByteArray editedItem = itemFile({record("1", "P9", "0.7", "x")});
    const QString jobEarlier = jobPath + QStringLiteral(".保存前"), itemEarlier = itemPath + QStringLiteral(".保存前");
    // Cut once both files took their names, or before the item file did.
    auto cutStore = [&](bool beforeTheItemFile = false) {
        main->FileNew();
        SetWriteFaultHook(nullptr);
        for (const QString& f : {jobEarlier, itemEarlier}) QFile::remove(f);
        root->write("J", job);
        root->write("DataFile/J_Moya.text", item);
        SetWriteFaultHook([&, beforeTheItemFile](const QString& path, WriteStep step, int) {
            if (beforeTheItemFile ? path == itemPath && step == WriteStep::Rename
                                  : path == root->file("J.commit") && step == WriteStep::Finish)
                throw 1;
            return true;
        });
        const TextReadResult itemLines = DecodeTextLines(itemFile({record("1", "P1", "0.9", "x")}));
        const TextReadResult jobLines = DecodeTextLines(job);
        EXPECT_THROW(CommitFiles(root->file("J.commit"), {{itemPath, false, itemLines.lines}, {jobPath, false, jobLines.lines}}),
                     int);
        SetWriteFaultHook(nullptr);
        ui.shown.clear();
    };
    const QString head = QStringLiteral("件名「J」の前回の保存は途中で終わっていました。\n");
    const QString edited = QStringLiteral("ファイル「%1」は、途中で終わった保存のあとで書き換えられていたため、書き換えられたまま残しました。"
                                          "保存の前のファイルは「%2」として残してあります。\n");
    const QString others = QStringLiteral("ほかのファイルは保存の前の状態に戻しました。\n");
    const QString tail = QStringLiteral("書き換えられたファイルと保存の前のファイルを見比べて、件名のケースが正しいか確かめてください。");

    // Both files edited: both kept, nothing put back.
    cutStore();
    root->write("J", editedJob);
    root->write("DataFile/J_Moya.text", editedItem);
    pickAndEnter("J");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].text, head + edited.arg(QDir::toNativeSeparators(itemPath), QDir::toNativeSeparators(itemEarlier)) + edited.arg(QDir::toNativeSeparators(jobPath), QDir::toNativeSeparators(jobEarlier)) + tail);
    EXPECT_EQ(root->bytes("J"), editedJob);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), editedItem);
    EXPECT_EQ(root->bytes("J.保存前"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text.保存前"), item);

    // The item file removed by hand, after the store renamed it or before:
    // it stays removed, named so, and the job file is put back.
    for (const bool beforeTheItemFile : {false, true}) {
        SCOPED_TRACE(beforeTheItemFile ? "removed before the store reached it" : "removed after the store");
        cutStore(beforeTheItemFile);
        ASSERT_TRUE(QFile::remove(itemPath));
        pickAndEnter("J");
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_EQ(ui.shown[0].text,
                  head +
                      QStringLiteral("ファイル「%1」は、途中で終わった保存のあとで削除されていたため、削除されたままにしました。"
                                     "保存の前のファイルは「%2」として残してあります。\n")
                          .arg(QDir::toNativeSeparators(itemPath), QDir::toNativeSeparators(itemEarlier)) +
                      others + tail)
            << allSaid().toStdString();
        EXPECT_FALSE(root->exists("DataFile/J_Moya.text"));
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text.保存前"), item);
        EXPECT_EQ(root->bytes("J"), job);
    }

    // The item file removed by hand, and the folder takes no change: the job
    // opens to read without it, and the message calls it a removal and
    // names where its earlier version lies.
    cutStore();
    ASSERT_TRUE(QFile::remove(itemPath));
    SetWriteFaultHook(NoRenameNoRemoveNoLock);
    pickAndEnter("J");
    SetWriteFaultHook(nullptr);
    ASSERT_FALSE(ui.shown.empty());
    {
        const QString said = ui.shown[0].text;
        const QString removed =
            QStringLiteral("ファイル「%1」は、途中で終わった保存のあとで削除されているため、ないものとして読み取ります。"
                           "保存の前のファイルは「")
                .arg(QDir::toNativeSeparators(itemPath));
        const qsizetype at = said.indexOf(removed);
        ASSERT_GE(at, 0) << said.toStdString();
        const QString named = said.mid(at + removed.size()).section(QStringLiteral("」"), 0, 0);
        ASSERT_TRUE(QFile::exists(named)) << said.toStdString();
        QFile f(named);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), item);
        EXPECT_FALSE(said.contains(QStringLiteral("書き換えられ"))) << said.toStdString();
    }
    EXPECT_FALSE(root->exists("DataFile/J_Moya.text"));
    EXPECT_TRUE(main->openedToRead());
    EXPECT_TRUE(root->exists("J.commit"));

    // The job file edited, and the item file cannot be put back: the job
    // opens to read, naming the file kept and where its earlier version is.
    cutStore();
    root->write("J", editedJob);
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Rename || !path.startsWith(itemPath + QLatin1Char('.')) || !path.endsWith(QLatin1String(".old")))
            return true;
        errno = EIO;
        return false;
    });
    pickAndEnter("J");
    SetWriteFaultHook(nullptr);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_TRUE(ui.shown[0].text.contains(
        QStringLiteral("ファイル「%1」は、途中で終わった保存のあとで書き換えられているため、そのまま読み取ります。"
                       "保存の前のファイルは「%2」として残してあります。\n")
            .arg(QDir::toNativeSeparators(jobPath), QDir::toNativeSeparators(jobEarlier))))
        << ui.shown[0].text.toStdString();
    EXPECT_FALSE(ui.shown[0].text.contains(QStringLiteral("戻しました"))) << ui.shown[0].text.toStdString();
    EXPECT_EQ(root->bytes("J"), editedJob);
    EXPECT_EQ(root->bytes("J.保存前"), job);
    EXPECT_TRUE(root->exists("J.commit"));

    // The job file edited, and the item file no longer reads (grown past
    // what a file of the program holds): the state before the store cannot
    // be read, and the message still names the file kept and its earlier
    // version.
    cutStore();
    root->write("J", editedJob);
    ASSERT_EQ(::truncate(QFile::encodeName(itemPath).constData(), kMaxTextFileBytes + 1), 0);
    pickAndEnter("J");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("保存の前の状態を読み取れないため"))) << allSaid().toStdString();
    EXPECT_TRUE(ui.shown[0].text.contains(edited.arg(QDir::toNativeSeparators(jobPath), QDir::toNativeSeparators(jobEarlier)))) << allSaid().toStdString();
    EXPECT_EQ(root->bytes("J"), editedJob);
    EXPECT_EQ(root->bytes("J.保存前"), job);
    // As the store left it: the next start puts it back.
    root->write("DataFile/J_Moya.text", itemFile({record("1", "P1", "0.9", "x")}));

    // A data folder on exFAT (no rename that refuses to replace, no hard
    // links), the job file edited: the edit kept, its earlier version beside
    // it, the rest put back, and the job open to store.
    cutStore();
    root->write("J", editedJob);
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step == WriteStep::Rename && path.startsWith(jobPath + QLatin1Char('.')) && path.endsWith(QLatin1String(".old"))) {
            errno = EINVAL;
            return false;
        }
        if (step != WriteStep::Link) return true;
        errno = EPERM;
        return false;
    });
    pickAndEnter("J");
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown[0].text, head + edited.arg(QDir::toNativeSeparators(jobPath), QDir::toNativeSeparators(jobEarlier)) + others + tail) << allSaid().toStdString();
    EXPECT_EQ(root->bytes("J"), editedJob);
    EXPECT_EQ(root->bytes("J.保存前"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_FALSE(root->exists("J.commit"));
    ASSERT_TRUE(main->hasForm2());
    EXPECT_FALSE(main->openedToRead());
    ui.shown.clear();
    storeCase(choose(ItemId::Moya), "2", "P2", "0.6");
    SetWriteFaultHook(nullptr);
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    EXPECT_TRUE(DecodeCp932(root->bytes("J")).value().contains(QStringLiteral("P9\r\nP2\r\n")));
}

// A store or a delete cut before its journal changed no name: the pick names
// the command it was, and a file removed by hand since stays removed, or a
// folder put at its name stays, its earlier version (all that is left of it)
// kept beside it under the name the message gives.
TEST_F(GuardTest, ACommandCutBeforeItsJournalIsNamedAndAFileRemovedSinceIsKept) {
    makeJobJ();
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    const QRegularExpression sideFile(QStringLiteral("\\.[0-9a-f]{8}\\.(tmp|old|cpy)$"));
    enum class Since { Nothing, Removed, Folder };
    for (const bool deleting : {false, true}) {
        for (const Since since : {Since::Nothing, Since::Removed, Since::Folder}) {
            const bool removed = since == Since::Removed;
            SCOPED_TRACE(std::string(deleting ? "a delete" : "a store") +
                         (removed ? ", the item file removed since" : since == Since::Folder ? ", a folder put at its name since" : ""));
            main->FileNew();
            for (const QString& f : files())
                if (f != QLatin1String("./J") && f != QLatin1String("DataFile/J_Moya.text")) QFile::remove(root->file(f));
            root->write("J", job);
            root->write("DataFile/J_Moya.text", item);
            SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
                if (path == root->file("J.commit") && step == WriteStep::Open) throw 1;
                return true;
            });
            const TextReadResult itemLines = DecodeTextLines(itemFile({record("1", "P1", "0.9", "x")}));
            EXPECT_THROW(CommitFiles(root->file("J.commit"),
                                     {{itemPath, false, itemLines.lines}, {jobPath, false, DecodeTextLines(job).lines}},
                                     deleting ? CommitKind::Delete : CommitKind::Store),
                         int);
            SetWriteFaultHook(nullptr);
            ASSERT_FALSE(root->exists("J.commit"));
            if (since != Since::Nothing) {
                ASSERT_TRUE(QFile::remove(itemPath));
            }
            if (since == Since::Folder) {
                ASSERT_TRUE(QDir().mkdir(itemPath));
            }
            ui.shown.clear();
            pickAndEnter("J");
            ASSERT_FALSE(ui.shown.empty());
            const QString command = deleting ? QStringLiteral("削除") : QStringLiteral("保存");
            const QString earlier = itemPath + (deleting ? QStringLiteral(".削除前") : QStringLiteral(".保存前"));
            if (since != Since::Nothing) {
                // Removed stays removed; a folder stays: each said as what it is.
                const QString what = removed ? QStringLiteral("削除されていたため、削除されたままにしました。")
                                             : QStringLiteral("書き換えられていたため、書き換えられたまま残しました。");
                EXPECT_EQ(ui.shown[0].text,
                          QStringLiteral("件名「J」の前回の%1は途中で終わっていました。\n"
                                         "ファイル「%2」は、途中で終わった%1のあとで%4"
                                         "%1の前のファイルは「%3」として残してあります。\n"
                                         "ほかのファイルは%1の前の状態に戻しました。\n"
                                         "書き換えられたファイルと%1の前のファイルを見比べて、件名のケースが正しいか確かめてください。")
                              .arg(command, QDir::toNativeSeparators(itemPath), QDir::toNativeSeparators(earlier), what))
                    << allSaid().toStdString();
                EXPECT_EQ(root->exists("DataFile/J_Moya.text"), !removed);
                EXPECT_EQ(QFileInfo(itemPath).isDir(), !removed);
                EXPECT_EQ(root->bytes(QFileInfo(earlier).fileName().prepend(QStringLiteral("DataFile/"))), item);
            } else {
                EXPECT_EQ(ui.shown[0].text,
                          deleting ? QStringLiteral("件名「J」の前回の削除は途中で終わっていたため、削除前の状態に戻しました。\n"
                                                    "最後に削除したケースが残っているか確かめて、必要ならもう一度削除してください。")
                                   : QStringLiteral("件名「J」の前回の保存は途中で終わっていたため、保存前の状態に戻しました。\n"
                                                    "最後に保存したケースが残っているか確かめてください。"))
                    << allSaid().toStdString();
                EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
            }
            EXPECT_EQ(root->bytes("J"), job);
            EXPECT_EQ(files().filter(sideFile), QStringList());
            // Said once: the pick again finds nothing to tell.
            ui.shown.clear();
            main->FileNew();
            pickAndEnter("J");
            EXPECT_FALSE(allSaid().contains(QStringLiteral("途中で終わ"))) << allSaid().toStdString();
            QDir(itemPath).removeRecursively();
        }
    }
}

// A cut store whose journal another program has open (a virus scanner, a
// backup or sync tool, whatever it shares): undone, the journal could not go,
// so the pick changes nothing and says so once, with the way out, and
// 計　算 says the same. That program closed and the job picked again as the
// words say, the store is undone and told once.
TEST_F(GuardTest, ACutStoresJournalAnotherProgramHasOpenIsUndoneOnlyOnceLetGoAndToldOnce) {
    {
        root->write(QStringLiteral("probe"), "x");
        if (!ExclusiveOpen(root->file(QStringLiteral("probe"))).open())
            GTEST_SKIP() << "needs an open that shares nothing with other programs, which only the Windows build has";
        ASSERT_TRUE(QFile::remove(root->file(QStringLiteral("probe"))));
    }
    makeJobJ();
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text"), journal = root->file("J.commit");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (path == journal && step == WriteStep::Finish) throw 1;
        return true;
    });
    const TextReadResult itemLines = DecodeTextLines(itemFile({record("1", "P1", "0.9", "x")}));
    EXPECT_THROW(CommitFiles(journal, {{itemPath, false, itemLines.lines}, {jobPath, false, DecodeTextLines(job).lines}}),
                 int);
    SetWriteFaultHook(nullptr);
    ASSERT_TRUE(root->exists("J.commit"));
    const QByteArray cutItem = root->bytes("DataFile/J_Moya.text");
    ASSERT_NE(cutItem, item);
    const QStringList left = files();
    const QString said =
        QStringLiteral("件名「J」の前回の保存は途中で終わっていましたが、保存の記録ファイル「%1」を元に戻したあとで削除できないため、"
                       "まだ元に戻していません。どのファイルも変えていません。\n"
                       "ほかのプログラム（エディタ、ウイルス対策ソフト、バックアップや同期のソフトなど）がファイルを開いています。"
                       "そのプログラムでファイルを閉じてから、起動画面の「既計算建物の再計算」でこの件名を選び直してください。"
                       "それまでは、この件名を開くことも削除することもできません。")
            .arg(QDir::toNativeSeparators(journal));
    for (const OtherProgramShares shares : kEverySharing) {
        SCOPED_TRACE(SharingName(shares));
        ExclusiveOpen other(journal, shares);
        ASSERT_TRUE(other.open());
        ui.shown.clear();
        // The row clicked (again).
        start()->opt2()->setValue(true);
        start()->Pick(QStringLiteral("J"));
        ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
        EXPECT_EQ(ui.shown[0].text, said);
        ui.shown.clear();
        start()->Calculate();
        ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
        EXPECT_EQ(ui.shown[0].text, said);
        EXPECT_TRUE(visible(start()));
        EXPECT_EQ(files(), left);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), cutItem);
    }
    ui.shown.clear();
    start()->Pick(QStringLiteral("J"));
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("件名「J」の前回の保存は途中で終わっていたため、保存前の状態に戻しました。\n"
                                               "最後に保存したケースが残っているか確かめてください。"));
    EXPECT_FALSE(root->exists("J.commit"));
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_TRUE(visible(main->form2()));
}

// A cut store whose undo is refused partway (the item file cannot be put
// back), its job file edited since: met at the start or at a delete of the
// job, the message names the file kept as edited and where its earlier
// version lies.
TEST_F(GuardTest, AnUndoRefusedPartwayNamesTheFileKeptAtTheStartAndAtADelete) {
    makeJobJ();
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    const QByteArray job = root->bytes("J");
    QByteArray editedJob = job;
    editedJob.replace("P1\r\n", "P9\r\n");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (path == root->file("J.commit") && step == WriteStep::Finish) throw 1;
        return true;
    });
    const TextReadResult itemLines = DecodeTextLines(itemFile({record("1", "P1", "0.9", "x")}));
    EXPECT_THROW(CommitFiles(root->file("J.commit"), {{itemPath, false, itemLines.lines}, {jobPath, false, DecodeTextLines(job).lines}}),
                 int);
    root->write("J", editedJob);
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Rename || !path.startsWith(itemPath + QLatin1Char('.')) || !path.endsWith(QLatin1String(".old")))
            return true;
        errno = EIO;
        return false;
    });
    const QString kept = QStringLiteral("ファイル「%1」は、途中で終わった保存のあとで書き換えられていたため、書き換えられたまま残しました。"
                                        "保存の前のファイルは「%2」として残してあります。\n")
                             .arg(QDir::toNativeSeparators(jobPath), QDir::toNativeSeparators(jobPath + QStringLiteral(".保存前")));
    for (const bool atDelete : {false, true}) {
        SCOPED_TRACE(atDelete ? "at a delete" : "at the start");
        ui.shown.clear();
        if (atDelete)
            deleteJob("J");
        else
            start()->Load();
        ASSERT_FALSE(ui.shown.empty());
        const QString said = ui.shown.back().text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("件名「J」の途中で終わった保存を元に戻せませんでした。\n"))) << said.toStdString();
        EXPECT_TRUE(said.contains(kept)) << said.toStdString();
        EXPECT_EQ(root->bytes("J"), editedJob);
        EXPECT_EQ(root->bytes("J.保存前"), job);
        EXPECT_TRUE(root->exists("J.commit"));
    }
    SetWriteFaultHook(nullptr);
}

// An undo at a pick cut at any of its steps (its journal's removal
// included), or ended while its message is open: the next start does it
// again, to the same files, and tells it, in the same words; once told
// whole, never again.
TEST_F(GuardTest, AnUndoCutAtAnyStepOrWhileItsMessageIsOpenIsToldByTheNextStart) {
    makeJobJ();
    const QString jobPath = root->file("J"), itemPath = root->file("DataFile/J_Moya.text");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    QByteArray editedJob = job;
    editedJob.replace("P1\r\n", "P9\r\n");
    const QString told =
        QStringLiteral("件名「J」の前回の保存は途中で終わっていました。\n"
                       "ファイル「%1」は、途中で終わった保存のあとで書き換えられていたため、書き換えられたまま残しました。"
                       "保存の前のファイルは「%1.保存前」として残してあります。\n"
                       "ほかのファイルは保存の前の状態に戻しました。\n"
                       "書き換えられたファイルと保存の前のファイルを見比べて、件名のケースが正しいか確かめてください。")
            .arg(QDir::toNativeSeparators(jobPath));
    auto startAgain = [&] {
        main.reset();
        ResetJobState();
        main = std::make_unique<MDIForm1>();
        main->previews().previews().setPageMetricsSource(A4PageMetrics);
        main->Load();
    };
    auto timesTold = [&] {
        int n = 0;
        for (size_t i = 0; i < ui.shown.size(); ++i) n += ui.shown[i].text == told;
        return n;
    };
    // The job file edited after a store cut once both files took their names.
    auto cutStore = [&] {
        main->FileNew();
        QFile::remove(root->file("J.保存前"));
        root->write("J", job);
        root->write("DataFile/J_Moya.text", item);
        SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
            if (path == root->file("J.commit") && step == WriteStep::Finish) throw 1;
            return true;
        });
        EXPECT_THROW(CommitFiles(root->file("J.commit"),
                                 {{itemPath, false, DecodeTextLines(itemFile({record("1", "P1", "0.9", "x")})).lines},
                                  {jobPath, false, DecodeTextLines(job).lines}}),
                     int);
        SetWriteFaultHook(nullptr);
        root->write("J", editedJob);
        ui.shown.clear();
    };
    auto expectUndone = [&] {
        EXPECT_EQ(root->bytes("J"), editedJob);
        EXPECT_EQ(root->bytes("J.保存前"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
        EXPECT_FALSE(root->exists("J.commit"));
    };

    // Ended while the message is open.
    cutStore();
    ui.whileShown = [&](const MessageRequest& r) {
        if (r.text == told) throw 1;
    };
    // Picked as the list does, without a signal of Qt's between: an
    // exception thrown through one leaks what Qt holds for it.
    auto cutPick = [&] {
        start()->opt2()->setValue(true);
        start()->Pick(QStringLiteral("J"));
    };
    EXPECT_THROW(cutPick(), int);
    ui.whileShown = nullptr;
    EXPECT_EQ(timesTold(), 1);
    ui.shown.clear();
    startAgain();
    EXPECT_EQ(timesTold(), 1) << allSaid().toStdString();
    expectUndone();
    ui.shown.clear();
    startAgain();
    pickAndEnter("J");
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();

    // Cut at each step of the undo.
    int cuts = 0;
    for (int k = 0;; ++k) {
        SCOPED_TRACE("the undo cut at step " + std::to_string(k));
        ASSERT_LT(k, 50);
        cutStore();
        int steps = 0;
        // The undo's steps (the lock is taken before it).
        SetWriteFaultHook([&](const QString& path, WriteStep, int) {
            if (!path.endsWith(QLatin1String(".lock")) && steps++ == k) throw 1;
            return true;
        });
        bool cut = false;
        try {
            cutPick();
        } catch (int) {
            cut = true;
        }
        SetWriteFaultHook(nullptr);
        const int before = timesTold();
        ui.shown.clear();
        if (!cut) {
            EXPECT_EQ(before, 1);
            expectUndone();
            // The plan, the move, the put back, the journal's removal.
            EXPECT_GE(cuts, 4);
            break;
        }
        ++cuts;
        const bool journalLeft = root->exists("J.commit");
        startAgain();
        // Told by the next where the cut one had not told it whole.
        EXPECT_EQ(timesTold(), journalLeft ? 1 : 0) << allSaid().toStdString();
        EXPECT_GE(before + timesTold(), 1);
        EXPECT_TRUE(ui.shown.empty() || timesTold() == 1) << allSaid().toStdString();
        expectUndone();
        if (HasFailure()) return;
    }
}

// The item file changes while the printer dialog is open and can no longer
// be read: nothing of that item is printed, the job is aborted, and the
// message names the item and why. Another item still prints.
TEST_F(GuardTest, ASheetIsNeverPrintedFromAFileThatNoLongerReads) {
    makeJobJ();
    pickAndEnter("J");
    TestItemForm* f = choose(ItemId::Moya);
    struct Watched : RecordingSurface {
        int* ended;
        explicit Watched(int* e) : ended(e) {}
        void EndDoc() override {
            ++*ended;
            RecordingSurface::EndDoc();
        }
    };
    int ended = 0;
    const QByteArray spoiled = root->bytes("DataFile/J_Moya.text") + "x\r\n";
    ui.printer = [&] {
        root->write("DataFile/J_Moya.text", spoiled);
        return std::make_unique<Watched>(&ended);
    };
    ui.shown.clear();
    f->PrintSheets(true);
    EXPECT_EQ(ui.printerDialogs, 1);
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(lastMessage(), QStringLiteral("「母屋」の計算書は印刷しませんでした。\n"
                                            "計算データのファイル「J_Moya.text」を読み込めませんでした。\n"
                                            "行数が 8 行ではありません。\n") +
                                 kRestoreWayOut);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), spoiled);
    // Gone: nothing printed either.
    ASSERT_TRUE(QFile::remove(root->file("DataFile/J_Moya.text")));
    ui.printer = [&] { return std::make_unique<Watched>(&ended); };
    ui.shown.clear();
    f->PrintSheets(true);
    EXPECT_EQ(ui.printerDialogs, 1);
    EXPECT_EQ(lastMessage(), QStringLiteral("「母屋」の計算書は印刷しませんでした。\n"
                                            "計算データのファイル「J_Moya.text」がありません。\n"
                                            "次に計算結果を保存すると、この画面に残っているケースからファイルを作り直します。"
                                            "その後で印刷できます。"));
    // Another item's sheets still print.
    TestItemForm* w = choose(ItemId::Taifubari);
    storeCase(w, "1", "W1", "0.4");
    ui.shown.clear();
    w->PrintSheets(true);
    EXPECT_EQ(ui.printerDialogs, 2);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
}

// The read before the printer dialog only looks: cancelled there, the window
// still holds the cases it read before, so a change made outside since must
// still stop the next store, whether the print asked for one case or all.
TEST_F(GuardTest, APrintCancelledAtItsDialogLetsNoStoreWriteOverAChangeMadeOutside) {
    for (bool all : {true, false}) {
        SCOPED_TRACE(all ? "全頁印刷" : "表示頁印刷");
        main->FileNew();
        const QString job = all ? QStringLiteral("A") : QStringLiteral("S");
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "P1", "0.5");
        const QByteArray theirs = itemFile({record("1", "Q1", "0.7", "0.700")});
        root->write(itemRel, theirs);
        ui.printer = [] { return std::unique_ptr<DrawingSurface>(); };
        ui.shown.clear();
        f->PrintSheets(all);
        EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
        storeCase(f, "2", "A2", "0.6");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("このウィンドウの外で変更されています")))
            << lastMessage().toStdString();
        EXPECT_EQ(root->bytes(itemRel), theirs);
        QCoreApplication::processEvents();
    }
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
        const std::optional<FileTimes> times = TimesOf(path);
        ASSERT_TRUE(times);
        const QByteArray theirs = itemFile({record("1", "Q1", "0.7", "0.700")});
        ASSERT_EQ(theirs.size(), root->bytes(itemRel).size());
        const QString target = replace ? path + QStringLiteral(".other") : path;
        {
            QFile out(target);
            ASSERT_TRUE(out.open(QIODevice::ReadWrite));  // in place: the same inode
            out.write(theirs);
        }
        ASSERT_TRUE(SetTimes(target, *times));
        if (replace) {
            ASSERT_TRUE(RenameOver(target, path));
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

// On a disk of whole-second times with no change time of its own (exFAT), a
// same-size edit in place made right after the window wrote or read the
// file, its times put back as they were, leaves the file's stamp as the
// window saw it: the bytes tell, 保存 says so as over any change, and the
// edit is kept, the other file untouched.
TEST_F(GuardTest, ASameSizeEditWhoseTimeWasPutBackIsToldWhateverTheDisksClock) {
    SetCoarseFileTimesForTests(true);
    int n = 0;
    for (const bool jobFile : {true, false}) {
        for (const bool picked : {false, true}) {
            SCOPED_TRACE(std::string(jobFile ? "job file" : "item file") + (picked ? ", read at a pick" : ", written"));
            const QString job = QStringLiteral("E%1").arg(++n);
            const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
            main->FileNew();
            enterNewJob(job);
            TestItemForm* f = choose(ItemId::Moya);
            storeCase(f, "1", "P1", "0.5");
            if (picked) {
                main->FileNew();
                pickAndEnter(job);
                f = choose(ItemId::Moya);
            }
            ASSERT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
            const QString edited = jobFile ? job : itemRel, other = jobFile ? itemRel : job;
            const QString path = root->file(edited);
            const std::optional<FileTimes> times = TimesOf(path);
            ASSERT_TRUE(times);
            const QByteArray theirs = root->bytes(edited).replace("P1", "Q1");
            const QByteArray untouched = root->bytes(other);
            {
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::ReadWrite));  // in place: the same inode
                ASSERT_EQ(out.write(theirs), theirs.size());
            }
            ASSERT_TRUE(SetTimes(path, *times));
            ui.shown.clear();
            storeCase(f, "2", "A2", "0.6");
            ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
            EXPECT_EQ(lastMessage(), QStringLiteral("%1が、このウィンドウの外で変更されています。\n"
                                                    "保存せずに、件名を読み込み直します。入力した値はそのまま残します。")
                                         .arg(JobFileTitle(path)));
            EXPECT_EQ(root->bytes(edited), theirs);
            EXPECT_EQ(root->bytes(other), untouched);
            // Read again, the job writes nothing either.
            QCoreApplication::processEvents();
            EXPECT_EQ(root->bytes(edited), theirs);
            EXPECT_EQ(root->bytes(other), untouched);
        }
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
        // A job file gone has nothing to read again: only the read that
        // follows says what became of it.
        const size_t toldAtOnce = r.change == Change::JobFileRemoved ? 0u : 1u;
        ASSERT_EQ(ui.shown.size(), toldAtOnce) << lastMessage().toStdString();
        if (toldAtOnce) {
            EXPECT_TRUE(lastMessage().contains(QStringLiteral("このウィンドウの外で変更されています")))
                << lastMessage().toStdString();
        }
        EXPECT_EQ(root->bytes(itemRel), item);
        EXPECT_EQ(bytesIfAny(job), jobBytes);
        QCoreApplication::processEvents();
        if (r.change == Change::JobFileRemoved || r.change == Change::JobFileSpoiled) {
            // Nothing could be read again: the window stays on the job as it
            // was, with what was typed and its lock, and says so.
            EXPECT_EQ(ui.shown.size(), toldAtOnce + 1) << lastMessage().toStdString();
            EXPECT_TRUE(lastMessage().startsWith(r.change == Change::JobFileRemoved
                                                     ? QStringLiteral("件名のファイル「%1」がなくなっています。").arg(job)
                                                     : QStringLiteral("件名のファイル「%1」を読み込み直せませんでした。").arg(job)))
                << lastMessage().toStdString();
            EXPECT_TRUE(visible(main->form2()));
            EXPECT_FALSE(visible(start()));
            EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("A2"));
            EXPECT_TRUE(f->hasResult());
            EXPECT_EQ(bytesIfAny(job), jobBytes);
            EXPECT_EQ(root->bytes(itemRel), item);
            EXPECT_TRUE(root->exists(job + ".lock"));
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

// Another program changed both of a command's files: the refusal names both,
// whichever command it was, and says which command it did not carry out.
TEST_F(GuardTest, ACommandOverTwoChangedFilesNamesBoth) {
    enterNewJob("J");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "P1", "0.5");
    storeCase(f, "2", "P2", "0.6");
    for (const bool deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "delete" : "store");
        if (deleting) {
            f->slotOption(2)->button()->click();
        } else {
            typeCase(f, "3", "P3", "0.7");
        }
        // Another program rewrites both files as they are.
        for (const char* rel : {"J", "DataFile/J_Moya.text"}) {
            const QByteArray bytes = root->bytes(rel);
            QFile::remove(root->file(rel));
            root->write(rel, bytes);
        }
        const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
        ui.shown.clear();
        f->cmd(deleting ? "cmd_E" : "cmd_H")->click();
        ASSERT_GE(ui.shown.size(), 1u);
        const QStringList lines = ui.shown[0].text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines[0], QStringLiteral("計算データのファイル「J_Moya.text」と件名のファイル「J」が、"
                                           "このウィンドウの外で変更されています。"));
        EXPECT_EQ(lines.value(1), deleting ? QStringLiteral("削除せずに、件名を読み込み直します。入力した値はそのまま残します。")
                                           : QStringLiteral("保存せずに、件名を読み込み直します。入力した値はそのまま残します。"));
        QCoreApplication::processEvents();
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    }
}

// A disk that fills during a store or delete: the message says so, that
// nothing was written and what to do, whichever file and call met it; once
// there is room the same command goes through.
TEST_F(GuardTest, AFullDiskSaysSoAndWhatToDo) {
    struct Row {
        const char* situation;
        bool deleting;
        const char* file;  // whose write fails
        WriteStep step;
        int index;
        int error;
        QString message;
    };
    const QString storeAgain = QStringLiteral("何も保存していません。ディスクに空きを作ってから、もう一度保存してください。");
    const QString deleteAgain = QStringLiteral("何も削除していません。ディスクに空きを作ってから、もう一度削除してください。");
    const Row rows[] = {
        {"the item file's second line", false, "J_Moya.text", WriteStep::Write, 1, ENOSPC,
         QStringLiteral("計算データのファイル「J_Moya.text」を保存できませんでした。\nディスクに空きがありません。\n") + storeAgain},
        {"the job file's sync, over quota", false, "J", WriteStep::SyncFile, 0, platform::kQuotaErrno,
         QStringLiteral("件名のファイル「J」を保存できませんでした。\nディスクの使用量が上限に達しています。\n") + storeAgain},
        {"the journal", false, "J.commit", WriteStep::Write, 0, ENOSPC,
         QStringLiteral("件名「J」の保存の記録ファイル「J.commit」を書けなかったため、保存しませんでした。\n"
                        "ディスクに空きがありません。\n") +
             storeAgain},
        {"the job file in a delete", true, "J", WriteStep::Write, 0, ENOSPC,
         QStringLiteral("件名のファイル「J」を書き換えられなかったため、ケースを削除できませんでした。\n"
                        "ディスクに空きがありません。\n") +
             deleteAgain},
        // Not a full disk: no such advice.
        {"a failing disk", false, "J_Moya.text", WriteStep::Write, 0, EIO,
         QStringLiteral("計算データのファイル「J_Moya.text」を保存できませんでした。\nディスクの読み書きに失敗しました。")},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        main->FileNew();
        const QString name = QStringLiteral("J");
        if (n++) {
            QFile::remove(root->file("J"));
            QFile::remove(root->file("DataFile/J_Moya.text"));
        }
        enterNewJob(name);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "P1", "0.5");
        if (r.deleting) {
            f->slotOption(1)->button()->click();
        } else {
            typeCase(f, "2", "P2", "0.6");
        }
        const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
        const QString file = QString::fromUtf8(r.file);
        SetWriteFaultHook([&](const QString& path, WriteStep step, int index) {
            if (QFileInfo(path).fileName() != file || step != r.step || index != r.index) return true;
            errno = r.error;
            return false;
        });
        ui.shown.clear();
        f->cmd(r.deleting ? "cmd_E" : "cmd_H")->click();
        SetWriteFaultHook(nullptr);
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(), r.message);
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
        // Room made: the same press goes through.
        ui.shown.clear();
        f->cmd(r.deleting ? "cmd_E" : "cmd_H")->click();
        EXPECT_TRUE(ui.shown.empty()) << lastMessage().toStdString();
        EXPECT_EQ(f->slotOption(r.deleting ? 1 : 2)->text(), r.deleting ? QString() : QStringLiteral("P2"));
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
        EXPECT_TRUE(lastMessage().contains(QStringLiteral("\n保存せずに、件名を読み込み直します。入力した値はそのまま残します。")))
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
    SKIP_UNLESS_LINUX("named pipes and symbolic links");
    struct Row {
        const char* name;
        std::function<void(const QString& path)> make;
        bool linesSpoiled = false;  // then restoring it is the only way out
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
        {"wrong field count", bytes(QByteArray(good).replace(",,,\r\n", ",,\r\n")), true},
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

        const QString& wayOut = r.linesSpoiled ? kRestoreWayOut : kWayOut;
        const QString refusal = unreadRefusal(QStringLiteral("計算データのファイル「R_Moya.text」"), false, wayOut);
        ui.shown.clear();
        storeCase(f, "2", "P2", "0.6");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(), refusal);
        f->slotOption(1)->button()->click();
        ui.shown.clear();
        f->cmd("cmd_E")->click();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(), unreadRefusal(QStringLiteral("計算データのファイル「R_Moya.text」"), true, wayOut));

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
        EXPECT_EQ(lastMessage(), QString::fromUtf8(r.named) + QStringLiteral("は読み取り専用のため、保存しませんでした。"));
        EXPECT_EQ(root->bytes(itemRel), item);
        EXPECT_EQ(root->bytes(r.job), job);
        EXPECT_TRUE(f->slotOption(2)->text().isEmpty());
        f->slotOption(1)->button()->click();
        ui.shown.clear();
        f->cmd("cmd_E")->click();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(lastMessage(), QString::fromUtf8(r.named) + QStringLiteral("は読み取り専用のため、削除しませんでした。"));
        EXPECT_EQ(root->bytes(itemRel), item);
        EXPECT_EQ(root->bytes(r.job), job);
        EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("P1"));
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

    // The message says the rule and how this name counts by it.
    struct TooLong {
        QString name;
        int chars, counted;
    };
    for (const TooLong& r : {TooLong{kanji.repeated(76), 76, 228}, TooLong{kanji.repeated(84), 84, 252},
                             TooLong{kanji.repeated(90), 90, 270}, TooLong{QString(110, 'a'), 110, 110},
                             TooLong{QString(101, 'a'), 101, 101},
                             TooLong{kanji.repeated(70) + QString(20, 'a'), 90, 230},
                             TooLong{kanji.repeated(50) + QStringLiteral("×").repeated(39), 89, 228}}) {
        const QString& name = r.name;
        main->FileNew();
        ui.shown.clear();
        enterNewJob(name);
        ASSERT_EQ(ui.shown.size(), 1u) << name.size();
        EXPECT_EQ(lastMessage(), QStringLiteral("件名が長すぎます。短い件名を入力してください。\n"
                                                "件名は100文字まで、漢字やかななどの全角の文字だけなら75文字までです。"
                                                "ファイルの名前の長さに限りがあるため、半角の英数字と記号を1、全角の文字と半角カナを3、"
                                                "「×」「±」「°」やギリシャ文字などを2と数えて、合わせて227までです。"
                                                "入力した件名は%1文字、数えて%2です。")
                                     .arg(r.chars)
                                     .arg(r.counted));
        EXPECT_EQ(focusName(), QStringLiteral("txt_Kenmei"));
        EXPECT_FALSE(main->hasForm2());
    }
    EXPECT_EQ(CheckJobName(QString(100, 'a')), JobNameFault::None);
    // The counts the message gives are the rule's own: up to the room, in
    // kanji and ASCII alike.
    EXPECT_EQ(CheckJobName(kanji.repeated(70) + QString(17, 'a')), JobNameFault::None);
    EXPECT_EQ(CheckJobName(QStringLiteral("×").repeated(100)), JobNameFault::None);
    EXPECT_EQ(CheckJobName(QStringLiteral("a/b")), JobNameFault::Characters);
    // Only the whole name is a device's: these are plain names everywhere.
    for (const char* name : {"CONX", "CON1", "COM10", "LPT", "NULL", "AUX_1", "ＣＯＮ", "PRN棟"})
        EXPECT_EQ(CheckJobName(QString::fromUtf8(name)), JobNameFault::None) << name;
}

// A job made under a name Windows keeps for a device (before such a name
// was refused, or on Linux and carried over) is still the engineer's: it is
// listed, opens and stores, with its lock beside it while it is open; only a
// new job may not take such a name.
TEST_F(GuardTest, AJobAlreadyNamedAsAWindowsDeviceStillOpensAndStores) {
    makeJobJ();
    for (const char* name : {"com1", "PRN", "aux", "CONIN$"}) {
        SCOPED_TRACE(name);
        const QString job = QString::fromLatin1(name);
        // Made and looked at as the program does, by the long form of the
        // path on Windows: by the usual form, such a name is the device.
        root->write("made", root->bytes("J"));
        ASSERT_TRUE(platform::Rename(root->file("made"), root->file(job)));
        root->write("DataFile/" + job + "_Moya.text", root->bytes("DataFile/J_Moya.text"));
        const auto isFile = [](const QString& path) {
            platform::FileStatus st;
            return platform::StatusOf(path, platform::Links::NotFollowed, &st) && st.regular();
        };
        pickAndEnter(job);
        ASSERT_TRUE(main->hasForm2()) << allSaid().toStdString();
        EXPECT_TRUE(JobLockHeldHere(JobFilePathFor(job)));
        EXPECT_TRUE(isFile(root->file(job + ".lock")));
        storeCase(choose(ItemId::Moya), "2", "P2", "0.7");
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_TRUE(root->bytes("DataFile/" + job + "_Moya.text").contains("P2"));
        EXPECT_TRUE(ReadFileBytes(root->file(job)).bytes.startsWith(root->bytes("J").left(5)));
        main->FileNew();
        EXPECT_FALSE(isFile(root->file(job + ".lock")));
        ui.shown.clear();
        enterNewJob(QStringLiteral("lpt1"));
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.shown[0].text.section('\n', 1, 1), QStringLiteral("「lpt1」という名前は件名に使えません。"));
        main->FileNew();
        ui.shown.clear();
    }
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
    const QString& wayOut;
};
const Spoil kSpoils[] = {
    {"saved as UTF-8", [](const QByteArray& b) { return DecodeCp932(b).value_or(QString()).toUtf8(); },
     "文字コードが UTF-8 になっています。", "文字コードが UTF-8 になっています。", kWayOut},
    {"cut short", [](const QByteArray& b) { return b.left(b.size() / 2); }, "行数が 8 行ではありません。",
     "行数が足りません。", kRestoreWayOut},
    {"a line added", [](const QByteArray& b) { return QByteArray(b).insert(b.indexOf("\r\n") + 2, "x\r\n"); },
     "行数が 8 行ではありません。", "2行目が 0 または 1 ではありません。", kRestoreWayOut},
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
                // A sheet never prints what the file no longer holds: the
                // printer dialog is not even opened.
                EXPECT_EQ(lastMessage(), (path == Path::ReloadBeforePrinting
                                              ? QStringLiteral("「母屋」の計算書は印刷しませんでした。\n")
                                              : QString()) +
                                             file + QStringLiteral("を読み込めませんでした。\n") +
                                             QString::fromUtf8(sp.itemWhy) + '\n' +
                                             (path == Path::ReadAgainAfterARefusedStore ? pressAgain(sp.wayOut, false)
                                                                                        : sp.wayOut));
                if (path == Path::ReloadBeforePrinting) {
                    EXPECT_EQ(ui.printerDialogs, 0);
                }
                EXPECT_EQ(root->bytes(itemRel), spoiled);

                // The same way out as the read, never "move it away".
                auto refused = [&](const char* what) {
                    ASSERT_EQ(ui.shown.size(), 1u) << what;
                    EXPECT_EQ(lastMessage(), unreadRefusal(file, command == Command::Delete, sp.wayOut)) << what;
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
// which cannot be read, and nothing is written; the window stays on the job
// with what was typed, and the next press is refused as over a file not read.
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
                                                       "%2せずに、件名を読み込み直します。入力した値はそのまま残します。")
                                            .arg(job, deleting ? QStringLiteral("削除") : QStringLiteral("保存")));
            EXPECT_EQ(ui.shown[1].text, QStringLiteral("件名のファイル「%1」を読み込み直せませんでした。"
                                                       "入力した値とケースは、このウィンドウにそのまま残しています。\n")
                                                .arg(job) +
                                            QString::fromUtf8(sp.jobWhy) + '\n' + pressAgain(sp.wayOut, deleting));
            EXPECT_EQ(root->bytes(job), spoiled);
            EXPECT_EQ(root->bytes(itemRel), item);
            ASSERT_TRUE(main->hasForm2());
            EXPECT_TRUE(visible(f));
            EXPECT_EQ(f->box("txt_N")->text(), deleting ? QStringLiteral("梁2") : QStringLiteral("A3"));
            ui.shown.clear();
            f->cmd(deleting ? "cmd_E" : "cmd_H")->click();
            QCoreApplication::processEvents();
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.lastText(), unreadRefusal(QStringLiteral("件名のファイル「%1」").arg(job), deleting, sp.wayOut));
            EXPECT_EQ(root->bytes(job), spoiled);
            EXPECT_EQ(root->bytes(itemRel), item);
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
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("読み取りと印刷のためだけに開いているため、保存しませんでした。"))) << lastMessage().toStdString();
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
    SKIP_UNLESS_LINUX("symbolic links");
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

// A journal planted while the job is open, met as ﾌｧｲﾙ → 文字コードを尋ね直す
// opens the job again as a pick opens it: its refusal is said once, by the
// pick, and the journal stays as it was. 計　算 pressed then says it again.
TEST_F(GuardTest, APlantedJournalMetAsTheJobOpensAgainIsSaidOnce) {
    makeJobJ();
    pickAndEnter("J");
    ASSERT_TRUE(main->hasForm2());
    const QByteArray journal = "garbage\r\n";
    root->write("J.commit", journal);
    ui.shown.clear();
    main->MenuAskAgain();
    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[0].text,
              QStringLiteral("件名「J」の途中で終わった保存を元に戻せませんでした。\n記録の内容が正しくありません。\n"
                             "ファイル「%1」と、フォルダ「%2」の件名「J」のファイルを確かめてください。")
                  .arg(QDir::toNativeSeparators(root->file("J.commit")), QDir::toNativeSeparators(root->dataFile())));
    EXPECT_FALSE(main->hasForm2());
    EXPECT_EQ(root->bytes("J.commit"), journal);
    ui.shown.clear();
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[0].text, QStringLiteral("件名「J」の途中で終わった保存を元に戻せなかったため、開けません。"));
}

// A new job's name whose journal the program cannot follow (a link to
// nothing, one that names another job's file): 計　算 says so once, as a pick
// of such a job does, and the job is not entered; the journal stays as it
// is. Once it is gone, the name is entered.
TEST_F(GuardTest, ANewJobWhoseJournalCannotBeFollowedIsNotEntered) {
    SKIP_UNLESS_LINUX("symbolic links");
    QDir().mkpath(root->dataFile());
    struct Row {
        const char* situation;
        bool link;
        QByteArray journal;  // its bytes, or where the link points
        QString why;
    };
    const Row rows[] = {
        {"a link to nothing", true, root->file("gone").toLocal8Bit(), QStringLiteral("ファイルがありません。")},
        {"another job's file named", false, "Vardenel commit 1\r\nK\t\tK.0123abcd.old\r\n",
         QStringLiteral("記録の内容が正しくありません。")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        main->FileNew();
        if (r.link) {
            ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(r.journal), root->file("N.commit")));
        } else {
            root->write("N.commit", r.journal);
        }
        ui.shown.clear();
        enterNewJob("N");
        ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
        EXPECT_EQ(ui.shown[0].text,
                  QStringLiteral("件名「N」の途中で終わった保存を元に戻せませんでした。\n%1\n"
                                 "ファイル「%2」と、フォルダ「%3」の件名「N」のファイルを確かめてください。")
                      .arg(r.why, QDir::toNativeSeparators(root->file("N.commit")),
                           QDir::toNativeSeparators(root->dataFile())));
        EXPECT_FALSE(main->hasForm2());
        EXPECT_EQ(focusName(), QStringLiteral("txt_Kenmei"));
        EXPECT_FALSE(root->exists("N.lock"));
        if (r.link) {
            EXPECT_EQ(QFileInfo(root->file("N.commit")).symLinkTarget(), root->file("gone"));
        } else {
            EXPECT_EQ(root->bytes("N.commit"), r.journal);
        }
        ASSERT_TRUE(QFile::remove(root->file("N.commit")));
        ui.shown.clear();
        start()->Calculate();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_TRUE(main->hasForm2() && visible(main->form2()));
    }
}

// A journal planted beside a job while it is open, one the program refuses
// to follow: a store or delete says that is why it did nothing, in the
// pick's words, and what to do; done as said (the journal moved aside or
// removed), the same press goes through.
TEST_F(GuardTest, AStoreBesideAPlantedJournalSaysWhyAndWhatToDo) {
    SKIP_UNLESS_LINUX("symbolic links");
    struct Row {
        const char* situation;
        bool deleting;
        bool link;           // the journal is a link to nothing
        QByteArray journal;  // else its bytes
        bool moveAside;      // the advice followed by moving it, else by removing it
        const char* cut;     // the command the journal names
        QString why;
    };
    const QString spoiled = QStringLiteral("記録の内容が正しくありません。");
    const Row rows[] = {
        {"a spoiled journal, moved aside", false, false, "garbage\r\n", true, "保存", spoiled},
        {"a delete's journal naming another job's file, removed", false, false,
         "Vardenel commit 2\r\ndelete\r\nK\t\tK.0123abcd.old\t\r\n", false, "削除", spoiled},
        {"a link to nothing, met by a delete", true, true, {}, false, "保存", QStringLiteral("ファイルがありません。")},
    };
    QDir().mkpath(root->file("aside"));
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        if (n++) {
            main->FileNew();
            QFile::remove(root->file("J"));
            QFile::remove(root->file("DataFile/J_Moya.text"));
        }
        makeJobJ();
        pickAndEnter("J");
        TestItemForm* f = choose(ItemId::Moya);
        ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        if (r.deleting) {
            f->slotOption(1)->button()->click();
        } else {
            typeCase(f, "2", "P2", "0.6");
        }
        const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
        if (r.link) {
            ASSERT_TRUE(QFile::link(root->file("gone"), root->file("J.commit")));
        } else {
            root->write("J.commit", r.journal);
        }
        const char* button = r.deleting ? "cmd_E" : "cmd_H";
        f->cmd(button)->click();
        ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
        const QString journal = QDir::toNativeSeparators(root->file("J.commit"));
        EXPECT_EQ(lastMessage(),
                  QStringLiteral("件名「J」の途中で終わった%1を元に戻せないため、%2。\n%3\n"
                                 "ファイル「%4」と、フォルダ「%5」の件名「J」のファイルを確かめてから、"
                                 "ファイル「%4」を別の場所に移すか削除して、もう一度「%6」をクリックしてください。")
                      .arg(QString::fromUtf8(r.cut),
                           r.deleting ? QStringLiteral("ケースを削除しませんでした") : QStringLiteral("保存しませんでした"),
                           r.why, journal, QDir::toNativeSeparators(root->dataFile()),
                           r.deleting ? QStringLiteral("削除") : QStringLiteral("計算結果の保存")));
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
        if (r.link) {
            EXPECT_EQ(QFileInfo(root->file("J.commit")).symLinkTarget(), root->file("gone"));
        } else {
            EXPECT_EQ(root->bytes("J.commit"), r.journal);
        }
        // Done as said: the same press goes through.
        if (r.moveAside) {
            ASSERT_TRUE(RenameOver(root->file("J.commit"), root->file("aside/J.commit")));
        } else {
            ASSERT_EQ(::unlink(QFile::encodeName(root->file("J.commit")).constData()), 0);
        }
        ui.shown.clear();
        f->cmd(button)->click();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_EQ(f->slotOption(r.deleting ? 1 : 2)->text(), r.deleting ? QString() : QStringLiteral("P2"));
        EXPECT_NE(root->bytes("J"), job);
        ui.shown.clear();
    }
}

// The journal of a store of captions that read both ways names the job's
// own-files file beside the job's two files. Planted beside the open job, it
// is judged with that file as one of the job's: a sound journal, which the
// store cannot write its own over, said in those words; nothing is written.
// Once it is moved away the same press stores.
TEST_F(GuardTest, AStoreBesideAPlantedBothWaysJournalJudgesItWithTheJobsOwnFiles) {
    makeJobJ();
    pickAndEnter("J");
    TestItemForm* f = choose(ItemId::Moya);
    ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    typeCase(f, "2", "P2", "0.6");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    const QByteArray digest(64, 'a');
    const QByteArray journal = "Vardenel commit 2\r\nstore\r\n"
                               ".J.own-files\t.J.own-files.4c1e9a02.tmp\t.J.own-files.7b3dd1f0.old\t" + digest + "\r\n"
                               "DataFile/J_Moya.text\tDataFile/J_Moya.text.0a9f6c3e.tmp\tDataFile/J_Moya.text.e2175b4d.old\t" +
                               digest + "\r\nJ\tJ.c4d80f19.tmp\tJ.3e6a02b7.old\t" + digest + "\r\n";
    root->write("J.commit", journal);
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_EQ(lastMessage(), QStringLiteral("件名「J」の保存の記録ファイル「J.commit」を書けなかったため、保存しませんでした。\n"
                                            "ファイルに書き込めません。"));
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    EXPECT_EQ(root->bytes("J.commit"), journal);
    QDir().mkpath(root->file("aside"));
    ASSERT_TRUE(RenameOver(root->file("J.commit"), root->file("aside/J.commit")));
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("P2"));
}

// A leftover of a cut write that cannot be removed is not reported as a save
// undone at every pick.
TEST_F(GuardTest, ALeftoverThatCannotBeRemovedIsNotReportedAsUndone) {
    makeJobJ();
    root->write(QStringLiteral("DataFile/") + durable::ownSideName(QStringLiteral("J_Moya.text"), 0x0123, "tmp"), "cut");
    SetWriteFaultHook([](const QString& path, WriteStep step, int) {
        return step != WriteStep::Remove || !path.endsWith(QLatin1String(".tmp"));
    });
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
