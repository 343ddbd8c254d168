// A job's or item's file an editor saved again in UTF-8 is refused, naming
// UTF-8; one whose bytes read both ways is read as the engineer decides,
// seeing both readings; the captions an engineer writes are written in CP932
// and read back whole; and no CP932 line goes into a file that is UTF-8.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <cerrno>
#include <utility>

#include "support/file_calls.h"
#include "support/linux_only.h"


#include "common/cp932.h"
#include "common/durable_write.h"
#include "common/fonts.h"
#include "common/journal.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "common/state.h"
#include "support/fake_dialogs.h"
#include "support/flock_holder.h"
#include "job/file_guard.h"
#include "job/job_file.h"
#include "job/job_lock.h"
#include "job/own_files.h"
#include "scratch_files.h"

namespace {

const QString kUtf8Refusal = QStringLiteral(
    "文字コードが UTF-8 になっています。\n"
    "このファイルを Shift_JIS（CP932）、改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、"
    "件名を開き直してください。それまでは計算結果の保存も削除もできません。\n"
    "ファイルを別の場所に移したり削除したりすると、保存したケースが失われます。");

// Said after the way out where the engineer took bytes valid both ways for
// UTF-8.
const QString kShiftJisAfterAll = QStringLiteral(
    "Shift_JIS（CP932）で保存したファイルのときは、件名を開き直して、文字コードを尋ねられたら「はい」をクリックしてください。");

// Captions an engineer writes every day, with their CP932 bytes. "UTF-8 too":
// their UTF-8 bytes are also valid CP932, so only the rule tells them apart.
struct Caption {
    const char* text;
    const char* cp932;
    bool utf8AlsoCp932;
};
const Caption kCaptions[] = {
    {"B通り", "4292ca82e8", true},
    {"X1通り", "583192ca82e8", true},
    {"北面", "966b96ca", true},
    {"倉庫", "91718cc9", true},
    {"A工場", "418d488fea", true},
    {"屋根", "89ae8daa", false},
    {"髙橋邸", "fbfc8bb49340", true},
    {"①通り", "874092ca82e8", false},
    {"２階", "82518a4b", false},
    {"ﾃｽﾄ", "c3bdc4", false},
    {"C-100×50×20×2.3", "432d313030817e3530817e3230817e322e33", false},
    {"Ｙ１ブレース", "827882508375838c815b8358", false},
    {"床面積120㎡", "8fb096ca90cf3132308775", false},
    {"勾配3°", "8cf9947a33818b", false},
    {"A北面", "41966b96ca", true},
    {"南面", "93ec96ca", true},
    {"1階床", "318a4b8fb0", false},
    {"母屋", "95ea89ae", false},
    {"間柱", "8ad4928c", true},
    {"﨑山倉庫", "fab18e5291718cc9", false},
    {"ﾃｽﾄ棟", "c3bdc4938f", false},
    {"10㎡×2", "31308775817e32", false},
    {"渡り廊下", "936e82e8984c89ba", false},
    {"スパン6m", "835883708393366d", true},
    {"東側妻面", "938c91a48dc896ca", true},
    {"山田邸", "8e5293639340", true},
    {"第2工場", "91e6328d488fea", true},
    {"鈴木ビル", "97e996d88372838b", true},
};

// The job "J" of a scratch folder, held as by the window that has it open:
// only such a window's writes are asked about.
struct HeldJob {
    explicit HeldJob(const QString& folder) {
        State().ProgramFolder = folder;
        State().JobName = QStringLiteral("J");
        held = lock.acquire(JobFilePathFor(State().JobName)).result == JobLock::Result::Locked;
    }
    ~HeldJob() {
        lock.release();
        State() = AppState{};
    }
    JobLock lock;
    bool held = false;
};

// Reads of the held job's file "J", with the engineer's answers scripted.
class HeldJobRead : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(job.held); }
    QTemporaryDir dir;
    HeldJob job{dir.path()};
    FakeUi ui;
    const QString path = QDir(dir.path()).filePath("J");
};

QByteArray withEnds(const QList<QByteArray>& lines, const char* end) {
    QByteArray b;
    for (const QByteArray& l : lines) b += l + end;
    return b;
}

}  // namespace

