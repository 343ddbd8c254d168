// Every code of CP932, both ways, against the table of what the Linux build
// reads and writes (tests/data/cp932/codes.txt, from glibc's iconv): the
// Windows build, through the system's code page 932, must give the same
// characters and the same bytes, so that a job's files are the same on both.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/cp932.h"
#include "common/text_encoding.h"

namespace {

struct Code {
    QByteArray bytes;
    char32_t character;
    bool read;     // the bytes read as the character
    bool written;  // the character is written as the bytes
};

struct CodeTable {
    std::vector<Code> codes;
    QHash<QByteArray, char32_t> reads;
    QHash<char32_t, QByteArray> writes;
};

const CodeTable& Table() {
    static const CodeTable table = [] {
        CodeTable t;
        QFile f(QStringLiteral(VARDENEL_TEST_DATA "/cp932/codes.txt"));
        if (!f.open(QIODevice::ReadOnly)) return t;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.isEmpty() || line.startsWith('#')) continue;
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() != 3 || !fields[1].startsWith("U+")) return CodeTable();
            bool ok = false;
            const char32_t c = fields[1].mid(2).toUInt(&ok, 16);
            if (!ok) return CodeTable();
            const Code code{QByteArray::fromHex(fields[0]), c, fields[2] != "written", fields[2] != "read"};
            if (code.read) t.reads.insert(code.bytes, c);
            if (code.written) t.writes.insert(c, code.bytes);
            t.codes.push_back(code);
        }
        return t;
    }();
    return table;
}

QString Text(char32_t c) { return QString::fromUcs4(&c, 1); }

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

QString Shown(const std::optional<QString>& text) {
    if (!text) return QStringLiteral("refused");
    QStringList codes;
    for (const char32_t c : text->toUcs4()) codes << QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return codes.join(QLatin1Char(' '));
}

QString Shown(const std::optional<QByteArray>& bytes) {
    if (!bytes) return QStringLiteral("refused");
    return bytes->isEmpty() ? QStringLiteral("nothing") : Hex(*bytes);
}

// What the table writes for a text, character by character.
std::optional<QByteArray> TableWrites(const QString& text) {
    QByteArray out;
    for (const char32_t c : text.toUcs4()) {
        const auto it = Table().writes.constFind(c);
        if (it == Table().writes.constEnd()) return std::nullopt;
        out += *it;
    }
    return out;
}

class Cp932Codes : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_GT(Table().codes.size(), 9000u) << "tests/data/cp932/codes.txt unread"; }
};

// Each byte alone, and each byte that is no code alone before every byte:
// read as the table says, every other sequence refused (a lead byte cut
// short, a trail byte out of range, a code no character has).
TEST_F(Cp932Codes, EveryCodeReadsAsTheTableSaysAndNothingElseReads) {
    int mismatches = 0;
    const auto check = [&](const QByteArray& bytes) {
        const auto it = Table().reads.constFind(bytes);
        const std::optional<QString> want =
            it == Table().reads.constEnd() ? std::nullopt : std::optional<QString>(Text(*it));
        const std::optional<QString> got = DecodeCp932(bytes);
        if (got != want && ++mismatches <= 20)
            ADD_FAILURE() << Hex(bytes).toStdString() << " reads as " << Shown(got).toStdString() << ", not "
                          << Shown(want).toStdString();
    };
    for (int first = 0; first < 256; ++first) {
        const QByteArray one(1, char(first));
        check(one);
        if (Table().reads.contains(one)) continue;
        for (int second = 0; second < 256; ++second) check(one + char(second));
    }
    EXPECT_EQ(mismatches, 0);
}

