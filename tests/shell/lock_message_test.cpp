// A job whose lock file is seen under other numbers than its window saw (a
// FUSE or overlay view of the folder, a disk attached again under another
// device number, a copy of the folder), or that another program holds,
// picked from the start screen.
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <ctime>
#include <memory>
#include <string>
#include "support/file_calls.h"
#include "support/linux_only.h"

#include "job/job_lock.h"
#include "job/lock_holder.h"
#include "test_form_shell.h"
#include "another_user.h"
#include "support/flock_holder.h"
#include "support/other_program.h"

class LockMessageTest : public TestFormShellTest {
protected:
    // A job "J" with one purlin case, held by another copy of the program
    // that was then killed; its lock file is seen since under other numbers.
    // The process of that copy.
    qint64 jobJLeftByAKilledWindow() {
        enterNewJob("J");
        storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
        main->FileNew();
        ui.shown.clear();
        OtherProgram killed(root->file("J"));
        EXPECT_TRUE(killed.locked());
        const qint64 pid = killed.pid();
        killed.kill();
        SetJobLockFileNumbers([](LockFileNumbers n) { return LockFileNumbers{n.first + 1, n.second}; });
        return pid;
    }
    bool skipped() const { return QSysInfo::bootUniqueId().isEmpty() || ::access("/proc/self/ns/pid", F_OK) != 0; }
    // Picked and entered with no word, as after the way out a message gave;
    // the job stays entered.
    void expectPickOpens(const QString& job) {
        ui.shown.clear();
        pick(job);
        start()->Calculate();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_TRUE(visible(main->form2()));
    }
};

// In the killed window's own process-number space its process is seen to
// have ended: the job is taken at once, with no word.
TEST_F(LockMessageTest, AKilledWindowsJobSeenUnderOtherNumbersOpensAtOnce) {
    if (skipped()) GTEST_SKIP() << "this system names no running system or process-number space";
    jobJLeftByAKilledWindow();
    pick("J");
    start()->Calculate();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    ASSERT_TRUE(visible(main->form2()));
    EXPECT_TRUE(JobLockHeldHere(root->file("J")));
}

// Seen from another process-number space the killed window cannot be told
// from a live one: opening and deleting are refused, with the likely causes
// (a lock copied with its folder first) and what to do. Doing it (removing
// the lock file) opens the job.
TEST_F(LockMessageTest, AHolderOfAnotherProcessSpaceIsRefusedWithTheLikelyCauses) {
    if (skipped()) GTEST_SKIP() << "this system names no running system or process-number space";
    const qint64 pid = jobJLeftByAKilledWindow();
    SetJobLockProcessSpace("pid:[1]");
    const QByteArray job = root->bytes("J"), item = root->bytes("DataFile/J_Moya.text");
    const QString holder = QStringLiteral("\n（コンピュータ「%1」のプロセス %2）").arg(QSysInfo::machineHostName()).arg(pid);
    const QString wayOut =
        QStringLiteral("\nよくある順に、次のことが考えられます。\n"
                       "・このフォルダは、件名を開いていたフォルダをロックファイルごとコピーしたものです。\n"
                       "・同じフォルダを別の経路（FUSE やオーバーレイのマウントなど）から開いたウィンドウが、"
                       "この件名を開いています。\n"
                       "・別のコンテナーで動いているウィンドウが、この件名を開いています。\n"
                       "フォルダをコピーしたときや、どのウィンドウでもこの件名を開いていないときは、"
                       "ロックファイル「%1」を削除してから、やり直してください。\n"
                       "ほかのウィンドウで開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                       "やり直してください。")
            .arg(QDir::toNativeSeparators(root->file("J.lock")));
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」は、このウィンドウからは見えないウィンドウで開かれているかもしれません。") + holder +
                  wayOut);
    EXPECT_FALSE(main->hasForm2());
    deleteJob("J");
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」は、このウィンドウからは見えないウィンドウで開かれているかもしれないため、削除できません。") +
                  holder + wayOut);
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("DataFile/J_Moya.text"), item);
    // As the message says: the lock file removed, the job opens.
    ASSERT_TRUE(QFile::remove(root->file("J.lock")));
    expectPickOpens(QStringLiteral("J"));
}