// Written by the window, a caption reads back as typed without a question,
// whatever its bytes would read as in UTF-8.
TEST_F(HeldJobRead, EverydayCaptionsAreWrittenInCp932AndReadBackWhole) {
    const QString journal = path + ".commit";
    for (const Caption& c : kCaptions) {
        SCOPED_TRACE(c.text);
        const QString caption = QString::fromUtf8(c.text);
        const CommitOutcome out = CommitFiles(journal, {{path, false, {" 1 ", caption, "X1"}}});
        ASSERT_TRUE(out.ok()) << out.why.toStdString();
        NoteFileWritten(path);
        EXPECT_EQ(bytesOf(path).toHex().toStdString(),
                  withEnds({" 1 ", QByteArray::fromHex(c.cp932), "X1"}, "\r\n").toHex().toStdString());
        const TextReadResult r = ReadJobText(path);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.lines, QStringList({" 1 ", caption, "X1"}));
        EXPECT_EQ(CheckBeforeWrite(path), FileGuard::Ok);
    }
    EXPECT_TRUE(ui.shown.empty()) << ui.lastText().toStdString();
}

// A UTF-8 save is refused naming UTF-8 and kept. Where its bytes are CP932
// too, the engineer is asked first and, answering UTF-8, told also what to do
// where it was Shift_JIS after all; a byte-order mark or bytes CP932 cannot
// read ask nothing.
TEST_F(HeldJobRead, TheSameCaptionsSavedAsUtf8AreRefusedNamingUtf8AndKept) {
    for (const Caption& c : kCaptions) {
        for (const char* bom : {"", "\xEF\xBB\xBF"}) {
            for (const char* end : {"\r\n", "\n"}) {
                SCOPED_TRACE(std::string(c.text) + (*bom ? " / BOM" : "") + (end[0] == '\n' ? " / LF" : " / CR LF"));
                const QByteArray body = withEnds({" 1 ", QByteArray(c.text), "X1"}, end);
                // The hard case: read as CP932 these bytes are a file too.
                EXPECT_EQ(DecodeCp932(body).has_value(), c.utf8AlsoCp932);
                const QByteArray saved = bom + body;
                put(path, saved);
                const bool asked = !*bom && c.utf8AlsoCp932;
                EXPECT_EQ(EncodingOf(saved), asked ? TextEncoding::Either : TextEncoding::Utf8);
                ui.shown.clear();
                const TextReadResult r = ReadJobText(path);
                EXPECT_FALSE(r.ok);
                EXPECT_FALSE(r.missing);
                EXPECT_EQ(ui.shown.size(), asked ? 1u : 0u);
                EXPECT_EQ(r.error, asked ? kUtf8Refusal + '\n' + kShiftJisAfterAll : kUtf8Refusal);
                EXPECT_EQ(CheckBeforeWrite(path), FileGuard::Refused);
                EXPECT_EQ(bytesOf(path), saved);
            }
        }
    }
}

// Asked about a file valid both ways, the engineer sees each text as either
// reading gives it, side by side, unseen characters by their codes; the
// default keeps the file unread. Answered Shift_JIS, the file reads as typed
// and its bytes are not asked about again; another file is.
TEST_F(HeldJobRead, TheEngineerSeesBothReadingsAndTheChoiceHoldsForThoseBytes) {
    const QByteArray bytes = " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\nX1\r\n" +
                             EncodeCp932(QStringLiteral("ﾎｰﾙ手摺")).value() + "\r\n";
    put(path, bytes);
    const TextReadResult refused = ReadJobText(path);
    ASSERT_EQ(ui.shown.size(), 1u);
    const MessageRequest asked = ui.shown[0];
    const QChar l(0x2066), p(0x2069);
    EXPECT_EQ(asked.text,
              QStringLiteral("件名のファイル「J」は、Shift_JIS（CP932）としても UTF-8 としても読めるため、"
                             "どちらの文字コードで保存したファイルか決められません。\n"
                             "それぞれの読み方で、ファイルの文字は次のようになります。\n\n"
                             "Shift_JIS（CP932）で読むと　｜　UTF-8 で読むと\n"
                             "「%1茗荷谷%2」　｜　「%1䪉גJ%2」\n"
                             "「%1ﾎｰﾙ手摺%2」　｜　「%1ΰ［U+064E］萠%2」\n\n"
                             "このプログラムが保存したファイルは Shift_JIS です。"
                             "テキストエディタで UTF-8 で保存し直したときは UTF-8 になります。\n"
                             "Shift_JIS として読むときは「はい」を、UTF-8 のファイルのときは「いいえ」をクリックしてください。"
                             "「いいえ」のときは、このファイルを読み込みません。"
                             "「はい」としたあとでも、件名を開いてからメニューの「ﾌｧｲﾙ」→「文字コードを尋ね直す」を選ぶと、"
                             "この件名のファイルについてもう一度尋ねます。")
                  .arg(l)
                  .arg(p));
    EXPECT_EQ(asked.title, QStringLiteral("Vardenel"));
    EXPECT_EQ(asked.buttons, MsgButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, MsgAnswer::No);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(CheckBeforeWrite(path), FileGuard::Refused);

    // Not asked again until the job is picked again: then answered Shift_JIS.
    TextReadResult r = ReadJobText(path);
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(r.error, refused.error);
    AskAgainHowToRead();
    ui.answers = {MsgAnswer::Yes};
    r = ReadJobText(path);
    EXPECT_EQ(ui.shown.size(), 2u);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.lines, QStringList({" 1 ", "茗荷谷", "X1", "ﾎｰﾙ手摺"}));
    EXPECT_EQ(CheckBeforeWrite(path), FileGuard::Ok);
    r = ReadJobText(path);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(ui.shown.size(), 2u);

    // Other bytes valid both ways are another file: asked about anew.
    put(path, " 1 \r\n" + EncodeCp932(QStringLiteral("槇山")).value() + "\r\n");
    ForgetSeenFiles();
    r = ReadJobText(path);
    EXPECT_EQ(ui.shown.size(), 3u);
    EXPECT_FALSE(r.ok);
}

