// Deck plate calculation against hand-worked cases per metre width.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "items/deckplate/deckplate_calc.h"

namespace {

// One hand-worked case: the chosen snow, heavy-snow and support options, span L, area loads G and
// S and section values Zx and Ix, then every result the calculation must return for them.
struct Worked {
    const char* situation;
    DeckSnow snow;
    bool heavySnow;
    SpanSupport support;
    double L, G, S, Zx, Ix;
    // Expected, worked by hand.
    double w1, w2, w, M, sigma, fb, ratio, delta;
    DeckGoverning governing;
};

// Every worked case goes in as a typed section, so the Zx and Ix of its row are the ones used; the
// section test below starts from this and flips only the section option.
DeckPlateInputs InputsOf(const Worked& c) {
    DeckPlateInputs in;
    in.snow = c.snow;
    in.heavySnow = c.heavySnow;
    in.support = c.support;
    in.section = DeckSection::Typed;
    in.DeckSpan = c.L;
    in.DeckFloorAreaLoad = c.G;
    in.DeckSnowAreaLoad = c.S;
    in.SectionZx = c.Zx;
    in.SectionIx = c.Ix;
    return in;
}

class DeckWorkedCase : public ::testing::TestWithParam<Worked> {};

// w1 = G·1·10^-3 (+0.7 S heavy snow), w2 = (G+S)·10^-3; M = wL²/8 (simple,
// two spans) or wL²/10 (three); σb = 100M/Zx; δ = k·10w·(100L)^4/(E·Ix).
const Worked kWorked[] = {
    // 4.0 kN/m over 2 m: M 1.6, σb 16.0 > 13.6; δ = 40·200^4/(297.25e7·40).
    {"NoSnowThreeSpansOverstressed", DeckSnow::Without, false, SpanSupport::ThreeSpans, 2.0, 4000, 0, 10, 40,
     4.0, 0, 4.0, 1.6, 16.0, 13.6, 16.0 / 13.6, 0.538267, DeckGoverning::LongTerm},
    // w1 = 3.42 with 0.7 S, w2 = 3.6 ≤ 5.13: long term; δ = 34.2·250^4/(379.25e7·60).
    {"HeavySnowTwoSpansLongTermGoverns", DeckSnow::With, true, SpanSupport::TwoSpans, 2.5, 3000, 600, 25, 60,
     3.42, 3.6, 3.42, 2.671875, 10.6875, 13.6, 10.6875 / 13.6, 0.587096, DeckGoverning::LongTerm},
    // 1.5·2.0 = 3.0 < 3.5: snow governs, fb 20.5; δ = 5·35·300^4/(787.2e7·80).
    {"SnowGovernsSimpleSpan", DeckSnow::With, false, SpanSupport::Simple, 3.0, 2000, 1500, 20, 80,
     2.0, 3.5, 3.5, 3.9375, 19.6875, 20.5, 19.6875 / 20.5, 2.250857, DeckGoverning::Snow},
    // 1.5·w1 = w2 = 3.0 exactly: the tie takes the long-term load and 13.6.
    {"TieTakesLongTerm", DeckSnow::With, false, SpanSupport::Simple, 2.0, 2000, 1000, 20, 80,
     2.0, 3.0, 2.0, 1.0, 5.0, 13.6, 5.0 / 13.6, 5 * 20 * 1.6e9 / (787.2e7 * 80), DeckGoverning::LongTerm},
    // S = 0 with snow: w1 = w2, long term.
    {"ZeroSnowWithSnowOption", DeckSnow::With, false, SpanSupport::Simple, 2.0, 2000, 0, 20, 80,
     2.0, 2.0, 2.0, 1.0, 5.0, 13.6, 5.0 / 13.6, 5 * 20 * 1.6e9 / (787.2e7 * 80), DeckGoverning::LongTerm},
    // A span of 0 is calculated: nothing bends.
    {"ZeroSpan", DeckSnow::Without, false, SpanSupport::Simple, 0.0, 3000, 0, 20, 80,
     3.0, 0, 3.0, 0, 0, 13.6, 0, 0, DeckGoverning::LongTerm},
};

// Tolerances follow how the expected values were written: loads, moment and fb are exact to 1e-12,
// stress and ratio are quotients held to 1e-10, and the deflections in the table are rounded to
// six decimals (0.538267), so they are held only to 1e-6.
TEST_P(DeckWorkedCase, MatchesTheHandCalculation) {
    const Worked& c = GetParam();
    const DeckPlateResults r = CalculateDeckPlate(InputsOf(c));
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.fault, DeckFault::None);
    EXPECT_NEAR(r.DeckLoadLong, c.w1, 1e-12);
    EXPECT_EQ(r.withSnow, c.snow == DeckSnow::With);
    EXPECT_NEAR(r.DeckLoadSnow, c.w2, 1e-12);
    EXPECT_NEAR(r.DeckLoadDesign, c.w, 1e-12);
    EXPECT_EQ(r.governing, c.governing);
    EXPECT_NEAR(r.DeckMoment, c.M, 1e-12);
    EXPECT_NEAR(r.DeckBendingStress, c.sigma, 1e-10);
    EXPECT_NEAR(r.DeckAllowableBendingStress, c.fb, 1e-12);
    EXPECT_NEAR(r.DeckBendingRatio, c.ratio, 1e-10);
    EXPECT_NEAR(r.DeckDeflection, c.delta, 1e-6);
}

