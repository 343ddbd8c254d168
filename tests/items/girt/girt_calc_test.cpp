// Girt calculation against worked and hand-calculated values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "items/girt/girt_calc.h"

namespace {

// Each expectation names a GirtResults field by its label, gives the value it must have and sets
// the absolute tolerance that EXPECT_NEAR allows.
struct Expect {
    const char* what;
    // This is a pointer to a double data member, read as r.*member, so one list of Expect can
    // check any result field.
    double GirtResults::*member;
    double value;
    double tol;
};

// The macro expands to two initializers, the field name as text and its member pointer. Each
// Expect line then gives only value and tolerance, and the name labels a failing EXPECT_NEAR.
#define R(m) #m, &GirtResults::m

// C-100×50×20×2.3 as the worked example gives it.
GirtInputs LippedChannelWall() {
    // With pitch 1 the expected line loads equal the two pressures: wx = 1000 N/m from wind and wy
    // = 200 N/m from dead load.
    GirtInputs in;
    in.type = GirtType::Horizontal;
    in.support = GirtSupport::Simple;
    in.family = GirtFamily::LippedChannel;
    in.GirtSpan = 5;
    in.GirtPitch = 1;
    in.GirtDeadLoad = 200;
    in.GirtWindPressure = 1000;
    in.SectionArea = 5.172;
    in.SectionIx = 80.7;
    in.SectionIy = 19;
    in.SectionRadiusX = 3.95;
    in.SectionRadiusY = 1.92;
    in.SectionZx = 16.1;
    in.SectionZy = 6.06;
    in.SectionDepth = 10;
    in.SectionWidth = 5;
    in.SectionLip = 2;
    in.SectionWebThickness = 0.23;
    in.SectionFlangeThickness = 0.23;
    return in;
}

GirtInputs VerticalWallGirt() {
    // The function starts from the horizontal case so every section value is shared; dead load 500
    // over height 3 gives the expected axial force 1500.
    GirtInputs in = LippedChannelWall();
    in.type = GirtType::Vertical;
    in.GirtSpan = 3;
    in.GirtDeadLoad = 500;
    return in;
}

// Section with Ix = Iy = 200 cm4 and generous moduli, wx = wy = 1000 N/m over 5 m.
GirtInputs StiffSection(GirtSupport support) {
    // Dead load 1000 makes wy equal wx, and equal Ix and Iy make δx = δy, so the resultant is
    // exactly √2 times either axis: 1.985 × √2 = 2.807.
    GirtInputs in = LippedChannelWall();
    in.support = support;
    in.GirtDeadLoad = 1000;
    in.SectionIx = 200;
    in.SectionIy = 200;
    return in;
}

// A case is one set of inputs checked against only the fields listed, so a case may check a few
// results and leave the rest alone.
struct CalcCase {
    std::string name;
    GirtInputs in;
    std::vector<Expect> expect;
    calc::Verdict deflection = calc::Verdict::None;  // none without a limit row
};

// gtest uses this to print the parameter, so a failure shows the case name instead of the raw
// bytes of GirtInputs.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class GirtCalculation : public ::testing::TestWithParam<CalcCase> {};

TEST_P(GirtCalculation, MatchesHandValues) {
    const CalcCase& c = GetParam();
    const GirtResults r = CalculateGirt(c.in);
    // ASSERT stops the case on an invalid result, because a refused result holds zeros and every
    // field check below would fail with noise.
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.fault, GirtFault::None);
    EXPECT_EQ(r.type, c.in.type);
    for (const Expect& e : c.expect)
        EXPECT_NEAR(r.*(e.member), e.value, e.tol) << e.what;
    // No case but one sets a limit row, so only that case expects Ng and the others expect None.
    EXPECT_EQ(r.GirtDeflectionCheck.verdict, c.deflection);
}

