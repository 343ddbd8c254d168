// A job's or item's file an editor saved again in UTF-8 is refused, naming
// UTF-8, even where its bytes are also valid CP932; the captions an engineer
// writes are written in CP932 and read back whole; and no write makes a file
// that the read would refuse.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "common/cp932.h"
#include "common/journal.h"
#include "common/textfile.h"
#include "common/state.h"
#include "job/file_guard.h"
#include "job/job_lock.h"
#include "scratch_files.h"

namespace {

const QString kUtf8Refusal = QStringLiteral(
    "文字コードが UTF-8 になっています。\n"
    "このファイルを Shift_JIS（CP932）、改行 CR LF のテキストで保存し直すか、元のファイルに戻してから、"
    "件名を開き直してください。それまでは計算結果の保存も削除もできません。\n"
    "ファイルを別の場所に移したり削除したりすると、保存したケースが失われます。");

const QString kLookalike = QStringLiteral(
    "Shift_JIS（CP932）で保存したファイルのときは、使用箇所・記号の文字の並びがたまたま UTF-8 と同じ形になっています。"
    "テキストエディタで Shift_JIS のまま、使用箇所・記号のどれかにかなや漢字を一字加えて保存してから、件名を開き直してください。");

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

QByteArray withEnds(const QList<QByteArray>& lines, const char* end) {
    QByteArray b;
    for (const QByteArray& l : lines) b += l + end;
    return b;
}

}  // namespace

TEST(Utf8Saves, EverydayCaptionsAreWrittenInCp932AndReadBackWhole) {
    QTemporaryDir dir;
    HeldJob job(dir.path());
    ASSERT_TRUE(job.held);
    const QString path = QDir(dir.path()).filePath("J");
    const QString journal = path + ".commit";
    for (const Caption& c : kCaptions) {
        SCOPED_TRACE(c.text);
        const QString caption = QString::fromUtf8(c.text);
        const CommitOutcome out = CommitFiles(journal, {{path, false, {" 1 ", caption, "X1"}}});
        ASSERT_TRUE(out.ok()) << out.why.toStdString();
        EXPECT_EQ(bytesOf(path).toHex().toStdString(),
                  withEnds({" 1 ", QByteArray::fromHex(c.cp932), "X1"}, "\r\n").toHex().toStdString());
        const TextReadResult r = ReadJobText(path);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.lines, QStringList({" 1 ", caption, "X1"}));
        EXPECT_EQ(CheckBeforeWrite(path), FileGuard::Ok);
    }
}

TEST(Utf8Saves, TheSameCaptionsSavedAsUtf8AreRefusedNamingUtf8AndKept) {
    QTemporaryDir dir;
    HeldJob job(dir.path());
    ASSERT_TRUE(job.held);
    const QString path = QDir(dir.path()).filePath("J");
    for (const Caption& c : kCaptions) {
        for (const char* bom : {"", "\xEF\xBB\xBF"}) {
            for (const char* end : {"\r\n", "\n"}) {
                SCOPED_TRACE(std::string(c.text) + (*bom ? " / BOM" : "") + (end[0] == '\n' ? " / LF" : " / CR LF"));
                const QByteArray body = withEnds({" 1 ", QByteArray(c.text), "X1"}, end);
                // The hard case: read as CP932 these bytes are a file too.
                EXPECT_EQ(DecodeCp932(body).has_value(), c.utf8AlsoCp932);
                const QByteArray saved = bom + body;
                put(path, saved);
                const TextReadResult r = ReadJobText(path);
                EXPECT_FALSE(r.ok);
                EXPECT_FALSE(r.missing);
                // Bytes that are CP932 too may be a Shift_JIS file that
                // only looks so: the message says what to do then, last.
                EXPECT_EQ(r.error, DecodeCp932(saved) ? kUtf8Refusal + '\n' + kLookalike : kUtf8Refusal);
                EXPECT_EQ(CheckBeforeWrite(path), FileGuard::Refused);
                EXPECT_EQ(bytesOf(path), saved);
            }
        }
    }
}

