// Folded-plate calculation against hand-worked cases per 1 m width.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "items/foldedplate/foldedplate_calc.h"

namespace {

// Section per 1 m width: Ix+ 100, Zx+ 20, Ix- 80, Zx- 16.
FoldedPlateInputs Roof(double g, double s, double w1, double w2, double span = 2.0,
                       SpanSupport support = SpanSupport::Simple, bool heavySnow = false) {
    FoldedPlateInputs in;
    in.support = support;
    in.heavySnow = heavySnow;
    in.FoldedPlateSpan = span;
    in.FoldedPlateRoofLoad = g;
    in.FoldedPlateSnowLoad = s;
    in.FoldedPlateWindPressure = w1;
    in.FoldedPlateWindSuction = w2;
    in.FoldedPlateIxPositive = 100;
    in.FoldedPlateZxPositive = 20;
    in.FoldedPlateIxNegative = 80;
    in.FoldedPlateZxNegative = 16;
    return in;
}

FoldedPlateInputs WithEaves(FoldedPlateInputs in, double length, double w3) {
    in.eaves = true;
    in.FoldedPlateEavesLength = length;
    in.FoldedPlateEavesWind = w3;
    return in;
}

struct SpanCase {
    const char* name;
    FoldedPlateInputs in;
    double load1, load2, load3, load4;  // ① ② ③ ④
    LoadGoverning governing;
    double w, fb;
    bool negative;
    double moment, stress, ratio, deflection;
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

class FoldedPlateSpan : public ::testing::TestWithParam<SpanCase> {};

TEST_P(FoldedPlateSpan, CombinationsDesignLoadAndChecks) {
    const SpanCase& c = GetParam();
    const FoldedPlateResults r = CalculateFoldedPlate(c.in);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.FoldedPlateLoadLong, c.load1);
    EXPECT_DOUBLE_EQ(r.FoldedPlateLoadSnow, c.load2);
    EXPECT_DOUBLE_EQ(r.FoldedPlateLoadWindFirst, c.load3);
    EXPECT_DOUBLE_EQ(r.FoldedPlateLoadWindSecond, c.load4);
    EXPECT_EQ(r.span.governing, c.governing);
    EXPECT_DOUBLE_EQ(r.FoldedPlateLoadDesign, c.w);
    EXPECT_DOUBLE_EQ(r.span.allowable, c.fb);
    EXPECT_EQ(r.span.negativeSection, c.negative);
    EXPECT_NEAR(r.FoldedPlateMoment, c.moment, 1e-9);
    EXPECT_NEAR(r.FoldedPlateBendingStress, c.stress, 1e-9);
    EXPECT_NEAR(r.FoldedPlateBendingRatio, c.ratio, 1e-9);
    EXPECT_NEAR(r.FoldedPlateDeflection, c.deflection, 1e-9);
}

// Hand values: M = w·L²/8 (/10 for three spans), σb = 100·M/Z, δ = c·(w/100)·(100L)⁴ / (k·2.05e7·I).
INSTANTIATE_TEST_SUITE_P(
    Worked, FoldedPlateSpan,
    ::testing::Values(
        // 1.5·① = 750 < ② = 800 ≥ ③ = 600: snow. M = 400, σb = 2000, δ = 5·8·200⁴/(787.2e7·100).
        SpanCase{"OrdinaryRegionSnowGoverns", Roof(500, 300, 100, 400), 500, 800, 600, 100, LoadGoverning::Snow,
                 800, 23500, false, 400, 2000, 2000.0 / 23500, 0.08130081300813008},
        // |④| = 1500 above 750, 800 and 600: the suction lifts the sheet. M = 750, σb = 75000/16.
        SpanCase{"SuctionGovernsWithTheNegativeSection", Roof(500, 300, 100, 2000), 500, 800, 600, -1500,
                 LoadGoverning::Wind, 1500, 23500, true, 750, 4687.5, 4687.5 / 23500, 0.19054878048780488},
        // 1.5·① = ② = 900 exactly: the long term wins the tie and designs with ① itself.
        SpanCase{"LongTermWinsATieWithSnow", Roof(600, 300, 100, 100), 600, 900, 700, 500, LoadGoverning::LongTerm,
                 600, 15600, false, 300, 1500, 1500.0 / 15600, 0.06097560975609756},
        // W2 = 0: ④ = ① but the long term governs, so the positive section stays.
        SpanCase{"NoSuctionKeepsThePositiveSection", Roof(500, 100, 0, 0), 500, 600, 500, 500,
                 LoadGoverning::LongTerm, 500, 15600, false, 250, 1250, 1250.0 / 15600, 0.05081300813008130},
        // W2 = G+P: ④ = 0.
        SpanCase{"SuctionEqualToTheRoofLoad", Roof(500, 100, 0, 500), 500, 600, 500, 0, LoadGoverning::LongTerm,
                 500, 15600, false, 250, 1250, 1250.0 / 15600, 0.05081300813008130},
        // Heavy snow: ① = 300 + 0.7·1000, ③ = the no-snow suction -2200, ④ = the with-snow suction -1850.
        // |③| governs: w = 2200 on the negative section. M = 1100, σb = 110000/16.
        SpanCase{"HeavySnowNoSnowSuctionGoverns", Roof(300, 1000, 500, 2500, 2.0, SpanSupport::Simple, true), 1000,
                 1300, -2200, -1850, LoadGoverning::Wind, 2200, 23500, true, 1100, 6875, 6875.0 / 23500,
                 0.27947154471544716},
        // Two spans of 3 m: M = 800·9/8 = 900, δ = 8·300⁴/(379.25e7·100).
        SpanCase{"TwoSpans", Roof(500, 300, 100, 400, 3.0, SpanSupport::TwoSpans), 500, 800, 600, 100,
                 LoadGoverning::Snow, 800, 23500, false, 900, 4500, 4500.0 / 23500, 0.17086354647330257},
        // Three spans of 3 m: M = 800·9/10 = 720, δ = 8·300⁴/(297.25e7·100).
        SpanCase{"ThreeSpans", Roof(500, 300, 100, 400, 3.0, SpanSupport::ThreeSpans), 500, 800, 600, 100,
                 LoadGoverning::Snow, 800, 23500, false, 720, 3600, 3600.0 / 23500, 0.21799831791421362}));

TEST(FoldedPlateCalc, SimpleSpanDeflectionOfTheWorkedExample) {
    // L1 1.5 m, w = ① = 1000 N/m, Ix 100: 5·10·150⁴ / (7.872e9·100).
    const FoldedPlateResults r = CalculateFoldedPlate(Roof(1000, 0, 0, 0, 1.5));
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.FoldedPlateLoadDesign, 1000);
    EXPECT_NEAR(r.FoldedPlateDeflection, 0.032155, 5e-7);
}