// A live window of this process-number space holds the job, and this window
// sees its lock file under other numbers (here a copy put in its place,
// where the holder's lock does not reach) through a /proc that shows another
// space's numbers (a space made without a /proc of its own): what runs under
// the holder's number there says nothing of it. Refused as unseen, with the
// way out, never opened.
TEST_F(LockMessageTest, ALiveHolderIsUnseenWhereTheProcFolderShowsAnotherSpace) {
    if (skipped()) GTEST_SKIP() << "this system names no running system or process-number space";
    enterNewJob("J");
    storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
    main->FileNew();
    ui.shown.clear();
    OtherProgram other(root->file("J"));
    ASSERT_TRUE(other.locked());
    root->write("J.lock.copy", root->bytes("J.lock"));
    ASSERT_TRUE(RenameOver(root->file("J.lock.copy"), root->file("J.lock")));
    SetJobLockProcFolderOfAnotherSpace(true);
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.lastText().startsWith(
        QStringLiteral("件名「J」は、このウィンドウからは見えないウィンドウで開かれているかもしれません。\n（コンピュータ「%1」のプロセス %2）\n"
                       "よくある順に、次のことが考えられます。")
            .arg(QSysInfo::machineHostName())
            .arg(other.pid())))
        << ui.lastText().toStdString();
    EXPECT_FALSE(main->hasForm2());
    EXPECT_FALSE(JobLockHeldHere(root->file("J")));
}

// Another program holds the job's lock file with flock(1) (a script, a
// backup tool), which the system's lock does not see: opening and deleting
// are refused at once, the file is left to it, and the message says to wait
// for that program, not to remove the file. Once it lets go, the job opens.
TEST_F(LockMessageTest, ALockFileAnotherProgramHoldsWithFlockIsLeftToIt) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    enterNewJob("J");
    storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
    main->FileNew();
    ui.shown.clear();
    FlockHolder other(root->file("J.lock"));
    ASSERT_TRUE(other.holds());
    const QByteArray job = root->bytes("J");
    const QString lockFile = QDir::toNativeSeparators(root->file("J.lock"));
    const QString wayOut = QStringLiteral("\nそのプログラムがロックを解いてから、やり直してください。");
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」のロックファイル「%1」は、ほかのプログラムがロックしています。").arg(lockFile) + wayOut);
    EXPECT_FALSE(main->hasForm2());
    deleteJob("J");
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」のロックファイル「%1」は、ほかのプログラムがロックしているため、件名を削除できません。")
                      .arg(lockFile) +
                  wayOut);
    EXPECT_EQ(root->bytes("J"), job);
    EXPECT_EQ(root->bytes("J.lock"), QByteArray());
    // As the message says: that program lets go, and the job opens.
    other.end();
    expectPickOpens(QStringLiteral("J"));
    EXPECT_TRUE(JobLockHeldHere(root->file("J")));
}

