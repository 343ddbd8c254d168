// Wind beam calculation against the worked example and hand calculations.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "items/windbeam/windbeam_calc.h"
#include "items/windbeam/windbeam_record.h"
#include "support/transcript.h"

namespace {

// 細Ｈ－200×100×5.5×8 with the worked loads: L = Lb = 5, H1 = H2 = 1.5,
// G1 = G2 = 200, tG 200, W 1000.
WindBeamInputs Worked() {
    // The inputs the table's hand values are traced from: lengths in metres, loads in N/m, and the
    // section in cm.
    WindBeamInputs in;
    in.familyChosen = true;
    in.WindBeamLength = 5;
    in.WindBeamUnbracedLength = 5;
    in.WindBeamTributaryHeightUpper = 1.5;
    in.WindBeamTributaryHeightLower = 1.5;
    in.WindBeamWallDeadLoadUpper = 200;
    in.WindBeamWallDeadLoadLower = 200;
    in.WindBeamSelfWeight = 200;
    in.WindBeamWindPressure = 1000;
    // With the family chosen, the calculation derives Af = 10×0.8 = 8 and the Y shear area
    // 2×10×0.8 = 16 from these dimensions.
    in.SectionDepth = 20;
    in.SectionWidth = 10;
    in.SectionWebThickness = 0.55;
    in.SectionFlangeThickness = 0.8;
    in.SectionIx = 1810;
    in.SectionIy = 134;
    in.SectionZx = 181;
    in.SectionZy = 26.7;
    return in;
}

// One row of hand values: the change applied to Worked, then every result it must give. Moments
// are in Nm, stresses in N/cm2, and fb in kN/cm2.
struct Expected {
    const char* name;
    void (*change)(WindBeamInputs&);
    double wx, wy, mx, my, qx, qy;
    double fbUncapped, fb;
    double sigmaX, sigmaY, tauX, tauY;
    double bendingLong, shearLong, bendingShort, shearShort;
    double dx, dy, d;
};

// Lets gtest print a failing parameter by its row name.
void PrintTo(const Expected& e, std::ostream* os) { *os << e.name; }

class WindBeamCalcTable : public ::testing::TestWithParam<Expected> {};

TEST_P(WindBeamCalcTable, GivesTheHandValues) {
    const Expected& e = GetParam();
    WindBeamInputs in = Worked();
    e.change(in);
    const WindBeamResults r = CalculateWindBeam(in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.fault, WindBeamFault::None);
    // Absolute tolerance for loads, moments, areas and fb. Stresses are checked to 1e-6 and ratios
    // and deflections to 1e-9.
    const double tol = 1e-9;
    EXPECT_NEAR(r.WindBeamLoadX, e.wx, tol);
    EXPECT_NEAR(r.WindBeamLoadY, e.wy, tol);
    EXPECT_NEAR(r.WindBeamMomentX, e.mx, tol);
    EXPECT_NEAR(r.WindBeamMomentY, e.my, tol);
    EXPECT_NEAR(r.WindBeamShearX, e.qx, tol);
    EXPECT_NEAR(r.WindBeamShearY, e.qy, tol);
    EXPECT_NEAR(r.SectionFlangeArea, 8, tol);
    // With these areas, τx = 7500/7.59 = 988.14 and τy = 2000/16 = 125.
    EXPECT_NEAR(r.SectionShearAreaX, 7.59, tol);
    EXPECT_NEAR(r.SectionShearAreaY, 16, tol);
    EXPECT_NEAR(r.WindBeamBucklingStress, e.fbUncapped, tol);
    EXPECT_NEAR(r.WindBeamAllowableBendingStress, e.fb, tol);
    EXPECT_NEAR(r.WindBeamBendingStressX, e.sigmaX, 1e-6);
    EXPECT_NEAR(r.WindBeamBendingStressY, e.sigmaY, 1e-6);
    EXPECT_NEAR(r.WindBeamShearStressX, e.tauX, 1e-6);
    EXPECT_NEAR(r.WindBeamShearStressY, e.tauY, 1e-6);
    EXPECT_NEAR(r.WindBeamBendingRatioLong, e.bendingLong, 1e-9);
    EXPECT_NEAR(r.WindBeamShearRatioLong, e.shearLong, 1e-9);
    EXPECT_NEAR(r.WindBeamBendingRatioShort, e.bendingShort, 1e-9);
    EXPECT_NEAR(r.WindBeamShearRatioShort, e.shearShort, 1e-9);
    EXPECT_NEAR(r.WindBeamDeflectionX, e.dx, 1e-9);
    EXPECT_NEAR(r.WindBeamDeflectionY, e.dy, 1e-9);
    EXPECT_NEAR(r.WindBeamDeflection, e.d, 1e-9);
}

// The worked row traces as follows. wx = 1000×(1.5+1.5) = 3000, wy = 200×1.5+200×1.5+200 = 800, Mx
// = 3000×5²/8 = 9375 and Qx = 3000×5/2 = 7500. The long-term bending ratio is σby/15600 = 0.6002.
// The short-term one is σbx/(7120×1.5) + σby/23400 = 0.8851. δ = √(0.658²+2.370²) = 2.4596.
INSTANTIATE_TEST_SUITE_P(
    WindBeam, WindBeamCalcTable,
    ::testing::Values(
        // fb = 8900·8/(500·20) = 7.12; σbx = 937500/181, σby = 250000/26.7.
        Expected{"WorkedExampleShortTermGoverns", [](WindBeamInputs&) {}, 3000, 800, 9375, 2500, 7500, 2000, 7.12,
                 7.12, 5179.558011049724, 9363.295880149813, 988.1422924901186, 125, 0.6002112743685778,
                 0.013888888888888888, 0.8851181914376403, 0.08245498462889768, 0.6579723083142434,
                 2.3700097075597624, 2.459649075058449},
        // Lb 2 m: fb = 17.8 is capped to 15.6, which eases the short term.
        Expected{"ShortUnbracedLengthCapsFb", [](WindBeamInputs& in) { in.WindBeamUnbracedLength = 2; }, 3000, 800,
                 9375, 2500, 7500, 2000, 17.8, 15.6, 5179.558011049724, 9363.295880149813, 988.1422924901186, 125,
                 0.6002112743685778, 0.013888888888888888, 0.6214894825298948, 0.08245498462889768,
                 0.6579723083142434, 2.3700097075597624, 2.459649075058449},
        // No wall strip: only the self weight, the wind terms vanish and the
        // short term (σby/23400) stays below the long term (σby/15600).
        Expected{"NoTributaryHeightLeavesTheSelfWeight",
                 [](WindBeamInputs& in) {
                     // With both heights at zero only the self weight stays in wy: My = 200×5²/8 =
                     // 625 and Qy = 200×5/2 = 500.
                     in.WindBeamTributaryHeightUpper = 0;
                     in.WindBeamTributaryHeightLower = 0;
                 },
                 0, 200, 0, 625, 0, 500, 7.12, 7.12, 0, 2340.8239700374534, 0, 31.25, 0.15005281859214445,
                 0.003472222222222222, 0.10003521239476297, 0.0023148148148148147, 0, 0.5925024268899406,
                 0.5925024268899406},
        // A span of 0: every load effect, stress, ratio and deflection is 0.
        Expected{"ZeroSpanGivesNoLoadEffects", [](WindBeamInputs& in) { in.WindBeamLength = 0; }, 3000, 800, 0, 0,
                 0, 0, 7.12, 7.12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WindBeamCalc, FbOfExactlyTheCapStays) {
    WindBeamInputs in = Worked();
    // 8900·8/(Lb·100·20) = 15.6 for Lb = 71200/31200 m.
    in.WindBeamUnbracedLength = 71200.0 / 31200.0;
    const WindBeamResults r = CalculateWindBeam(in);
    ASSERT_TRUE(r.valid);
    // Uncapped and allowable are both 15.6, so a value exactly at the cap passes through
    // unchanged.
    EXPECT_NEAR(r.WindBeamBucklingStress, 15.6, 1e-12);
    EXPECT_NEAR(r.WindBeamAllowableBendingStress, 15.6, 1e-12);
}

TEST(WindBeamCalc, TheLargerBendingRatioGovernsAndATieIsLongTerm) {
    WindBeamResults r;
    // Only the two bending ratios are compared. Equal ratios answer long term, as does a smaller
    // short-term one.
    r.WindBeamBendingRatioLong = 0.5;
    r.WindBeamBendingRatioShort = 0.6;
    r.WindBeamShearRatioLong = 2;  // the shear ratios do not decide
    EXPECT_TRUE(WindBeamShortTermGoverns(r));
    r.WindBeamBendingRatioShort = 0.5;
    EXPECT_FALSE(WindBeamShortTermGoverns(r));
    r.WindBeamBendingRatioShort = 0.4;
    EXPECT_FALSE(WindBeamShortTermGoverns(r));
}

TEST(WindBeamCalc, WithoutAFamilyTheGivenAreasAreUsed) {
    WindBeamInputs in = Worked();
    // Without a family the given Af and shear areas are used as they stand: fb = 8900×4/(500×20) =
    // 3.56, τx = 7500/10 = 750 and τy = 2000/20 = 100.
    in.familyChosen = false;
    in.SectionDepth = 20;
    in.SectionFlangeArea = 4;  // half the flange: fb halves
    in.SectionShearAreaX = 10;
    in.SectionShearAreaY = 20;
    const WindBeamResults r = CalculateWindBeam(in);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.WindBeamBucklingStress, 3.56, 1e-12);
    EXPECT_NEAR(r.WindBeamShearStressX, 750, 1e-9);
    EXPECT_NEAR(r.WindBeamShearStressY, 100, 1e-9);
    EXPECT_EQ(r.SectionFlangeArea, 4);
    EXPECT_EQ(r.SectionShearAreaX, 10);
    EXPECT_EQ(r.SectionShearAreaY, 20);
}

// Every divisor that is not above 0 refuses the case instead of dividing.
TEST(WindBeamCalc, ZeroOrNegativeDivisorsAreRefusedWithTheirFault) {
    struct Bad {
        const char* what;
        void (*change)(WindBeamInputs&);
        WindBeamFault fault;
    };
    // Each row spoils one input of the worked case. B 0 makes Af = B×tf zero and reports
    // FlangeArea, while t1 0 reports ShearAreaX. L of 1e300 overflows once it is squared or raised
    // further, so it reports NotFinite.
    const Bad bad[] = {
        {"Lb 0", [](WindBeamInputs& in) { in.WindBeamUnbracedLength = 0; }, WindBeamFault::UnbracedLength},
        {"Lb negative", [](WindBeamInputs& in) { in.WindBeamUnbracedLength = -2; }, WindBeamFault::UnbracedLength},
        {"H 0", [](WindBeamInputs& in) { in.SectionDepth = 0; }, WindBeamFault::Depth},
        {"B 0", [](WindBeamInputs& in) { in.SectionWidth = 0; }, WindBeamFault::FlangeArea},
        {"Zx 0", [](WindBeamInputs& in) { in.SectionZx = 0; }, WindBeamFault::Zx},
        {"Zy 0", [](WindBeamInputs& in) { in.SectionZy = 0; }, WindBeamFault::Zy},
        {"t1 0", [](WindBeamInputs& in) { in.SectionWebThickness = 0; }, WindBeamFault::ShearAreaX},
        {"Ix 0", [](WindBeamInputs& in) { in.SectionIx = 0; }, WindBeamFault::Ix},
        {"Iy 0", [](WindBeamInputs& in) { in.SectionIy = 0; }, WindBeamFault::Iy},
        {"no family, no areas", [](WindBeamInputs& in) { in.familyChosen = false; }, WindBeamFault::FlangeArea},
        {"W infinite", [](WindBeamInputs& in) { in.WindBeamWindPressure = INFINITY; }, WindBeamFault::NotFinite},
        {"L huge", [](WindBeamInputs& in) { in.WindBeamLength = 1e300; }, WindBeamFault::NotFinite},
    };
    for (const Bad& b : bad) {
        WindBeamInputs in = Worked();
        b.change(in);
        const WindBeamResults r = CalculateWindBeam(in);
        EXPECT_FALSE(r.valid) << b.what;
        EXPECT_EQ(r.fault, b.fault) << b.what;
        // A refused case leaves the ratios and the deflection at 0 rather than partial values.
        EXPECT_EQ(r.WindBeamBendingRatioShort, 0) << b.what;
        EXPECT_EQ(r.WindBeamDeflection, 0) << b.what;
    }
}

// A stored record gives the same inputs as the form: fields 3 to 10, the
// family fields 11 and 12, the section in its stored order (t2 before t1).
TEST(WindBeamInputsFromRecord, ReadsTheStoredFieldsInTheirOrder) {
    // Fields 3 to 10 hold the lengths, heights, loads and wind, and 11 and 12 the family flags.
    // Fields 23 to 34 hold the section: field 30 is the flange thickness t2 and field 31 the web
    // thickness t1.
    const CaseRecord rec = FixtureRecord(34, {{3, 5.0}, {4, 2.0}, {5, 1.5}, {6, 1.25}, {7, 200.0}, {8, 150.0},
                                              {9, 210.0}, {10, 1000.0}, {11, false}, {12, true},
                                              {23, 1810.0}, {24, 134.0}, {25, 181.0}, {26, 26.7}, {27, 20.0},
                                              {28, 10.0}, {30, 0.8}, {31, 0.55}, {32, 8.0}, {33, 7.59}, {34, 16.0}});
    const WindBeamInputs in = WindBeamInputsFromRecord(rec);
    // Field 12 true alone, with 11 false, is enough for familyChosen.
    EXPECT_TRUE(in.familyChosen);
    EXPECT_EQ(in.WindBeamLength, 5);
    EXPECT_EQ(in.WindBeamUnbracedLength, 2);
    EXPECT_EQ(in.WindBeamTributaryHeightLower, 1.25);
    EXPECT_EQ(in.WindBeamWallDeadLoadLower, 150);
    EXPECT_EQ(in.WindBeamSelfWeight, 210);
    EXPECT_EQ(in.SectionFlangeThickness, 0.8);
    EXPECT_EQ(in.SectionWebThickness, 0.55);
    EXPECT_EQ(in.SectionShearAreaY, 16);

    // A short record reads as empty fields: no family, zero values, refused.
    const WindBeamInputs shortIn = WindBeamInputsFromRecord(CaseRecord(5));
    EXPECT_FALSE(shortIn.familyChosen);
    EXPECT_FALSE(CalculateWindBeam(shortIn).valid);
}

}  // namespace

// δ's denominator is (384 × 2.05) × 10^7, formed as every item forms it: wx
// 100 N/m over 5 m on Ix 1 cm4 gives 39.69766260162602 to the last digit
// (384 × 2.05e7 would give 39.697662601626014).
TEST(WindBeamCalc, DeflectionConstantInTheFormulasOrder) {
    WindBeamInputs in = Worked();
    in.WindBeamTributaryHeightUpper = 1;
    in.WindBeamTributaryHeightLower = 0;
    // wx = 100×(1+0) = 100 N/m, and the span stays at 5 m.
    in.WindBeamWindPressure = 100;
    in.SectionIx = 1;
    const WindBeamResults r = CalculateWindBeam(in);
    ASSERT_TRUE(r.valid);
    // Exact equality rather than a tolerance, since the two ways of forming the constant differ
    // only in the last digits.
    EXPECT_EQ(r.WindBeamDeflectionX, 39.69766260162602);
}
