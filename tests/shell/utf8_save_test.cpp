// A job's file an editor saved again in UTF-8, with captions whose UTF-8
// bytes are also CP932, is refused on every path that reads it once the
// engineer takes it for UTF-8, and its bytes are kept. Captions whose
// Shift_JIS bytes are UTF-8 too are stored, read back as typed and stored
// into again; a job of them another window wrote opens as the engineer
// decides, seeing both readings.
#include <QAction>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cerrno>
#include "support/file_calls.h"
#include "support/linux_only.h"
#include <cstdio>
#include <utility>
#include <QFile>
#include <map>
#include <set>
#include <QRegularExpression>


#include "common/cp932.h"
#include "common/recording_surface.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "job/file_guard.h"
#include "job/file_messages.h"
#include "job/job_file.h"
#include "job/job_lock.h"
#include "job/own_files.h"
#include "file_attribute.h"
#include "support/road.h"
#include "test_form_shell.h"
#include "support/patience.h"

namespace {

const QString kWayOut = QStringLiteral(
    "このファイルを Shift_JIS（CP932）、改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、"
    "件名を開き直してください。それまでは計算結果の保存も削除もできません。\n"
    "ファイルを別の場所に移したり削除したりすると、保存したケースが失われます。");
const QString kUtf8 = QStringLiteral("文字コードが UTF-8 になっています。\n");
// These captions saved as UTF-8 are CP932 too: the engineer who took them
// for UTF-8 is told what to do where the file is Shift_JIS after all.
const QString kLookalike = QStringLiteral(
    "\nShift_JIS（CP932）で保存したファイルのときは、件名を開き直して、文字コードを尋ねられたら「はい」をクリックしてください。");

// After a refused store or delete, what the engineer is told to do ends with
// that command pressed again, which keeps what was typed.
QString pressAgain(QString text, const char* command) {
    return text.replace(QStringLiteral("件名を開き直してください。"),
                        QStringLiteral("もう一度「%1」をクリックしてください。").arg(QString::fromUtf8(command)));
}

}  // namespace

class Utf8SaveTest : public TestFormShellTest {
protected:
    // Every file of the program folder with its bytes.
    std::map<QString, QByteArray> folder() const {
        std::map<QString, QByteArray> files;
        QDirIterator it(root->path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[QDir(root->path()).relativeFilePath(path)] = root->bytes(QDir(root->path()).relativeFilePath(path));
        }
        return files;
    }
    bool said(const QString& text) const {
        for (size_t i = 0; i < ui.shown.size(); ++i)
            if (ui.shown[i].text == text) return true;
        return false;
    }
    // What the program started again shows and says, in a process of its
    // own on this data folder: each job picked in turn, its item chosen.
    struct StartedAgain {
        bool ran = false;
        QStringList shows;  // a line a job: its name, then each slot's caption (none where it did not open)
        QStringList said;   // every message, its line ends as "\n"
        int asked = 0;      // how many of them asked how to read a file
    };
    // A job "?J": J picked and entered, then its answers taken back from the
    // menu; "!J": a case stored in its second slot. readOnly: the data folder
    // takes no note of an answer.
    StartedAgain startAgain(const QStringList& jobs, ItemId item, bool answerShiftJis, bool readOnly = false) const;
};

// The test program started again to be the program started again (see
// StartedAgainTest): the folder, the answer, the item and the jobs, a line each.
constexpr char kStartedAgainVariable[] = "VARDENEL_STARTED_AGAIN";
constexpr char kStartedReadOnlyVariable[] = "VARDENEL_STARTED_AGAIN_READ_ONLY";

Utf8SaveTest::StartedAgain Utf8SaveTest::startAgain(const QStringList& jobs, ItemId item, bool answerShiftJis,
                                                    bool readOnly) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The one test, whole, whatever share of the tests this process runs.
    for (const char* gtest : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_OUTPUT", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(gtest));
    env.insert(QString::fromLatin1(kStartedAgainVariable),
               (QStringList{root->path(), answerShiftJis ? "yes" : "no", QString::number(int(item))} + jobs).join('\n'));
    if (readOnly) env.insert(QString::fromLatin1(kStartedReadOnlyVariable), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StartedAgainTest.PicksEachJob")});
    StartedAgain out;
    out.ran = p.waitForFinished(kPatienceMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QStringLiteral("@@shows\t"))) out.shows << line.mid(8);
        if (line.startsWith(QStringLiteral("@@said\t"))) out.said << line.mid(7);
        if (line.startsWith(QStringLiteral("@@asked"))) ++out.asked;
    }
    return out;
}

// The program started again by a test, on that test's data folder: each job
// picked and entered, its item chosen, and what that showed and said written
// out for the test to read. Skipped when not started so.
class StartedAgainTest : public Utf8SaveTest {
protected:
    void SetUp() override {
        Utf8SaveTest::SetUp();
        RegisterItemForm(ItemId::Kobari, [](QWidget* p) { return new TestItemForm(ItemId::Kobari, p); });
    }
};

TEST_F(StartedAgainTest, PicksEachJob) {
    const QStringList asked = qEnvironmentVariable(kStartedAgainVariable).split('\n');
    if (asked.size() < 3) GTEST_SKIP() << "run by the tests that start the program again";
    // A new start of the program on that folder.
    main.reset();
    State() = AppState{};
    ResetJobState();
    State().ProgramFolder = State().CurrentFolder = asked[0];
    main = std::make_unique<MDIForm1>();
    main->previews().previews().setPageMetricsSource(A4PageMetrics);
    main->Load();
    // Over the test forms, as the window it replaces.
    RegisterTestForms();
    RegisterItemForm(ItemId::Kobari, [](QWidget* p) { return new TestItemForm(ItemId::Kobari, p); });
    // As a folder on a read-only disk: no job's own-files file can be made.
    if (qEnvironmentVariableIsSet(kStartedReadOnlyVariable))
        SetWriteFaultHook([](const QString& path, WriteStep step, int) {
            const QString name = QFileInfo(path).fileName();
            if (step != WriteStep::Open || !name.startsWith(QLatin1Char('.')) || !name.contains(QLatin1String(".own-files")))
                return true;
            errno = EROFS;
            return false;
        });
    const ItemId item = ItemId(asked[2].toInt());
    for (QString job : asked.mid(3)) {
        const bool takeBack = job.startsWith(QLatin1Char('?'));
        const bool stores = job.startsWith(QLatin1Char('!'));
        if (takeBack || stores) job.remove(0, 1);
        if (asked[1] == QLatin1String("yes")) ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
        pickAndEnter(job);
        if (takeBack) {
            QAction* askAgain = main->menuAction(QStringLiteral("Men_FAsk"));
            emit qobject_cast<QMenu*>(askAgain->parent())->aboutToShow();
            if (askAgain->isEnabled()) askAgain->trigger();
        }
        QStringList shows{job};
        if (main->hasForm2()) {
            TestItemForm* f = choose(item);
            if (stores) storeCase(f, "2", "槇山", "0.7");
            for (int n = 1; n <= Item(item).caseSlots; ++n) shows << f->slotOption(n)->text();
        }
        for (size_t i = 0; i < ui.shown.size(); ++i) {
            if (AsksHowToRead(ui.shown[i])) std::printf("@@asked\n");
            std::printf("@@said\t%s\n", QString(ui.shown[i].text).replace('\n', QStringLiteral("\\n")).toUtf8().constData());
        }
        std::printf("@@shows\t%s\n", shows.join('\t').toUtf8().constData());
        ui.shown.clear();
        ui.answers.clear();
        main->FileNew();
    }
    std::fflush(stdout);
}