// An engineer who types a sign CP932 lacks ("2m²", "10µm", "Café") in a
// UTF-8 editor beside captions that are CP932 too still saves a file told as
// UTF-8: every such sign of Latin, Greek, punctuation and mathematics, typed
// after ASCII in a caption of its own (the job file) or at the end of one
// (an item file's record).
TEST(Utf8Saves, ASignCp932LacksTypedAfterAsciiStillTellsUtf8) {
    QStringList signs;
    for (char32_t c = 0xA0; c <= 0x22FF; c = c == 0x3FF ? 0x2000 : c + 1) {
        const QString sign = QString::fromUcs4(&c, 1);
        if (QChar::category(c) != QChar::Other_NotAssigned && !CanEncodeCp932(sign)) signs << sign;
    }
    ASSERT_GT(signs.size(), 1000);
    for (const Caption& c : kCaptions) {
        SCOPED_TRACE(c.text);
        for (const QString& sign : signs) {
            const QByteArray typed = "2m" + sign.toUtf8();
            const QByteArray jobFile = withEnds({" 1 ", c.text, typed, "0"}, "\r\n");
            const QByteArray itemFile = withEnds({"\"1\",\"" + QByteArray(c.text) + typed + "\",\"0.5\""}, "\n");
            EXPECT_TRUE(ReadsAsUtf8(jobFile)) << sign.toStdString();
            EXPECT_TRUE(ReadsAsUtf8(itemFile)) << sign.toStdString();
        }
    }
}

// Whatever character beyond ASCII an engineer types right after or right
// before Japanese in a UTF-8 editor, four bytes included, the file still
// tells UTF-8, also where its bytes are CP932 too.
TEST(Utf8Saves, AnyCharacterTypedBesideJapaneseStillTellsUtf8) {
    int cp932Too = 0;
    QStringList missed;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        const QChar::Category kind = QChar::category(c);
        if (kind == QChar::Other_NotAssigned || kind == QChar::Other_Surrogate) continue;
        // The two private-use planes by their first and last characters.
        if (c >= 0xF0000 && (c & 0xFFFF) != 0 && (c & 0xFFFF) != 0xFFFD) continue;
        const QByteArray typed = QString::fromUcs4(&c, 1).toUtf8();
        for (const QByteArray& file : {" 1 \r\n北面" + typed + "\r\n", " 1 \r\n" + typed + "北面\r\n"}) {
            if (!ReadsAsUtf8(file) && missed.size() < 10) missed << QString::number(uint(c), 16);
        }
        cp932Too += DecodeCp932(" 1 \r\n北面" + typed + "\r\n").has_value();
    }
    EXPECT_EQ(missed, QStringList());
    // Only the rule tells many of them from CP932.
    EXPECT_GT(cp932Too, 50000);
}

