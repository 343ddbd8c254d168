// Stud calculation against the worked example and hand-calculated values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "items/stud/stud_calc.h"

namespace {

// One expected result: a pointer to a StudResults member, its value and an absolute tolerance;
// what names the member in failure messages.
struct Expect {
    const char* what;
    double StudResults::*member;
    double value;
    double tol;
};

// Expands to the member's name as a string and its pointer, so an entry reads {R(StudMoment),
// 6000, 1e-9}.
#define R(m) #m, &StudResults::m

// The worked stud: H 4, Lk 4, B 3, G 500, hG 300, W 1000 on 細Ｈ－250×125× 6× 9.
StudInputs WorkedHSection() {
    // Worked numbers: N = G·B·H + hG·H = 500×3×4 + 300×4 = 7200. w = W·B = 3000. M = w·H²/8 = 6000
    // and Q = w·H/2 = 6000. λx = 400/10.4 = 38.46 and λy = 400/2.82 = 141.84. Af = 12.5 × 0.9 =
    // 11.25.
    StudInputs in;
    in.family = StudFamily::HSection;
    in.StudHeight = 4;
    in.StudBucklingLength = 4;
    in.StudTributaryWidth = 3;
    in.StudDeadLoad = 500;
    in.StudSelfWeight = 300;
    in.StudWindPressure = 1000;
    in.SectionArea = 36.97;
    in.SectionIx = 3960;
    in.SectionRadiusX = 10.4;
    in.SectionRadiusY = 2.82;
    in.SectionZx = 317;
    in.SectionDepth = 25;
    in.SectionWidth = 12.5;
    in.SectionWebThickness = 0.6;
    in.SectionFlangeThickness = 0.9;
    return in;
}

// A 3 m stud, B 1, G 200, hG 50, W 800 on a section of the lipped-channel
// sizes 100×50×20×2.3 (one channel, two as an I, two as a box).
StudInputs ChannelStud(StudFamily family, double area, double ix, double rx, double ry, double zx, double width) {
    // With B 1 and H 3: N = 200×3 + 50×3 = 750, M = 800×9/8 = 900, Q = 800×3/2 = 1200. The
    // one-channel Af of 1.5571 is 5×0.23 + (2 − 0.23)×0.23, the flange plus the lip.
    StudInputs in;
    in.family = family;
    in.StudHeight = 3;
    in.StudBucklingLength = 3;
    in.StudTributaryWidth = 1;
    in.StudDeadLoad = 200;
    in.StudSelfWeight = 50;
    in.StudWindPressure = 800;
    in.SectionArea = area;
    in.SectionIx = ix;
    in.SectionRadiusX = rx;
    in.SectionRadiusY = ry;
    in.SectionZx = zx;
    in.SectionDepth = 10;
    in.SectionWidth = width;
    in.SectionLip = 2;
    in.SectionWebThickness = 0.23;
    in.SectionFlangeThickness = 0.23;
    return in;
}

// □－100×100× 2.3, H = Lk = 3, B 1, G 500, hG 100, W 1000.
StudInputs SquareTube() {
    // N = 500×1×3 + 100×3 = 1800 and M = 1000×9/8 = 1125. λ = 300/3.97 = 75.57.
    StudInputs in;
    in.family = StudFamily::SquareTube;
    in.StudHeight = 3;
    in.StudBucklingLength = 3;
    in.StudTributaryWidth = 1;
    in.StudDeadLoad = 500;
    in.StudSelfWeight = 100;
    in.StudWindPressure = 1000;
    in.SectionArea = 8.852;
    in.SectionIx = 140;
    in.SectionRadiusX = 3.97;
    in.SectionRadiusY = 3.97;
    in.SectionZx = 27.9;
    in.SectionDepth = 10;
    in.SectionWidth = 10;
    in.SectionWebThickness = 0.23;
    in.SectionFlangeThickness = 0.23;
    return in;
}

// Takes the fixture by value, applies the change and returns the copy, so each case starts from an
// untouched fixture.
template <typename F>
StudInputs With(StudInputs in, F change) {
    change(in);
    return in;
}

// flangeArea is the expected flangeAreaComputed, true for the open families and false for the
// closed ones.
struct CalcCase {
    std::string name;
    StudInputs in;
    std::vector<Expect> expect;
    bool flangeArea;
};

// Lets gtest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const CalcCase& c, std::ostream* os) { *os << c.name; }

class StudCalculation : public ::testing::TestWithParam<CalcCase> {};

// Checks validity and the fault first, then only the members each case lists, each within its own
// tolerance.
TEST_P(StudCalculation, MatchesHandValues) {
    const CalcCase& c = GetParam();
    const StudResults r = CalculateStud(c.in);
    // An invalid result stops here, before any member is compared.
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.fault, StudFault::None);
    EXPECT_EQ(r.flangeAreaComputed, c.flangeArea);
    // Reads the listed member through its pointer, and the stream names it if it misses.
    for (const Expect& e : c.expect) EXPECT_NEAR(r.*(e.member), e.value, e.tol) << e.what;
}