// Another program (a backup or sync tool) holds the job's lock file with
// lockf or an open-file-description lock, over an empty file or one a window
// left when it was killed: refused as that program's, never as a window's,
// and the file keeps its bytes. As the message says: that program lets go,
// and the job opens.
TEST_F(LockMessageTest, ALockFileAnotherProgramHoldsWithASystemLockIsNeverAWindows) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    makeJobJ();
    const QByteArray job = root->bytes("J");
    const QString lockFile = QDir::toNativeSeparators(root->file("J.lock"));
    const QString wayOut = QStringLiteral("\nそのプログラムがロックを解いてから、やり直してください。");
    for (const OtherLock kind : {OtherLock::Lockf, OtherLock::Ofd}) {
        for (const bool leftByAWindow : {false, true}) {
            SCOPED_TRACE(std::string(kind == OtherLock::Lockf ? "lockf" : "OFD") +
                         (leftByAWindow ? ", left by a killed window" : ", empty"));
            if (leftByAWindow) {
                OtherProgram killed(root->file("J"));
                ASSERT_TRUE(killed.locked());
                killed.kill();
            } else {
                root->write("J.lock", "");
            }
            const QByteArray lock = root->bytes("J.lock");
            ASSERT_EQ(lock.isEmpty(), !leftByAWindow);
            FlockHolder other(root->file("J.lock"), kind);
            ASSERT_TRUE(other.holds());
            ui.shown.clear();
            pick("J");
            ASSERT_EQ(ui.shown.size(), 1u);
            EXPECT_EQ(ui.lastText(),
                      QStringLiteral("件名「J」のロックファイル「%1」は、ほかのプログラムがロックしています。").arg(lockFile) +
                          wayOut);
            EXPECT_FALSE(main->hasForm2());
            deleteJob("J");
            EXPECT_EQ(ui.lastText(),
                      QStringLiteral("件名「J」のロックファイル「%1」は、ほかのプログラムがロックしているため、件名を削除できません。")
                              .arg(lockFile) +
                          wayOut);
            EXPECT_FALSE(allSaid().contains(QStringLiteral("別のウィンドウ"))) << allSaid().toStdString();
            EXPECT_EQ(root->bytes("J"), job);
            EXPECT_EQ(root->bytes("J.lock"), lock);
            other.end();
            expectPickOpens(QStringLiteral("J"));
            EXPECT_TRUE(JobLockHeldHere(root->file("J")));
            main->FileNew();
            EXPECT_FALSE(root->exists("J.lock"));
        }
    }
}

// Another program holds the job file itself with lockf: the message names
// that file, and no lock file is left behind. Once it lets go, the job opens.
// A shared lock there may be either's.
TEST_F(LockMessageTest, AJobFileAnotherProgramHoldsIsNamed) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    makeJobJ();
    const QString jobFile = QDir::toNativeSeparators(root->file("J"));
    const QString wayOut = QStringLiteral("\nそのプログラムがロックを解いてから、やり直してください。");
    FlockHolder other(root->file("J"), OtherLock::Lockf);
    ASSERT_TRUE(other.holds());
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), QStringLiteral("件名「J」のファイル「%1」は、ほかのプログラムがロックしています。").arg(jobFile) + wayOut);
    deleteJob("J");
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」のファイル「%1」は、ほかのプログラムがロックしているため、件名を削除できません。").arg(jobFile) +
                  wayOut);
    EXPECT_TRUE(root->exists("J"));
    EXPECT_FALSE(root->exists("J.lock"));
    // As the message says.
    other.end();
    expectPickOpens(QStringLiteral("J"));
    main->FileNew();

    // A shared lock there is a window's whose lock file was deleted by hand,
    // or another program's: both ways out are said, and the window's works.
    OtherProgram window(root->file("J"));
    ASSERT_TRUE(window.locked());
    ASSERT_TRUE(QFile::remove(root->file("J.lock")));
    ui.shown.clear();
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(),
              QStringLiteral("件名「J」は、別のウィンドウで開かれているか、ファイル「%1」をほかのプログラムがロックしています。\n"
                             "別のウィンドウで開かれているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                             "ほかのプログラムがロックしているときは、そのプログラムがロックを解いてから、やり直してください。")
                  .arg(jobFile));
    EXPECT_FALSE(root->exists("J.lock"));
    const QString either = ui.lastText();
    ASSERT_TRUE(window.leave());
    expectPickOpens(QStringLiteral("J"));
    main->FileNew();
    // Another program's shared lock: the same words, and its way out works.
    FlockHolder shared(root->file("J"), OtherLock::OfdShared);
    ASSERT_TRUE(shared.holds());
    ui.shown.clear();
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), either);
    shared.end();
    expectPickOpens(QStringLiteral("J"));
}