// A job this program wrote, whose captions read as UTF-8 too, opens in every
// later start without a question, also where its last command was a case's
// 削除. One an earlier version wrote is asked about once: answered
// Shift_JIS, no later start asks again. An editor's UTF-8 save of it is asked
// about again, never read silently.
TEST_F(Utf8SaveTest, AJobOfItsOwnOpensInALaterStartWithoutAQuestion) {
    enterNewJob("L");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "ﾄｲﾚ手摺", "0.5");
    storeCase(f, "2", "驫木邸", "0.6");
    storeCase(f, "3", "X1", "0.7");
    storeCase(f, "4", "槇山", "0.8");
    f->slotOption(4)->button()->click();
    f->cmd("cmd_E")->click();
    ASSERT_EQ(f->slotOption(4)->text(), QString());
    ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    main->FileNew();
    ASSERT_EQ(EncodingOf(root->bytes("L")), TextEncoding::Either);
    ASSERT_EQ(EncodingOf(root->bytes("DataFile/L_Moya.text")), TextEncoding::Either);
    const QString captions = QStringLiteral("ﾄｲﾚ手摺\t驫木邸\tX1");

    StartedAgain again = startAgain({"L", "L"}, ItemId::Moya, false);
    ASSERT_TRUE(again.ran);
    EXPECT_TRUE(again.said.isEmpty()) << again.said.join('\n').toStdString();
    ASSERT_EQ(again.shows.size(), 2);
    for (const QString& shows : again.shows) EXPECT_TRUE(shows.startsWith("L\t" + captions)) << shows.toStdString();

    // The same bytes as an earlier version left them: nothing knows them.
    root->write("K", root->bytes("L"));
    root->write("DataFile/K_Moya.text", root->bytes("DataFile/L_Moya.text"));
    again = startAgain({"K"}, ItemId::Moya, true);
    ASSERT_TRUE(again.ran);
    EXPECT_EQ(again.asked, 2) << again.said.join('\n').toStdString();
    EXPECT_EQ(again.said.size(), 2);
    ASSERT_EQ(again.shows.size(), 1);
    EXPECT_TRUE(again.shows[0].startsWith("K\t" + captions)) << again.shows[0].toStdString();
    for (int start = 0; start < 2; ++start) {
        again = startAgain({"K"}, ItemId::Moya, false);
        EXPECT_TRUE(again.said.isEmpty()) << again.said.join('\n').toStdString();
        ASSERT_EQ(again.shows.size(), 1);
        EXPECT_TRUE(again.shows[0].startsWith("K\t" + captions)) << again.shows[0].toStdString();
    }

    // Saved again as UTF-8 in an editor: not the program's bytes.
    for (const char* rel : {"K", "DataFile/K_Moya.text"}) {
        SCOPED_TRACE(rel);
        const QByteArray before = root->bytes(rel);
        root->write(rel, DecodeCp932(before).value().toUtf8());
        again = startAgain({"K"}, ItemId::Moya, false);
        // Asked about, or refused as UTF-8 where its bytes tell.
        EXPECT_TRUE(again.asked == 1 || again.said.join('\n').contains(QStringLiteral("文字コードが UTF-8 になっています。")))
            << again.said.join('\n').toStdString();
        ASSERT_EQ(again.shows.size(), 1);
        // The job file refused, the job does not open.
        EXPECT_EQ(again.shows[0].contains(captions), rel != QLatin1String("K")) << again.shows[0].toStdString();
        root->write(rel, before);
    }
}

TEST_F(Utf8SaveTest, AFileSavedAsUtf8IsRefusedOnEveryPathThatReadsItAndKept) {
    enum class Path { Pick, SlotClick, Store, Delete, Print, PrintAll };
    struct Row {
        const char* name;
        bool jobFile;  // else the item file
        Path path;
    };
    // The job file is read at the pick, and again when a store or delete
    // finds it changed; the item file on every path.
    const Row rows[] = {
        {"job file / pick", true, Path::Pick},      {"job file / store", true, Path::Store},
        {"job file / delete", true, Path::Delete},  {"item file / pick", false, Path::Pick},
        {"item file / slot click", false, Path::SlotClick}, {"item file / store", false, Path::Store},
        {"item file / delete", false, Path::Delete}, {"item file / print", false, Path::Print},
        {"item file / print-all", false, Path::PrintAll},
    };
    int n = 0;
    // As re-saved, and with a character CP932 lacks typed beside a caption
    // (in CP932, "2m²" reads as "2mﾂｲ", "𠮷" as a user-defined character and
    // "ｮｷ": the file stays CP932 too).
    // The message names what CP932 lacks: no editor saves it back as it is.
    struct Typed {
        const char* text;
        const char* lacks;
    };
    const Typed typings[] = {{"A工場", ""},      {"A工場 2m²", "²"}, {"A工場10㎥", "㎥"}, {"A工場⑴", "⑴"},
                             {"㉑A工場", "㉑"}, {"𠮷A工場", "𠮷"},   {"A工場é", "é"}};
    for (const Typed& t : typings)
    for (const Row& r : rows) {
        const char* typed = t.text;
        SCOPED_TRACE(std::string(r.name) + " / " + typed);
        const QString job = QStringLiteral("U%1").arg(++n);
        const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
        main->FileNew();
        ui.shown.clear();
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Moya);
        storeCase(f, "1", "B通り", "0.5");
        storeCase(f, "2", "北面", "0.6");
        storeCase(f, "3", "倉庫", "0.7");
        storeCase(f, "4", "A工場", "0.8");
        ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
        if (r.path == Path::Pick) main->FileNew();

        const QString rel = r.jobFile ? job : itemRel;
        const QByteArray saved = DecodeCp932(root->bytes(rel)).value().toUtf8().replace("A工場", typed);
        ASSERT_TRUE(saved.contains(typed));
        // Read as CP932, these bytes are a sound file too.
        ASSERT_TRUE(DecodeCp932(saved).has_value());
        root->write(rel, saved);
        const QByteArray jobBytes = root->bytes(job), itemBytes = root->bytes(itemRel);
        // A store or delete reads the job file again and stays on the job.
        const QString readRefusal =
            (!r.jobFile ? QStringLiteral("計算データのファイル「%1_Moya.text」を読み込めませんでした。\n").arg(job)
             // Taken for UTF-8 at the question, the pick's 計　算 says so once.
             : r.path == Path::Pick
                 ? QStringLiteral("「%1」は件名のファイルとして読み込めなかったため、開けません。\n").arg(job)
                 : QStringLiteral("件名のファイル「%1」を読み込み直せませんでした。"
                                  "入力した値とケースは、このウィンドウにそのまま残しています。\n")
                       .arg(job)) +
            [&] {
                const QString said =
                    kUtf8 +
                    (*t.lacks ? QStringLiteral("「%1」は Shift_JIS（CP932）にない文字です。"
                                               "Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。\n")
                                    .arg(QString::fromUtf8(t.lacks))
                              : QString()) +
                    kWayOut + kLookalike;
                return r.path == Path::Store    ? pressAgain(said, "計算結果の保存")
                       : r.path == Path::Delete ? pressAgain(said, "削除")
                                                : said;
            }();
        ui.shown.clear();

        switch (r.path) {
            case Path::Pick:
                pickAndEnter(job);
                if (!r.jobFile) f = choose(ItemId::Moya);
                break;
            case Path::SlotClick: f->slotOption(1)->button()->click(); break;
            case Path::Store:
                typeCase(f, "5", "南面", "0.9");
                f->cmd("cmd_H")->click();
                break;
            case Path::Delete:
                // Of the last case stored, which stays selected.
                f->cmd("cmd_E")->click();
                break;
            case Path::Print:
            case Path::PrintAll:
                ui.printer = [] { return std::make_unique<RecordingSurface>(); };
                f->PrintSheets(r.path == Path::PrintAll);
                ui.printer = nullptr;
                break;
        }
        QCoreApplication::processEvents();
        // A print prints nothing of the item and says so first.
        const bool print = r.path == Path::Print || r.path == Path::PrintAll;
        EXPECT_TRUE(said((print ? QStringLiteral("「母屋」の計算書は印刷しませんでした。\n") : QString()) + readRefusal))
            << ui.lastText().toStdString();
        if (print) {
            EXPECT_EQ(ui.printerDialogs, 0);
        }
        EXPECT_EQ(root->bytes(job), jobBytes);
        EXPECT_EQ(root->bytes(itemRel), itemBytes);
        if (r.jobFile) {
            // A pick opens nothing; a store or delete keeps the window on the job.
            EXPECT_EQ(main->hasForm2(), r.path != Path::Pick);
            continue;
        }
        // The item file stays refused: the next store says so and writes nothing.
        ASSERT_TRUE(main->hasItemForm(ItemId::Moya));
        if (!f->hasResult()) typeCase(f, "5", "南面", "0.9");
        ui.shown.clear();
        f->cmd("cmd_H")->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.lastText(), QStringLiteral("計算データのファイル「%1_Moya.text」は読み込めなかったファイルのため、"
                                                "内容を失わないよう保存しませんでした。\n")
                                         .arg(job) +
                                     pressAgain(kWayOut, "計算結果の保存"));
        EXPECT_EQ(root->bytes(job), jobBytes);
        EXPECT_EQ(root->bytes(itemRel), itemBytes);
    }
}