// The expected bending values fit fb = 8900·Af/(Lk·h), capped at 15.6. For the H section this is
// 8900 × 11.25 / (400 × 25) = 10.0125, which is not cut. With Lk 2 m it becomes 20.025, which is
// cut to 15.6. Deflection scales with Lk⁴, so halving Lk divides 0.123183 by 16, while M and Q
// still use H. The closed sections expect 15.6 even at Lk 0.1 m. The last argument names each test
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Studs, StudCalculation,
    ::testing::Values(
        // λ = λy above 120: the second branch; fb not cut.
        CalcCase{"WorkedHSectionWeakAxisGoverns", WorkedHSection(),
                 {{R(StudAxialForce), 7200, 1e-9},
                  {R(StudWindLineLoad), 3000, 1e-9},
                  {R(StudMoment), 6000, 1e-9},
                  {R(StudShear), 6000, 1e-9},
                  {R(StudSlendernessX), 38.4615, 5e-5},
                  {R(StudSlendernessY), 141.8440, 5e-5},
                  {R(StudSlenderness), 141.8440, 5e-5},
                  {R(StudAllowableCompressiveStress), 4658.953, 5e-4},
                  {R(SectionFlangeArea), 11.25, 1e-12},
                  {R(StudBendingStressUncapped), 10.0125, 1e-12},
                  {R(StudAllowableBendingStress), 10.0125, 1e-12},
                  {R(StudCombinedRatio), 0.167827, 5e-7},
                  {R(StudDeflection), 0.123183, 5e-7}},
                 true},
        CalcCase{"LippedChannelSlenderBelowCap",
                 ChannelStud(StudFamily::LippedChannel, 5.172, 80.7, 3.95, 1.92, 16.1, 5),
                 {{R(StudAxialForce), 750, 1e-9},
                  {R(StudMoment), 900, 1e-9},
                  {R(StudShear), 1200, 1e-9},
                  {R(StudSlenderness), 156.25, 1e-9},
                  {R(StudAllowableCompressiveStress), 3839.459, 5e-4},
                  {R(SectionFlangeArea), 1.5571, 1e-12},
                  {R(StudAllowableBendingStress), 4.619397, 5e-7},
                  {R(StudCombinedRatio), 0.844521, 5e-7},
                  {R(StudDeflection), 0.510019, 5e-7}},
                 true},
        // Af of the pair is twice one channel's; fb0 16.06 is cut to 15.6.
        CalcCase{"TwoChannelsAsAnIFlangeAreaDoubledAndFbCut",
                 ChannelStud(StudFamily::TwoChannelsI, 10.34, 161, 3.95, 2.67, 32.2, 10),
                 {{R(StudSlenderness), 112.3596, 5e-5},
                  {R(StudAllowableCompressiveStress), 7320.258, 5e-4},
                  {R(SectionFlangeArea), 5.4142, 1e-12},
                  {R(StudBendingStressUncapped), 16.062127, 5e-7},
                  {R(StudAllowableBendingStress), 15.6, 1e-12},
                  {R(StudCombinedRatio), 0.129354, 5e-7},
                  {R(StudDeflection), 0.255643, 5e-7}},
                 true},
        // Closed sections take fb 15.6 and have no flange area.
        CalcCase{"SquareTubeClosedSection", SquareTube(),
                 {{R(StudAxialForce), 1800, 1e-9},
                  {R(StudMoment), 1125, 1e-9},
                  {R(StudSlenderness), 75.5668, 5e-5},
                  {R(StudAllowableCompressiveStress), 11206.522, 5e-4},
                  {R(StudAllowableBendingStress), 15.6, 1e-12},
                  {R(SectionFlangeArea), 0, 0},
                  {R(StudCombinedRatio), 0.190464, 5e-7},
                  {R(StudDeflection), 0.367487, 5e-7}},
                 false},
        CalcCase{"ShortSquareTubeKeepsFb", With(SquareTube(), [](StudInputs& i) { i.StudBucklingLength = 0.1; }),
                 {{R(StudAllowableBendingStress), 15.6, 1e-12}}, false},
        CalcCase{"BoxOfTwoChannelsIsClosed",
                 ChannelStud(StudFamily::TwoChannelsBox, 10.34, 161, 3.95, 3.68, 32.2, 10),
                 {{R(StudAllowableBendingStress), 15.6, 1e-12}}, false},
        // Lk shorter than H: M and Q over H, λ and δ over Lk.
        CalcCase{"BucklingLengthShorterThanHeight",
                 With(WorkedHSection(), [](StudInputs& i) { i.StudBucklingLength = 2; }),
                 {{R(StudMoment), 6000, 1e-9},
                  {R(StudShear), 6000, 1e-9},
                  {R(StudSlendernessY), 70.9220, 5e-5},
                  {R(StudBendingStressUncapped), 20.025, 1e-12},
                  {R(StudAllowableBendingStress), 15.6, 1e-12},
                  {R(StudDeflection), 0.123183 / 16, 5e-8}},
                 true}),
    [](const ::testing::TestParamInfo<CalcCase>& info) { return info.param.name; });