// A record's texts are shown, not its numbers; each pair once, the first
// eight and how many more.
TEST_F(HeldJobRead, TheQuestionShowsARecordsTextsEachOnce) {
    const QByteArray m = EncodeCp932(QStringLiteral("茗荷谷")).value();
    std::vector<TwoReadings> texts = DifferingTexts("\"4.2\",\"" + m + "\",5,\"X\"\r\n\"" + m + "\",1\r\n");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].cp932, QStringLiteral("茗荷谷"));
    EXPECT_EQ(texts[0].utf8, QStringLiteral("䪉גJ"));
    // Beyond ASCII outside quotes (a hand-edited record): the whole line.
    texts = DifferingTexts("\"4.2\"," + m + ",5\r\n");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].cp932, QStringLiteral("\"4.2\",茗荷谷,5"));

    // Ten texts: eight and how many more; eight: all of them, no count.
    for (const int count : {10, 8}) {
        QByteArray many = " 1 \r\n";
        for (int i = 0; i < count; ++i) many += m + QByteArray::number(i) + "\r\n";
        put(path, many);
        ReadJobText(path);
        AskAgainHowToRead();
        ASSERT_EQ(ui.shown.size(), 1u);
        EXPECT_TRUE(ui.lastText().contains(QStringLiteral("7%1」\n%2\n").arg(QChar(0x2069)).arg(count > 8 ? "ほか2件\n" : "")))
            << ui.lastText().toStdString();
        EXPECT_EQ(ui.lastText().contains(QStringLiteral("ほか")), count > 8);
        // The box shows what the plain text says.
        EXPECT_EQ(ui.shown[0].richText.contains(QStringLiteral("</table><p>ほか2件</p>")), count > 8)
            << ui.shown[0].richText.toStdString();
        ui.shown.clear();
    }
}

// What the fonts of the machine draw: this program's own texts, and never a
// character that has no glyph anywhere (an unassigned code, a private one).
TEST(Utf8Saves, SomeFontDrawsOnlyWhatAFontHas) {
    for (const char32_t c : {U'A', U'北', U'漢', U'［'}) EXPECT_TRUE(SomeFontDraws(c)) << uint(c);
    for (const char32_t c : {U'\U00042D47', U'\U0010FFFD'}) EXPECT_FALSE(SomeFontDraws(c)) << uint(c);
}