// A Shift_JIS job another window wrote, whose captions read as UTF-8 too
// ("ﾄｲﾚ手摺" is "Ĳڎ萠", "驫木邸" is "銖ؓ@"), shows the engineer both readings.
// Taken for UTF-8, it is refused, saying what to do where it is Shift_JIS
// after all; done so (opened again, answered Shift_JIS) it opens with its
// captions as typed, and takes the next case.
TEST_F(Utf8SaveTest, AShiftJisJobThatReadsAsUtf8TooOpensAsTheEngineerDecides) {
    enterNewJob("L");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "ﾄｲﾚ手摺", "0.5");
    storeCase(f, "2", "驫木邸", "0.6");
    ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    main->FileNew();
    // The same bytes under another job's names: no file this window took.
    root->write("K", root->bytes("L"));
    root->write("DataFile/K_Moya.text", root->bytes("DataFile/L_Moya.text"));
    ASSERT_EQ(EncodingOf(root->bytes("K")), TextEncoding::Either);
    const QChar l(0x2066), p(0x2069);
    const QString readings = QStringLiteral("Shift_JIS（CP932）で読むと　｜　UTF-8 で読むと\n"
                                            "「%1ﾄｲﾚ手摺%2」　｜　「%1Ĳڎ萠%2」\n"
                                            "「%1驫木邸%2」　｜　「%1銖［U+0613］@%2」\n")
                                 .arg(l)
                                 .arg(p);
    ui.shown.clear();
    pickAndEnter("K");
    // Asked once; taken for UTF-8 there, the 計　算 says once why it did not open.
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
    EXPECT_TRUE(ui.shown[0].text.startsWith(QStringLiteral("件名のファイル「K」は、"))) << ui.shown[0].text.toStdString();
    EXPECT_TRUE(ui.shown[0].text.contains(readings)) << ui.shown[0].text.toStdString();
    // Taken for UTF-8, the characters that reading holds are named as the
    // question named them; one nobody can see or type is not to be replaced.
    const QString why = kUtf8 +
                        QStringLiteral("「Ĳ」「ڎ」は Shift_JIS（CP932）にない文字です。"
                                       "Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。\n"
                                       "「［U+0613］」は Shift_JIS（CP932）にない文字で、表示も入力もできないため、"
                                       "ほかの文字に置き換えられません。このような文字が現れるのは、ほとんどの場合、"
                                       "Shift_JIS（CP932）で保存したファイルを UTF-8 として読んだときです。\n") +
                        kWayOut + kLookalike;
    EXPECT_EQ(ui.shown[1].text, QStringLiteral("「K」は件名のファイルとして読み込めなかったため、開けません。\n") + why);
    EXPECT_FALSE(main->hasForm2());
    // Passed over again in the list, the job is asked about again at each pick.
    ui.shown.clear();
    pick("L");
    pick("K");
    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));

    // As the message says: opened again, and answered Shift_JIS (the item
    // file too, when its window is chosen).
    ui.shown.clear();
    ui.answers = {MsgAnswer::Yes};
    pickAndEnter("K");
    ASSERT_TRUE(main->hasForm2()) << allSaid().toStdString();
    ui.answers = {MsgAnswer::Yes};
    f = choose(ItemId::Moya);
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]) && AsksHowToRead(ui.shown[1]));
    EXPECT_TRUE(ui.shown[1].text.startsWith(QStringLiteral("計算データのファイル「K_Moya.text」は、")));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("ﾄｲﾚ手摺"));
    EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("驫木邸"));
    f->slotOption(2)->button()->click();
    EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("驫木邸"));
    ui.shown.clear();
    storeCase(f, "3", "北面", "0.7");
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    const QString now = DecodeCp932(root->bytes("K")).value();
    EXPECT_TRUE(now.contains(QStringLiteral("ﾄｲﾚ手摺\r\n驫木邸\r\n北面\r\n"))) << now.toStdString();

    // The choice holds for the window while the file is as it was: the job
    // opened again asks nothing.
    main->FileNew();
    ui.shown.clear();
    pickAndEnter("K");
    choose(ItemId::Moya);
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
}

namespace {

// The characters a message shows by their codes ("［U+0613］").
std::set<char32_t> CodesShown(const QString& text) {
    std::set<char32_t> codes;
    static const QRegularExpression code(QStringLiteral("［U\\+([0-9A-F]{4,6})］"));
    for (auto it = code.globalMatch(text); it.hasNext();) codes.insert(char32_t(it.next().captured(1).toUInt(nullptr, 16)));
    return codes;
}

// Those of codes a message names bare, as nobody can see them.
QString NamedBare(const QString& text, const std::set<char32_t>& codes) {
    QString bare;
    for (const char32_t c : text.toUcs4())
        if (codes.count(c)) bare += QStringLiteral("［U+%1］").arg(uint(c), 4, 16, QLatin1Char('0'));
    return bare;
}

}  // namespace

// After いいえ, no later message of the pick names bare a character the
// question showed by its code, whichever file it was about; an item file's
// refusal is said once, not again at each slot click or choice of the item,
// until the job is picked again, which asks again.
TEST_F(Utf8SaveTest, AfterNoEveryMessageOfThePickNamesCharactersAsTheQuestionDidAndOnce) {
    enterNewJob("L");
    TestItemForm* f = choose(ItemId::Moya);
    // In Shift_JIS, "驫木邸" reads as UTF-8 "銖", U+0613 (a mark), "@".
    storeCase(f, "1", "ﾄｲﾚ手摺", "0.5");
    storeCase(f, "2", "驫木邸", "0.6");
    ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    main->FileNew();
    root->write("K", root->bytes("L"));
    root->write("DataFile/K_Moya.text", root->bytes("DataFile/L_Moya.text"));
    // Every message from the question on, none naming bare what it showed by code.
    auto saidAfterQuestion = [&](const char* where, size_t question) {
        SCOPED_TRACE(where);
        ASSERT_LT(question, ui.shown.size());
        ASSERT_TRUE(AsksHowToRead(ui.shown[question])) << allSaid().toStdString();
        const std::set<char32_t> codes = CodesShown(ui.shown[question].text);
        EXPECT_TRUE(codes.count(0x0613)) << ui.shown[question].text.toStdString();
        for (size_t i = question + 1; i < ui.shown.size(); ++i) {
            EXPECT_EQ(NamedBare(ui.shown[i].text, codes), QString()) << ui.shown[i].text.toStdString();
            EXPECT_TRUE(ui.shown[i].text.contains(QStringLiteral("「［U+0613］」は Shift_JIS（CP932）にない文字で")))
                << ui.shown[i].text.toStdString();
        }
    };

    // The job file: the pick's 計　算, and 計　算 pressed again.
    ui.shown.clear();
    pickAndEnter("K");
    start()->Calculate();
    ASSERT_EQ(ui.shown.size(), 3u) << allSaid().toStdString();
    saidAfterQuestion("job file", 0);
    EXPECT_EQ(ui.shown[2].text, ui.shown[1].text);
    ASSERT_FALSE(main->hasForm2());

    // The item file: said when the item is chosen, never again in this pick.
    // The job file, taken as Shift_JIS at the first pick, is not asked about
    // again in this window.
    for (const size_t question : {1, 0}) {
        SCOPED_TRACE(question);
        main->FileNew();
        ui.shown.clear();
        ui.answers = {MsgAnswer::Yes};
        if (question == 0) ui.answers = {MsgAnswer::No};
        pickAndEnter("K");
        ASSERT_TRUE(main->hasForm2()) << allSaid().toStdString();
        f = choose(ItemId::Moya);
        ASSERT_EQ(ui.shown.size(), question + 2) << allSaid().toStdString();
        saidAfterQuestion("item file", question);
        EXPECT_TRUE(ui.shown[question + 1].text.startsWith(
            QStringLiteral("計算データのファイル「K_Moya.text」を読み込めませんでした。\n")))
            << ui.shown[question + 1].text.toStdString();
        for (const int n : {1, 2, 1}) {
            f->slotOption(n)->button()->click();
            QCoreApplication::processEvents();
        }
        main->form2()->option(ItemId::Moya)->button()->click();
        f->slotOption(2)->button()->click();
        EXPECT_EQ(ui.shown.size(), question + 2) << allSaid().toStdString();
        EXPECT_EQ(f->box("txt_N")->text(), QString());
    }
}

