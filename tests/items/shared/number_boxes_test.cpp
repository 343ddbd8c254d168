#include <gtest/gtest.h>

#include <limits>

#include "items/framework/controls.h"
#include "items/framework/input_checks.h"
#include "items/framework/results.h"

TEST(NumberBoxes, MissingAsTheNumberRulesSay) {
    struct C {
        const char* text;
        bool missing, notPositive, negative;  // MissingNumber, MissingOrNotPositive, MissingOrNegative
    } cases[] = {
        {"", true, true, true},
        {"0", true, true, true},          // the text "0" itself
        {"0.0", false, true, false},      // a complete zero: a flat roof
        {"00", false, true, false},
        {"-0", false, true, false},
        {"5", false, false, false},
        {"１２", false, false, false},    // full-width digits
        {" 2.5 ", false, false, false},
        {"1e-300", false, false, false},
        {"-5", false, true, true},
        {"-0.1", false, true, true},
        {"1,800", true, true, true},      // would read as 1
        {"3m", true, true, true},
        {"abc", true, true, true},
        {".", true, true, true},
        {"1e999", true, true, true},      // not a finite number
    };
    QWidget parent;
    TextBox box(&parent);
    for (const C& c : cases) {
        box.setText(QString::fromUtf8(c.text));
        EXPECT_EQ(MissingNumber(&box), c.missing) << '"' << c.text << '"';
        EXPECT_EQ(MissingOrNotPositive(&box), c.notPositive) << '"' << c.text << '"';
        EXPECT_EQ(MissingOrNegative(&box), c.negative) << '"' << c.text << '"';
    }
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
