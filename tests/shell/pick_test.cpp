// What counts as a pick in the job list, and the shell's start-up details.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFocusEvent>
#include <QFrame>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

#include "common/command_line.h"
#include "common/fonts.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "shell/program_main.h"
#include "shell/program_icon.h"
#include "shell/real_ui.h"
#include "shell/translations.h"
#include "shell/version_box.h"
#include "shell_fixture.h"
#include "system_calls.h"
#include "file_attribute.h"
#include "support/patience.h"

namespace {

const QByteArray kEmptyJob = QByteArray(" 0 \r\n").repeated(11);

void clickRow(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Whether the printer dialog gets made ahead while the program idles.
bool dialogReadied(const RealUi& printing) {
    for (int waited = 0; !printing.printerDialog() && waited < 10000; waited += 20) QTest::qWait(20);
    return printing.printerDialog() != nullptr;
}

// The list getting the focus as it does after a message box or by Tab.
void focusIn(QListWidget* list) {
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(list, &e);
}

}  // namespace

class PickTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* j : {"A", "B", "C"}) writeJob(j, kEmptyJob);
        start()->RefreshList();
    }
    QListWidget* list() { return start()->File1(); }
};

TEST_F(PickTest, DeleteModeAsksOnlyAboutTheJobTheEngineerPicked) {
    start()->opt3()->setValue(true);
    ui.answers = {MsgAnswer::Yes};
    clickRow(list(), 1);  // "B"
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_FALSE(root->exists("B"));

    // The refresh and the focus coming back after the question pick nothing,
    // so Enter pressed again and again cannot delete the other jobs.
    focusIn(list());
    QTest::keyClick(list(), Qt::Key_Return);
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(root->exists("A"));
    EXPECT_TRUE(root->exists("C"));

    // The arrow keys are the engineer's own picks.
    ui.answers = {MsgAnswer::No};
    QTest::keyClick(list(), Qt::Key_Down);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("削除しますか？"));
    EXPECT_TRUE(root->exists("A"));
    EXPECT_TRUE(root->exists("C"));
}

TEST_F(PickTest, ClickOnTheHighlightedJobIsAPick) {
    start()->opt3()->setValue(true);
    focusIn(list());  // highlights the first job without asking
    ASSERT_EQ(list()->currentRow(), 0);
    EXPECT_TRUE(ui.shown.empty());
    ui.answers = {MsgAnswer::No, MsgAnswer::No};
    clickRow(list(), 0);
    EXPECT_EQ(ui.shown.size(), 1u);
    clickRow(list(), 0);  // and again
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(start()->txt_Kenmei()->text(), QStringLiteral("A"));
}

// Printing is readied while the program is idle once a job is entered; a
// pick, which builds the navigator hidden, leaves it for later, so that the
// engineer can pick one job after another without waiting for it.
TEST_F(PickTest, PrintingIsReadiedWhenAJobIsEnteredNotWhenItIsPicked) {
    RealUi printing;
    PreparePrinting(main.get(), &printing);
    start()->opt2()->setValue(true);
    clickRow(list(), 0);
    clickRow(list(), 1);
    QTest::qWait(300);
    EXPECT_EQ(printing.printerDialog(), nullptr);
    ASSERT_TRUE(ui.shown.empty());

    QTest::mouseClick(static_cast<QWidget*>(start()->control("cmd1")), Qt::LeftButton);
    ASSERT_TRUE(visible(main->form2()));
    EXPECT_TRUE(dialogReadied(printing));
    EXPECT_TRUE(ui.shown.empty());
}

// A new job, entered without a pick, readies printing too.
TEST_F(PickTest, PrintingIsReadiedWhenANewJobIsEntered) {
    RealUi printing;
    PreparePrinting(main.get(), &printing);
    QTest::keyClicks(start()->txt_Kenmei(), "D");
    QTest::mouseClick(static_cast<QWidget*>(start()->control("cmd1")), Qt::LeftButton);
    ASSERT_TRUE(visible(main->form2()));
    EXPECT_TRUE(dialogReadied(printing));
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(PickTest, RecalculationWithNothingPickedReadsNoJob) {
    start()->opt2()->setValue(true);
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.lastText(), QStringLiteral("件名を入力又は選択してください。"));
    focusIn(list());  // where the message sends the focus
    EXPECT_TRUE(start()->txt_Kenmei()->text().isEmpty());
    EXPECT_TRUE(State().JobFilePath.isEmpty());
    EXPECT_TRUE(visible(start()));
}

