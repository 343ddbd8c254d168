// What a file's bytes are as text: CP932, UTF-8, or either (left to the
// engineer, who sees both readings); characters a message cannot show are
// named by their codes; and why a UTF-8 file is not read.
#include <gtest/gtest.h>

#include <QChar>
#include <QString>
#include <vector>

#include "common/cp932.h"
#include "common/text_encoding.h"

// What bytes tell, and what they leave to the engineer: only a file valid
// both ways, with bytes beyond ASCII, is asked about.
TEST(Encodings, OnlyBytesValidBothWaysAreLeftToTheEngineer) {
    const auto cp932 = [](const char* utf8) { return EncodeCp932(QString::fromUtf8(utf8)).value(); };
    struct Row {
        const char* name;
        QByteArray bytes;
        TextEncoding is;
    };
    using E = TextEncoding;
    const Row rows[] = {
        {"ASCII alone, the same in both", " 1 \r\nX1\r\n", E::Cp932},
        {"a byte-order mark before ASCII", "\xEF\xBB\xBF 1 \r\nX1\r\n", E::Utf8},
        {"a byte-order mark before CP932", "\xEF\xBB\xBF" + cp932("北面"), E::Utf8},
        {"CP932 that is not UTF-8", cp932("B通り\r\n北面\r\n"), E::Cp932},
        {"UTF-8 that is not CP932", "C-100\xC3\x97" "50\r\n", E::Utf8},                 // C-100×50
        {"UTF-8 that is CP932 too, Japanese", "B\xE9\x80\x9A\xE3\x82\x8A\r\n", E::Either},  // B通り
        {"UTF-8 that is CP932 too, two-byte signs alone", "GL\xC2\xB1" "0\r\n", E::Either},  // GL±0
        {"UTF-8 that is CP932 too, a four-byte kanji", "\xF0\xA0\xAE\xB7\r\n", E::Either},   // 𠮷
        {"CP932 that is UTF-8 too, a surname", cp932("槇山\r\n"), E::Either},
        {"CP932 that is UTF-8 too, half-width kana", cp932("ﾄｲﾚ手摺\r\n"), E::Either},
        // Shift_JIS "擎" is ED B0: before a trail byte it is the UTF-8 form of
        // a surrogate, which no UTF-8 file holds.
        {"CP932 whose UTF-8 form would be a surrogate", cp932("擎ｱ\r\n"), E::Cp932},
        {"the last surrogate's form", "\xED\xBF\xBF\r\n", E::Cp932},
        {"the character before the surrogates", "\xED\x9F\xBF\r\n", E::Either},  // U+D7FF
        {"the first surrogate's form", "\xED\xA0\x80\r\n", E::Cp932},
        // F5 to F7 lead no UTF-8 form: in CP932, F5 80 is a user-defined
        // character, here before "÷".
        {"a user-defined character before a sign", "\xF5\x80\x81\x80\r\n", E::Cp932},
        {"a lead past F4 before three trail bytes", "\xF7\xBF\xBF\xBF\r\n", E::Cp932},
        // "驫2": every trail byte counts, not only the first.
        {"a second trail byte that is ASCII", "\xE9\x8A\x32\r\n", E::Cp932},
        {"a third trail byte that is ASCII", "\xF0\x90\x80\x41\r\n", E::Cp932},
        // UTF-8 only to a reader that takes overlong forms: valid CP932, or
        // neither (then the file is spoiled, not saved as UTF-8).
        {"a two-byte overlong form", "\xC1\xBF\xE5\x8C\x97\xE9\x9D\xA2\r\n", E::Cp932},  // ﾁｿ蛹鈴擇
        {"a three-byte overlong form", "\xE0\x80\xAF\r\n", E::Cp932},                        // 烙ｯ
        {"a four-byte overlong form", "\xF0\x8F\x81\x81\xE5\x8C\x97\xE9\x9D\xA2\r\n", E::Cp932},
        {"a four-byte form past U+10FFFF", "\xF4\x90\x81\x81\xE5\x8C\x97\xE9\x9D\xA2\r\n", E::Cp932},
        {"the last character", "\xF4\x8F\xBF\xBF\xE5\x8C\x97\xE9\x9D\xA2\r\n", E::Either},  // U+10FFFF 北面
        {"a sequence cut short is not UTF-8", cp932("X1騾"), E::Cp932},
        {"a copy cut short within a character", "X1\xE9", E::Cp932},
        {"one non-UTF-8 caption beside UTF-8 ones", cp932("騾ｱ\r\n倉庫\r\n"), E::Cp932},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(EncodingOf(r.bytes), r.is);
    }
}