// The system's lock is held where the text names a window this one cannot
// see (another process-number space): a window or another program may hold
// it. The message says so, and its advice works for each: the window closes
// the job, or the program lets go.
TEST_F(LockMessageTest, AHolderThatMayBeAWindowOrAProgramIsToldBothWaysOut) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    if (skipped()) GTEST_SKIP() << "this system names no running system or process-number space";
    makeJobJ();
    const QString lockFile = QDir::toNativeSeparators(root->file("J.lock"));
    const QString said = QStringLiteral("件名「J」は、別のウィンドウで開かれているか、ロックファイル「%1」をほかのプログラムがロックしています。")
                             .arg(lockFile);
    const QString saidDeleting =
        QStringLiteral("件名「J」は、別のウィンドウで開かれているか、ロックファイル「%1」をほかのプログラムがロックしているため、削除できません。")
            .arg(lockFile);
    const QString wayOut = QStringLiteral("\n別のウィンドウで開かれているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                                          "ほかのプログラムがロックしているときは、そのプログラムがロックを解いてから、やり直してください。");
    auto opens = [&] {
        expectPickOpens(QStringLiteral("J"));
        main->FileNew();
    };
    // A window, seen from another process-number space.
    OtherProgram window(root->file("J"));
    ASSERT_TRUE(window.locked());
    const QByteArray text = root->bytes("J.lock");
    SetJobLockProcessSpace("pid:[1]");
    const QString holder = QStringLiteral("\n（コンピュータ「%1」のプロセス %2）").arg(QSysInfo::machineHostName()).arg(window.pid());
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), said + holder + wayOut);
    deleteJob("J");
    EXPECT_EQ(ui.lastText(), saidDeleting + holder + wayOut);
    EXPECT_EQ(root->bytes("J.lock"), text);
    ASSERT_TRUE(window.leave());
    opens();

    // Another program, over the text that window would leave when killed.
    root->write("J.lock", "");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(root->file("J.lock")).constData(), &st), 0);
    QList<QByteArray> lines = text.split('\n');
    ASSERT_GT(lines.size(), 7);
    lines[6] = QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino));
    root->write("J.lock", lines.join('\n'));
    FlockHolder program(root->file("J.lock"), OtherLock::Ofd);
    ASSERT_TRUE(program.holds());
    ui.shown.clear();
    pick("J");
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), said + holder + wayOut);
    program.end();
    opens();
}

// A folder or a named pipe at the lock's name: said what it is, left as it
// is, and the job is neither opened nor deleted. As the message says, once
// it is renamed or moved out of the folder, the job opens.
TEST_F(LockMessageTest, AFolderOrAPipeAtTheLocksNameIsSaidToBeOne) {
    SKIP_UNLESS_LINUX("named pipes");
    makeJobJ();
    const QByteArray job = root->bytes("J");
    const QString lockFile = QDir::toNativeSeparators(root->file("J.lock"));
    const QString wayOut = QStringLiteral("\n「%1」をフォルダ「%2」の外に移すか、名前を変えてから、やり直してください。")
                               .arg(lockFile, QDir::toNativeSeparators(root->path()));
    QTemporaryDir aside;
    ASSERT_TRUE(aside.isValid());
    struct Case {
        const char* what;
        bool renamed;  // else moved out of the folder
    };
    for (const Case& c : {Case{"フォルダ", true}, Case{"名前付きパイプ", false}}) {
        SCOPED_TRACE(c.what);
        const QString what = QString::fromUtf8(c.what);
        if (c.renamed) {
            ASSERT_TRUE(QDir().mkdir(root->file("J.lock")));
            root->write("J.lock/memo.txt", "memo");
        } else {
            ASSERT_EQ(::mkfifo(QFile::encodeName(root->file("J.lock")).constData(), 0644), 0);
        }
        ui.shown.clear();
        pick("J");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.lastText(),
                  QStringLiteral("件名「J」のロックファイル「%1」は、ファイルではなく%2です。").arg(lockFile, what) + wayOut);
        EXPECT_FALSE(main->hasForm2());
        deleteJob("J");
        EXPECT_EQ(ui.lastText(),
                  QStringLiteral("件名「J」のロックファイル「%1」は、ファイルではなく%2のため、件名を削除できません。").arg(lockFile, what) +
                      wayOut);
        EXPECT_EQ(root->bytes("J"), job);
        // As the message says.
        const QString moved = c.renamed ? root->file("J.lock.memo") : QDir(aside.path()).filePath(QStringLiteral("J.lock"));
        ASSERT_TRUE(RenameOver(root->file("J.lock"), moved));
        expectPickOpens(QStringLiteral("J"));
        main->FileNew();
        if (c.renamed) {
            EXPECT_EQ(root->bytes("J.lock.memo/memo.txt"), "memo");
        }
    }
}