// What the rule takes as UTF-8, and what it leaves to CP932: only bytes a
// UTF-8 save of a CP932 file can be.
TEST(Utf8Saves, TheRuleTakesWhatAUtf8SaveOfACp932FileCanBe) {
    const auto cp932 = [](const char* utf8) { return EncodeCp932(QString::fromUtf8(utf8)).value(); };
    struct Row {
        const char* name;
        QByteArray bytes;
        bool utf8;
    };
    const Row rows[] = {
        {"ASCII alone, the same in both", " 1 \r\nX1\r\n", false},
        {"a byte-order mark before ASCII", "\xEF\xBB\xBF 1 \r\nX1\r\n", true},
        {"a byte-order mark before CP932", "\xEF\xBB\xBF" + cp932("北面"), true},
        {"CP932 that is not UTF-8", cp932("B通り\r\n北面\r\n"), false},
        // No three-byte sequence: only failing as CP932 tells it.
        {"UTF-8 that is not CP932", "C-100\xC3\x97" "50\r\n", true},  // C-100×50
        {"UTF-8 that is CP932 too, Japanese", "B\xE9\x80\x9A\xE3\x82\x8A\r\n", true},  // B通り
        // An item file whose only Japanese is the verdicts' "∴" (E2 88 B4,
        // "竏ｴ" in CP932): a sign is Japanese enough.
        {"UTF-8 that is CP932 too, a sign alone", "\"< 1 \xE2\x88\xB4O.K\",\"cm < L/300 \xE2\x88\xB4O.K\"\r\n", true},
        // The price of the rule: a CP932 caption whose bytes line up, read
        // as UTF-8, into characters CP932 holds ("騾ｱ" reads as "週").
        {"CP932 that is UTF-8 too, into CP932 characters", cp932("騾ｱ\r\n"), true},
        // A sign CP932 lacks, as typed in a UTF-8 editor.
        {"UTF-8 that is CP932 too, a sign typed after ASCII", "B\xE9\x80\x9A\xE3\x82\x8A\r\n2m\xC2\xB2\r\n", true},  // B通り, 2m²
        {"UTF-8 that is CP932 too, a sign beside Japanese", "\xE5\x8C\x97\xE9\x9D\xA2\xC2\xB7\xE5\x8D\x97\xE9\x9D\xA2\r\n",
         true},  // 北面·南面
        {"UTF-8 that is CP932 too, a letter apart from Japanese", "Caf\xC3\xA9, \xE5\x8C\x97\xE9\x9D\xA2\r\n", true},  // Café, 北面
        // No Japanese: "燿ｱ" reads as U+0831, a Samaritan letter, which CP932
        // lacks.
        {"CP932 that is UTF-8 too, into a character CP932 lacks alone", cp932("燿ｱ\r\n"), false},
        // The price of taking any character beside Japanese as typed: "閠静ｩ"
        // reads as "耐é", "閠帰ﾃｩ" as "耋Aé", as their UTF-8 saves would.
        {"CP932 that is UTF-8 too, into a letter beside Japanese", cp932("閠静ｩ\r\n"), true},
        {"CP932 that is UTF-8 too, into a letter a character from Japanese", cp932("閠帰ﾃｩ\r\n"), true},
        // Half-width katakana that pair into two-byte sequences ("ﾎｳ" reads
        // as "γ"): no three-byte sequence, no Japanese, left to CP932. A UTF-8
        // save whose only non-ASCII text is such a sign ("±0") reads so too.
        {"two-byte sequences alone", "\xCE\xB3\r\n\xC2\xB1" "0\r\n", false},
        // UTF-8 only to a reader that takes overlong forms: valid CP932, or
        // neither (then the file is spoiled, not saved as UTF-8).
        {"a two-byte overlong form", "\xC1\xBF\xE5\x8C\x97\xE9\x9D\xA2\r\n", false},  // ﾁｿ蛹鈴擇
        {"a three-byte overlong form", "\xE0\x80\xAF\r\n", false},                        // 烙ｯ
        // Four bytes: below U+10000, or past U+10FFFF, beside Japanese.
        {"a four-byte overlong form", "\xF0\x8F\x81\x81\xE5\x8C\x97\xE9\x9D\xA2\r\n", false},
        {"a four-byte form past U+10FFFF", "\xF4\x90\x81\x81\xE5\x8C\x97\xE9\x9D\xA2\r\n", false},
        {"a two-byte overlong form, not CP932", "\xC0\x80\r\n", false},
        {"a three-byte overlong form, not CP932", "\xE0\x80\x80\r\n", false},
        {"a sequence cut short is not UTF-8", cp932("X1騾"), false},
        {"a copy cut short within a character", "X1\xE9", false},
        {"one non-UTF-8 caption beside UTF-8 ones", cp932("騾ｱ\r\n倉庫\r\n"), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ReadsAsUtf8(r.bytes), r.utf8);
    }
}