// Simple span, first case: M = wL²/8 = 1000 × 25 / 8 = 3125 and V = wL/2 = 2500. δx = 5wL⁴/384EI
// with w = 10 N/cm, L = 500 cm and Ix 80.7 gives 4.919 cm, and δy gives 4.179. The resultant is
// √(4.919² + 4.179²) = 6.454. Two spans keep M at wL²/8 but raise shear to 5wL/8 = 3125. Three
// spans give wL²/10 = 2500 and 0.6wL = 3000, and deflect 1.051 cm against 0.824 cm for two.
INSTANTIATE_TEST_SUITE_P(
    Girts, GirtCalculation,
    ::testing::Values(
        CalcCase{"HorizontalSimpleSpanLippedChannelOverstressed", LippedChannelWall(),
                 {{R(GirtLoadX), 1000, 1e-9},
                  {R(GirtLoadY), 200, 1e-9},
                  {R(GirtMomentX), 3125, 1e-9},
                  {R(GirtMomentY), 625, 1e-9},
                  {R(GirtShearX), 2500, 1e-9},
                  {R(GirtShearY), 500, 1e-9},
                  {R(SectionShearAreaX), 2.2563, 1e-9},
                  {R(SectionShearAreaY), 2.0884, 1e-9},
                  {R(GirtBendingStressX), 19409.9, 0.05},
                  {R(GirtBendingStressY), 10313.5, 0.05},
                  {R(GirtBendingRatioX), 0.826, 0.0005},
                  {R(GirtBendingRatioY), 0.439, 0.0005},
                  {R(GirtShearStressX), 1108.0, 0.05},
                  {R(GirtShearStressY), 239.4, 0.05},
                  {R(GirtShearRatioX), 0.082, 0.0005},
                  {R(GirtShearRatioY), 0.018, 0.0005},
                  {R(GirtDeflectionX), 4.919, 0.0005},
                  {R(GirtDeflectionY), 4.179, 0.0005},
                  {R(GirtDeflection), 6.454, 0.0005}}},
        CalcCase{"HorizontalSimpleSpanOneAxisDeflection", StiffSection(GirtSupport::Simple),
                 {{R(GirtMomentX), 3125, 1e-9},
                  {R(GirtShearX), 2500, 1e-9},
                  {R(GirtDeflectionX), 1.985, 0.0005},
                  {R(GirtDeflectionY), 1.985, 0.0005},
                  {R(GirtDeflection), 2.807, 0.0005}}},
        // δx and δy each within L/200 = 2.500 cm, δ = 1.985·√2 beyond it:
        // the resultant fails the girt.
        CalcCase{"HorizontalResultantDeflectionOverTheLimitWhileEachAxisIsWithin",
                 [] { GirtInputs in = StiffSection(GirtSupport::Simple); in.GirtDeflectionLimitRow = 2; return in; }(),
                 {{R(GirtDeflectionX), 1.985, 0.0005},
                  {R(GirtDeflectionY), 1.985, 0.0005},
                  {R(GirtDeflection), 2.807, 0.0005}},
                 calc::Verdict::Ng},
        CalcCase{"HorizontalTwoContinuousSpans", StiffSection(GirtSupport::TwoSpans),
                 {{R(GirtMomentX), 3125, 1e-9},
                  {R(GirtMomentY), 3125, 1e-9},
                  {R(GirtShearX), 3125, 1e-9},
                  {R(GirtShearY), 3125, 1e-9},
                  {R(GirtDeflectionX), 0.824, 0.0005},
                  {R(GirtDeflection), 1.165, 0.0005}}},
        CalcCase{"HorizontalThreeContinuousSpansDeflectMoreThanTwo", StiffSection(GirtSupport::ThreeSpans),
                 {{R(GirtMomentX), 2500, 1e-9},
                  {R(GirtMomentY), 2500, 1e-9},
                  {R(GirtShearX), 3000, 1e-9},
                  {R(GirtShearY), 3000, 1e-9},
                  {R(GirtDeflectionX), 1.051, 0.0005},
                  {R(GirtDeflectionY), 1.051, 0.0005}}},
        CalcCase{"VerticalGirtBucklingAboutWeakAxis", VerticalWallGirt(),
                 {{R(GirtAxialForce), 1500, 1e-9},
                  {R(GirtLoadX), 1000, 1e-9},
                  {R(GirtMomentX), 1125, 1e-9},
                  {R(GirtShearX), 1500, 1e-9},
                  {R(GirtSlendernessX), 75.95, 0.005},
                  {R(GirtSlendernessY), 156.25, 1e-9},
                  {R(GirtSlenderness), 156.25, 1e-9},
                  {R(GirtAllowableCompression), 3839.46, 0.005},
                  {R(GirtCombinedRatio), 0.373, 0.0005},
                  {R(GirtDeflection), 0.6375, 0.00005}}},
        CalcCase{"VerticalGirtWithContinuousSupportStaysSimpleSpan",
                 [] { GirtInputs in = VerticalWallGirt(); in.support = GirtSupport::ThreeSpans; return in; }(),
                 {{R(GirtMomentX), 1125, 1e-9},
                  {R(GirtShearX), 1500, 1e-9},
                  {R(GirtDeflection), 0.6375, 0.00005}}},
        // 2.4 m over iy = 2 cm lands exactly on the limiting slenderness.
        CalcCase{"VerticalGirtAtLimitingSlenderness",
                 [] { GirtInputs in = VerticalWallGirt(); in.GirtSpan = 2.4; in.SectionRadiusY = 2; return in; }(),
                 {{R(GirtSlenderness), 120, 1e-9},
                  {R(GirtAllowableCompression), 6507.69, 0.005}}},
        // ix = iy: λ is that one number; 3 m over 5 cm gives λ = 60.
        CalcCase{"VerticalGirtSquareTubeEqualRadii",
                 [] {
                     GirtInputs in = VerticalWallGirt();
                     // The vertical values so far used λy = 300 / 1.92 = 156.25 against λx =
                     // 75.95, with the larger governing. Here the two radii are equal and λ comes
                     // out 60, which gives fc 12690.
                     in.family = GirtFamily::SquareTube;
                     in.SectionRadiusX = 5;
                     in.SectionRadiusY = 5;
                     return in;
                 }(),
                 {{R(GirtSlendernessX), 60, 1e-9},
                  {R(GirtSlendernessY), 60, 1e-9},
                  {R(GirtSlenderness), 60, 1e-9},
                  {R(GirtAllowableCompression), 12690, 1e-6}}}),
    [](const ::testing::TestParamInfo<CalcCase>& info) { return info.param.name; });