// The test name is taken from the situation string, so each one must be a unique, valid gtest name
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Deck, DeckWorkedCase, ::testing::ValuesIn(kWorked),
                         [](const auto& info) { return std::string(info.param.situation); });

// Zx and Ix stay as the first worked case set them and only the section option changes, so exact
// equality (not EXPECT_NEAR) shows that the option alone alters neither the ratio nor the
// deflection.
TEST(DeckPlateCalc, ListedAndTypedSectionsAreUsedAlike) {
    DeckPlateInputs in = InputsOf(kWorked[0]);
    in.section = DeckSection::Listed;
    const DeckPlateResults listed = CalculateDeckPlate(in);
    in.section = DeckSection::Typed;
    const DeckPlateResults typed = CalculateDeckPlate(in);
    ASSERT_TRUE(listed.valid);
    EXPECT_EQ(listed.DeckBendingRatio, typed.DeckBendingRatio);
    EXPECT_EQ(listed.DeckDeflection, typed.DeckDeflection);
}

// Each row starts from the first worked case, which is valid, and changes a single input, so the
// fault reported can only come from that change.
TEST(DeckPlateCalc, CasesThatCannotBeCalculatedAreNotValid) {
    struct Bad {
        const char* situation;
        void (*change)(DeckPlateInputs&);
        DeckFault fault;
    };
    const Bad bad[] = {
        {"no snow option", [](DeckPlateInputs& in) { in.snow = DeckSnow::None; }, DeckFault::NoSnowOption},
        {"no support", [](DeckPlateInputs& in) { in.support = SpanSupport::None; }, DeckFault::NoSupport},
        {"no section", [](DeckPlateInputs& in) { in.section = DeckSection::None; }, DeckFault::NoSection},
        {"Zx 0", [](DeckPlateInputs& in) { in.SectionZx = 0; }, DeckFault::Zx},
        {"Zx negative", [](DeckPlateInputs& in) { in.SectionZx = -10; }, DeckFault::Zx},
        {"Ix 0", [](DeckPlateInputs& in) { in.SectionIx = 0; }, DeckFault::Ix},
        {"Ix not a number",
         [](DeckPlateInputs& in) { in.SectionIx = std::numeric_limits<double>::quiet_NaN(); }, DeckFault::Ix},
        // 1.5·w1 = -3.0 < w2 = -2.5 < w1 = -2.0: neither load governs.
        {"negative loads",
         [](DeckPlateInputs& in) {
             // Snow must be switched on for S to enter w2 at all; without it the negative floor
             // load alone would be tested.
             in.snow = DeckSnow::With;
             in.DeckFloorAreaLoad = -2000;
             in.DeckSnowAreaLoad = -500;
         },
         DeckFault::NoGoverningLoad},
        {"span overflows", [](DeckPlateInputs& in) { in.DeckSpan = 1e300; }, DeckFault::NotFinite},
        {"span not a number",
         [](DeckPlateInputs& in) { in.DeckSpan = std::numeric_limits<double>::quiet_NaN(); }, DeckFault::NotFinite},
    };
    // Rows run in table order on fresh inputs, so an earlier change never carries into a later
    // row.
    for (const Bad& b : bad) {
        DeckPlateInputs in = InputsOf(kWorked[0]);
        b.change(in);
        const DeckPlateResults r = CalculateDeckPlate(in);
        EXPECT_FALSE(r.valid) << b.situation;
        EXPECT_EQ(r.fault, b.fault) << b.situation;
        // Even a refused case must leave ratio and deflection finite, so whatever prints a refused
        // result shows numbers rather than inf or nan.
        EXPECT_TRUE(std::isfinite(r.DeckBendingRatio) && std::isfinite(r.DeckDeflection)) << b.situation;
    }
}

// When both flags are set, the first one wins (Without, Listed); the second flag alone gives With
// or Typed; neither gives None.
TEST(DeckPlateCalc, OptionsAndLimit) {
    EXPECT_EQ(DeckSnowFromOptions(true, true), DeckSnow::Without);
    EXPECT_EQ(DeckSnowFromOptions(false, true), DeckSnow::With);
    EXPECT_EQ(DeckSnowFromOptions(false, false), DeckSnow::None);
    EXPECT_EQ(DeckSectionFromOptions(true, true), DeckSection::Listed);
    EXPECT_EQ(DeckSectionFromOptions(false, true), DeckSection::Typed);
    EXPECT_EQ(DeckSectionFromOptions(false, false), DeckSection::None);
    // The limit is 100L/360 for L in metres: 3.0 gives 300/360 = 0.833, the value the form
    // compares δ against.
    EXPECT_DOUBLE_EQ(DeckDeflectionLimit(3.0), 300.0 / 360.0);
}

}  // namespace