TEST(FoldedPlateCalc, EavesWeighThirdAgainstFifth) {
    // Ordinary region: ⑤ = 500 - 2000 = -1500 beats ③ = 600, 1.5·① and ②.
    // Me = 1500·0.6²/2 = 270, σb = 27000/16, δ = 15·60⁴/(16.4e7·80).
    FoldedPlateResults r = CalculateFoldedPlate(WithEaves(Roof(500, 300, 100, 400), 0.6, 2000));
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.FoldedPlateEavesLoadWind, -1500);
    EXPECT_EQ(r.eavesDecision.governing, LoadGoverning::Wind);
    EXPECT_TRUE(r.eavesDecision.negativeSection);
    EXPECT_DOUBLE_EQ(r.FoldedPlateEavesLoadDesign, 1500);
    EXPECT_NEAR(r.FoldedPlateEavesMoment, 270, 1e-9);
    EXPECT_NEAR(r.FoldedPlateEavesBendingStress, 1687.5, 1e-9);
    EXPECT_NEAR(r.FoldedPlateEavesBendingRatio, 1687.5 / 23500, 1e-12);
    EXPECT_NEAR(r.FoldedPlateEavesDeflection, 0.014817073170731707, 1e-12);
    // The span keeps its own decision.
    EXPECT_EQ(r.span.governing, LoadGoverning::Snow);

    // Heavy snow: ⑤ is the larger of -200 (no snow) and 150 (0.35S); |③| = 2200 still governs the eaves.
    r = CalculateFoldedPlate(WithEaves(Roof(300, 1000, 500, 2500, 2.0, SpanSupport::Simple, true), 0.6, 500));
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.FoldedPlateEavesLoadNoSnow, -200);
    EXPECT_DOUBLE_EQ(r.FoldedPlateEavesLoadSnow, 150);
    EXPECT_DOUBLE_EQ(r.FoldedPlateEavesLoadWind, -200);
    EXPECT_TRUE(r.eavesDecision.windFirst);
    EXPECT_DOUBLE_EQ(r.FoldedPlateEavesLoadDesign, 2200);
    EXPECT_TRUE(r.eavesDecision.negativeSection);

    // Without the eaves check nothing of the eaves is computed.
    r = CalculateFoldedPlate(Roof(500, 300, 100, 400));
    EXPECT_EQ(r.FoldedPlateEavesLoadDesign, 0);
    EXPECT_EQ(r.eavesDecision.governing, LoadGoverning::None);
}