// Where the rule's edges lie, each row of bytes valid both as UTF-8 and as
// CP932, so that only the rule tells them apart. Each row fails under one
// change of the rule, named beside it.
TEST(Utf8Saves, AnyCharacterBesideJapaneseTellsUtf8AndNothingElseDoes) {
    struct Row {
        const char* name;
        QByteArray utf8;
        bool refused;
    };
    const Row rows[] = {
        // Refused: a character CP932 lacks beyond Latin, Greek, punctuation
        // and mathematics, as engineers type them (㎥ and ㎟ beside CP932's
        // ㎡, ⑴ and ㉑ for grid lines, ✓, a surname's kanji of four bytes).
        // Fails where only those signs may stand beside Japanese.
        {"㎥ after Japanese", "北面10㎥\r\n", true},
        {"⑴ after Japanese", "北面⑴\r\n", true},
        {"㉑ before Japanese", "㉑北面\r\n", true},
        {"✓ before Japanese", "✓北面\r\n", true},
        {"a kanji of four bytes", "𠮷野邸\r\n", true},
        // Refused: a letter or sign right beside Japanese, as typed. Fails
        // where such a letter must stand apart from Japanese.
        {"é right after Japanese", "北面é\r\n", true},
        {"β right after Japanese", "北面β\r\n", true},
        {"≤ right before Japanese", "≤北面\r\n", true},
        // Refused: the first and the last character an editor can write. Fails
        // where the characters taken start after the control characters
        // (U+009F) or end before four bytes.
        {"U+009F, a control character", "北面\xC2\x9F北面\r\n", true},
        {"U+10FFFF, the last character", "北面\xF4\x8F\xBF\xBF\r\n", true},
        // Refused: Japanese starts at the first character of three bytes CP932
        // holds, "‐" (U+2010), here its only one. Fails where Japanese starts
        // later (kana and kanji alone).
        {"only \"‐\" for Japanese", "10‐㎥\r\n", true},
        // Read as CP932: a character of two bytes CP932 holds ("±") is no
        // Japanese. Fails where any CP932 character above ASCII counts as
        // Japanese: these bytes are also the CP932 caption "ﾂｱ10繝･", and that
        // change refuses half-width pairs such as "ﾎｳ" (γ) beside any kanji.
        {"± beside a character CP932 lacks", "±10㎥\r\n", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(QString::fromUtf8(r.utf8).toUtf8(), r.utf8);
        ASSERT_TRUE(DecodeCp932(r.utf8).has_value());
        EXPECT_EQ(ReadsAsUtf8(r.utf8), r.refused);
    }
}

// A write whose CP932 bytes would read as UTF-8 writes nothing at all, the
// other file of the command included, and leaves no journal.
TEST(Utf8Saves, AFileThatWouldReadAsUtf8IsNeverWritten) {
    const QString lookalike = QString::fromUtf8("騾ｱ");
    struct Row {
        const char* name;
        int which;  // the change whose bytes would read as UTF-8
        bool alone;
    };
    for (const Row& row : {Row{"the item file of two", 0, false}, Row{"the job file of two", 1, false},
                           Row{"one file alone", 0, true}}) {
        SCOPED_TRACE(row.name);
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString item = d.filePath("J_Moya.text"), job = d.filePath("J");
        put(item, "old item\r\n");
        put(job, " 1 \r\n");
        std::vector<FileChange> changes{{item, false, {"\"1\",\"X1\""}}, {job, false, {" 1 ", "X1"}}};
        changes[size_t(row.which)].lines << lookalike;
        if (row.alone) changes.resize(1);
        const CommitOutcome out = CommitFiles(job + ".commit", changes);
        EXPECT_FALSE(out.ok());
        EXPECT_TRUE(out.readsAsUtf8);
        EXPECT_FALSE(out.journal);
        EXPECT_EQ(out.failed, row.which);
        EXPECT_EQ(bytesOf(item), "old item\r\n");
        EXPECT_EQ(bytesOf(job), " 1 \r\n");
        EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"J", "J_Moya.text"}));
    }
}