// The test adds the two axes' ratios as the form shows them. Bending 0.826 + 0.439 = 1.265 fails
// and shear 0.082 + 0.018 = 0.100 passes. Deflection fails on the resultant 6.454 cm.
TEST(GirtCalculationVerdicts, WorkedHorizontalGirtFailsBendingAndDeflectionButNotShear) {
    const GirtResults r = CalculateGirt(LippedChannelWall());
    const double bending = r.GirtBendingRatioX + r.GirtBendingRatioY;
    const double shear = r.GirtShearRatioX + r.GirtShearRatioY;
    EXPECT_NEAR(bending, 1.265, 0.0005);
    EXPECT_GT(bending, 1.0);
    EXPECT_NEAR(shear, 0.100, 0.0005);
    EXPECT_LE(shear, 1.0);
    EXPECT_GT(r.GirtDeflection, 500.0 / 200);  // L/200 in cm
}

// Shear areas of the worked section dimensions (H 10, Bs 5, C 2, t 0.23) per family.
struct ShearAreaCase {
    // awx and awy are the expected SectionShearAreaX and SectionShearAreaY for the worked
    // dimensions of that family.
    std::string name;
    GirtFamily family;
    double awx, awy;
};

class GirtShearAreas : public ::testing::TestWithParam<ShearAreaCase> {};

TEST_P(GirtShearAreas, ByFamily) {
    // Only the family changes, so the shear areas are the only inputs that vary. Both tubes share
    // one pair of areas and so do both angles, while each channel differs.
    GirtInputs in = LippedChannelWall();
    in.family = GetParam().family;
    const GirtResults r = CalculateGirt(in);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.SectionShearAreaX, GetParam().awx, 1e-9);
    EXPECT_NEAR(r.SectionShearAreaY, GetParam().awy, 1e-9);
    // τx follows the area actually used.
    EXPECT_NEAR(r.GirtShearStressX * GetParam().awx, 2500, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Girts, GirtShearAreas,
    ::testing::Values(ShearAreaCase{"LippedChannel", GirtFamily::LippedChannel, 2.2563, 2.0884},
                      ShearAreaCase{"Channel", GirtFamily::Channel, 1.64565, 2.1942},
                      ShearAreaCase{"SquareTube", GirtFamily::SquareTube, 3.2913, 2.0884},
                      ShearAreaCase{"RectangularTube", GirtFamily::RectangularTube, 3.2913, 2.0884},
                      ShearAreaCase{"EqualAngle", GirtFamily::EqualAngle, 1.685325, 1.0971},
                      ShearAreaCase{"UnequalAngle", GirtFamily::UnequalAngle, 1.685325, 1.0971}),
    [](const ::testing::TestParamInfo<ShearAreaCase>& info) { return info.param.name; });

