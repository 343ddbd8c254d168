// Brace calculation against the worked values and the boundaries the screen
// and sheet decide on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "items/brace/brace_calc.h"

namespace {

// P 12 kN over two braces in a 4 m × 3 m panel: N 6, L 5, T 10.
BraceInputs Worked(BraceMaterial material, BraceBolt bolt, double area, double boltArea) {
    BraceInputs in;
    in.material = material;
    in.bolt = bolt;
    in.BraceHorizontalForce = 12;
    in.BraceCount = 2;
    in.BraceLongSide = 4;
    in.BraceShortSide = 3;
    in.BraceWeldSize = 6;
    in.BraceWeldLength = 5;
    in.SectionArea = area;
    in.BoltArea = boltArea;
    return in;
}

struct Row {
    const char* name;
    BraceInputs in;
    double netArea, allowable, ratio, boltCount, rho;
    bool hasBolts, hasWeld;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

class BraceWorked : public ::testing::TestWithParam<Row> {};

TEST_P(BraceWorked, GivesTheHandValues) {
    const Row& row = GetParam();
    const BraceResults r = CalculateBrace(row.in);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.BraceForcePerBrace, 6);
    EXPECT_DOUBLE_EQ(r.BraceLength, 5);
    EXPECT_DOUBLE_EQ(r.BraceTension, 10);
    EXPECT_NEAR(r.BraceNetArea, row.netArea, 1e-12);
    EXPECT_NEAR(r.BraceAllowableTension, row.allowable, 1e-9);
    EXPECT_NEAR(r.BraceTensionRatio, row.ratio, 1e-8);
    EXPECT_NEAR(r.BraceBoltCount, row.boltCount, 1e-8);
    EXPECT_NEAR(r.BraceWeldStress, row.rho, 1e-9);
    EXPECT_EQ(r.hasBoltCount, row.hasBolts);
    EXPECT_EQ(r.hasWeld, row.hasWeld);
}

INSTANTIATE_TEST_SUITE_P(
    Brace, BraceWorked,
    ::testing::Values(
        // φ16 with HTB M16: 10/36.198 = 0.27626; 10/(22.5·2.011); ρ = 10/(5·0.6).
        Row{"RoundBarHighStrengthBolts", Worked(BraceMaterial::RoundBar, BraceBolt::HighStrength, 2.011, 2.011),
            2.011, 36.198, 0.27625836, 0.22100668, 3.3333333333, true, true},
        Row{"RoundBarOrdinaryBolts", Worked(BraceMaterial::RoundBar, BraceBolt::Ordinary, 2.011, 2.011), 2.011,
            36.198, 0.27625836, 0.47358575, 3.3333333333, true, true},
        // FB-6×65 less an M16 hole: 1.889 cm2, 44.3915 kN; no weld.
        Row{"FlatBarNetOfTheBoltHole", Worked(BraceMaterial::FlatBar, BraceBolt::HighStrength, 3.9, 2.011), 1.889,
            44.3915, 0.22526835, 0.22100668, 0, true, false},
        Row{"AngleNetOfTheBoltHole", Worked(BraceMaterial::Angle, BraceBolt::Ordinary, 7.527, 3.142), 4.385,
            103.0475, 0.09704262, 0.30311297, 0, true, false},
        // No bolt kind: the tension and weld still, no bolt count.
        Row{"RoundBarWithoutABoltKind", Worked(BraceMaterial::RoundBar, BraceBolt::None, 2.011, 0), 2.011, 36.198,
            0.27625836, 0, 3.3333333333, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BraceCalculation, FaultsNeverDivideAndLeaveNoVerdict) {
    struct Fault {
        const char* name;
        void (*spoil)(BraceInputs&);
        BraceFault fault;
        double tension;  // T as still computed, 0 where the forces are not
    };
    const Fault faults[] = {
        {"no braces", [](BraceInputs& in) { in.BraceCount = 0; }, BraceFault::Count, 0},
        {"negative count", [](BraceInputs& in) { in.BraceCount = -2; }, BraceFault::Count, 0},
        {"no short side", [](BraceInputs& in) { in.BraceShortSide = 0; }, BraceFault::ShortSide, 0},
        {"no material", [](BraceInputs& in) { in.material = BraceMaterial::None; }, BraceFault::NoMaterial, 10},
        {"no section area", [](BraceInputs& in) { in.SectionArea = 0; }, BraceFault::Area, 10},
        {"no bolt area", [](BraceInputs& in) { in.BoltArea = 0; }, BraceFault::BoltArea, 10},
        {"hole wider than the bar",
         [](BraceInputs& in) {
             in.material = BraceMaterial::FlatBar;
             in.SectionArea = 3.9;   // FB-6×65
             in.BoltArea = 4.524;    // M24
         },
         BraceFault::NetArea, 10},
        {"hole as wide as the bar",
         [](BraceInputs& in) {
             in.material = BraceMaterial::Angle;
             in.SectionArea = 3.142;
             in.BoltArea = 3.142;
         },
         BraceFault::NetArea, 10},
        {"no weld size", [](BraceInputs& in) { in.BraceWeldSize = 0; }, BraceFault::WeldSize, 10},
        {"no weld length", [](BraceInputs& in) { in.BraceWeldLength = -5; }, BraceFault::WeldLength, 10},
        // A negative tension would read "O.K" whatever its size (and a negative bolt count).
        {"negative force", [](BraceInputs& in) { in.BraceHorizontalForce = -12; }, BraceFault::Negative, -10},
        {"negative long side", [](BraceInputs& in) { in.BraceLongSide = -4; }, BraceFault::Negative, 10},
        {"not a number", [](BraceInputs& in) { in.BraceHorizontalForce = std::nan(""); }, BraceFault::NotFinite, 0},
        // The bolt count is range-checked before the weld: no refusal leaves a
        // count beyond any joint for the sheet to print.
        {"bolts beyond any joint, no weld length",
         [](BraceInputs& in) {
             in.BraceHorizontalForce = 1e12;
             in.BraceWeldLength = 0;
         },
         BraceFault::NotFinite, 0},
        // Few bolts, but a tension of 8.3e15 kN that no mask prints.
        {"a tension too large to print",
         [](BraceInputs& in) {
             in.BoltArea = 1e12;
             in.BraceHorizontalForce = 1e16;
         },
         BraceFault::NotFinite, 0},
    };
    for (const Fault& f : faults) {
        BraceInputs in = Worked(BraceMaterial::RoundBar, BraceBolt::HighStrength, 2.011, 2.011);
        f.spoil(in);
        const BraceResults r = CalculateBrace(in);
        EXPECT_FALSE(r.valid) << f.name;
        EXPECT_EQ(r.fault, f.fault) << f.name;
        EXPECT_DOUBLE_EQ(r.BraceTension, f.tension) << f.name;
        for (double v : {r.BraceTensionRatio, r.BraceBoltCount, r.BraceWeldStress, r.BraceAllowableTension})
            EXPECT_TRUE(std::isfinite(v)) << f.name;
    }
    // A flat bar needs no weld: its empty weld boxes are no fault.
    BraceInputs flat = Worked(BraceMaterial::FlatBar, BraceBolt::Ordinary, 5.4, 2.011);
    flat.BraceWeldSize = flat.BraceWeldLength = 0;
    EXPECT_TRUE(CalculateBrace(flat).valid);
}

TEST(BraceCalculation, BoltCountRoundsUpButDropsAnExcessUnderOneHundredth) {
    const struct {
        double count;
        int bolts;
    } rows[] = {{0.221, 1}, {1, 1}, {2.005, 2}, {3, 3}, {3.004, 3}, {3.02, 4}, {0, 0},
                // Beyond any joint: nothing is converted (it would not fit an int).
                {1.16e107, 0}, {-1.16e107, 0}, {std::nan(""), 0}};
    for (const auto& r : rows) EXPECT_EQ(BraceBoltsRequired(r.count), r.bolts) << r.count;
}

TEST(BraceCalculation, RatioOfExactlyOneAndTheWeldLimitPass) {
    // T 10 against An·ft = 10: 10/18 cm2 of round bar.
    BraceInputs in = Worked(BraceMaterial::RoundBar, BraceBolt::HighStrength, 10.0 / 18.0, 2.011);
    EXPECT_DOUBLE_EQ(CalculateBrace(in).BraceTensionRatio, 1.0);
    // ρ = 10/(Lw·0.1·a): a 10 mm, Lw 10/13.5 cm gives 13.5 exactly.
    in.BraceWeldSize = 10;
    in.BraceWeldLength = 10 / 13.5;
    const double rho = CalculateBrace(in).BraceWeldStress;
    EXPECT_NEAR(rho, 13.5, 1e-12);
    EXPECT_TRUE(BraceWeldOk(13.5));
    EXPECT_TRUE(BraceWeldOk(13.499));
    EXPECT_FALSE(BraceWeldOk(13.5001));
}

TEST(BraceCalculation, OptionsDecideInTheirOrder) {
    EXPECT_EQ(BraceMaterialFromOptions(true, true, true), BraceMaterial::RoundBar);
    EXPECT_EQ(BraceMaterialFromOptions(false, true, true), BraceMaterial::FlatBar);
    EXPECT_EQ(BraceMaterialFromOptions(false, false, true), BraceMaterial::Angle);
    EXPECT_EQ(BraceMaterialFromOptions(false, false, false), BraceMaterial::None);
    EXPECT_EQ(BraceBoltFromOptions(true, true), BraceBolt::HighStrength);
    EXPECT_EQ(BraceBoltFromOptions(false, true), BraceBolt::Ordinary);
    EXPECT_EQ(BraceBoltFromOptions(false, false), BraceBolt::None);
}

}  // namespace