// A file that is wholly UTF-8 beyond ASCII with a character of three or four
// bytes, yet reads as CP932 (a UTF-8 save without Japanese, or a CP932 file
// that lines up so), never takes a CP932 line beside its own: the command
// writes nothing, naming UTF-8. Text that keeps the file UTF-8, a file that
// is not, and one whose only characters beyond ASCII are of two bytes (which
// are half-width kana in CP932: "GL±0" is "GLﾂｱ0"), are written.
TEST(Utf8Saves, ACp932LineIsNeverWrittenIntoAFileThatIsUtf8) {
    struct Row {
        const char* name;
        QByteArray before;  // the job file as it lies, "" for none
        const char* added;  // the caption the command adds
        bool refused;
    };
    const QByteArray ftc = EncodeCp932(QString::fromUtf8("ﾃｽ")).value();
    const Row rows[] = {
        {"UTF-8 \"10㎥\", a kanji added", " 1 \r\n10\xE3\x8E\xA5\r\n", "南面", true},
        {"UTF-8 \"⑴\" beside \"GL±0\", a kanji added", " 1 \r\nGL\xC2\xB1" "0\r\n\xE2\x91\xB4\r\n", "南面", true},
        {"UTF-8 \"𠮷\" (four bytes), a half-width kana added", " 1 \r\n\xF0\xA0\xAE\xB7\r\n", "ｱ", true},
        {"UTF-8 \"GL±0\" alone, a kanji added", " 1 \r\nGL\xC2\xB1" "0\r\n", "南面", false},
        {"CP932 \"ﾃｽ\", which is UTF-8 too, a kanji added", " 1 \r\n" + ftc + "\r\n", "南面", false},
        {"UTF-8 \"GL±0\", ASCII added", " 1 \r\nGL\xC2\xB1" "0\r\n", "X2", false},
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
        QStringList lines{" 1 "};
        if (!r.before.isEmpty()) {
            put(job, r.before);
            // As the window read it.
            lines = DecodeTextLines(r.before).lines;
        }
        lines << QString::fromUtf8(r.added);
        // The job file alone, and with the item file before it.
        for (bool alone : {true, false}) {
            std::vector<FileChange> changes{{job, false, lines}};
            if (!alone) changes.insert(changes.begin(), {item, false, {"\"1\",\"X1\""}});
            const CommitOutcome out = CommitFiles(job + ".commit", changes);
            EXPECT_EQ(out.ok(), !r.refused) << out.why.toStdString();
            if (!r.refused) continue;
            EXPECT_TRUE(out.fileIsUtf8);
            EXPECT_FALSE(out.readsAsUtf8);
            EXPECT_EQ(out.failed, alone ? 0 : 1);
            EXPECT_EQ(out.why, Utf8FileReason(r.before));
            EXPECT_EQ(bytesOf(job), r.before);
            EXPECT_EQ(bytesOf(item), "old item\r\n");
            EXPECT_EQ(d.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"J", "J_Moya.text"}));
        }
    }
}

// The reason of a UTF-8 file names the characters CP932 lacks, each once and
// the first five at most: a save back in Shift_JIS must replace them first.
TEST(Utf8Saves, TheReasonNamesWhatShiftJisCannotHold) {
    const QString reason = QStringLiteral("文字コードが UTF-8 になっています。");
    const QString lacks = QStringLiteral("は Shift_JIS（CP932）にない文字です。Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。");
    struct Row {
        const char* utf8;
        const char* named;  // "" for no line
    };
    const Row rows[] = {
        {"B通り\r\n北面\r\n", ""},
        {"GL±0\r\n", ""},
        {"北面10㎥\r\n", "「㎥」"},
        {"2m²\r\n北面\r\n3m²\r\n𠮷野邸\r\n", "「²」「𠮷」"},
        {"é⑴㉑✓㎥㎟\r\n", "「é」「⑴」「㉑」「✓」「㎥」など"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.utf8);
        EXPECT_EQ(Utf8FileReason(r.utf8), *r.named ? reason + '\n' + QString::fromUtf8(r.named) + lacks : reason);
    }
}