// The box shows the same words with the two readings in columns: each row
// one cell a reading, a caption's "<" and "&" as they are typed.
TEST_F(HeldJobRead, TheQuestionsBoxLinesTheReadingsUpInColumns) {
    put(path, " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\n" + EncodeCp932(QStringLiteral("槇山")).value() +
                  "\r\n" + EncodeCp932(QStringLiteral("<b>&amp;槇山")).value() + "\r\n");
    ReadJobText(path);
    ASSERT_EQ(ui.shown.size(), 1u);
    const QString rich = ui.shown[0].richText;
    const QChar l(0x2066), p(0x2069);
    EXPECT_TRUE(rich.contains(QStringLiteral("<tr><td>Shift_JIS（CP932）で読むと</td><td>　｜　</td><td>UTF-8 で読むと</td></tr>")))
        << rich.toStdString();
    EXPECT_TRUE(rich.contains(QStringLiteral("<tr><td>「%1茗荷谷%2」</td><td>　｜　</td><td>「%1䪉גJ%2」</td></tr>").arg(l).arg(p)))
        << rich.toStdString();
    EXPECT_TRUE(rich.contains(QStringLiteral("<tr><td>「%1槇山%2」</td><td>　｜　</td><td>「%1ꠎR%2」</td></tr>").arg(l).arg(p)))
        << rich.toStdString();
    EXPECT_TRUE(rich.contains(QStringLiteral("<tr><td>「%1&lt;b&gt;&amp;amp;槇山%2」</td>").arg(l).arg(p))) << rich.toStdString();
    EXPECT_FALSE(rich.contains(QStringLiteral("<b>"))) << rich.toStdString();
    EXPECT_TRUE(rich.contains(QStringLiteral("どちらの文字コードで保存したファイルか決められません。<br>")));
    EXPECT_TRUE(rich.contains(QStringLiteral("「いいえ」のときは、このファイルを読み込みません。「はい」としたあとでも、")));
    EXPECT_TRUE(rich.contains(QStringLiteral("この件名のファイルについてもう一度尋ねます。</p>")));
}

// Never a CP932 line into a file that is UTF-8 as it lies: the command writes
// nothing, naming UTF-8. A file valid both ways is written as its read took
// it (the guard sees that nothing changed since); lines that are ASCII
// alone mix nothing into a UTF-8 file and are written.
TEST(Utf8Saves, ACp932LineIsNeverWrittenIntoAFileThatIsUtf8) {
    struct Row {
        const char* name;
        QByteArray before;  // the job file as it lies, "" for none
        const char* added;  // the caption the command adds
        bool refused;
    };
    const QByteArray ftc = EncodeCp932(QString::fromUtf8("ﾃｽ")).value();
    const Row rows[] = {
        {"UTF-8 \"C-100×50\", a kanji added", " 1 \r\nC-100\xC3\x97" "50\r\n", "南面", true},
        {"UTF-8 with a byte-order mark, a half-width kana added", "\xEF\xBB\xBF 1 \r\nX1\r\n", "ｱ", true},
        // CP932 "北" and "①" begin with a byte below A0 (96 6B, 87 40).
        {"UTF-8 \"C-100×50\", \"北\" added", " 1 \r\nC-100\xC3\x97" "50\r\n", "北", true},
        {"UTF-8 \"C-100×50\", \"①\" added", " 1 \r\nC-100\xC3\x97" "50\r\n", "①", true},
        {"UTF-8 \"C-100×50\", ASCII added", " 1 \r\nC-100\xC3\x97" "50\r\n", "X2", false},
        {"valid both ways, \"10㎥\" in UTF-8, a kanji added", " 1 \r\n10\xE3\x8E\xA5\r\n", "南面", false},
        {"CP932 \"ﾃｽ\", which is UTF-8 too, a kanji added", " 1 \r\n" + ftc + "\r\n", "南面", false},
        {"CP932 that is not UTF-8", " 1 \r\n" + EncodeCp932(QString::fromUtf8("北面")).value() + "\r\n", "南面", false},
        {"ASCII alone", " 1 \r\nX1\r\n", "南面", false},
        {"no file yet", "", "南面", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString item = d.filePath("J_Moya.text"), job = d.filePath("J");
        put(item, "old item\r\n");
        QStringList lines{" 1 ", "X1"};
        if (!r.before.isEmpty()) put(job, r.before);
        lines << QString::fromUtf8(r.added);
        // The job file alone, and with the item file before it.
        for (bool alone : {true, false}) {
            if (!r.before.isEmpty()) put(job, r.before);
            std::vector<FileChange> changes{{job, false, lines}};
            if (!alone) changes.insert(changes.begin(), {item, false, {"\"1\",\"X1\""}});
            const CommitOutcome out = CommitFiles(job + ".commit", changes);
            EXPECT_EQ(out.ok(), !r.refused) << out.why.toStdString();
            if (!r.refused) continue;
            EXPECT_TRUE(out.fileIsUtf8);
            EXPECT_EQ(out.failed, alone ? 0 : 1);
            EXPECT_EQ(out.why, Utf8FileReason(r.before));
            EXPECT_EQ(bytesOf(job), r.before);
            EXPECT_EQ(bytesOf(item), "old item\r\n");
            EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"J", "J_Moya.text"}));
        }
    }
}