// A job file removed while the question about it is open: whatever the
// answer, the pick says once that the file is not there.
TEST_F(Utf8SaveTest, AJobFileRemovedWhileTheQuestionIsOpenIsSaidMissingOnce) {
    enterNewJob("L");
    storeCase(choose(ItemId::Moya), "1", "ﾄｲﾚ手摺", "0.5");
    main->FileNew();
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "yes" : "no");
        const QString job = answer == MsgAnswer::Yes ? QStringLiteral("K") : QStringLiteral("M");
        root->write(job, root->bytes("L"));
        ui.whileShown = [&](const MessageRequest&) { QFile::remove(root->file(job)); };
        ui.answers = {answer};
        ui.shown.clear();
        pick(job);
        ui.whileShown = nullptr;
        start()->Calculate();
        ASSERT_FALSE(main->hasForm2());
        int missing = 0;
        for (size_t i = 0; i < ui.shown.size(); ++i) missing += ui.shown[i].text.count(QStringLiteral("ファイルがありません。"));
        EXPECT_EQ(missing, 1) << allSaid().toStdString();
        EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
        EXPECT_EQ(ui.lastText(), QStringLiteral("「%1」は件名のファイルとして読み込めなかったため、開けません。\n"
                                                "ファイルがありません。")
                                     .arg(job));
    }
    // Asked about at an earlier pick, a job file spoiled since is refused
    // at its next pick, which asks nothing, by the pick and by 計　算.
    root->write("P", root->bytes("L"));
    ui.answers = {MsgAnswer::Yes};
    pickAndEnter("P");
    ASSERT_TRUE(main->hasForm2()) << allSaid().toStdString();
    main->FileNew();
    root->write("P", "spoiled\r\n");
    ui.shown.clear();
    pickAndEnter("P");
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    EXPECT_TRUE(ui.shown[0].text.startsWith(QStringLiteral("「P」は件名のファイルとして読み込めませんでした。\n")));
}

// A job's or item's file an editor changes while the question about it is
// open (in place; in place with its times put back, on a disk of whole-second
// times with no change time of its own; or by a rename): the answer is for
// the bytes the question showed, the job opens as the file is now, and the
// next store keeps the change.
TEST_F(Utf8SaveTest, AFileChangedWhileTheQuestionIsOpenIsNeverWrittenOver) {
    SetCoarseFileTimesForTests(true);
    enterNewJob("L");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "X1", "0.5");
    storeCase(f, "2", "ﾄｲﾚ手摺", "0.6");
    main->FileNew();
    enum class Edit { InPlace, TimePutBack, ByRename };
    int n = 0;
    for (const bool jobFile : {true, false}) {
        for (const Edit edit : {Edit::InPlace, Edit::TimePutBack, Edit::ByRename}) {
            SCOPED_TRACE(std::string(jobFile ? "job file " : "item file ") +
                         (edit == Edit::InPlace ? "in place" : edit == Edit::TimePutBack ? "its time put back" : "by rename"));
            const QString job = QStringLiteral("Q%1").arg(++n);
            const QString itemRel = QStringLiteral("DataFile/%1_Moya.text").arg(job);
            root->write(job, root->bytes("L"));
            root->write(itemRel, root->bytes("DataFile/L_Moya.text"));
            const QString rel = jobFile ? job : itemRel;
            const QString path = root->file(rel);
            const QByteArray edited = root->bytes(rel).replace("X1", "X2");
            bool changed = false;
            ui.whileShown = [&](const MessageRequest& m) {
                if (!m.text.startsWith(JobFileTitle(path)) || std::exchange(changed, true)) return;
                const std::optional<FileTimes> times = TimesOf(path);
                ASSERT_TRUE(times);
                if (edit == Edit::ByRename) {
                    root->write(rel + ".new", edited);
                    ASSERT_TRUE(RenameOver(root->file(rel + ".new"), path));
                    return;
                }
                QFile out(path);
                ASSERT_TRUE(out.open(QIODevice::ReadWrite));  // the same inode
                ASSERT_EQ(out.write(edited), edited.size());
                out.close();
                if (edit == Edit::TimePutBack) {
                    ASSERT_TRUE(SetTimes(path, *times));
                }
            };
            ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Yes};
            ui.shown.clear();
            pickAndEnter(job);
            ASSERT_TRUE(main->hasForm2()) << allSaid().toStdString();
            f = choose(ItemId::Moya);
            ui.whileShown = nullptr;
            EXPECT_TRUE(changed);
            // The file changed asked about twice (before and after the change), the other once.
            EXPECT_EQ(ui.shown.size(), 3u) << allSaid().toStdString();
            ui.answers.clear();
            // The first case open as the files have it now: its caption from
            // the job file, its record from the item file.
            EXPECT_EQ(f->slotOption(1)->text(), jobFile ? QStringLiteral("X2") : QStringLiteral("X1"));
            EXPECT_EQ(f->box("txt_N")->text(), jobFile ? QStringLiteral("X1") : QStringLiteral("X2"));
            ui.shown.clear();
            storeCase(f, "3", "北面", "0.7");
            EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
            const QString now = DecodeCp932(root->bytes(job)).value();
            EXPECT_TRUE(now.contains(jobFile ? QStringLiteral("X2\r\nﾄｲﾚ手摺\r\n北面\r\n")
                                             : QStringLiteral("X1\r\nﾄｲﾚ手摺\r\n北面\r\n")))
                << now.toStdString();
            const QByteArray item = root->bytes(itemRel);
            EXPECT_EQ(item.contains("\"X2\""), !jobFile);
            EXPECT_TRUE(item.contains("\"" + EncodeCp932(QStringLiteral("北面")).value() + "\""));
            main->FileNew();
        }
    }
}

// After いいえ the pick says nothing more of that file: the question said it
// would not be read. Any other bytes refused at a later read are said for
// what they are: at the pick, the file saved again as UTF-8 before it; by
// 計　算, once, the file saved again while the question was still open.
TEST_F(Utf8SaveTest, OnlyTheBytesTakenForUtf8GoUnsaidAtThePick) {
    enterNewJob("L");
    storeCase(choose(ItemId::Moya), "1", "ﾄｲﾚ手摺", "0.5");
    main->FileNew();
    const QString refusal = QStringLiteral("「%1」は件名のファイルとして読み込めませんでした。\n") + kUtf8;
    for (const bool whileAsked : {false, true}) {
        SCOPED_TRACE(whileAsked ? "saved while the question is open" : "saved before the next pick");
        const QString job = whileAsked ? QStringLiteral("D") : QStringLiteral("S");
        root->write(job, root->bytes("L"));
        // An editor's save with a byte-order mark: UTF-8, never asked about.
        const QByteArray utf8 = "\xEF\xBB\xBF" + DecodeCp932(root->bytes(job)).value().toUtf8();
        if (whileAsked) ui.whileShown = [&](const MessageRequest&) { root->write(job, utf8); };
        ui.answers = {MsgAnswer::No};
        ui.shown.clear();
        pick(job);
        ui.whileShown = nullptr;
        ASSERT_GE(ui.shown.size(), 1u);
        EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
        if (!whileAsked) {
            EXPECT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
            root->write(job, utf8);
            pick("L");
            ui.shown.clear();
            pick(job);
        }
        // Asked just then, the pick leaves the refusal to 計　算, as after
        // いいえ: said once, for the bytes as they are now.
        if (whileAsked) {
            EXPECT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
            start()->Calculate();
        }
        // The refusal last, and alone after the question.
        ASSERT_EQ(ui.shown.size(), whileAsked ? 2u : 1u) << allSaid().toStdString();
        const QString said = ui.shown.back().text;
        const QString refused = whileAsked ? QStringLiteral("「%1」は件名のファイルとして読み込めなかったため、開けません。\n") + kUtf8
                                           : refusal;
        EXPECT_TRUE(said.startsWith(refused.arg(job))) << said.toStdString();
        EXPECT_FALSE(said.contains(kLookalike));
        EXPECT_EQ(root->bytes(job), utf8);
    }
}

// An item file saved as UTF-8 whose only text beyond ASCII is a character
// CP932 lacks ("GL⑴") reads as CP932 too; taken for UTF-8, the item's cases
// can be neither stored nor deleted, and the store says so, writes nothing
// and keeps the typed case. Done as the message says (the character
// replaced, the file saved back in Shift_JIS, the store pressed again), the
// case is stored.
TEST_F(Utf8SaveTest, AStoreNeverWritesACp932LineIntoAFileThatIsUtf8) {
    const QString itemRel = QStringLiteral("DataFile/H_Moya.text");
    enterNewJob("H");
    storeCase(choose(ItemId::Moya), "1", "GL1", "0.5");
    main->FileNew();
    root->write(itemRel, root->bytes(itemRel).replace("GL1", "GL\xE2\x91\xB4"));
    ui.shown.clear();
    pickAndEnter("H");
    TestItemForm* f = choose(ItemId::Moya);
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
    const auto before = folder();
    typeCase(f, "2", "南面", "0.6");
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    EXPECT_EQ(ui.lastText(), QStringLiteral("計算データのファイル「H_Moya.text」は読み込めなかったファイルのため、"
                                            "内容を失わないよう保存しませんでした。\n") +
                                 pressAgain(kWayOut, "計算結果の保存"));
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(f->slotOption(2)->text(), QString());
    EXPECT_TRUE(f->hasResult());
    EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("南面"));

    // "⑴" replaced and the file saved back in Shift_JIS, as the refusal
    // advises: the window never read the file, so the press reads it first
    // and stores, the case the file holds kept as saved.
    const QByteArray saved =
        EncodeCp932(QString::fromUtf8(root->bytes(itemRel)).replace(QStringLiteral("⑴"), QStringLiteral("(1)"))).value();
    root->write(itemRel, saved);
    ui.shown.clear();
    f->cmd("cmd_H")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    EXPECT_EQ(f->slotOption(2)->text(), QStringLiteral("南面"));
    const QStringList lines = DecodeCp932(root->bytes(itemRel)).value().split(QStringLiteral("\r\n"));
    const QStringList savedLines = DecodeCp932(saved).value().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), savedLines.size());
    EXPECT_EQ(lines[0], savedLines[0]);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"2\",\"南面\","))) << lines[1].toStdString();
    for (int i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i], savedLines[i]) << i;
}