TEST(FoldedPlateCalc, HeavySnowWindTiesTakeThePressure) {
    // (G+W1) = 600 and (G-W2) = -600: equal magnitudes give the +W1 candidate.
    const FoldedPlateResults r = CalculateFoldedPlate(Roof(300, 0, 300, 900, 2.0, SpanSupport::Simple, true));
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.FoldedPlateLoadWindFirst, 600);
}

TEST(FoldedPlateCalc, UncomputableCasesAreRefusedWithoutDividing) {
    struct Bad {
        const char* name;
        void (*spoil)(FoldedPlateInputs&);
        FoldedPlateFault fault;
    };
    const Bad bad[] = {
        {"no support", [](FoldedPlateInputs& in) { in.support = SpanSupport::None; }, FoldedPlateFault::NoSupport},
        {"Ix+ 0", [](FoldedPlateInputs& in) { in.FoldedPlateIxPositive = 0; }, FoldedPlateFault::IxPositive},
        {"Zx+ negative", [](FoldedPlateInputs& in) { in.FoldedPlateZxPositive = -20; }, FoldedPlateFault::ZxPositive},
        {"Ix- 0", [](FoldedPlateInputs& in) { in.FoldedPlateIxNegative = 0; }, FoldedPlateFault::IxNegative},
        // Refused even though the positive section would be used.
        {"Zx- 0", [](FoldedPlateInputs& in) { in.FoldedPlateZxNegative = 0; }, FoldedPlateFault::ZxNegative},
        {"infinite load",
         [](FoldedPlateInputs& in) { in.FoldedPlateRoofLoad = std::numeric_limits<double>::infinity(); },
         FoldedPlateFault::NotFinite},
        {"overflowing result", [](FoldedPlateInputs& in) { in.FoldedPlateSpan = 1e300; }, FoldedPlateFault::NotFinite},
    };
    for (const Bad& b : bad) {
        FoldedPlateInputs in = Roof(500, 300, 100, 400);
        b.spoil(in);
        const FoldedPlateResults r = CalculateFoldedPlate(in);
        EXPECT_FALSE(r.valid) << b.name;
        EXPECT_EQ(r.fault, b.fault) << b.name;
        EXPECT_EQ(r.FoldedPlateBendingRatio, 0) << b.name;
        EXPECT_EQ(r.FoldedPlateDeflection, 0) << b.name;
    }
}

}  // namespace
