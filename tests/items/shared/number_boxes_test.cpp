#include <gtest/gtest.h>

#include "items/framework/controls.h"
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