// An answer holds for the bytes the question showed. A read that only looks
// (before a printer dialog) remembers it as any read does.
TEST_F(HeldJobRead, AnAnswerGivenAtAReadThatOnlyLooksIsRemembered) {
    const QByteArray bytes = " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\n";
    put(path, bytes);
    ui.answers = {MsgAnswer::Yes};
    TextReadResult r = ReadJobText(path, {}, JobRead::Looked);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(ui.shown.size(), 1u);
    // Known in this window, and from one start to the next.
    EXPECT_TRUE(IsOwnVersion(path, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)));
    ASSERT_TRUE(QFile::remove(OwnFilesPathFor("J")));
    r = ReadJobText(path);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(ui.shown.size(), 1u);
}

// A file changed while the question about it is open is read again: the
// answer is never given to bytes it did not show, and what the window then
// holds is the file as it is, so a store writes over nothing. Its bytes tell,
// also where its times were put back on a disk of whole-second times with
// no change time of its own.
TEST_F(HeldJobRead, AFileChangedWhileTheQuestionIsOpenIsReadAgain) {
    SetCoarseFileTimesForTests(true);
    const auto fineTimes = qScopeGuard([] { SetCoarseFileTimesForTests(false); });
    const QByteArray asked = " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\n";
    struct Row {
        const char* name;
        QByteArray changed;
        bool askedAgain;
        bool ok;
    };
    const Row rows[] = {
        {"to plain Shift_JIS", " 1 \r\n" + EncodeCp932(QStringLiteral("北面X1")).value() + "\r\n", false, true},
        {"to other bytes valid both ways", " 1 \r\n" + EncodeCp932(QStringLiteral("槇山X1")).value() + "\r\n", true, true},
        {"to UTF-8", QStringLiteral(" 1 \r\nC-×50\r\n").toUtf8(), false, false},
    };
    // Of the size asked about: only the bytes differ.
    for (const Row& row : rows) ASSERT_EQ(row.changed.size(), asked.size()) << row.name;
    enum class Edit { InPlace, TimePutBack, ByRename };
    int n = 0;
    for (const Edit edit : {Edit::InPlace, Edit::TimePutBack, Edit::ByRename}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (edit == Edit::ByRename      ? " / by rename"
                                                  : edit == Edit::TimePutBack ? " / in place, its time put back"
                                                                              : " / in place"));
            // A file of its own each time: an answer holds for its file.
            const QString path = QDir(dir.path()).filePath(QStringLiteral("J%1").arg(++n));
            put(path, asked);
            NoteFileSighted(path);
            int questions = 0;
            ui.whileShown = [&](const MessageRequest&) {
                if (++questions > 1) return;
                const std::optional<FileTimes> times = TimesOf(path);
                ASSERT_TRUE(times);
                if (edit == Edit::ByRename) {
                    put(path + ".new", row.changed);
                    ASSERT_TRUE(QFile::remove(path));
                    ASSERT_TRUE(QFile::rename(path + ".new", path));
                } else {
                    put(path, row.changed);
                }
                if (edit == Edit::TimePutBack) {
                    ASSERT_TRUE(SetTimes(path, *times));
                }
            };
            ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
            const TextReadResult r = ReadJobText(path);
            ui.whileShown = nullptr;
            EXPECT_EQ(ui.shown.size(), row.askedAgain ? 2u : 1u);
            ui.shown.clear();
            ui.answers.clear();
            EXPECT_EQ(r.ok, row.ok) << r.error.toStdString();
            if (r.ok) {
                EXPECT_EQ(r.lines, DecodeTextLines(row.changed).lines);
            }
            // Nothing read of the bytes it asked about: never written over.
            EXPECT_EQ(CheckBeforeWrite(path), row.ok ? FileGuard::Ok : FileGuard::Refused);
            EXPECT_EQ(bytesOf(path), row.changed);
        }
    }
}

