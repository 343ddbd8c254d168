/*
 * Checks the number text routines against fixed cases and random values. Format rounds and pads a
 * value by a mask, PrintNumberText and FileNumberText give the print and file forms, LeadingNumber
 * and IsCompleteNumber read numbers from text, and ParseFileNumber reads the file form back. The
 * round-trip helper ties FileNumberText, ParseFileNumber and the record encoder and decoder
 * together, so a change to any of them shows there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "common/numfmt.h"
#include "common/record.h"

// One row of the mask table: situation labels a failure, and shown is the exact text Format must
// give for value under mask.
struct MaskCase {
    const char* situation;
    double value;
    const char* mask;
    const char* shown;
};

// The expected texts need 6.675 to round up to 6.68 although its binary value lies just below the
// half. A mask sets a minimum width, not a maximum: 1234 under "000" keeps all four digits. A
// value that rounds to zero, like -0.0004, loses its sign.
TEST(Masks, RoundHalvesAwayFromZeroAndPadAsTheMaskSays) {
    const MaskCase cases[] = {
        {"ratio rounds a binary-inexact half up", 10.0125, "0.000", "10.013"},
        {"two decimals, binary value just below the half", 6.675, "0.00", "6.68"},
        {"thousands mask keeps four digits", 500, "0,000", "0,500"},
        {"thousands mask groups", 12500, "0,000", "12,500"},
        {"thousands mask over a million", 1234567, "0,000", "1,234,567"},
        {"optional second decimal dropped", 1.2, "0.0#", "1.2"},
        {"optional second decimal kept", 1.25, "0.0#", "1.25"},
        {"optional second decimal rounded", 1.255, "0.0#", "1.26"},
        {"optional decimal of a whole number", 3, "0.0#", "3.0"},
        {"negative ratio", -1.5, "0.000", "-1.500"},
        {"negative half rounds away from zero", -2.5, "0", "-3"},
        {"small negative rounds to zero without sign", -0.0004, "0.000", "0.000"},
        {"negative zero", -0.0, "0.00", "0.00"},
        {"whole mask", 2.5, "0", "3"},
        {"one decimal", 0.05, "0.0", "0.1"},
        {"four decimals", 2.25635, "0.0000", "2.2564"},
        {"spaced three digits", 5, " 000", " 005"},
        {"three digits", 42, "000", "042"},
        {"three digits, wider value", 1234, "000", "1234"},
        {"carry into a new digit", 9.9996, "0.000", "10.000"},
        {"ratio just above one shows 1.000", 1.0004, "0.000", "1.000"},
        {"tiny value", 1e-20, "0.000", "0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.mask)).toStdString(), c.shown) << c.situation;
}

// Non-negative values get a space where the sign would go, every value gets a trailing space, and
// the zero before the point is dropped except for zero itself; 0.1 + 0.2 must show as .3.
TEST(PrintForm, NumbersCarrySpacesAndNoLeadingZero) {
    EXPECT_EQ(PrintNumberText(12).toStdString(), " 12 ");
    EXPECT_EQ(PrintNumberText(-3.5).toStdString(), "-3.5 ");
    EXPECT_EQ(PrintNumberText(0.5).toStdString(), " .5 ");
    EXPECT_EQ(PrintNumberText(-0.25).toStdString(), "-.25 ");
    EXPECT_EQ(PrintNumberText(0).toStdString(), " 0 ");
    EXPECT_EQ(PrintNumberText(0.1 + 0.2).toStdString(), " .3 ");
    EXPECT_EQ(PrintNumberText(20500000).toStdString(), " 20500000 ");
}

// The file form never uses an exponent: 2.05e7 is written as 20500000 and 1e-7 as 0.0000001.
TEST(FileForm, PlainDecimalWithLeadingZero) {
    EXPECT_EQ(FileNumberText(0.35).toStdString(), "0.35");
    EXPECT_EQ(FileNumberText(-0.5).toStdString(), "-0.5");
    EXPECT_EQ(FileNumberText(2.05e7).toStdString(), "20500000");
    EXPECT_EQ(FileNumberText(1e-7).toStdString(), "0.0000001");
    EXPECT_EQ(FileNumberText(13).toStdString(), "13");
}

// Reading stops at the first character that can't continue the number, so "1,800" gives 1 and "1e"
// gives 1. Full-width digits, sign and point count, but a full-width e does not, and an
// ideographic space before the digit gives 0 while a tab is skipped.
TEST(LeadingNumber, TakesTheLeadingNumericPart) {
    struct C {
        const char* text;
        double value;
    } cases[] = {
        {"1,800", 1},   {"１２", 12},   {"", 0},        {"-.5", -0.5}, {"3m", 3},
        {"  2.5", 2.5}, {"abc", 0},     {"1e3", 1000},  {"1e", 1},     {"－１．５", -1.5},
        {"0.0", 0},     {"+4", 4},      {"1.2.3", 1.2}, {".", 0},      {"5.", 5},
        {"１ｅ３", 1},  {"　1", 0},     {"\t2", 2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Only text that is one whole number, spaces around it aside, passes; a lone point or sign fails.
TEST(LeadingNumber, CompleteNumbersOnly) {
    for (const char* good : {"12", " 1.5 ", "-.5", "1e3", "１２", "0"})
        EXPECT_TRUE(IsCompleteNumber(QString::fromUtf8(good))) << good;
    for (const char* bad : {"", "1,800", "abc", "3m", ".", "1.2.3", "-"})
        EXPECT_FALSE(IsCompleteNumber(QString::fromUtf8(bad))) << bad;
}

TEST(FileNumbers, ReaderAcceptsShortFormsAndRejectsText) {
    double v = 0;
    EXPECT_TRUE(ParseFileNumber(".35", &v));
    EXPECT_DOUBLE_EQ(v, 0.35);
    EXPECT_TRUE(ParseFileNumber("-.5", &v));
    EXPECT_DOUBLE_EQ(v, -0.5);
    EXPECT_TRUE(ParseFileNumber("2.05E+07", &v));
    EXPECT_DOUBLE_EQ(v, 2.05e7);
    EXPECT_FALSE(ParseFileNumber("1,5", &v));
    EXPECT_FALSE(ParseFileNumber("abc", &v));
    EXPECT_FALSE(ParseFileNumber("", &v));
}

namespace {
// The file form of v must read back, read back to within the 15 digits
// written, and write again as the same text.
void ExpectFileFormReadsBack(double v) {
    // For v of zero the tolerance below is zero, so zero must read back exactly.
    const QString text = FileNumberText(v);
    double back = 0;
    ASSERT_TRUE(ParseFileNumber(text, &back)) << v << " as " << text.toStdString();
    EXPECT_LE(std::fabs(back - v), 1e-14 * std::fabs(v)) << v;
    EXPECT_EQ(FileNumberText(back), text) << v;
    // And as a field of a record line.
    RecordDecodeResult d = DecodeRecord(EncodeRecord({v}), {FieldKind::Number});
    ASSERT_TRUE(d.ok) << v << " " << d.error.toStdString();
    EXPECT_EQ(std::get<double>(d.fields[0]), back);
}
}  // namespace

TEST(FileNumbers, EveryFiniteValueReadsBack) {
    const double max = std::numeric_limits<double>::max();
    // Largest, smallest normal and subnormal values, both zeros, and values with more significant
    // digits than the file form keeps.
    const double edges[] = {
        max, -max, std::nextafter(max, 0.0), 1.7976931348623e308, 9.99999999999999e307,
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(), 1e-320, 0.0, -0.0, 1e15, 123456789012345678.0,
        0.1 + 0.2, 1e-7, 2.05e7,
    };
    for (double v : edges) ExpectFileFormReadsBack(v);
    EXPECT_EQ(FileNumberText(-0.0).toStdString(), "0");

    // A fixed seed gives the same 20000 values on every run; raw bit patterns reach every
    // exponent, and NaN and infinities are skipped without counting.
    std::mt19937_64 random(20261214);
    int tried = 0;
    while (tried < 20000) {
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        ++tried;
        ExpectFileFormReadsBack(v);
        // Stops at the first failure so one fault doesn't print thousands of messages.
        if (::testing::Test::HasFailure()) break;
    }
}