// A Shift_JIS job file whose captions all line up as UTF-8 of two-byte
// characters ("ﾆｼ" reads as "Ƽ") cannot be told from a UTF-8 save of such
// characters ("GL±0" is "GLﾂｱ0"): it is taken as the Shift_JIS it most
// likely is, and a store that adds a caption that does not line up goes
// through at once, the earlier captions kept byte for byte.
TEST_F(Utf8SaveTest, AShiftJisFileOfHalfWidthKanaThatLooksUtf8TakesANewCaption) {
    enterNewJob("K");
    TestItemForm* f = choose(ItemId::Moya);
    // The full-width numbers keep the item file from lining up.
    storeCase(f, "１", "ﾆｼ", "0.5");
    storeCase(f, "２", "ﾋｶﾞｼ", "0.6");
    ASSERT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    const QByteArray before = root->bytes("K");
    typeCase(f, "３", "ﾐﾅﾐ", "0.7");
    f->cmd("cmd_H")->click();
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    EXPECT_EQ(f->slotOption(3)->text(), QStringLiteral("ﾐﾅﾐ"));
    const QString now = DecodeCp932(root->bytes("K")).value();
    EXPECT_TRUE(now.contains(QStringLiteral("ﾆｼ")) && now.contains(QStringLiteral("ﾋｶﾞｼ")) &&
                now.contains(QStringLiteral("ﾐﾅﾐ")))
        << now.toStdString();
    EXPECT_NE(root->bytes("K"), before);
}

// A UTF-8 save holding a character CP932 lacks cannot be saved back in
// Shift_JIS as it is; done as the message says (the character replaced, the
// file saved in Shift_JIS, the job opened again), the job opens.
TEST_F(Utf8SaveTest, AUtf8SaveWithACharacterShiftJisLacksOpensOnceItIsReplacedAndSavedBack) {
    ASSERT_TRUE(jobWithTwoCases("V"));
    main->FileNew();
    const QString utf8 = DecodeCp932(root->bytes("V")).value().replace(QStringLiteral("北面"), QStringLiteral("北面10㎥"));
    root->write("V", utf8.toUtf8());
    ui.shown.clear();
    pickAndEnter("V");
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
    EXPECT_TRUE(said(QStringLiteral("「V」は件名のファイルとして読み込めなかったため、開けません。\n") + kUtf8 +
                     QStringLiteral("「㎥」は Shift_JIS（CP932）にない文字です。"
                                    "Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。\n") +
                     kWayOut + kLookalike))
        << ui.lastText().toStdString();
    ASSERT_FALSE(main->hasForm2());
    // Saved as it is, it cannot be.
    ASSERT_FALSE(EncodeCp932(utf8).has_value());

    root->write("V", EncodeCp932(QString(utf8).replace(QStringLiteral("㎥"), QStringLiteral("m3"))).value());
    ui.shown.clear();
    pickAndEnter("V");
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
    ASSERT_TRUE(main->hasForm2());
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(2)->text(), QStringLiteral("北面10m3"));
}

// A UTF-8 save holding a character nobody can see or type (a zero-width
// space pasted with a caption) names it by its code and says to restore the
// file; done so, the job opens.
TEST_F(Utf8SaveTest, AUtf8SaveWithAnInvisibleCharacterOpensOnceItIsRestored) {
    ASSERT_TRUE(jobWithTwoCases("V"));
    main->FileNew();
    const QByteArray kept = root->bytes("V");
    root->write("V", "\xEF\xBB\xBF" + DecodeCp932(kept).value().replace(QStringLiteral("北面"), QStringLiteral("北面\u200B")).toUtf8());
    ui.shown.clear();
    pickAndEnter("V");
    EXPECT_TRUE(said(QStringLiteral("「V」は件名のファイルとして読み込めなかったため、開けません。\n") + kUtf8 +
                     QStringLiteral("「［U+200B］」は Shift_JIS（CP932）にない文字で、表示も入力もできないため、"
                                    "ほかの文字に置き換えられません。このファイルは、元のファイル（バックアップやコピー）に戻してください。\n") +
                     kWayOut))
        << allSaid().toStdString();
    ASSERT_FALSE(main->hasForm2());

    root->write("V", kept);
    ui.shown.clear();
    pickAndEnter("V");
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    ASSERT_TRUE(main->hasForm2());
    EXPECT_EQ(choose(ItemId::Moya)->slotOption(2)->text(), QStringLiteral("北面"));
}

namespace {

// Real words in the forms an engineer types as captions ("X1…", "…邸",
// "…通り", …) whose Shift_JIS bytes are valid UTF-8 too: made from Debian's
// dictionaries by the script beside the file.
const QStringList& LookalikeCaptions() {
    static const QStringList captions = [] {
        QFile f(QStringLiteral(VARDENEL_TEST_DATA "/captions/lookalikes.txt"));
        if (!f.open(QIODevice::ReadOnly)) return QStringList();
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }();
    return captions;
}

constexpr int kCaptionParts = 24;

}  // namespace

// Each caption is stored as a case, beside others of its kind; the job is
// picked again, its cases read back as typed; a caption of plain Shift_JIS
// is stored after them, a case deleted, and every sheet printed: nothing is
// refused or asked, and the files hold every caption as typed. One part of
// the words for each test, so that the shards share them.
class LookalikeCaptionsTest : public Utf8SaveTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        Utf8SaveTest::SetUp();
        // The item with the most slots, through the test form.
        RegisterItemForm(ItemId::Kobari, [](QWidget* p) { return new TestItemForm(ItemId::Kobari, p); });
    }
};

TEST_P(LookalikeCaptionsTest, EveryCaptionStoredReadsBackAsTypedAndTakesTheNextCase) {
    const QStringList& all = LookalikeCaptions();
    ASSERT_GT(all.size(), 5000);
    const qsizetype from = all.size() * GetParam() / kCaptionParts, to = all.size() * (GetParam() + 1) / kCaptionParts;
    const int slotCount = Item(ItemId::Kobari).caseSlots;
    // A slot left for the plain caption stored after them.
    const int perJob = slotCount - 1;
    int jobs = 0;
    // Each job as its window last showed it: its name and slots.
    QStringList jobNames, shown;
    for (qsizetype first = from; first < to; first += perJob) {
        const QStringList typed = all.mid(first, std::min<qsizetype>(perJob, to - first));
        // As Shift_JIS holds them: a wave dash "〜" is read back as the
        // full-width tilde "～" of the same code, as every Shift_JIS file is.
        QStringList captions;
        for (const QString& c : typed) captions << DecodeCp932(EncodeCp932(c).value()).value();
        const QString job = QStringLiteral("W%1_%2").arg(GetParam()).arg(++jobs);
        SCOPED_TRACE(job.toStdString() + ": " + captions.join(QLatin1Char(' ')).toStdString());
        for (const QString& c : captions) ASSERT_EQ(EncodingOf(EncodeCp932(c).value()), TextEncoding::Either) << c.toStdString();
        main->FileNew();
        ui.shown.clear();
        enterNewJob(job);
        TestItemForm* f = choose(ItemId::Kobari);
        for (const QString& c : typed) storeCase(f, "1", c.toUtf8().constData(), "0.5");
        ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        ASSERT_EQ(EncodingOf(root->bytes(job)), TextEncoding::Either);

        main->FileNew();
        pickAndEnter(job);
        f = choose(ItemId::Kobari);
        ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        for (int n = 1; n <= captions.size(); ++n) ASSERT_EQ(f->slotOption(n)->text(), captions[n - 1]) << n;
        storeCase(f, "2", "北面", "0.6");
        f->slotOption(1)->button()->click();
        ASSERT_EQ(f->box("txt_N")->text(), captions[0]);
        ui.answers = {MsgAnswer::Yes};
        f->cmd("cmd_E")->click();
        ui.answers.clear();
        ASSERT_EQ(f->slotOption(1)->text(), QString());
        QStringList printed;
        ui.printer = road::RecordingPrinter(&printed);
        f->PrintSheets(true);
        ui.printer = nullptr;
        ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
        const QString sheets = printed.join(QLatin1Char('\n'));
        const QString jobFile = DecodeCp932(root->bytes(job)).value();
        QStringList kept = captions.mid(1);
        kept << QStringLiteral("北面");
        for (const QString& c : kept) {
            EXPECT_TRUE(sheets.contains(QStringLiteral("◇ ") + c)) << c.toStdString();
            EXPECT_TRUE(jobFile.contains(QStringLiteral("\r\n") + c + QStringLiteral("\r\n"))) << c.toStdString();
        }
        QStringList inWindow{job};
        for (int n = 1; n <= slotCount; ++n) inWindow << f->slotOption(n)->text();
        jobNames << job;
        shown << inWindow.join('\t');
    }
    // The program started again on the folder opens every job as it was,
    // asking nothing.
    main->FileNew();
    const StartedAgain again = startAgain(jobNames, ItemId::Kobari, false);
    ASSERT_TRUE(again.ran);
    EXPECT_TRUE(again.said.isEmpty()) << again.said.join('\n').toStdString();
    EXPECT_EQ(again.shows, shown);
}

