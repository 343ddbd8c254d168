#include <gtest/gtest.h>

#include <limits>

#include "items/framework/input_checks.h"
#include "items/framework/results.h"

TEST(NumberBoxes, MissingAsTheNumberRulesSay) {
    using R = InputRule;
    const R rules[] = {R::Number, R::AnyNumber, R::Positive, R::NotNegative, R::ZeroOrMore, R::OptionalZeroOrMore};
    // Missing under each rule, in the order of `rules`.
    struct C {
        const char* text;
        bool missing[6];
    } cases[] = {
        {"", {true, true, true, true, true, false}},            // only a stair's height may stay empty
        {"0", {true, false, true, true, false, false}},         // the text "0" itself
        {"0.0", {false, false, true, false, false, false}},     // a complete zero: a flat roof
        {"00", {false, false, true, false, false, false}},
        {"-0", {false, false, true, false, false, false}},
        {"5", {false, false, false, false, false, false}},
        {"１２", {false, false, false, false, false, false}},   // full-width digits
        {" 2.5 ", {false, false, false, false, false, false}},
        {"1e-300", {false, false, false, false, false, false}},  // out of range, not missing
        {"-5", {false, false, true, true, true, true}},
        {"-0.1", {false, false, true, true, true, true}},
        {"1,800", {true, true, true, true, true, true}},        // would read as 1
        {"3m", {true, true, true, true, true, true}},
        {"abc", {true, true, true, true, true, true}},
        {".", {true, true, true, true, true, true}},
        {"1e999", {true, true, true, true, true, true}},        // not a finite number
    };
    for (const C& c : cases)
        for (size_t i = 0; i < std::size(rules); ++i)
            EXPECT_EQ(MissingInput(QString::fromUtf8(c.text), rules[i]), c.missing[i])
                << '"' << c.text << "\" rule " << static_cast<int>(rules[i]);
    EXPECT_TRUE(MissingInput(QString(), R::Text));
    EXPECT_FALSE(MissingInput(QStringLiteral("0"), R::Text));
}

TEST(NumberBoxes, StoredValuesAsTheSameRulesSay) {
    // A number field cannot tell "0" from "0.0": only a sign or a size above
    // 0 counts; a number kept as text is read as typed.
    struct C {
        FieldValue value;
        InputRule rule;
        bool missing;
    } cases[] = {
        {0.0, InputRule::Positive, true},
        {-1.0, InputRule::Positive, true},
        {1e-320, InputRule::Positive, false},  // out of range, not missing
        {0.0, InputRule::NotNegative, false},
        {-0.5, InputRule::NotNegative, true},
        {-0.5, InputRule::Number, false},
        {0.0, InputRule::OptionalZeroOrMore, false},
        {FieldValue{}, InputRule::Positive, true},  // an empty field reads 0
        {QStringLiteral("0"), InputRule::Number, true},
        {QStringLiteral("0.0"), InputRule::Number, false},
        {QStringLiteral("150abc"), InputRule::Positive, true},
        {QStringLiteral("150"), InputRule::Positive, false},
        {QString(), InputRule::Text, true},
        {QStringLiteral("Y1"), InputRule::Text, false},
    };
    for (const C& c : cases)
        EXPECT_EQ(MissingStoredInput(c.value, c.rule), c.missing)
            << FieldText(c.value).toStdString() << " rule " << static_cast<int>(c.rule);
}

TEST(NumberBoxes, SizesNoCalculationCanMean) {
    struct C {
        double value;
        bool out;
    } cases[] = {
        {0.0, false},   {1e-100, false}, {-1e-100, false}, {1e100, false}, {-1e100, false},
        {9.9e-101, true}, {1e-320, true}, {-1e-320, true}, {1.01e100, true}, {-1e308, true},
        {std::numeric_limits<double>::infinity(), true}, {std::numeric_limits<double>::quiet_NaN(), true},
    };
    for (const C& c : cases) EXPECT_EQ(SizeOutOfRange(c.value), c.out) << c.value;
}

TEST(NumberBoxes, AStoredRecordFailsItsFirstMissingRowThenItsFirstSize) {
    const InputCheck head[] = {{"txt_o", 1, InputRule::Text, "§"}, {"txt_L", 2, InputRule::Positive, "L"}};
    const InputCheck loads[] = {{"txt_G", 3, InputRule::NotNegative, "G"}, {"txt_x", 9, InputRule::Positive, "x"}};
    auto failure = [&](CaseRecord r) { return FirstStoredInputFailure(r, {head, loads}).toStdString(); };
    EXPECT_EQ(failure({QStringLiteral("1"), 5.0, 100.0}), "");  // a field past the record is not checked
    EXPECT_EQ(failure({QStringLiteral("1"), 0.0, -1.0}), "L");
    EXPECT_EQ(failure({QStringLiteral("1"), 1e-320, -1.0}), "G");  // missing before out of range
    EXPECT_EQ(failure({QStringLiteral("1"), 5.0, 1e101}), OutOfRangeMessage().toStdString());
}