// A lock file this program did not write: the engineer's note, another
// program's lock, bytes of no text; an hour old. A pick, a delete and a new
// job of its name are refused, naming the file; a store of another job and
// the next start leave it as it is. As the message says: renamed or moved
// out of the folder, the job opens, and the new job is made.
TEST_F(LockMessageTest, ALockFileOfAnotherTextKeepsItsBytes) {
    QByteArray noise;
    for (int i = 0; i < 200; ++i) noise += char(i * 37 + 11);
    QTemporaryDir aside;
    ASSERT_TRUE(aside.isValid());
    makeJobJ();
    const QByteArray job = root->bytes("J");
    auto said = [this](const QString& name, bool deleting) {
        const QString lockFile = QDir::toNativeSeparators(root->file(name + QStringLiteral(".lock")));
        return (deleting ? QStringLiteral("件名「%1」のロックファイル「%2」は、このプログラムが作ったものではないため、件名を削除できません。")
                         : QStringLiteral("件名「%1」のロックファイル「%2」は、このプログラムが作ったものではありません。"))
                   .arg(name, lockFile) +
               QStringLiteral("\n「%1」をフォルダ「%2」の外に移すか、名前を変えてから、やり直してください。")
                   .arg(lockFile, QDir::toNativeSeparators(root->path()));
    };
    auto makeOld = [this](const char* name) {
        struct utimbuf old {};
        old.actime = old.modtime = ::time(nullptr) - 3600;
        ::utime(QFile::encodeName(root->file(QString::fromUtf8(name))).constData(), &old);
    };
    const QByteArray note = "2024\nnote";
    const QString notesAside = QDir(aside.path()).filePath(QStringLiteral("notes.lock"));
    int round = 0;
    for (const QByteArray& text : {QByteArray("locked by taro"), QByteArray("2024\nnote"), noise}) {
        const QString other = QStringLiteral("K%1").arg(round++);
        SCOPED_TRACE(text.left(20).toStdString());
        root->write("J.lock", text);
        root->write("notes.lock", note);
        makeOld("J.lock");
        makeOld("notes.lock");
        ui.shown.clear();
        pick("J");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.lastText(), said(QStringLiteral("J"), false));
        EXPECT_FALSE(main->hasForm2());
        deleteJob("J");
        EXPECT_EQ(ui.lastText(), said(QStringLiteral("J"), true));
        ui.shown.clear();
        enterNewJob("notes");
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(ui.lastText(), said(QStringLiteral("notes"), false));
        EXPECT_FALSE(main->hasForm2() && visible(main->form2()));
        // A store of another job, and the program started again.
        ui.shown.clear();
        enterNewJob(other);
        ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        ASSERT_TRUE(visible(main->form2()));
        storeCase(choose(ItemId::Moya), "1", "P1", "0.5");
        main->FileNew();
        main.reset();
        ResetJobState();
        main = std::make_unique<MDIForm1>();
        main->previews().previews().setPageMetricsSource(A4PageMetrics);
        main->Load();
        RegisterTestForms();
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_EQ(root->bytes("J.lock"), text);
        EXPECT_EQ(root->bytes("notes.lock"), note);
        EXPECT_EQ(root->bytes("J"), job);
        EXPECT_FALSE(root->exists("notes"));
        // As the messages say.
        ASSERT_TRUE(QFile::rename(root->file("J.lock"), root->file("J.lock.txt")));
        ASSERT_TRUE(QFile::rename(root->file("notes.lock"), notesAside));
        expectPickOpens(QStringLiteral("J"));
        main->FileNew();
        enterNewJob("notes");
        EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        EXPECT_TRUE(visible(main->form2()));
        main->FileNew();
        EXPECT_EQ(root->bytes("J.lock.txt"), text);
        QFile moved(notesAside);
        ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
        EXPECT_EQ(moved.readAll(), note);
        moved.close();
        // Ready for the next text.
        QFile::remove(root->file("J.lock.txt"));
        QFile::remove(notesAside);
    }
}