TEST_F(PickTest, ADeletionThatLeavesFilesBehindSaysSo) {
    // A folder under an item file's name cannot be removed as a file.
    QDir(root->dataFile()).mkpath(QStringLiteral("B_Moya.text/x"));
    root->write("DataFile/B_Doubuti.text", "x");
    start()->opt3()->setValue(true);
    ui.answers = {MsgAnswer::Yes};
    clickRow(list(), 1);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("件名「B」の次のファイルを削除できないため、件名を削除しませんでした。どのファイルも削除していません。\nB_Moya.text\n同じ名前のフォルダがあります。"));
    EXPECT_EQ(ui.shown[1].title, QStringLiteral("エラーメッセージ"));
    // The job stays listed, whole, so that it can be deleted again.
    EXPECT_TRUE(root->exists("B"));
    EXPECT_TRUE(start()->File1()->findItems(QStringLiteral("B"), Qt::MatchExactly).size() == 1);
    EXPECT_EQ(root->bytes("DataFile/B_Doubuti.text"), "x");
}

// A file that refuses only as it is set aside for the deletion (the disk,
// not a check) stops the deletion there: what was set aside before it goes
// back, so nothing is removed and the job stays listed, whole, and the
// message names what stayed and why.
TEST_F(PickTest, ADeletionThatFailsPartwayKeepsTheJobListed) {
    root->write("DataFile/B_Moya.text", "p");
    root->write("DataFile/B_Doubuti.text", "x");
    const QString failing = root->file("DataFile/B_Doubuti.text");
    SetWriteFaultHook([&](const QString& path, WriteStep step, int) {
        if (step != WriteStep::Rename || path != failing) return true;
        errno = EIO;
        return false;
    });
    start()->opt3()->setValue(true);
    ui.answers = {MsgAnswer::Yes};
    clickRow(list(), 1);
    SetWriteFaultHook(nullptr);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("件名「B」の次のファイルを削除できないため、件名を削除しませんでした。"
                                               "どのファイルも削除していません。\nB_Doubuti.text\nディスクの読み書きに失敗しました。"));
    EXPECT_EQ(root->bytes("B"), kEmptyJob);
    EXPECT_EQ(root->bytes("DataFile/B_Moya.text"), "p");
    EXPECT_EQ(root->bytes("DataFile/B_Doubuti.text"), "x");
    EXPECT_EQ(QDir(root->dataFile()).entryList(QDir::Files), QStringList({"B_Doubuti.text", "B_Moya.text"}));
    EXPECT_TRUE(start()->File1()->findItems(QStringLiteral("B"), Qt::MatchExactly).size() == 1);
}

TEST(DataRoot, ArgumentsNameTheFolder) {
    struct Row {
        QStringList args;
        bool ok;
        QString root;  // empty: the user's data folder
    };
    // Only read as names: nothing is made or touched.
    QTemporaryDir scratch;
    const QString x = QDir(scratch.path()).filePath(QStringLiteral("x")),
                  y = QDir(scratch.path()).filePath(QStringLiteral("y"));
    const QString abs = QDir(QStringLiteral("jobs")).absolutePath();
    const Row rows[] = {
        {{"vardenel"}, true, {}},
        {{"vardenel", "--data", x}, true, x},
        {{"vardenel", "--data=" + y}, true, y},
        {{"vardenel", "--data", "jobs"}, true, abs},
        {{"vardenel", "--data"}, false, {}},
        {{"vardenel", "--data="}, false, {}},
        {{"vardenel", "--date", x}, false, {}},
    };
    for (const Row& r : rows) {
        QString root, error;
        const bool ok = DataRootFromArguments(r.args, &root, &error);
        EXPECT_EQ(ok, r.ok) << r.args.join(' ').toStdString();
        if (!ok) {
            EXPECT_FALSE(error.isEmpty());
            continue;
        }
        const QString want = r.root.isEmpty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                 : r.root;
        EXPECT_EQ(root, QDir(want).absolutePath()) << r.args.join(' ').toStdString();
        EXPECT_NE(root, QDir(QCoreApplication::applicationDirPath()).absolutePath());
    }
}