INSTANTIATE_TEST_SUITE_P(RealWords, LookalikeCaptionsTest, testing::Range(0, kCaptionParts));

namespace {

// A file or folder held with flock(2) by a process of its own until
// released, for at most 40 s: the data folder as a backup or sync script
// holds it ("flock DIR command"), or the record's lock as another window
// holds it while it rewrites the record.
class HeldElsewhere {
public:
    explicit HeldElsewhere(const QString& file) {
        const QByteArray path = QFile::encodeName(file);
        const int flags = QFileInfo(file).isDir() ? O_RDONLY | O_DIRECTORY : O_RDONLY | O_CREAT;
        if (::pipe(held_) != 0 || ::pipe(release_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls safe after a fork. None of the window's descriptors:
            // the job's lock it holds must end with the window's own close.
            const unsigned a = unsigned(std::min(held_[1], release_[0])), b = unsigned(std::max(held_[1], release_[0]));
            if (a > 3) ::close_range(3, a - 1, 0);
            if (b > a + 1) ::close_range(a + 1, b - 1, 0);
            ::close_range(b + 1, ~0U, 0);
            const int fd = ::open(path.constData(), flags, 0666);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            const char c = 'h';
            if (::write(held_[1], &c, 1) != 1) ::_exit(1);
            pollfd wait{release_[0], POLLIN, 0};
            ::poll(&wait, 1, 40000);
            ::_exit(0);
        }
        char c = 0;
        held = pid_ > 0 && ::read(held_[0], &c, 1) == 1;
    }
    ~HeldElsewhere() { release(); }
    bool stillHolding() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    void release() {
        if (pid_ <= 0) return;
        const char c = 'r';
        if (::write(release_[1], &c, 1) != 1) ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        for (int fd : {held_[0], held_[1], release_[0], release_[1]}) ::close(fd);
    }
    bool held = false;

private:
    pid_t pid_ = -1;
    int held_[2] = {-1, -1}, release_[2] = {-1, -1};
};

}  // namespace

// A store of captions whose bytes read both ways never waits on another
// program holding the data folder, and the next start, the hold over, knows
// the job as the program's own. One made while another window rewrites the
// record is known at the next start all the same.
TEST_F(Utf8SaveTest, AStoreWhileAnotherProgramHoldsTheDataFolderDoesNotWaitAndIsKnownAtTheNextStart) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    HeldElsewhere holder(root->path());
    ASSERT_TRUE(holder.held);
    enterNewJob("L");
    TestItemForm* f = choose(ItemId::Moya);
    storeCase(f, "1", "茗荷谷", "0.5");
    EXPECT_TRUE(holder.stillHolding());
    holder.release();
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    main->FileNew();
    ASSERT_EQ(EncodingOf(root->bytes("L")), TextEncoding::Either);
    ASSERT_EQ(EncodingOf(root->bytes("DataFile/L_Moya.text")), TextEncoding::Either);

    StartedAgain again = startAgain({"L"}, ItemId::Moya, false);
    ASSERT_TRUE(again.ran);
    EXPECT_TRUE(again.said.isEmpty()) << again.said.join('\n').toStdString();
    ASSERT_EQ(again.shows.size(), 1);
    EXPECT_TRUE(again.shows[0].startsWith(QStringLiteral("L\t茗荷谷"))) << again.shows[0].toStdString();

