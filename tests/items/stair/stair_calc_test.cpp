// Stair stringer calculation: worked cases by hand, the governing-load rule,
// the verdict limits and the refusals that keep a division by zero out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "items/stair/stair_calc.h"

namespace {

// The worked stair: B 1.2 m, G+P 3000 N/m2, landings of 1 m, a 3 m run
// rising 2 m, stringer PL 9 × 200.
StairInputs Worked(StairSnow snow = StairSnow::None, double gp = 3000, double s = 0) {
    // Snow, G+P and S come in as parameters; every other input is the worked stair's. With the
    // plate in cm, 0.9 × 20²/6 = 60 and 0.9 × 20³/12 = 600, which are the modulus and inertia the
    // test expects in every case.
    StairInputs in;
    in.snow = snow;
    in.StairFloorLoad = gp;
    in.StairSnowLoad = s;
    in.StairLengthL1 = 1.0;
    in.StairLengthL2 = 3.0;
    in.StairHeight = 2.0;
    in.StairLengthL3 = 1.0;
    in.StairWidth = 1.2;
    in.StairPlateThickness = 9;
    in.StairPlateDepth = 200;
    return in;
}

// One hand-calculated case: the inputs, whether the long-term load governs, and the loads, length,
// forces, stresses, deflection, bolt figures and allowable stresses to expect.
struct Expected {
    const char* name;
    StairInputs in;
    bool longTerm;
    double w1, w2, w, L, M, Q, sigma, ratio, delta, n;
    double fb, fso;
    int bolts;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

class StairCase : public ::testing::TestWithParam<Expected> {};

TEST_P(StairCase, MatchesTheHandCalculation) {
    const Expected& e = GetParam();
    const StairResults r = CalculateStair(e.in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.longTerm, e.longTerm);
    EXPECT_NEAR(r.StairLoadLong, e.w1, 5e-6);
    EXPECT_NEAR(r.StairLoadSnow, e.w2, 5e-6);
    EXPECT_NEAR(r.StairLoadDesign, e.w, 5e-6);
    EXPECT_NEAR(r.StairTotalLength, e.L, 5e-5);
    // The plate is PL 9 × 200 in every row, so its modulus and inertia are fixed values, not read
    // from the row.
    EXPECT_DOUBLE_EQ(r.StairPlateModulus, 60.0);
    EXPECT_DOUBLE_EQ(r.StairPlateInertia, 600.0);
    EXPECT_NEAR(r.StairMoment, e.M, 5e-5);
    EXPECT_NEAR(r.StairShear, e.Q, 5e-5);
    EXPECT_NEAR(r.StairBendingStress, e.sigma, 5e-4);
    EXPECT_NEAR(r.StairBendingRatio, e.ratio, 5e-5);
    EXPECT_NEAR(r.StairDeflection, e.delta, 5e-5);
    EXPECT_NEAR(r.StairBoltCount, e.n, 5e-5);
    // fb and fso depend only on longTerm: 15.6 and 15.0 in the long-term rows, 23.5 and 22.5 when
    // snow governs.
    EXPECT_NEAR(r.fb(), e.fb, 1e-12);
    EXPECT_NEAR(r.fso(), e.fso, 1e-12);
    EXPECT_EQ(r.BoltsRequired(), e.bolts);
}

StairInputs Width(StairInputs in, double b) {
    in.StairWidth = b;
    return in;
}

StairInputs NoLandings() {
    StairInputs in = Worked();
    in.StairLengthL1 = in.StairLengthL3 = 0;
    return in;
}

INSTANTIATE_TEST_SUITE_P(
    Stairs, StairCase,
    ::testing::Values(
        // 0.9 kN/m each side of a 5.6056 m developed length.
        Expected{"NoSnowWorkedCase", Worked(), true, 1.8, 0, 1.8, 5.6056, 7.0700, 5.0450, 11.783, 0.75534,
                 1.88139, 0.16733, 15.6, 15.0, 1},
        // S > 0.5 (G+P): 0.96 > 1.5 × 0.6, the snow load governs.
        Expected{"SnowGoverns", Worked(StairSnow::Snow, 1000, 600), false, 0.6, 0.96, 0.96, 5.6056, 3.77066,
                 2.69066, 6.2844, 0.26742, 1.00341, 0.05950, 23.5, 22.5, 1},
        // S = 0: w1 = w2, the tie goes to the long-term load.
        Expected{"SnowOfZero", Worked(StairSnow::Snow, 3000, 0), true, 1.8, 1.8, 1.8, 5.6056, 7.0700, 5.0450,
                 11.783, 0.75534, 1.88139, 0.16733, 15.6, 15.0, 1},
        // 1.5 × (1000 + 0.7 × 600) ≥ 1000 + 600: long-term again.
        Expected{"HeavySnowRegion", Worked(StairSnow::HeavySnow, 1000, 600), true, 0.852, 0.96, 0.852, 5.6056,
                 3.34646, 2.38796, 5.5774, 0.35753, 0.89053, 0.07920, 15.6, 15.0, 1},
        // Without landings only the flight: √(3² + 2²).
        Expected{"FlightOnly", NoLandings(), true, 1.8, 0, 1.8, 3.60555, 2.9250, 3.2450, 4.875, 0.3125, 0.32203,
                 0.10763, 15.6, 15.0, 1},
        // 1.5 × w1 = 1.5 × 0.5 × 2000 = 1.5 kN/m ties w2 = 0.5 × (2000 + 1000): the tie goes to the long
        // term, w = 1.0 kN/m on 2 + √13 m.
        Expected{"SnowTiesLongTerm", Width(Worked(StairSnow::Snow, 2000, 1000), 1.0), true, 1.0, 1.5, 1.0, 5.60555,
                 3.92778, 2.80278, 6.5463, 0.41963, 1.04522, 0.09296, 15.6, 15.0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The deflection limit is L/300 = 560.56 / 300 = 1.8685 cm; the worked δ of 1.88139 cm is above
// it, so deflection fails while the bending ratio of 0.755 passes.
TEST(StairCalc, WorkedCaseFailsOnlyTheDeflection) {
    const StairResults r = CalculateStair(Worked());
    EXPECT_TRUE(r.BendingOk());
    EXPECT_NEAR(r.DeflectionLimit(), 1.86852, 5e-5);
    EXPECT_FALSE(r.DeflectionOk());
    // The snow box is not read without snow.
    StairInputs in = Worked();
    // With no snow chosen, a snow load of 5000 must leave the design load unchanged.
    in.StairSnowLoad = 5000;
    EXPECT_DOUBLE_EQ(CalculateStair(in).StairLoadDesign, r.StairLoadDesign);
}

TEST(StairCalc, VerdictsPassAtTheirLimitsAndFailJustAbove) {
    StairResults r;
    // Results are set by hand here, with no calculation run, so only the verdict rules are being
    // tested.
    r.StairTotalLength = 3.0;  // L/300 = 1 cm
    struct Row {
        double ratio, delta;
        bool bendingOk, deflectionOk;
    } rows[] = {{1.0, 1.0, true, true}, {1.0004, 1.0004, false, false}, {0.999, 0.5, true, true}};
    for (const Row& row : rows) {
        r.StairBendingRatio = row.ratio;
        r.StairDeflection = row.delta;
        EXPECT_EQ(r.BendingOk(), row.bendingOk) << row.ratio;
        EXPECT_EQ(r.DeflectionOk(), row.deflectionOk) << row.delta;
    }
}

TEST(StairCalc, BoltCountIsTheWholePartPlusOneAlsoForAWholeNumber) {
    StairResults r;
    // BoltsRequired is the whole part of the count plus one, so 2.0 needs 3 bolts and a count of 0
    // still needs 1.
    for (auto [n, bolts] : {std::pair{0.0, 1}, {0.167, 1}, {1.999, 2}, {2.0, 3}}) {
        r.StairBoltCount = n;
        EXPECT_EQ(r.BoltsRequired(), bolts) << n;
    }
}

TEST(StairCalc, SnowChoiceFromTheOptionsAndTheTick) {
    // Arguments are the "無し" option, the "有り" option and the heavy-snow tick; a tick other than 0
    // or 1 gives no choice.
    EXPECT_EQ(StairSnowFromOptions(true, false, 0), StairSnow::None);
    EXPECT_EQ(StairSnowFromOptions(true, true, 1), StairSnow::None);  // "無し" is tested first
    EXPECT_EQ(StairSnowFromOptions(false, true, 0), StairSnow::Snow);
    EXPECT_EQ(StairSnowFromOptions(false, true, 1), StairSnow::HeavySnow);
    EXPECT_EQ(StairSnowFromOptions(false, true, 2), StairSnow::NoChoice);
    EXPECT_EQ(StairSnowFromOptions(false, false, 0), StairSnow::NoChoice);
}

TEST(StairCalc, CasesThatCannotBeCalculatedAreRefusedWithoutResults) {
    struct Row {
        const char* name;
        void (*bad)(StairInputs&);
        StairFault fault;
    } rows[] = {
        {"no snow choice", [](StairInputs& in) { in.snow = StairSnow::NoChoice; }, StairFault::NoSnowChoice},
        {"plate thickness 0", [](StairInputs& in) { in.StairPlateThickness = 0; }, StairFault::PlateThickness},
        {"plate depth 0", [](StairInputs& in) { in.StairPlateDepth = 0; }, StairFault::PlateDepth},
        {"negative plate", [](StairInputs& in) { in.StairPlateDepth = -200; }, StairFault::PlateDepth},
        {"negative load", [](StairInputs& in) { in.StairFloorLoad = -3000; }, StairFault::Negative},
        {"negative snow", [](StairInputs& in) { in.snow = StairSnow::Snow, in.StairSnowLoad = -600; },
         StairFault::Negative},
        {"negative landing", [](StairInputs& in) { in.StairLengthL1 = -1; }, StairFault::Negative},
        {"infinite run", [](StairInputs& in) { in.StairLengthL2 = std::numeric_limits<double>::infinity(); },
         StairFault::NotFinite},
        {"huge plate", [](StairInputs& in) { in.StairPlateDepth = 1e300; }, StairFault::NotFinite},
    };
    // Each row spoils one input of the worked stair. The result must be invalid, name the expected
    // fault and leave the ratio and deflection at 0. A depth of 1e300 is refused as not finite,
    // because the values derived from it are not finite.
    for (const Row& row : rows) {
        StairInputs in = Worked();
        row.bad(in);
        const StairResults r = CalculateStair(in);
        EXPECT_FALSE(r.valid) << row.name;
        EXPECT_EQ(r.fault, row.fault) << row.name;
        EXPECT_EQ(r.StairBendingRatio, 0.0) << row.name;
        EXPECT_EQ(r.StairDeflection, 0.0) << row.name;
    }
    // A level flight (H 0) and a zero width are no divisors.
    StairInputs level = Worked();
    // Neither value divides anything: a height of 0 gives a level flight and a width of 0 a zero
    // load, and both still calculate.
    level.StairHeight = 0;
    level.StairWidth = 0;
    EXPECT_TRUE(CalculateStair(level).valid);
}

}  // namespace