namespace {

// The job's file written by the program as a store writes it: its bytes
// (CP932, CR LF).
QByteArray store(const QString& path, const QStringList& lines) {
    EXPECT_TRUE(CommitFiles(path + ".commit", {{path, false, lines}}).ok());
    NoteFileWritten(path);
    return bytesOf(path);
}

QByteArray sha(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

}  // namespace

// What the program wrote, or the engineer took as Shift_JIS, is known beside
// the job: a later start (a window that never saw the file) reads those
// bytes without a question; other bytes, and an editor's UTF-8 save of the
// same texts, are asked about. The file lost or spoiled only brings the
// question back.
TEST_F(HeldJobRead, TheProgramKnowsItsOwnBytesFromOneStartToTheNext) {
    const QString own = OwnFilesPathFor("J");
    const QString caption = QStringLiteral("茗荷谷");
    const QByteArray bytes = store(path, {" 1 ", caption, "X1"});
    ASSERT_TRUE(QFileInfo::exists(own));
    const QByteArray digest = sha(bytes);
    EXPECT_TRUE(IsOwnVersion(path, digest));
    // The same bytes as another job's file were not written there.
    const QString later = QDir(dir.path()).filePath("K");
    EXPECT_FALSE(IsOwnVersion(later, digest));

    // A later start: a window that never read the file.
    ForgetSeenFiles();
    TextReadResult r = ReadJobText(path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.lines, QStringList({" 1 ", caption, "X1"}));
    EXPECT_TRUE(ui.shown.empty());

    // The editor's UTF-8 save of those texts differs from every version the
    // program wrote.
    put(path, " 1 \r\n" + caption.toUtf8() + "\r\nX1\r\n");
    r = ReadJobText(path);
    EXPECT_EQ(ui.shown.size(), 1u);
    EXPECT_FALSE(r.ok);
    ui.shown.clear();

    // Spoiled lines are passed over, the sound ones kept; a spoiled head
    // forgets them all.
    const QByteArray kept = bytesOf(own);
    put(own, kept + "not a line\r\n1\twritten\t" + QByteArray(64, 'z') + "\tjob\r\n\xff\xfe\r\n");
    EXPECT_TRUE(IsOwnVersion(path, digest));
    put(own, "Vardenel job's own files 9\r\n" + kept.mid(kept.indexOf('\n') + 1));
    EXPECT_FALSE(IsOwnVersion(path, digest));
    // Cut short within the line.
    put(own, kept.left(kept.lastIndexOf('\t') - 3));
    EXPECT_FALSE(IsOwnVersion(path, digest));
    ASSERT_TRUE(QFile::remove(own));
    EXPECT_FALSE(IsOwnVersion(path, digest));
}

// The last four versions of each file are known (an undo puts an earlier
// one back), in the order of the job's own writes: no clock orders them,
// so a computer whose clock is a day or a year apart loses none.
TEST_F(HeldJobRead, TheLastFourVersionsOfEachFileAreKnownInTheOrderTheyWereWritten) {
    ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
    const QString item = JobFilesOf("J")[1];
    const QStringList captions{"茗荷谷", "槇山", "凜冽", "凜々", "茗荷谷2", "槇山2"};
    std::vector<QByteArray> versions;
    QByteArray itemBytes;
    for (int i = 0; i < 6; ++i) {
        versions.push_back(store(path, {" 1 ", captions[i]}));
        if (i == 0) itemBytes = store(item, {captions[i]});
        // The file's time says nothing: set far back and far ahead in turn.
        const std::int64_t when = std::int64_t(::time(nullptr)) + (i % 2 ? -1 : 1) * 366 * 86400;
        ASSERT_TRUE(SetTimes(OwnFilesPathFor("J"), FileTimes{when, 0, when, 0}));
    }
    for (int i = 0; i < 6; ++i) EXPECT_EQ(IsOwnVersion(path, sha(versions[size_t(i)])), i >= 2) << i;
    EXPECT_TRUE(IsOwnVersion(item, sha(itemBytes)));
    // Only counts order them.
    EXPECT_FALSE(bytesOf(OwnFilesPathFor("J")).contains(QByteArray::number(qint64(::time(nullptr)) / 100000)));
}

// The job's file names the job's files by what they are, not by the folder:
// the data folder moved elsewhere (another home, a copy on another computer)
// keeps what it knows.
TEST(OwnFiles, ADataFolderMovedElsewhereKnowsItsFiles) {
    QTemporaryDir scratch;
    const QString from = QDir(scratch.path()).filePath("here"), to = QDir(scratch.path()).filePath("there/data");
    ASSERT_TRUE(QDir().mkpath(from + "/DataFile"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(to).absolutePath()));
    State().ProgramFolder = from;
    const QByteArray job = store(from + "/J", {" 1 ", "茗荷谷"});
    const QByteArray item = store(from + "/DataFile/J_Moya.text", {"槇山"});
    ASSERT_TRUE(QDir().rename(from, to));
    State().ProgramFolder = to;
    EXPECT_TRUE(IsOwnVersion(to + "/J", sha(job)));
    EXPECT_TRUE(IsOwnVersion(to + "/DataFile/J_Moya.text", sha(item)));
    EXPECT_FALSE(IsOwnVersion(to + "/J", sha(item)));
    State() = AppState{};
}

// Where the folder takes no new file, the question says once a start that
// the answer is kept only until the program ends; the answer holds in this
// start.
TEST_F(HeldJobRead, WhereTheFolderTakesNothingTheQuestionSaysSo) {
    ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
    const QString notKept = QStringLiteral(
        "\nデータフォルダに書き込めないため、「はい」の答えはプログラムを終了するまでしか覚えておけません。"
        "次に起動したときは、もう一度尋ねます。");
    // A read-only disk: nothing new is made.
    SetWriteFaultHook([&](const QString&, WriteStep step, int) {
        if (step != WriteStep::Open) return true;
        errno = EROFS;
        return false;
    });
    EXPECT_FALSE(OwnVersionsCanBeKept(path));
    const QString item = JobFilesOf("J")[1];
    for (const QString& file : {path, item}) put(file, " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\n");
    ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    EXPECT_TRUE(ReadJobText(path).ok);
    EXPECT_TRUE(ReadJobText(item).ok);
    SetWriteFaultHook(nullptr);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(ui.shown[0].text.endsWith(notKept)) << ui.shown[0].text.toStdString();
    EXPECT_TRUE(ui.shown[0].richText.contains(notKept.mid(1)));
    EXPECT_FALSE(ui.shown[1].text.contains(notKept.mid(1)));
    // The answer holds in this start.
    ForgetSeenFiles();
    EXPECT_TRUE(ReadJobText(path).ok);
    EXPECT_EQ(ui.shown.size(), 2u);
    EXPECT_FALSE(QFileInfo::exists(OwnFilesPathFor("J")));
}

// An answer taken back: the file is asked about again though this window
// took its bytes and the job's file knew them; other files stay known, and
// so do the versions the program wrote from its own readings.
TEST_F(HeldJobRead, AnAnswerTakenBackIsAskedAgain) {
    ASSERT_TRUE(QDir().mkpath(DataFileFolder()));
    const QString item = JobFilesOf("J")[1];
    const QByteArray bytes = " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\n";
    put(path, bytes);
    put(item, bytes);
    ui.answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    ASSERT_TRUE(ReadJobText(path).ok);
    ASSERT_TRUE(ReadJobText(item).ok);
    ASSERT_EQ(ui.shown.size(), 2u);
    const QString third = JobFilesOf("J")[2];
    const QByteArray own = store(third, {"槇山"});
    EXPECT_TRUE(AskAgainAbout({path, third}));
    EXPECT_FALSE(IsOwnVersion(path, sha(bytes)));
    EXPECT_TRUE(IsOwnVersion(item, sha(bytes)));
    EXPECT_TRUE(IsOwnVersion(third, sha(own)));
    ui.answers = {MsgAnswer::No};
    EXPECT_FALSE(ReadJobText(path).ok);
    EXPECT_TRUE(ReadJobText(item).ok);
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_TRUE(ui.shown[2].text.contains(QStringLiteral("としても UTF-8 としても読めるため")));
}

// Bytes answered はい, then other bytes the window took, then the answered
// bytes put back in the same start: read through that answer again, so that
// what a store writes from them is the engineer's word too, and a take-back
// forgets it: the stored file is asked about again.
TEST_F(HeldJobRead, AnsweredBytesPutBackAreReadThroughTheAnswerAndTakenBackWithIt) {
    const QByteArray answered = " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\n";
    const QByteArray oneWay = " 1 \r\n" + EncodeCp932(QStringLiteral("屋根")).value() + "\r\n";
    ASSERT_EQ(EncodingOf(oneWay), TextEncoding::Cp932);
    put(path, answered);
    ui.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(ReadJobText(path).ok);
    ASSERT_EQ(ui.shown.size(), 1u);
    put(path, oneWay);
    ASSERT_TRUE(ReadJobText(path).ok);
    put(path, answered);
    ASSERT_TRUE(ReadJobText(path).ok);
    ASSERT_EQ(ui.shown.size(), 1u) << ui.lastText().toStdString();
    const QByteArray stored = store(path, {QStringLiteral(" 1 "), QStringLiteral("槇山")});
    ASSERT_EQ(EncodingOf(stored), TextEncoding::Either);
    EXPECT_TRUE(AskAgainAbout({path}));
    EXPECT_FALSE(IsOwnVersion(path, sha(stored)));
    ui.answers = {MsgAnswer::No};
    EXPECT_FALSE(ReadJobText(path).ok);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(ui.shown[1].text.contains(QStringLiteral("としても UTF-8 としても読めるため"))) << ui.shown[1].text.toStdString();
}

// A window that only reads a job (another holds it, or its files are
// another user's) keeps no answer in the data folder though the folder takes
// changes: the question says why, in those words.
TEST_F(HeldJobRead, AWindowThatOnlyReadsTheJobSaysWhyTheAnswerIsNotKept) {
    const QString other = QDir(dir.path()).filePath("K");
    put(other, " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\n");
    ui.answers = {MsgAnswer::Yes};
    EXPECT_TRUE(ReadJobText(other).ok);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.endsWith(QStringLiteral(
        "\nこの件名はこのウィンドウでは読み取りと印刷のためだけに開いているため、"
        "「はい」の答えはプログラムを終了するまでしか覚えておけません。次に起動したときは、もう一度尋ねます。")))
        << ui.shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(OwnFilesPathFor("K")));
}