// Every code point (the surrogates' own aside): written as the table says,
// or refused; never a lookalike, a '?' or nothing in its place.
TEST_F(Cp932Codes, EveryCharacterIsWrittenAsTheTableSaysOrRefused) {
    int mismatches = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QString text = Text(c);
        const std::optional<QByteArray> want = TableWrites(text);
        const std::optional<QByteArray> got = EncodeCp932(text);
        if (got != want && ++mismatches <= 20)
            ADD_FAILURE() << Shown(std::optional<QString>(text)).toStdString() << " is written as "
                          << Shown(got).toStdString() << ", not " << Shown(want).toStdString();
    }
    EXPECT_EQ(mismatches, 0);
    // A surrogate alone is no character.
    for (const char16_t s : {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF'}) {
        EXPECT_FALSE(EncodeCp932(QStringLiteral("北") + QChar(s) + QStringLiteral("面")).has_value()) << uint(s);
    }
}

// All codes in one text, as in a file: every code read, and written back as
// the same bytes, but for the duplicates, written as the code the table
// writes; all characters written at once as the table writes each.
TEST_F(Cp932Codes, AllCodesAtOnceGoBothWaysAsEachAlone) {
    QByteArray bytes, rewritten;
    QString read, written;
    for (const Code& code : Table().codes) {
        if (code.read) {
            bytes += code.bytes;
            read += Text(code.character);
            rewritten += Table().writes.value(code.character);
        }
        if (code.written) written += Text(code.character);
    }
    EXPECT_EQ(Shown(DecodeCp932(bytes)), Shown(std::optional<QString>(read)));
    EXPECT_EQ(Shown(EncodeCp932(read)), Hex(rewritten));
    EXPECT_EQ(Shown(EncodeCp932(written)), Shown(TableWrites(written)));
    // Round trips: a code read and written again is itself, a character
    // written and read again is itself, where the table says both.
    for (const Code& code : Table().codes) {
        if (!code.read || !code.written) continue;
        ASSERT_EQ(EncodeCp932(DecodeCp932(code.bytes).value_or(QString())), code.bytes) << Hex(code.bytes).toStdString();
        ASSERT_EQ(DecodeCp932(EncodeCp932(Text(code.character)).value_or(QByteArray())), Text(code.character))
            << Hex(code.bytes).toStdString();
    }
    // One character refused refuses the whole text; one code no character
    // has, or cut short, the whole file.
    EXPECT_FALSE(EncodeCp932(read + QString::fromUcs4(U"\U0001F600")).has_value());
    EXPECT_FALSE(EncodeCp932(written + QString::fromUcs4(U"\U000E0001")).has_value());
    EXPECT_FALSE(DecodeCp932(bytes + "\x85\x40").has_value());
    EXPECT_FALSE(DecodeCp932(bytes + "\x81").has_value());
}

// The real words whose Shift_JIS bytes are valid UTF-8 too
// (tests/data/captions): each written as the table writes it, read back
// as the table reads it (a wave dash as the full-width tilde of its code),
// and taken as either encoding.
TEST_F(Cp932Codes, EveryLookalikeCaptionIsWrittenAndReadAsTheTableSays) {
    QFile f(QStringLiteral(VARDENEL_TEST_DATA "/captions/lookalikes.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList captions = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(captions.size(), 5000);
    int mismatches = 0;
    for (const QString& caption : captions) {
        const std::optional<QByteArray> want = TableWrites(caption);
        ASSERT_TRUE(want.has_value()) << caption.toStdString();
        QString readBack;
        for (qsizetype i = 0; i < want->size();) {
            const qsizetype n = Table().reads.contains(want->mid(i, 1)) ? 1 : 2;
            readBack += Text(Table().reads.value(want->mid(i, n)));
            i += n;
        }
        const std::optional<QByteArray> got = EncodeCp932(caption);
        const std::optional<QString> read = DecodeCp932(*want);
        if ((got != want || read != readBack || EncodingOf(*want) != TextEncoding::Either) && ++mismatches <= 20)
            ADD_FAILURE() << caption.toStdString() << ": written as " << Shown(got).toStdString() << ", not "
                          << Shown(want).toStdString() << "; read back as " << Shown(read).toStdString() << ", not "
                          << Shown(std::optional<QString>(readBack)).toStdString();
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