// With family None no area is derived; the stored SectionShearAreaX and SectionShearAreaY are used
// for the stresses and handed back unchanged.
TEST(GirtShearAreasKept, WithoutFamilyTheGivenAreasAreUsed) {
    GirtInputs in = LippedChannelWall();
    in.family = GirtFamily::None;
    in.SectionShearAreaX = 2.5;
    in.SectionShearAreaY = 2.0;
    const GirtResults r = CalculateGirt(in);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.SectionShearAreaX, 2.5);
    EXPECT_DOUBLE_EQ(r.SectionShearAreaY, 2.0);
    EXPECT_NEAR(r.GirtShearStressX, 1000, 1e-9);  // 2500 / 2.5
    EXPECT_NEAR(r.GirtShearStressY, 250, 1e-9);   // 500 / 2.0
}

// VerticalWallGirt keeps the lipped-channel family, which would derive 2.2563 for a horizontal
// girt. A vertical girt still returns the stored 1.25 untouched, and a zero Y area does not refuse
// it.
TEST(GirtShearAreasKept, VerticalGirtLeavesTheGivenAreas) {
    GirtInputs in = VerticalWallGirt();
    in.SectionShearAreaX = 1.25;
    in.SectionShearAreaY = 0;
    const GirtResults r = CalculateGirt(in);
    ASSERT_TRUE(r.valid);  // no shear check on a vertical girt, so 0 is no fault
    EXPECT_DOUBLE_EQ(r.SectionShearAreaX, 1.25);
    EXPECT_DOUBLE_EQ(r.SectionShearAreaY, 0);
}

// Each case gives λ, the expected allowable compressive stress fc in N/cm² and an absolute
// tolerance.
struct CompressionCase {
    std::string name;
    double lambda;
    double fc;
    double tol;
};

class GirtAllowableCompression : public ::testing::TestWithParam<CompressionCase> {};

// λ goes straight to GirtAllowableCompressionFor, with no girt involved. At λ = 0 fc is 15666.67.
// At exactly 120 the first formula gives 6507.69, and just above it the Euler branch gives 6509.5.
// The branches nearly meet and λ = 120 itself belongs to the first.
TEST_P(GirtAllowableCompression, TwoBranchesMeetingAt120) {
    EXPECT_NEAR(GirtAllowableCompressionFor(GetParam().lambda), GetParam().fc, GetParam().tol);
}

INSTANTIATE_TEST_SUITE_P(
    Girts, GirtAllowableCompression,
    ::testing::Values(CompressionCase{"ZeroSlenderness", 0, 15666.67, 0.005},
                      CompressionCase{"StockySixty", 60, 12690, 1e-6},
                      CompressionCase{"ExactlyAtLimitTakesFirstFormula", 120, 6507.69, 0.005},
                      CompressionCase{"JustAboveLimitEulerBranch", 120.0001, 6509.5, 0.05},
                      CompressionCase{"SlenderWeakAxis", 156.25, 3839.46, 0.005}),
    [](const ::testing::TestParamInfo<CompressionCase>& info) { return info.param.name; });

// Input the form refuses, or a stored case with an incomplete section: the
// calculation says so and never hands back inf or NaN.
struct RefusedCase {
    // Each case breaks one value of an otherwise valid girt and expects the single fault that the
    // first failing check reports.
    std::string name;
    GirtInputs in;
    GirtFault fault;
};

class GirtRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(GirtRefused, ReportsFaultWithFiniteZeroResults) {
    const RefusedCase& c = GetParam();
    const GirtResults r = CalculateGirt(c.in);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.fault, c.fault);
    // After a refusal every load, stress, ratio, slenderness and deflection must be exactly zero,
    // not merely finite.
    for (double v : {r.GirtLoadX, r.GirtMomentX, r.GirtShearX, r.GirtDeflection, r.GirtLoadY, r.GirtMomentY,
                     r.GirtShearY, r.GirtBendingStressX, r.GirtBendingStressY, r.GirtBendingRatioX,
                     r.GirtBendingRatioY, r.GirtShearStressX, r.GirtShearStressY, r.GirtShearRatioX,
                     r.GirtShearRatioY, r.GirtDeflectionX, r.GirtDeflectionY, r.GirtAxialForce,
                     r.GirtSlendernessX, r.GirtSlendernessY, r.GirtSlenderness, r.GirtAllowableCompression,
                     r.GirtCombinedRatio})
        EXPECT_EQ(v, 0.0);
    // Writing the areas back after a refusal changes nothing.
    EXPECT_EQ(r.SectionShearAreaX, c.in.SectionShearAreaX);
    EXPECT_EQ(r.SectionShearAreaY, c.in.SectionShearAreaY);
}

// The helper takes the base inputs by value, applies one edit and returns the copy, so each case
// differs from its base in one field.
template <typename F>
GirtInputs With(GirtInputs in, F change) {
    change(in);
    return in;
}