// Each reading is shown as it would be seen: letters and signs as they are,
// spaces as gaps, anything unseen or drawn by no font by its code, left to
// right whatever its letters.
TEST(Encodings, EachReadingShowsWhatCannotBeSeenByItsCode) {
    const QChar l(0x2066), p(0x2069);
    const auto cp932 = [](const char* utf8) { return EncodeCp932(QString::fromUtf8(utf8)).value(); };
    struct Row {
        const char* name;
        QByteArray bytes;  // a caption's bytes
        const char* shiftJis;
        const char* utf8;  // as shown
    };
    const Row rows[] = {
        {"a kanji of another block, a Hebrew letter", cp932("茗荷谷"), "茗荷谷", "䪉גJ"},
        {"a full-width space", cp932("ﾄｲﾚ　A"), "ﾄｲﾚ　A", "Ĳځ@A"},
        {"a control", cp932("ﾂＡ"), "ﾂＡ", "［U+0082］`"},
        {"a format character", cp932("ﾘ廣"), "ﾘ廣", "［U+061C］A"},
        {"a combining mark", cp932("ﾎｰﾙ手摺"), "ﾎｰﾙ手摺", "ΰ［U+064E］萠"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<TwoReadings> texts = DifferingTexts(r.bytes + "\r\n");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(ShownText(texts[0].cp932), l + QString::fromUtf8(r.shiftJis) + p);
        EXPECT_EQ(ShownText(texts[0].utf8), l + QString::fromUtf8(r.utf8) + p);
    }
    // Where no font has it, a character is shown by its code too; a code
    // never runs into what follows it ("U+A80E" then "1" is not U+A80E1).
    SetCharacterDrawable([](char32_t c) { return c != U'䪉' && c != U'\uA80E'; });
    EXPECT_EQ(ShownText(QStringLiteral("䪉גJ")), l + QStringLiteral("［U+4A89］גJ") + p);
    EXPECT_EQ(ShownText(QStringLiteral("\uA80E1\uA80ER")), l + QStringLiteral("［U+A80E］1［U+A80E］R") + p);
    EXPECT_EQ(ShownText(QString::fromUcs4(U"\U00042D47\u1DC9x")), l + QStringLiteral("［U+42D47］［U+1DC9］x") + p);
    SetCharacterDrawable({});
    EXPECT_EQ(ShownText(QStringLiteral("䪉")), l + QStringLiteral("䪉") + p);
}

// The reason of a UTF-8 file names the characters CP932 lacks, each once and
// the first five at most: a save back in Shift_JIS must replace them first.
// Those nobody can see or type are named by their codes, as the question
// names them, with advice that needs no typing: a file read both ways that
// holds them is most likely Shift_JIS read wrong; any other is restored.
TEST(Encodings, TheReasonNamesWhatShiftJisCannotHold) {
    const QString reason = QStringLiteral("文字コードが UTF-8 になっています。");
    const QString lacks = QStringLiteral("は Shift_JIS（CP932）にない文字です。Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。");
    const QString unseen = QStringLiteral("は Shift_JIS（CP932）にない文字で、表示も入力もできないため、ほかの文字に置き換えられません。");
    const QString misread = QStringLiteral(
        "このような文字が現れるのは、ほとんどの場合、Shift_JIS（CP932）で保存したファイルを UTF-8 として読んだときです。");
    const QString restore = QStringLiteral("このファイルは、元のファイル（バックアップやコピー）に戻してください。");
    struct Row {
        const char* utf8;
        const char* named;    // "" for no line
        const char* byCode;   // "" for no line
        bool bothWays = false;  // the bytes are CP932 too
    };
    const Row rows[] = {
        {"B通り\r\n北面\r\n", "", ""},
        {"GL±0\r\n", "", ""},
        {"北面10㎥\r\n", "「㎥」", ""},
        {"2m²\r\n北面\r\n3m²\r\n𠮷野邸\r\n", "「²」「𠮷」", ""},
        {"é⑴㉑✓㎥㎟\r\n", "「é」「⑴」「㉑」「✓」「㎥」など", ""},
        // "驫木邸" and "ﾄｲﾚ手摺" in Shift_JIS, read as UTF-8.
        {"銖\u0613@\r\nĲڎ萠\r\n", "「Ĳ」「ڎ」", "「［U+0613］」", true},
        {"C-100×50é\u200B\r\n\u1DC9\U00042D47\u200B\r\n", "「é」", "「［U+200B］」「［U+1DC9］」「［U+42D47］」"},
        {"\u0613\u0614\u0615\u0616\u0617\u0618é×5\r\n",
         "「é」", "「［U+0613］」「［U+0614］」「［U+0615］」「［U+0616］」「［U+0617］」など"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.utf8);
        if (*r.byCode) {
            ASSERT_EQ(EncodingOf(r.utf8), r.bothWays ? TextEncoding::Either : TextEncoding::Utf8);
        }
        QString want = reason;
        if (*r.named) want += '\n' + QString::fromUtf8(r.named) + lacks;
        if (*r.byCode) want += '\n' + QString::fromUtf8(r.byCode) + unseen + (r.bothWays ? misread : restore);
        EXPECT_EQ(Utf8FileReason(r.utf8), want);
    }
    // A character no font draws is one nobody sees, as in the question.
    SetCharacterDrawable([](char32_t c) { return c != U'\u1892'; });
    EXPECT_EQ(Utf8FileReason("\u1892é×5\r\n"), reason + QStringLiteral("\n「é」") + lacks + QStringLiteral("\n「［U+1892］」") + unseen + restore);
    SetCharacterDrawable({});
}