    // Another program holding the job's own-files file itself.
    HeldElsewhere window(root->file(".L.own-files"));
    ASSERT_TRUE(window.held);
    pickAndEnter("L");
    storeCase(choose(ItemId::Moya), "2", "槇山", "0.6");
    EXPECT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    main->FileNew();
    const QByteArray stored = QCryptographicHash::hash(root->bytes("L"), QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(root->bytes(".L.own-files").contains(stored));
    again = startAgain({"L"}, ItemId::Moya, false);
    EXPECT_TRUE(again.said.isEmpty()) << again.said.join('\n').toStdString();
    ASSERT_EQ(again.shows.size(), 1);
    EXPECT_TRUE(again.shows[0].startsWith(QStringLiteral("L\t茗荷谷\t槇山"))) << again.shows[0].toStdString();
}

// A mistaken はい on an editor's UTF-8 save is remembered from one start to
// the next until the engineer takes it back from the menu, as the question
// says: then the job's files are asked about at once, いいえ refuses the
// job, and every later start asks again.
TEST_F(Utf8SaveTest, AMistakenYesIsTakenBackFromTheMenuAndAskedAgainInEveryLaterStart) {
    enterNewJob("K");
    storeCase(choose(ItemId::Moya), "1", "機械室", "0.5");
    main->FileNew();
    const QByteArray jobBefore = root->bytes("K");
    for (const char* rel : {"K", "DataFile/K_Moya.text"}) {
        root->write(rel, DecodeCp932(root->bytes(rel)).value().toUtf8());
        ASSERT_EQ(EncodingOf(root->bytes(rel)), TextEncoding::Either) << rel;
    }
    const QString garbled = QStringLiteral("K\t讖滓｢ｰ螳､");

    StartedAgain again = startAgain({"K"}, ItemId::Moya, true);
    ASSERT_TRUE(again.ran);
    EXPECT_EQ(again.asked, 2);
    ASSERT_EQ(again.shows.size(), 1);
    EXPECT_TRUE(again.shows[0].startsWith(garbled)) << again.shows[0].toStdString();
    again = startAgain({"K"}, ItemId::Moya, false);
    EXPECT_EQ(again.asked, 0);
    ASSERT_EQ(again.shows.size(), 1);
    EXPECT_TRUE(again.shows[0].startsWith(garbled)) << again.shows[0].toStdString();
    // A case stored in the job read through the mistaken answer: its files
    // are rewritten from the garbled reading, and still read both ways.
    again = startAgain({"!K"}, ItemId::Moya, false);
    EXPECT_EQ(again.asked, 0);
    ASSERT_EQ(again.shows.size(), 1);
    EXPECT_TRUE(again.shows[0].contains(QStringLiteral("槇山"))) << again.shows[0].toStdString();
    ASSERT_EQ(EncodingOf(root->bytes("K")), TextEncoding::Either);

    // Taken back: asked at once, いいえ; the job does not open.
    again = startAgain({"?K"}, ItemId::Moya, false);
    ASSERT_TRUE(again.ran);
    EXPECT_EQ(again.asked, 1) << again.said.join('\n').toStdString();
    ASSERT_FALSE(again.said.isEmpty());
    EXPECT_TRUE(again.said[0].contains(QStringLiteral("メニューの「ﾌｧｲﾙ」→「文字コードを尋ね直す」を選ぶと")));
    EXPECT_EQ(again.shows, QStringList{"K"});
    for (int start = 0; start < 2; ++start) {
        again = startAgain({"K"}, ItemId::Moya, false);
        EXPECT_EQ(again.asked, 1) << again.said.join('\n').toStdString();
        EXPECT_EQ(again.shows, QStringList{"K"});
    }
    // The item file was taken back too: with the job file put back as the
    // program wrote it, the item file is asked about.
    root->write("K", jobBefore);
    again = startAgain({"K"}, ItemId::Moya, false);
    EXPECT_EQ(again.asked, 1) << again.said.join('\n').toStdString();
    ASSERT_EQ(again.shows.size(), 1);
    EXPECT_FALSE(again.shows[0].contains(QStringLiteral("讖滓"))) << again.shows[0].toStdString();
}

// Where the data folder takes no note of an answer, the question says so,
// once in a start; はい holds until the program ends, and the next start
// asks again.
TEST_F(Utf8SaveTest, WhereTheDataFolderKeepsNoAnswerTheQuestionSaysSoOnceAndTheNextStartAsksAgain) {
    enterNewJob("L");
    storeCase(choose(ItemId::Moya), "1", "茗荷谷", "0.5");
    main->FileNew();
    root->write("K", root->bytes("L"));
    root->write("DataFile/K_Moya.text", root->bytes("DataFile/L_Moya.text"));
    const QString notKept = QStringLiteral(
        "データフォルダに書き込めないため、「はい」の答えはプログラムを終了するまでしか覚えておけません。"
        "次に起動したときは、もう一度尋ねます。");

    StartedAgain again = startAgain({"K", "K"}, ItemId::Moya, true, true);
    ASSERT_TRUE(again.ran);
    EXPECT_EQ(again.asked, 2) << again.said.join('\n').toStdString();
    EXPECT_EQ(again.said.filter(notKept).size(), 1) << again.said.join('\n').toStdString();
    ASSERT_EQ(again.shows.size(), 2);
    for (const QString& shows : again.shows) EXPECT_TRUE(shows.startsWith(QStringLiteral("K\t茗荷谷"))) << shows.toStdString();
    again = startAgain({"K"}, ItemId::Moya, false, true);
    EXPECT_EQ(again.asked, 1) << again.said.join('\n').toStdString();
    EXPECT_EQ(again.said.filter(notKept).size(), 1);
    // Nothing lies at the name: nothing says it cannot be used.
    EXPECT_TRUE(again.said.filter(QStringLiteral(".own-files")).isEmpty()) << again.said.join('\n').toStdString();
}

// The command is there only while a job with its file is entered. It closes
// the job's windows as 閉じる does, so it asks first, as 閉じる does: キャンセル
// keeps what was typed. While another program holds the job's own-files
// file it is not refused: a mistaken はい is taken back all the same, and the job's file
// is asked about again at once.
TEST_F(Utf8SaveTest, AskingAgainIsOfferedOnlyInAJobAndAsksBeforeItDropsWhatWasTyped) {
    SKIP_UNLESS_LINUX("flock and fcntl locks");
    QAction* askAgain = main->menuAction(QStringLiteral("Men_FAsk"));
    ASSERT_TRUE(askAgain);
    auto* menu = qobject_cast<QMenu*>(askAgain->parent());
    emit menu->aboutToShow();
    EXPECT_FALSE(askAgain->isEnabled());
    enterNewJob("L");
    TestItemForm* f = choose(ItemId::Moya);
    emit menu->aboutToShow();
    EXPECT_FALSE(askAgain->isEnabled());
    storeCase(f, "1", "機械室", "0.5");
    emit menu->aboutToShow();
    EXPECT_TRUE(askAgain->isEnabled());
    ASSERT_TRUE(ui.shown.empty()) << allSaid().toStdString();
    main->FileNew();
    // An editor's UTF-8 save, taken by mistake for Shift_JIS.
    for (const char* rel : {"L", "DataFile/L_Moya.text"}) {
        root->write(rel, DecodeCp932(root->bytes(rel)).value().toUtf8());
        ASSERT_EQ(EncodingOf(root->bytes(rel)), TextEncoding::Either) << rel;
    }
    ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    pickAndEnter("L");
    f = choose(ItemId::Moya);
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    ui.shown.clear();

    const QString asked = QStringLiteral("文字コードを尋ね直すため、件名の画面を閉じて開き直します。"
                                         "保存していない入力は失われます。\n閉じてもよろしいですか？");
    TypeTestCase(f, "2", "槇山", "0.6");
    ui.answers = {MsgAnswer::Cancel};
    askAgain->trigger();
    ASSERT_EQ(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[0].text, asked);
    EXPECT_EQ(ui.shown[0].title, QStringLiteral("確認"));
    EXPECT_EQ(ui.shown[0].defaultButton, MsgAnswer::Cancel);
    ASSERT_TRUE(main->hasItemForm(ItemId::Moya));
    EXPECT_EQ(f->box("txt_N")->text(), QStringLiteral("槇山"));
    ui.shown.clear();

    HeldElsewhere other(root->file(".L.own-files"));
    ASSERT_TRUE(other.held);
    ui.answers = {MsgAnswer::Ok, MsgAnswer::No};
    askAgain->trigger();
    ASSERT_EQ(ui.shown.size(), 3u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[0].text, asked);
    EXPECT_TRUE(AsksHowToRead(ui.shown[1]));
    EXPECT_TRUE(ui.shown[2].text.contains(kUtf8)) << ui.shown[2].text.toStdString();
    EXPECT_FALSE(main->hasForm2());
    other.release();
    ui.shown.clear();
    emit menu->aboutToShow();
    EXPECT_FALSE(askAgain->isEnabled());
}

// In a data folder that takes no change at all (immutable, which refuses
// root too), a mistaken はい on an editor's UTF-8 save is taken back in the
// same window, as the question promised: the job is asked about again.
TEST_F(Utf8SaveTest, AMistakenYesInAFolderThatTakesNoChangeIsTakenBackInTheSameWindow) {
    SKIP_UNLESS_LINUX("chattr");
    enterNewJob("K");
    storeCase(choose(ItemId::Moya), "1", "機械室", "0.5");
    main->FileNew();
    for (const char* rel : {"K", "DataFile/K_Moya.text"}) {
        root->write(rel, DecodeCp932(root->bytes(rel)).value().toUtf8());
        ASSERT_EQ(EncodingOf(root->bytes(rel)), TextEncoding::Either) << rel;
    }
    const QByteArray saved = root->bytes("K");
    if (!SetFileAttribute(root->path(), FS_IMMUTABLE_FL, true)) GTEST_SKIP() << "the file system keeps no attributes";
    struct Cleared {
        QString folder;
        ~Cleared() { SetFileAttribute(folder, FS_IMMUTABLE_FL, false); }
    } cleared{root->path()};
    // はい to the job's file and to its item file, taken by mistake; the job
    // opens to read only.
    ui.answers = {MsgAnswer::Yes, MsgAnswer::Ok, MsgAnswer::Yes};
    pickAndEnter("K");
    TestItemForm* f = choose(ItemId::Moya);
    ASSERT_EQ(ui.shown.size(), 3u) << allSaid().toStdString();
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("次に起動したときは、もう一度尋ねます。")));
    EXPECT_TRUE(AsksHowToRead(ui.shown[2]));
    EXPECT_EQ(f->slotOption(1)->text(), QStringLiteral("讖滓｢ｰ螳､"));
    ui.shown.clear();

    QAction* askAgain = main->menuAction(QStringLiteral("Men_FAsk"));
    emit qobject_cast<QMenu*>(askAgain->parent())->aboutToShow();
    ASSERT_TRUE(askAgain->isEnabled());
    // The answers were this start's alone: forgetting them here is all there
    // is to do, and nothing says the take-back is kept for this start only.
    ui.answers = {MsgAnswer::Ok, MsgAnswer::No};
    askAgain->trigger();
    ASSERT_EQ(ui.shown.size(), 3u) << allSaid().toStdString();
    EXPECT_TRUE(AsksHowToRead(ui.shown[1]));
    EXPECT_TRUE(ui.shown[1].text.startsWith(QStringLiteral("件名のファイル「K」は"))) << ui.shown[1].text.toStdString();
    EXPECT_TRUE(ui.shown[2].text.contains(kUtf8)) << ui.shown[2].text.toStdString();
    EXPECT_FALSE(main->hasForm2());
    EXPECT_EQ(root->bytes("K"), saved);
}

namespace {

// The folder-wide record an older copy keeps: "<stamp>\t<kind>\t<SHA-256>\t<file>".
QByteArray OlderRecord(const std::vector<std::pair<const char*, std::pair<QByteArray, QString>>>& lines) {
    QByteArray b = "Vardenel own files 2\n";
    int stamp = 0;
    for (const auto& [kind, of] : lines)
        b += QByteArray::number(++stamp).rightJustified(20, '0') + '\t' + kind + '\t' +
             QCryptographicHash::hash(of.first, QCryptographicHash::Sha256).toHex() + '\t' + of.second.toUtf8() + '\n';
    return b;
}

}  // namespace