// The question asked again after a take-back (文字コードを尋ね直す) in a
// window that only reads the job says anew that its answer holds only until
// the program ends; where the data folder still holds the answer taken back
// (the take-back could not be written), it says the next start reads with
// that answer, as the take-back's own message does.
TEST_F(HeldJobRead, TheQuestionAskedAgainAfterATakeBackSaysHowLongItsAnswerHolds) {
    const QString head = QStringLiteral(
        "\nこの件名はこのウィンドウでは読み取りと印刷のためだけに開いているため、"
        "「はい」の答えはプログラムを終了するまでしか覚えておけません。");
    const QString asksAgain = QStringLiteral("次に起動したときは、もう一度尋ねます。");
    const QString asBefore = QStringLiteral("次に起動したときは、取り消す前の答えで読み取ります。");
    const QByteArray bytes = " 1 \r\n" + EncodeCp932(QStringLiteral("茗荷谷")).value() + "\r\n";
    // K: answered in this window, which only reads it.
    const QString k = QDir(dir.path()).filePath("K");
    put(k, bytes);
    // L: answered in a window that held it, so the data folder holds that.
    const QString l = QDir(dir.path()).filePath("L");
    put(l, bytes);
    {
        JobLock held;
        ASSERT_EQ(held.acquire(l).result, JobLock::Result::Locked);
        ui.answers = {MsgAnswer::Yes};
        ASSERT_TRUE(ReadJobText(l).ok);
        ASSERT_TRUE(QFileInfo::exists(OwnFilesPathFor("L")));
    }
    ui.shown.clear();
    ui.answers = {MsgAnswer::Yes};
    ASSERT_TRUE(ReadJobText(k).ok);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_TRUE(ui.shown[0].text.endsWith(head + asksAgain)) << ui.shown[0].text.toStdString();

    EXPECT_TRUE(AskAgainAbout({k}));
    ui.answers = {MsgAnswer::No};
    EXPECT_FALSE(ReadJobText(k).ok);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_TRUE(ui.shown[1].text.endsWith(head + asksAgain)) << ui.shown[1].text.toStdString();

    EXPECT_FALSE(AskAgainAbout({l}));
    ui.answers = {MsgAnswer::No};
    EXPECT_FALSE(ReadJobText(l).ok);
    ASSERT_EQ(ui.shown.size(), 3u);
    EXPECT_TRUE(ui.shown[2].text.endsWith(head + asBefore)) << ui.shown[2].text.toStdString();
}