// A horizontal girt is refused on Zx, Zy, Ix, Iy and the shear areas; a vertical girt is refused
// on A, both radii, Zx and Ix. The last two cases stay finite on input and fail in the arithmetic.
// A 1e300 wind overflows δ through wL⁴. A radius of 1e-300 makes λ = 300 / 1e-300 = 3e302, so fc
// underflows. Both report NotFinite.
INSTANTIATE_TEST_SUITE_P(
    Girts, GirtRefused,
    ::testing::Values(
        RefusedCase{"NoGirtTypeChosen", With(LippedChannelWall(), [](GirtInputs& i) { i.type = GirtType::None; }),
                    GirtFault::NoGirtType},
        RefusedCase{"HorizontalWithoutSupport",
                    With(LippedChannelWall(), [](GirtInputs& i) { i.support = GirtSupport::None; }),
                    GirtFault::NoSupport},
        RefusedCase{"HorizontalZeroSpan", With(LippedChannelWall(), [](GirtInputs& i) { i.GirtSpan = 0; }),
                    GirtFault::Span},
        RefusedCase{"VerticalNegativeHeight", With(VerticalWallGirt(), [](GirtInputs& i) { i.GirtSpan = -3; }),
                    GirtFault::Span},
        RefusedCase{"HorizontalSectionNeverLookedUpZx",
                    With(LippedChannelWall(), [](GirtInputs& i) { i.SectionZx = 0; }), GirtFault::Zx},
        RefusedCase{"HorizontalZeroZy", With(LippedChannelWall(), [](GirtInputs& i) { i.SectionZy = 0; }),
                    GirtFault::Zy},
        RefusedCase{"HorizontalZeroIx", With(LippedChannelWall(), [](GirtInputs& i) { i.SectionIx = 0; }),
                    GirtFault::Ix},
        RefusedCase{"HorizontalNegativeIy", With(LippedChannelWall(), [](GirtInputs& i) { i.SectionIy = -19; }),
                    GirtFault::Iy},
        RefusedCase{"AngleWithoutThicknessHasNoShearArea",
                    With(LippedChannelWall(),
                         [](GirtInputs& i) {
                             // By the case name, zero thickness leaves the angle no X shear area,
                             // and X is checked before Y.
                             i.family = GirtFamily::EqualAngle;
                             i.SectionWebThickness = 0;
                         }),
                    GirtFault::ShearAreaX},
        RefusedCase{"NoFamilyAndNoStoredShearAreaX",
                    With(LippedChannelWall(), [](GirtInputs& i) { i.family = GirtFamily::None; }),
                    GirtFault::ShearAreaX},
        RefusedCase{"NoFamilyAndNoStoredShearAreaY",
                    With(LippedChannelWall(),
                         [](GirtInputs& i) {
                             // A valid stored X area moves the refusal on to Y, which shows X is
                             // checked first.
                             i.family = GirtFamily::None;
                             i.SectionShearAreaX = 2.2563;
                         }),
                    GirtFault::ShearAreaY},
        RefusedCase{"VerticalZeroArea", With(VerticalWallGirt(), [](GirtInputs& i) { i.SectionArea = 0; }),
                    GirtFault::Area},
        RefusedCase{"VerticalZeroRadiusX", With(VerticalWallGirt(), [](GirtInputs& i) { i.SectionRadiusX = 0; }),
                    GirtFault::RadiusX},
        RefusedCase{"VerticalZeroRadiusY", With(VerticalWallGirt(), [](GirtInputs& i) { i.SectionRadiusY = 0; }),
                    GirtFault::RadiusY},
        RefusedCase{"VerticalZeroZx", With(VerticalWallGirt(), [](GirtInputs& i) { i.SectionZx = 0; }),
                    GirtFault::Zx},
        RefusedCase{"VerticalZeroIx", With(VerticalWallGirt(), [](GirtInputs& i) { i.SectionIx = 0; }),
                    GirtFault::Ix},
        RefusedCase{"NotANumberInput",
                    With(LippedChannelWall(),
                         [](GirtInputs& i) { i.GirtPitch = std::numeric_limits<double>::quiet_NaN(); }),
                    GirtFault::NotFinite},
        RefusedCase{"NotANumberDivisor",
                    With(VerticalWallGirt(),
                         [](GirtInputs& i) { i.SectionArea = std::numeric_limits<double>::quiet_NaN(); }),
                    GirtFault::NotFinite},
        RefusedCase{"DeflectionOverflowsFromAbsurdWind",
                    With(LippedChannelWall(), [](GirtInputs& i) { i.GirtWindPressure = 1e300; }),
                    GirtFault::NotFinite},
        RefusedCase{"AbsurdSlendernessUnderflowsFc",
                    With(VerticalWallGirt(), [](GirtInputs& i) { i.SectionRadiusY = 1e-300; }),
                    GirtFault::NotFinite}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST(GirtRefusedOnlyForDivisorsOfItsType, UnusedSectionValuesMayBeZero) {
    // A horizontal girt needs no A or radii; a vertical girt no Zy, Iy or shear areas.
    GirtInputs h = LippedChannelWall();
    // A horizontal girt divides by neither A nor the radii, so zeros there must not refuse it.
    h.SectionArea = 0;
    h.SectionRadiusX = 0;
    h.SectionRadiusY = 0;
    EXPECT_TRUE(CalculateGirt(h).valid);

    // Family None and support None both stay valid, because a vertical girt has no shear check and
    // is always taken as a simple span.
    GirtInputs v = VerticalWallGirt();
    v.SectionZy = 0;
    v.SectionIy = 0;
    v.family = GirtFamily::None;
    v.support = GirtSupport::None;
    EXPECT_TRUE(CalculateGirt(v).valid);
}

TEST(GirtOptions, FirstOptionOnWins) {
    EXPECT_EQ(GirtTypeFromOptions(false, false), GirtType::None);
    // With both options on, the first argument wins.
    EXPECT_EQ(GirtTypeFromOptions(true, true), GirtType::Horizontal);
    EXPECT_EQ(GirtTypeFromOptions(false, true), GirtType::Vertical);

    EXPECT_EQ(GirtSupportFromOptions(false, false, false), GirtSupport::None);
    // Two-span and three-span both on gives TwoSpans, the earlier argument.
    EXPECT_EQ(GirtSupportFromOptions(false, true, true), GirtSupport::TwoSpans);
    EXPECT_EQ(GirtSupportFromOptions(false, false, true), GirtSupport::ThreeSpans);

    // Arguments in record order rm, y1, y2, m, k1, k2; shear areas test rm, m, k1, k2, y1, y2.
    EXPECT_EQ(GirtFamilyFromOptions(false, false, false, false, false, false), GirtFamily::None);
    // rm on wins over every other option. The next lines show m winning over y1, and k2 winning
    // over y1 and y2, so the priority is not the argument order.
    EXPECT_EQ(GirtFamilyFromOptions(true, true, false, true, false, false), GirtFamily::LippedChannel);
    EXPECT_EQ(GirtFamilyFromOptions(false, true, false, true, false, false), GirtFamily::Channel);
    EXPECT_EQ(GirtFamilyFromOptions(false, true, true, false, false, true), GirtFamily::RectangularTube);
    EXPECT_EQ(GirtFamilyFromOptions(false, false, true, false, false, false), GirtFamily::UnequalAngle);
}

}  // namespace