// An older copy asked about an editor's UTF-8 save of the job, was answered
// はい by mistake, and stored a case from that reading: this version reads
// the job as it does, without a question. 文字コードを尋ね直す asks at once,
// and so does every later start: nothing the older copy knew of the job
// holds any more.
TEST_F(Utf8SaveTest, AskingAgainAfterAnOlderCopysMistakenYesAndStoreAsks) {
    enterNewJob("K");
    storeCase(choose(ItemId::Moya), "1", "機械室", "0.5");
    main->FileNew();
    const QStringList rels{"K", "DataFile/K_Moya.text"};
    // The editor's UTF-8 save, answered はい by mistake, and a case stored
    // from that reading: what the older copy knows of it then is in its
    // record alone (it keeps no .K.own-files).
    std::vector<std::pair<const char*, std::pair<QByteArray, QString>>> record;
    for (const QString& rel : rels) {
        root->write(rel, DecodeCp932(root->bytes(rel)).value().toUtf8());
        ASSERT_EQ(EncodingOf(root->bytes(rel)), TextEncoding::Either) << rel.toStdString();
        record.push_back({"answer", {root->bytes(rel), rel}});
    }
    StartedAgain again = startAgain({"K"}, ItemId::Moya, true);
    ASSERT_TRUE(again.ran);
    ASSERT_EQ(again.asked, 2) << again.said.join('\n').toStdString();
    again = startAgain({"!K"}, ItemId::Moya, false);
    ASSERT_TRUE(again.ran);
    ASSERT_EQ(again.asked, 0) << again.said.join('\n').toStdString();
    for (const QString& rel : rels) {
        ASSERT_EQ(EncodingOf(root->bytes(rel)), TextEncoding::Either) << rel.toStdString();
        record.push_back({"written", {root->bytes(rel), rel}});
    }
    ASSERT_TRUE(QFile::remove(root->file(".K.own-files")));
    root->write(".vardenel-own-files", OlderRecord(record));
    const QString garbled = QStringLiteral("K\t讖滓｢ｰ螳､\t槇山");

    // This version reads it as the older copy knew it.
    again = startAgain({"K"}, ItemId::Moya, false);
    ASSERT_TRUE(again.ran);
    EXPECT_EQ(again.asked, 0) << again.said.join('\n').toStdString();
    ASSERT_EQ(again.shows.size(), 1);
    EXPECT_TRUE(again.shows[0].startsWith(garbled)) << again.shows[0].toStdString();

    // Taken back: asked at once, いいえ; the job does not open, in this start
    // and in every later one.
    again = startAgain({"?K"}, ItemId::Moya, false);
    ASSERT_TRUE(again.ran);
    EXPECT_EQ(again.asked, 1) << again.said.join('\n').toStdString();
    EXPECT_EQ(again.shows, QStringList{"K"});
    for (int start = 0; start < 2; ++start) {
        again = startAgain({"K"}, ItemId::Moya, false);
        EXPECT_EQ(again.asked, 1) << again.said.join('\n').toStdString();
        EXPECT_EQ(again.shows, QStringList{"K"});
    }
    EXPECT_EQ(root->bytes(".vardenel-own-files"), OlderRecord(record));
}

// A job answered はい in an earlier start, its folder made immutable: the
// take-back says it holds only until the program ends and that the next
// start reads with the earlier answer; the question that follows says the
// same of the next start, never that it asks again.
TEST_F(Utf8SaveTest, ATakeBackTheFolderCannotKeepAndTheQuestionAfterItSayTheSameOfTheNextStart) {
    SKIP_UNLESS_LINUX("chattr");
    enterNewJob("K");
    storeCase(choose(ItemId::Moya), "1", "機械室", "0.5");
    main->FileNew();
    for (const char* rel : {"K", "DataFile/K_Moya.text"}) root->write(rel, DecodeCp932(root->bytes(rel)).value().toUtf8());
    StartedAgain again = startAgain({"K"}, ItemId::Moya, true);
    ASSERT_TRUE(again.ran);
    ASSERT_EQ(again.asked, 2) << again.said.join('\n').toStdString();
    if (!SetFileAttribute(root->path(), FS_IMMUTABLE_FL, true)) GTEST_SKIP() << "the file system keeps no attributes";
    struct Cleared {
        QString folder;
        ~Cleared() { SetFileAttribute(folder, FS_IMMUTABLE_FL, false); }
    } cleared{root->path()};
    // Opened to read, without a question: the data folder knows the answer.
    pickAndEnter("K");
    ASSERT_TRUE(main->hasForm2());
    for (size_t i = 0; i < ui.shown.size(); ++i) ASSERT_FALSE(AsksHowToRead(ui.shown[i])) << allSaid().toStdString();
    ui.shown.clear();
    QAction* askAgain = main->menuAction(QStringLiteral("Men_FAsk"));
    emit qobject_cast<QMenu*>(askAgain->parent())->aboutToShow();
    ASSERT_TRUE(askAgain->isEnabled());
    // Every message answered by its default: いいえ to the question.
    askAgain->trigger();
    ASSERT_GE(ui.shown.size(), 2u) << allSaid().toStdString();
    EXPECT_EQ(ui.shown[0].text, FileMessages::TakeBackNotKept(QStringLiteral("K")));
    EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("次に起動したときは、取り消す前の答えで読み取ります。")));
    const MessageRequest* question = nullptr;
    for (size_t i = 0; i < ui.shown.size() && !question; ++i)
        if (AsksHowToRead(ui.shown[i])) question = &ui.shown[i];
    ASSERT_TRUE(question) << allSaid().toStdString();
    EXPECT_TRUE(question->text.endsWith(
        QStringLiteral("データフォルダに書き込めないため、「はい」の答えはプログラムを終了するまでしか覚えておけません。"
                       "次に起動したときは、取り消す前の答えで読み取ります。")))
        << question->text.toStdString();
    for (size_t i = 0; i < ui.shown.size(); ++i)
        EXPECT_FALSE(ui.shown[i].text.contains(QStringLiteral("次に起動したときは、もう一度尋ねます"))) << ui.shown[i].text.toStdString();
    EXPECT_FALSE(main->hasForm2());
    SetFileAttribute(root->path(), FS_IMMUTABLE_FL, false);
    // As both said: the next start reads with the earlier answer.
    again = startAgain({"K"}, ItemId::Moya, false);
    EXPECT_EQ(again.asked, 0) << again.said.join('\n').toStdString();
}

// A take-back (文字コードを尋ね直す) cut before its file took its name
// changed nothing: the next pick says so, naming it as what it was, never
// as a store cut short; its advice followed, the question comes.
TEST_F(Utf8SaveTest, ATakeBackCutBeforeItsFileTookItsNameIsToldAsOneAtTheNextPick) {
    SKIP_UNLESS_LINUX("fork");
    enterNewJob("K");
    storeCase(choose(ItemId::Moya), "1", "機械室", "0.5");
    main->FileNew();
    for (const char* rel : {"K", "DataFile/K_Moya.text"}) root->write(rel, DecodeCp932(root->bytes(rel)).value().toUtf8());
    ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    pickAndEnter("K");
    choose(ItemId::Moya);
    ASSERT_EQ(ui.shown.size(), 2u) << allSaid().toStdString();
    main->FileNew();
    ui.shown.clear();
    const QString own = root->file(".K.own-files");
    const QByteArray answered = root->bytes(".K.own-files");
    // Another start of the program takes the answers back, and is killed
    // before the file takes its name.
    const pid_t pid = ::fork();
    if (pid == 0) {
        JobLock lock;
        if (lock.acquire(root->file("K")).result != JobLock::Result::Locked) ::_exit(3);
        SetWriteFaultHook([own](const QString& path, WriteStep step, int) {
            if (path == own && step == WriteStep::Rename) ::_exit(9);
            return true;
        });
        AskAgainAbout(JobFilesOf(QStringLiteral("K")));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 9);
    pickAndEnter("K");
    ASSERT_GE(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text,
              QStringLiteral("件名「K」の前回の「文字コードを尋ね直す」は、答えを取り消したことを記録する途中で終わっていたため、"
                             "文字コードの答えは取り消されていません。\n"
                             "件名を開いたあとで、もう一度メニューの「ﾌｧｲﾙ」→「文字コードを尋ね直す」を選んでください。"));
    for (size_t i = 0; i < ui.shown.size(); ++i)
        EXPECT_FALSE(ui.shown[i].text.contains(QStringLiteral("保存"))) << ui.shown[i].text.toStdString();
    EXPECT_EQ(root->bytes(".K.own-files"), answered);
    EXPECT_TRUE(main->hasForm2());
    // The advice followed.
    ui.shown.clear();
    QAction* askAgain = main->menuAction(QStringLiteral("Men_FAsk"));
    emit qobject_cast<QMenu*>(askAgain->parent())->aboutToShow();
    ASSERT_TRUE(askAgain->isEnabled());
    ui.answers = {MsgAnswer::No};
    askAgain->trigger();
    ASSERT_GE(ui.shown.size(), 1u) << allSaid().toStdString();
    EXPECT_TRUE(AsksHowToRead(ui.shown[0]));
    EXPECT_FALSE(main->hasForm2());
}