// A colleague's lock file this user cannot read (made under umask 077 in a
// shared folder, mode 0600): a pick and a delete are refused at once, however
// new or old it is, naming the file and its owner; the file and the job stay
// as they are. As the message says: the colleague closes the job in that
// window, or (no window has it) that user or an administrator removes the
// lock file or makes it readable; then the job opens.
TEST_F(LockMessageTest, ALockFileThisUserCannotReadIsLeftToItsOwner) {
    SKIP_UNLESS_LINUX("other uids");
    makeJobJ();
    const QByteArray job = root->bytes("J");
    const QString lockFile = QDir::toNativeSeparators(root->file("J.lock"));
    const QString wayOut =
        QStringLiteral("\n（ファイルの所有者：ユーザー「%1」）\n"
                       "この件名を開いているウィンドウがあるかどうか、確かめられません。\n"
                       "ユーザー「%1」がこの件名を開いているときは、そのウィンドウでメニューの「ﾌｧｲﾙ」→「閉じる」を選んでから、"
                       "やり直してください。\n"
                       "開いていないときは、ユーザー「%1」か管理者がロックファイル「%2」を削除するか、"
                       "このユーザーが読み取れるようにしてから、やり直してください。")
            .arg(ColleagueName(), lockFile);
    const QString said = QStringLiteral("件名「J」のロックファイル「%1」は、このユーザーでは読み取れません。").arg(lockFile);
    const QString saidDeleting =
        QStringLiteral("件名「J」のロックファイル「%1」は、このユーザーでは読み取れないため、件名を削除できません。").arg(lockFile);
    // Picked and deleted by this user; the lock file's bytes as they were.
    auto refused = [&](const QByteArray& text) {
        {
            LikeAnotherUser me;
            ASSERT_TRUE(me.active());
            ui.shown.clear();
            pick("J");
            ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
            EXPECT_EQ(ui.lastText(), said + wayOut);
            EXPECT_FALSE(main->hasForm2());
            deleteJob("J");
            EXPECT_EQ(ui.lastText(), saidDeleting + wayOut);
        }
        EXPECT_EQ(root->bytes("J.lock"), text);
        EXPECT_EQ(root->bytes("J"), job);
    };
    auto opens = [&] {
        LikeAnotherUser me;
        ASSERT_TRUE(me.active());
        expectPickOpens(QStringLiteral("J"));
        main->FileNew();
    };
    // The colleague's window has the job, opened just now.
    {
        OtherProgram window(root->file("J"));
        ASSERT_TRUE(window.locked());
        if (!GiveToColleague(root->file("J.lock"))) GTEST_SKIP() << "giving a file to another user needs the administrator";
        refused(root->bytes("J.lock"));
        ASSERT_TRUE(window.leave());
        opens();
    }
    // Left an hour ago by the colleague's window that crashed; then made
    // readable, or removed, by an administrator.
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "made readable");
        OtherProgram crashed(root->file("J"));
        ASSERT_TRUE(crashed.locked());
        crashed.kill();
        ASSERT_TRUE(GiveToColleague(root->file("J.lock")));
        struct utimbuf old {};
        old.actime = old.modtime = ::time(nullptr) - 3600;
        ASSERT_EQ(::utime(QFile::encodeName(root->file("J.lock")).constData(), &old), 0);
        refused(root->bytes("J.lock"));
        if (removed) {
            ASSERT_TRUE(QFile::remove(root->file("J.lock")));
        } else {
            ASSERT_EQ(::chmod(QFile::encodeName(root->file("J.lock")).constData(), 0644), 0);
        }
        opens();
    }
}
