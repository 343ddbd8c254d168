// The one verdict rule every calculation gives its checks by, the deflection
// limit L/n and the cap on fb.
#include <gtest/gtest.h>

#include <limits>

#include "items/framework/calc_kit.h"

namespace {

using calc::Verdict;

TEST(VerdictRule, ALimitPassesAndTheSmallestExcessFails) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        double value, limit;
        Verdict verdict;
    } rows[] = {
        {1.0, 1.0, Verdict::Ok},     // at the limit
        {1.0004, 1.0, Verdict::Ng},  // prints "1.000", fails all the same
        {0.0, 1.0, Verdict::Ok},
        {-2.0, 1.0, Verdict::Ok},
        {nan, 1.0, Verdict::None},   // compares neither way: no verdict
        {1.0, nan, Verdict::None},
    };
    for (const Row& r : rows) EXPECT_EQ(calc::VerdictOf(r.value, r.limit), r.verdict) << r.value << " " << r.limit;
    EXPECT_EQ(calc::RatioVerdict(1.0), Verdict::Ok);
    EXPECT_EQ(calc::RatioVerdict(1.0 + 1e-15), Verdict::Ng);
    // Several ratios: one failure fails the check, one without a verdict leaves none.
    EXPECT_EQ(calc::AllPass({Verdict::Ok, Verdict::Ok}), Verdict::Ok);
    EXPECT_EQ(calc::AllPass({Verdict::Ok, Verdict::Ng}), Verdict::Ng);
    EXPECT_EQ(calc::AllPass({Verdict::None, Verdict::Ok}), Verdict::None);
}

TEST(VerdictRule, DeflectionAgainstLOverN) {
    // 500 cm over 250: 2 cm.
    const calc::DeflectionCheck at = calc::CheckDeflection(2.0, 500, 250);
    EXPECT_EQ(at.divisor, 250);
    EXPECT_DOUBLE_EQ(at.limit, 2.0);
    EXPECT_EQ(at.verdict, Verdict::Ok);
    EXPECT_EQ(calc::CheckDeflection(2.0001, 500, 250).verdict, Verdict::Ng);
    // No limit row chosen: no limit and no verdict, whatever δ is.
    const calc::DeflectionCheck none = calc::CheckDeflection(99, 500, 0);
    EXPECT_EQ(none.divisor, 0);
    EXPECT_EQ(none.verdict, Verdict::None);
}

TEST(VerdictRule, FbIsCappedOnlyAbove15Point6) {
    const calc::CappedFb at = calc::CapFb(15.6);
    EXPECT_FALSE(at.capped);
    EXPECT_DOUBLE_EQ(at.value, 15.6);
    const calc::CappedFb above = calc::CapFb(31.2);
    EXPECT_TRUE(above.capped);
    EXPECT_DOUBLE_EQ(above.uncapped, 31.2);
    EXPECT_DOUBLE_EQ(above.value, 15.6);
    const calc::CappedFb below = calc::CapFb(9.25);
    EXPECT_FALSE(below.capped);
    EXPECT_DOUBLE_EQ(below.value, 9.25);
}

TEST(VerdictRule, TheFirstOfTwoCombinationsWinsTies) {
    EXPECT_TRUE(calc::AtLeastAsLarge(-300, 300));
    EXPECT_TRUE(calc::AtLeastAsLarge(300, -299));
    EXPECT_FALSE(calc::AtLeastAsLarge(-299, 300));
}

}  // namespace