// 300 cm / 2.5 cm is exactly 120, so EXPECT_EQ can compare the slenderness without a tolerance.
TEST(StudAllowableCompression, SlendernessOf120TakesTheFirstBranch) {
    // Lk 3 m over iy 2.5 cm: λ exactly 120.
    StudInputs in = WorkedHSection();
    in.StudBucklingLength = 3;
    in.SectionRadiusY = 2.5;
    const StudResults at = CalculateStud(in);
    ASSERT_TRUE(at.valid);
    EXPECT_EQ(at.StudSlenderness, 120.0);
    EXPECT_NEAR(at.StudAllowableCompressiveStress, 6507.692, 5e-4);
    // 300 / 2.49999 ≈ 120.0005 takes the second branch, and its allowable stress of about 6509.5
    // differs from 6507.692. That difference shows which branch ran at the boundary.
    in.SectionRadiusY = 2.49999;  // λ 120.0005
    EXPECT_NEAR(CalculateStud(in).StudAllowableCompressiveStress, 6509.5, 0.1);
}

// Input the form refuses, or a stored case with an incomplete section: the
// calculation says so and never hands back inf or NaN.
struct RefusedCase {
    // The fault expected for input that must be refused.
    std::string name;
    StudInputs in;
    StudFault fault;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class StudRefused : public ::testing::TestWithParam<RefusedCase> {};

// A refused case must not only be flagged invalid: every result field listed must be exactly 0, so
// no inf or NaN leaks out.
TEST_P(StudRefused, ReportsFaultWithZeroResults) {
    const RefusedCase& c = GetParam();
    const StudResults r = CalculateStud(c.in);
    EXPECT_FALSE(r.valid);
    EXPECT_EQ(r.fault, c.fault);
    for (double v : {r.StudAxialForce, r.StudWindLineLoad, r.StudMoment, r.StudShear, r.StudSlendernessX,
                     r.StudSlendernessY, r.StudSlenderness, r.StudAllowableCompressiveStress,
                     r.StudAllowableBendingStress, r.StudCombinedRatio, r.StudDeflection, r.SectionFlangeArea})
        EXPECT_EQ(v, 0.0);
}

// Fed as a wind pressure to reach the NotFinite fault.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Most cases change one field of a valid fixture, so the named fault is the only one present.
// SectionNeverLookedUp gives only family, H, Lk and B, and leaves the other members as StudInputs
// initialises them. Zero Lk is refused for both an open and a closed family.
INSTANTIATE_TEST_SUITE_P(
    Studs, StudRefused,
    ::testing::Values(
        RefusedCase{"NoFamily", With(WorkedHSection(), [](StudInputs& i) { i.family = StudFamily::None; }),
                    StudFault::NoFamily},
        RefusedCase{"ZeroBucklingLengthOpen",
                    With(WorkedHSection(), [](StudInputs& i) { i.StudBucklingLength = 0; }),
                    StudFault::BucklingLength},
        RefusedCase{"ZeroBucklingLengthClosed", With(SquareTube(), [](StudInputs& i) { i.StudBucklingLength = 0; }),
                    StudFault::BucklingLength},
        RefusedCase{"NegativeBucklingLength",
                    With(WorkedHSection(), [](StudInputs& i) { i.StudBucklingLength = -4; }),
                    StudFault::BucklingLength},
        // A stored case with a negative load or length: the ratio and the
        // deflection would fall below their limits whatever the magnitude.
        RefusedCase{"NegativeWindPressure",
                    With(WorkedHSection(), [](StudInputs& i) { i.StudWindPressure = -30000; }),
                    StudFault::NegativeInput},
        RefusedCase{"NegativeDeadLoad", With(SquareTube(), [](StudInputs& i) { i.StudDeadLoad = -500; }),
                    StudFault::NegativeInput},
        RefusedCase{"NegativeSelfWeight", With(SquareTube(), [](StudInputs& i) { i.StudSelfWeight = -100; }),
                    StudFault::NegativeInput},
        RefusedCase{"NegativeHeight", With(WorkedHSection(), [](StudInputs& i) { i.StudHeight = -4; }),
                    StudFault::NegativeInput},
        RefusedCase{"NegativeWidth", With(WorkedHSection(), [](StudInputs& i) { i.StudTributaryWidth = -3; }),
                    StudFault::NegativeInput},
        RefusedCase{"SectionNeverLookedUp",
                    With(WorkedHSection(), [](StudInputs& i) { i = StudInputs{StudFamily::HSection, 4, 4, 3}; }),
                    StudFault::RadiusX},
        RefusedCase{"ZeroRadiusY", With(WorkedHSection(), [](StudInputs& i) { i.SectionRadiusY = 0; }),
                    StudFault::RadiusY},
        RefusedCase{"ZeroArea", With(SquareTube(), [](StudInputs& i) { i.SectionArea = 0; }), StudFault::Area},
        RefusedCase{"ZeroZx", With(SquareTube(), [](StudInputs& i) { i.SectionZx = 0; }), StudFault::Zx},
        RefusedCase{"ZeroIx", With(SquareTube(), [](StudInputs& i) { i.SectionIx = 0; }), StudFault::Ix},
        RefusedCase{"OpenSectionWithoutDepth", With(WorkedHSection(), [](StudInputs& i) { i.SectionDepth = 0; }),
                    StudFault::Depth},
        RefusedCase{"OpenSectionWithoutFlange",
                    With(WorkedHSection(), [](StudInputs& i) { i.SectionFlangeThickness = 0; }),
                    StudFault::FlangeArea},
        RefusedCase{"NotANumber", With(WorkedHSection(), [](StudInputs& i) { i.StudWindPressure = kNaN; }),
                    StudFault::NotFinite}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// The first true argument decides the family, whatever follows it. Position one gives HSection,
// three gives LippedChannel, five alone gives TwoChannelsBox, and all false gives None.
TEST(StudFamilies, FirstOptionOnWinsAndTwoAreClosed) {
    EXPECT_EQ(StudFamilyFromOptions(false, false, false, false, false), StudFamily::None);
    EXPECT_EQ(StudFamilyFromOptions(true, true, false, false, true), StudFamily::HSection);
    EXPECT_EQ(StudFamilyFromOptions(false, false, true, true, false), StudFamily::LippedChannel);
    EXPECT_EQ(StudFamilyFromOptions(false, false, false, false, true), StudFamily::TwoChannelsBox);
    // These two closed families are the ones the calculation cases expect to take fb 15.6 with no
    // flange area.
    for (StudFamily f : {StudFamily::SquareTube, StudFamily::TwoChannelsBox}) EXPECT_TRUE(IsClosedStudFamily(f));
    for (StudFamily f : {StudFamily::HSection, StudFamily::LippedChannel, StudFamily::TwoChannelsI})
        EXPECT_FALSE(IsClosedStudFamily(f));
}

}  // namespace