TEST(DataRoot, IsMadeOnFirstUseAndNeverTheExecutablesFolder) {
    QTemporaryDir tmp;
    const QString nested = QDir(tmp.path()).filePath(QStringLiteral("a/b"));
    QString error;
    ASSERT_TRUE(UseDataRoot(nested, &error)) << error.toStdString();
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_EQ(State().ProgramFolder, nested);
    EXPECT_EQ(DataFileFolder(), QDir(nested).filePath(QStringLiteral("DataFile")));

    // A file at the folder's name, or above it, is named as a file, and
    // nothing is made. Paths are shown in the system's form: with
    // backslashes on Windows, where Qt has them with "/".
    State() = AppState{};
    const auto shown = [](QString path) { return kLinux ? path : path.replace(QLatin1Char('/'), QLatin1Char('\\')); };
    const QString file = QDir(tmp.path()).filePath(QStringLiteral("file"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString sub = file + QStringLiteral("/sub");
    struct Row {
        QString root;
        bool japanese;
        QString message;
    };
    const Row rows[] = {
        {file, true, QStringLiteral("データフォルダ「%1」はフォルダではなくファイルです。").arg(shown(file))},
        {file, false, QStringLiteral("the data folder %1 is a file, not a folder.").arg(shown(file))},
        {sub, true,
         QStringLiteral("データフォルダ「%1」を作成できませんでした。「%2」はフォルダではなくファイルです。").arg(shown(sub), shown(file))},
        {sub + QStringLiteral("/deeper"), false,
         QStringLiteral("cannot make the data folder %1: %2 is a file, not a folder.")
             .arg(shown(sub + QStringLiteral("/deeper")), shown(file))},
    };
    for (const Row& r : rows) {
        error.clear();
        EXPECT_FALSE(UseDataRoot(r.root, &error, r.japanese));
        EXPECT_EQ(error, r.message);
        if (!kLinux) {
            EXPECT_FALSE(error.contains(QLatin1Char('/'))) << error.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(State().ProgramFolder.isEmpty());
    State() = AppState{};
}

// A data folder that cannot be made says why, where that can be told, and
// what to do, in each language: a drive or network share that is not there
// (Windows' paths), a folder above it that takes no new folder; and else
// what to do alone. Nothing is made anywhere.
TEST(DataRoot, AFolderThatCannotBeMadeSaysWhyAndWhatToDo) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const auto shown = [](const QString& path) { return QDir::toNativeSeparators(path); };
    // A drive letter no drive has, where paths have drives.
    QString drive;
    for (char letter = 'Q'; letter <= 'Y' && drive.isEmpty(); ++letter)
        if (!QFileInfo(QStringLiteral("%1:/").arg(QLatin1Char(letter))).exists()) drive = QStringLiteral("%1:").arg(QLatin1Char(letter));
    const bool drives = QDir::isAbsolutePath(QStringLiteral("Q:/jobs"));
    const bool shares = QDir::cleanPath(QStringLiteral("//server/share")).startsWith(QLatin1String("//"));
    const QString share = QStringLiteral("//vardenel-no-such-host/jobs");
    // A folder that takes no new folder (immutable, which stops root too).
    const QString closed = QDir(tmp.path()).filePath(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkpath(closed));
    const bool closable = SetFileAttribute(closed, FS_IMMUTABLE_FL, true);
    struct Row {
        bool possible;
        QString root;
        QString japanese, english;
    };
    const Row rows[] = {
        {drives && !drive.isEmpty(), drive + QStringLiteral("/jobs"),
         QStringLiteral("データフォルダ「%1\\jobs」を作成できませんでした。ドライブ「%1」が見つかりません。"
                        "ディスクやネットワークドライブをつないでから起動し直すか、--data で別のフォルダを指定して起動し直してください。")
             .arg(drive),
         QStringLiteral("cannot make the data folder %1\\jobs: the drive %1 cannot be found. Connect the disk or network "
                        "drive and start again, or name another folder with --data.")
             .arg(drive)},
        {shares, share + QStringLiteral("/a"),
         QStringLiteral("データフォルダ「%1\\a」を作成できませんでした。ネットワークの場所「%1」に接続できません。"
                        "ネットワークにつないでから起動し直すか、--data で別のフォルダを指定して起動し直してください。")
             .arg(shown(share)),
         QStringLiteral("cannot make the data folder %1\\a: the network location %1 cannot be reached. Connect to the "
                        "network and start again, or name another folder with --data.")
             .arg(shown(share))},
        {closable, closed + QStringLiteral("/jobs/a"),
         QStringLiteral("データフォルダ「%1」を作成できませんでした。フォルダ「%2」に書き込めないため、その中にフォルダを作成できません。"
                        "--data で書き込めるフォルダを指定して起動し直してください。")
             .arg(shown(closed + QStringLiteral("/jobs/a")), shown(closed)),
         QStringLiteral("cannot make the data folder %1: the folder %2 cannot be written. Name a folder that can be "
                        "written with --data.")
             .arg(shown(closed + QStringLiteral("/jobs/a")), shown(closed))},
    };
    int tried = 0;
    for (const Row& r : rows) {
        if (!r.possible) continue;
        SCOPED_TRACE(r.root.toStdString());
        ++tried;
        State() = AppState{};
        QString error;
        EXPECT_FALSE(UseDataRoot(r.root, &error, true));
        EXPECT_EQ(error, r.japanese);
        EXPECT_FALSE(UseDataRoot(r.root, &error, false));
        EXPECT_EQ(error, r.english);
        EXPECT_FALSE(QFileInfo::exists(r.root));
        EXPECT_TRUE(State().ProgramFolder.isEmpty());
    }
    // Where the cause cannot be told: what to do, alone.
    EXPECT_EQ(DataFolderNotMade(QStringLiteral("/d")),
              QStringLiteral("データフォルダ「%1」を作成できませんでした。--data で別のフォルダを指定して起動し直してください。")
                  .arg(shown(QStringLiteral("/d"))));
    if (closable) SetFileAttribute(closed, FS_IMMUTABLE_FL, false);
    State() = AppState{};
    if (tried == 0) GTEST_SKIP() << "no drive, share or closed folder can be had here";
}

TEST_F(ShellTest, VersionBoxClosesOnEnterAndIsCentredOnTheScreen) {
    Form22 box(main.get());
    box.show();
    const QRect screen = box.screen()->availableGeometry();
    EXPECT_LE((box.geometry().center() - screen.center()).manhattanLength(), 4);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(ShellTest, WindowsCarryTheProgramsIconAndTheStartFrameIsTwoWide) {
    EXPECT_FALSE(main->windowIcon().isNull());
    EXPECT_EQ(start()->findChild<QFrame*>("Shape1")->lineWidth(), 2);
}

TEST(Translations, QtsOwnButtonsSpeakJapanese) {
    ASSERT_TRUE(InstallJapaneseTranslations(QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

namespace {

// The test program started again to run the program itself (see
// ProgramStarted.ShowsCharacters): the data folder.
constexpr char kProgramStartedVariable[] = "VARDENEL_PROGRAM_STARTED";

// A letter of a script no font of the machine has, or 0.
char32_t LetterNoFontDraws() {
    for (const char32_t c : {U'\u1892', U'\uA80E', U'\U00011A00', U'\U00016A40', U'\U0001E900'})
        if (QChar::isLetter(c) && !SomeFontDraws(c)) return c;
    return 0;
}

}  // namespace

// Run by the test below in a process of its own: the program from its start,
// saying how a message shows a letter no font draws and a kanji.
TEST(ProgramStarted, ShowsCharacters) {
    const QString data = qEnvironmentVariable(kProgramStartedVariable);
    if (data.isEmpty()) GTEST_SKIP() << "run by the test of the program's start";
    const char32_t c = LetterNoFontDraws();
    std::printf("@@before\t%s\n", ShownCharacter(c).toUtf8().constData());
    const CommandLineAnswer line = ReadCommandLine({QStringLiteral("vardenel"), QStringLiteral("--data"), data}, true);
    const int rc = ProgramMain(*qobject_cast<QApplication*>(QCoreApplication::instance()), line, [c](MDIForm1&) {
        std::printf("@@started\t%s\t%s\n", ShownCharacter(c).toUtf8().constData(), ShownCharacter(U'漢').toUtf8().constData());
        std::fflush(stdout);
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    });
    std::fflush(stdout);
    EXPECT_EQ(rc, 0);
}

// Started, the program shows a character no font draws by its code in every
// message, never as an empty box; one a font draws as it is.
TEST(ProgramStart, MessagesShowWhatNoFontDrawsByItsCode) {
    const char32_t c = LetterNoFontDraws();
    if (!c) GTEST_SKIP() << "every letter tried has a font on this machine";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* gtest :
         {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(gtest));
    env.insert(QString::fromLatin1(kProgramStartedVariable), QDir(scratch.path()).filePath(QStringLiteral("data")));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProgramStarted.ShowsCharacters")});
    ASSERT_TRUE(p.waitForFinished(kPatienceMs));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
    const QString code = QStringLiteral("［U+%1］").arg(QString::number(uint(c), 16).toUpper());
    // Before the program's start, nothing says what the fonts draw.
    EXPECT_TRUE(out.contains(QStringLiteral("@@before\t") + QString::fromUcs4(&c, 1) + '\n')) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("@@started\t") + code + QStringLiteral("\t漢\n"))) << out.toStdString();
}
