// The beam analysis against worked values and the rules of its choices.
#include <gtest/gtest.h>

#include <cmath>

#include "items/secondarybeam/secondarybeam_calc.h"

namespace {

// Ｈ－200×100×5.5×8: Ix 1810, Zx 181, H 20, B 10, t1 0.55, t2 0.8.
BeamInputs H200(BeamType type, BeamLoad load, int points = 0) {
    BeamInputs in;
    in.type = type;
    in.load = load;
    in.pointCount = points;
    in.term = BeamTerm::Long;
    in.web = BeamWeb::Rolled;
    in.SectionIx = 1810;
    in.SectionZx = 181;
    in.SectionDepth = 20;
    in.SectionWidth = 10;
    in.SectionWebThickness = 0.55;
    in.SectionFlangeThickness = 0.8;
    return in;
}

BeamInputs OnePoint(BeamType type, double p, double a1, double a2, double span) {
    // A single point load P lies a1 from end A with a2 beyond it. The span is passed on its own,
    // so a1 + a2 may differ from it.
    BeamInputs in = H200(type, BeamLoad::Point, 1);
    in.PointLoad1 = p;
    in.LoadSpacing1 = a1;
    in.LoadSpacing2 = a2;
    in.BeamSpan = span;
    return in;
}

}  // namespace

// With w 10 kN/m over 6 m, M = wL²/8 = 45 kN·m at midspan and Q = wL/2 = 30 kN at each end. The
// buckling length is the span because no point load is given.
TEST(SecondaryBeamCalc, SimpleBeamUnderAUniformLoad) {
    // Every case built by H200 uses long-term allowables and the rolled-web shear area, so Af =
    // 10·0.8 = 8 cm² and Aw = 0.75·0.55·(20 − 2·0.8) = 7.59 cm². Tests change the term, web or
    // section values afterwards where they need to.
    BeamInputs in = H200(BeamType::Simple, BeamLoad::Uniform);
    in.UniformLoad = 10;
    in.BeamSpan = 6;
    const BeamResults r = AnalyseBeam(in);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.UniformMomentC, 45);
    EXPECT_DOUBLE_EQ(r.UniformMomentMax, 45);
    EXPECT_DOUBLE_EQ(r.UniformShearA, 30);
    EXPECT_DOUBLE_EQ(r.UniformShearMax, 30);
    EXPECT_DOUBLE_EQ(r.BucklingLength, 6);
    EXPECT_DOUBLE_EQ(r.SectionFlangeArea, 8);
    EXPECT_NEAR(r.SectionShearArea, 7.59, 1e-12);
    // This matches 8900·Af/(l·h) with l 600 cm and h 20 cm: 8900·8/12000 = 5.9333 kN/cm², below
    // the 15.6 cap.
    EXPECT_NEAR(r.AllowableBendingStress, 5.933333333333334, 1e-12);
    // σ = 4500 kN·cm / 181 cm³, and the ratio on the next line is σ/fb = 24.862/5.9333.
    EXPECT_NEAR(r.BendingStress, 24.861878453038674, 1e-12);
    EXPECT_NEAR(r.BendingRatio, 4.1902042336582035, 1e-12);
    // The shear ratio is (30/7.59)/9.0, where 9.0 is the long-term shear allowable.
    EXPECT_NEAR(r.ShearRatio, 0.4391743522178305, 1e-12);
    // 5wL⁴/(384EI) in cm, with w 0.1 kN/cm, L 600 cm and E 20500 kN/cm², gives 4.5479 cm, beyond
    // the 2 cm limit.
    EXPECT_NEAR(r.UniformDeflection, 4.54790459506805, 1e-12);
    EXPECT_DOUBLE_EQ(r.BeamDeflection, r.UniformDeflection);
    EXPECT_DOUBLE_EQ(r.DeflectionLimit, 2);  // L/300
    EXPECT_EQ(r.DeflectionDivisor, 300);
    ASSERT_TRUE(r.HasBolts);
    EXPECT_STREQ(BoltForShear(r.DesignShear).name, "M16");
    // The design shear of 30 kN over the M16 capacity of 30.15 kN gives a ratio under 1, so one
    // bolt is needed.
    EXPECT_NEAR(r.BoltRatio, 0.99502487562189, 1e-12);
    EXPECT_EQ(BoltCount(r.BoltRatio), 1);
}

// P 10 kN at a 2 m, b 4 m on 6 m: RA = P·b/L = 20/3, RB = P·a/L = 10/3 and M = P·a·b/L = 40/3
// kN·m. The buckling length of 4 is the longer spacing, so fb = 8900·8/(400·20) = 8.9.
TEST(SecondaryBeamCalc, SimpleBeamUnderOnePointLoad) {
    const BeamResults r = AnalyseBeam(OnePoint(BeamType::Simple, 10, 2, 4, 6));
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.PointShearA, 20.0 / 3, 1e-12);
    EXPECT_NEAR(r.PointShearB, 10.0 / 3, 1e-12);
    EXPECT_NEAR(r.PointLoadMoment1, 40.0 / 3, 1e-12);
    EXPECT_NEAR(r.PointMomentC, 40.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(r.PointShearMax, r.PointShearA);
    EXPECT_DOUBLE_EQ(r.BucklingLength, 4);
    EXPECT_DOUBLE_EQ(r.PointShorterPart, 2);
    EXPECT_NEAR(r.AllowableBendingStress, 8.9, 1e-12);
    EXPECT_NEAR(r.PointDeflection, 1.0432013491118692, 1e-12);

    // a1 = a2: the shorter part is a1.
    EXPECT_DOUBLE_EQ(AnalyseBeam(OnePoint(BeamType::Simple, 10, 3, 3, 6)).PointShorterPart, 3);
    // The spacings need not add up to the span.
    EXPECT_TRUE(AnalyseBeam(OnePoint(BeamType::Simple, 10, 2, 3, 6)).valid);
}

// The maxima add as if they coincided: 45 + 40/3 = 58.333 kN·m, QA = 30 + 20/3, QB = 30 + 10/3,
// and the deflection is 4.5479 + 1.0432 = 5.5911 cm.
TEST(SecondaryBeamCalc, CombinedLoadOnASimpleBeamAddsMomentsShearsAndDeflections) {
    BeamInputs in = OnePoint(BeamType::Simple, 10, 2, 4, 6);
    in.load = BeamLoad::Combined;
    in.UniformLoad = 10;
    const BeamResults r = AnalyseBeam(in);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.UniformMomentC, 45);
    EXPECT_NEAR(r.PointMomentC, 40.0 / 3, 1e-12);
    EXPECT_NEAR(r.CombinedMomentMax, 58.333333333333336, 1e-12);
    EXPECT_NEAR(r.CombinedShearA, 36.666666666666664, 1e-12);
    EXPECT_NEAR(r.CombinedShearB, 33.333333333333336, 1e-12);
    EXPECT_NEAR(r.CombinedShearMax, r.CombinedShearA, 1e-12);
    EXPECT_NEAR(r.BeamDeflection, 5.591105944179919, 1e-12);
    EXPECT_NEAR(r.BendingStress, 5833.3333333333336 / 181, 1e-12);
    EXPECT_DOUBLE_EQ(r.BucklingLength, 4);  // the spacings, not the span
}

// A cantilever under w 10 over 6 m gives MA = wL²/2 = 180, QA = wL = 60 and a tip deflection
// wL⁴/(8EI) = 43.66 cm, against L/250 = 2.4 cm. No end bolts are chosen for a cantilever.
TEST(SecondaryBeamCalc, CantileverLoadsAndTheLoadAtTheFixedEnd) {
    BeamInputs u = H200(BeamType::Cantilever, BeamLoad::Uniform);
    u.UniformLoad = 10;
    u.BeamSpan = 6;
    BeamResults r = AnalyseBeam(u);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.UniformMomentA, 180);
    EXPECT_DOUBLE_EQ(r.UniformShearA, 60);
    EXPECT_NEAR(r.UniformDeflection, 43.65988411265328, 1e-10);
    EXPECT_DOUBLE_EQ(r.DeflectionLimit, 2.4);  // L/250
    EXPECT_EQ(r.DeflectionDivisor, 250);
    EXPECT_FALSE(r.HasBolts);
    EXPECT_EQ(r.BoltRatio, 0);

    // One load at the fixed end: no moment, no deflection, no division by 0.
    r = AnalyseBeam(OnePoint(BeamType::Cantilever, 10, 0, 3, 3));
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.PointMomentA, 0);
    // The shear at the support is the whole load, 10 kN, and the buckling length of 3 is the
    // longer of the spacings 0 and 3.
    EXPECT_EQ(r.PointShearA, 10);
    EXPECT_EQ(r.PointDeflection, 0);
    EXPECT_DOUBLE_EQ(r.BucklingLength, 3);

    // Two loads, the first at the fixed end: only P2 = 5 at x 2, b 1 bends.
    BeamInputs two = H200(BeamType::Cantilever, BeamLoad::Point, 2);
    // MA = 10·0 + 5·2 = 10 kN·m and QA = 10 + 5 = 15 kN. LoadSpacing3 = 1 m is the part beyond the
    // last load.
    two.PointLoad1 = 10;
    two.PointLoad2 = 5;
    two.LoadSpacing1 = 0;
    two.LoadSpacing2 = 2;
    two.LoadSpacing3 = 1;
    two.BeamSpan = 3;
    r = AnalyseBeam(two);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.PointMomentA, 10);
    EXPECT_DOUBLE_EQ(r.PointShearA, 15);
    EXPECT_NEAR(r.PointDeflection, 0.6288460674661995, 1e-12);
}

TEST(SecondaryBeamCalc, CantileverUnderThreePointLoads) {
    // Three loads of 10 kN at 1, 2 and 3 m from the fixed end of a 4 m
    // cantilever (a = 1, 1, 1, 1). By hand: QA = 30 kN, MA = 10·1 + 10·2 + 10·3
    // = 60 kN·m, σ = 6000 / 181; tip deflection Σ P·x²·(2x + 3b) / (6EI) with
    // x, b in cm = 10⁴·(1.1e7 + 4e7 + 8.1e7) / (6·2.05e7·1810) = 5.92912… cm.
    BeamInputs in = H200(BeamType::Cantilever, BeamLoad::Point, 3);
    // All three loads and all four spacings share one value, so the hand check in the comment
    // above needs only x = 1, 2, 3 m.
    in.PointLoad1 = in.PointLoad2 = in.PointLoad3 = 10;
    in.LoadSpacing1 = in.LoadSpacing2 = in.LoadSpacing3 = in.LoadSpacing4 = 1;
    in.BeamSpan = 4;
    const BeamResults r = AnalyseBeam(in);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.PointShearA, 30);
    EXPECT_DOUBLE_EQ(r.PointShearMax, 30);
    EXPECT_DOUBLE_EQ(r.PointMomentA, 60);
    EXPECT_DOUBLE_EQ(r.PointMomentMax, 60);
    EXPECT_NEAR(r.BendingStress, 33.149171270718234, 1e-12);
    EXPECT_NEAR(r.PointDeflection, 5.929120064681309, 1e-12);
    EXPECT_DOUBLE_EQ(r.BeamDeflection, r.PointDeflection);
    EXPECT_DOUBLE_EQ(r.DeflectionLimit, 1.6);  // L/250
    EXPECT_FALSE(r.HasBolts);
}

// Only the first pointCount + 1 spacings are compared, so the 9s in the unused boxes never win. A
// uniform load alone ignores every spacing and returns the span of 7.
TEST(SecondaryBeamCalc, BucklingLengthIsTheSpanOrTheLongestSpacing) {
    struct Row {
        const char* situation;
        BeamLoad load;
        int points;
        double a1, a2, a3, a4;
        double expected;
    };
    const Row rows[] = {
        {"one load, 2 then 4", BeamLoad::Point, 1, 2, 4, 0, 0, 4},
        {"one load, 2 then 3", BeamLoad::Point, 1, 2, 3, 0, 0, 3},
        {"two loads, 2, 2, 1", BeamLoad::Point, 2, 2, 2, 1, 0, 2},
        {"three loads, 2, 3, 3, 1", BeamLoad::Combined, 3, 2, 3, 3, 1, 3},
        {"spacings left in unused boxes do not count", BeamLoad::Point, 1, 2, 3, 9, 9, 3},
        {"uniform load alone: the span", BeamLoad::Uniform, 0, 2, 3, 9, 9, 7},
    };
    for (const Row& row : rows) {
        BeamInputs in = H200(BeamType::Simple, row.load, row.points);
        in.BeamSpan = 7;
        in.LoadSpacing1 = row.a1;
        in.LoadSpacing2 = row.a2;
        in.LoadSpacing3 = row.a3;
        in.LoadSpacing4 = row.a4;
        EXPECT_DOUBLE_EQ(BeamBucklingLength(in), row.expected) << row.situation;
    }
}

TEST(SecondaryBeamCalc, AllowableBendingStressIsCappedAt15_6) {
    // L 89 m and H 1 cm make fb = Af.
    struct Row {
        double af, fb;
    };
    // The rows straddle the cap: 15.59 passes through, 15.6 is the cap itself, and anything above
    // it is cut to 15.6.
    for (const Row& row : {Row{15.59, 15.59}, Row{15.6, 15.6}, Row{15.61, 15.6}, Row{40, 15.6}}) {
        BeamInputs in = H200(BeamType::Simple, BeamLoad::Uniform);
        in.UniformLoad = 1;
        in.BeamSpan = 89;
        in.SectionDepth = 1;
        in.SectionFlangeThickness = 0.1;
        in.SectionWebThickness = 1;
        // Af = B·t2 = (af·10)·0.1 = af, so 8900·Af/(8900·1) equals af before the cap.
        in.SectionWidth = row.af * 10;
        const BeamResults r = AnalyseBeam(in);
        ASSERT_TRUE(r.valid) << row.af;
        EXPECT_NEAR(r.AllowableBendingStress, row.fb, 1e-12) << row.af;
        // The sheet's arrow to 15.6 follows this; the value before the cap prints.
        EXPECT_NEAR(r.BucklingBendingStress, row.af, 1e-12) << row.af;
        // At exactly 15.6 the capped and uncapped values are the same, so the flag is not checked
        // there.
        if (row.af != 15.6) {
            EXPECT_EQ(r.BendingStressCapped, row.af > 15.6) << row.af;
        }
    }
}

TEST(SecondaryBeamCalc, ShearAreaByFamily) {
    struct Row {
        BeamWeb web;
        double aw;
    };
    // H 10, C 2, t1 0.5, t2 0.4.
    const Row rows[] = {{BeamWeb::Rolled, 0.75 * 0.5 * 9.2},
                        {BeamWeb::Angle, 0.75 * 0.5 * 9.6},
                        {BeamWeb::LippedChannel, 0.75 * 0.5 * (9.2 + 3.2)},
                        {BeamWeb::TwoLippedChannels, 2 * 0.75 * 0.5 * (9.2 + 3.2)},
                        {BeamWeb::None, 3.25}};  // kept as given
    // Rolled uses H − 2t2 = 9.2, an angle uses H − t2 = 9.6, a lipped channel adds 2(C − t2) = 3.2
    // for the lips, two channels double that, and None keeps the SectionShearArea given.
    for (const Row& row : rows) {
        BeamInputs in = H200(BeamType::Simple, BeamLoad::Uniform);
        in.UniformLoad = 1;
        in.BeamSpan = 3;
        in.web = row.web;
        in.SectionDepth = 10;
        in.SectionLip = 2;
        in.SectionWebThickness = 0.5;
        in.SectionFlangeThickness = 0.4;
        in.SectionShearArea = 3.25;
        EXPECT_NEAR(AnalyseBeam(in).SectionShearArea, row.aw, 1e-12) << static_cast<int>(row.web);
    }
}

TEST(SecondaryBeamCalc, TiesTakeTheFirstMomentAndShear) {
    // Two equal loads at the thirds: M1 = M2, QA = QB.
    BeamInputs two = H200(BeamType::Simple, BeamLoad::Point, 2);
    // Loads at 2 and 4 m on 6 m give RA = RB = 10 and M1 = M2 = 10·2 = 20. On a tie the first load
    // governs.
    two.PointLoad1 = two.PointLoad2 = 10;
    two.LoadSpacing1 = two.LoadSpacing2 = two.LoadSpacing3 = 2;
    two.BeamSpan = 6;
    BeamResults r = AnalyseBeam(two);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.PointLoadMoment1, 20, 1e-12);
    EXPECT_NEAR(r.PointLoadMoment2, 20, 1e-12);
    EXPECT_DOUBLE_EQ(r.PointMomentC, r.PointLoadMoment1);
    EXPECT_EQ(r.GoverningPoint, 1);
    // QA = QB = 10, so the tie keeps A's shear. The equivalent central load below is the kN sum
    // 17.3205 times 1000.
    EXPECT_DOUBLE_EQ(r.PointShearMax, r.PointShearA);
    // RE = 10 kN·(sin 60° + sin 120°) with π as 3.14159.
    EXPECT_NEAR(r.EquivalentCentralLoad, 17320.5, 0.1);

    // Three loads with M2 = M3 = 15 > M1 = 10: the span moment is M2.
    BeamInputs three = H200(BeamType::Simple, BeamLoad::Point, 3);
    // Loads 5, 5 and 10 at x 1, 2 and 4.5 m: RA = (5·5 + 5·4 + 10·1.5)/6 = 10, RB = 10, M1 = 10·1,
    // M2 = 10·2 − 5·1 = 15 and M3 = RB·1.5 = 15.
    three.PointLoad1 = 5;
    three.PointLoad2 = 5;
    three.PointLoad3 = 10;
    three.LoadSpacing1 = 1;
    three.LoadSpacing2 = 1;
    three.LoadSpacing3 = 2.5;
    three.LoadSpacing4 = 1.5;
    three.BeamSpan = 6;
    r = AnalyseBeam(three);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.PointLoadMoment1, 10, 1e-12);
    EXPECT_NEAR(r.PointLoadMoment2, 15, 1e-12);
    EXPECT_NEAR(r.PointLoadMoment3, 15, 1e-12);
    EXPECT_NEAR(r.PointMomentC, 15, 1e-12);
    EXPECT_EQ(r.GoverningPoint, 2);  // the sheet writes M2's formula
    // Both reactions are 10 kN, so the shear maximum is 10.
    EXPECT_NEAR(r.PointShearMax, 10, 1e-12);
}

// The short term raises each allowable by half: bending from 5.9333 to 8.9 and shear from 9.0 to
// 13.5. Each ratio divides its own result's stress.
TEST(SecondaryBeamCalc, TermChangesTheAllowables) {
    BeamInputs in = H200(BeamType::Simple, BeamLoad::Uniform);
    in.UniformLoad = 10;
    in.BeamSpan = 6;
    const BeamResults lo = AnalyseBeam(in);
    in.term = BeamTerm::Short;
    const BeamResults sh = AnalyseBeam(in);
    EXPECT_NEAR(lo.BendingRatio, lo.BendingStress / 5.933333333333334, 1e-12);
    EXPECT_NEAR(sh.BendingRatio, sh.BendingStress / 8.9, 1e-12);
    EXPECT_NEAR(lo.ShearRatio, lo.ShearStress / 9.0, 1e-15);
    EXPECT_NEAR(sh.ShearRatio, sh.ShearStress / 13.5, 1e-15);
}

TEST(SecondaryBeamCalc, BoltsBySizeAndCount) {
    struct Row {
        double q;
        const char* bolt;
        double capacity;
    };
    // The thresholds are whole bolt counts: M16 serves up to 2·30.15 = 60.3 kN and M20 up to
    // 7·47.1 = 329.7 kN. Above that, M22 is chosen.
    const Row rows[] = {{30, "M16", 30.15},    {60.3, "M16", 30.15},   {60.31, "M20", 47.1},
                        {329.7, "M20", 47.1},  {329.71, "M22", 57.0}, {400, "M22", 57.0}};
    for (const Row& row : rows) {
        const BeamBolt b = BoltForShear(row.q);
        EXPECT_STREQ(b.name, row.bolt) << row.q;
        EXPECT_NEAR(b.capacity, row.capacity, 1e-12) << row.q;
    }
    // The count is the whole part of the ratio plus one, so a ratio of 0.995 gives 1 and 1.9999
    // gives 2.
    EXPECT_EQ(BoltCount(0.995), 1);
    EXPECT_EQ(BoltCount(1.9999), 2);
    EXPECT_EQ(BoltCount(2.0), 3);  // exactly two bolts' worth still takes a third
    // Whole numbers of bolts that division leaves a hair short.
    for (double q : {60.3, 329.7, 94.2, 456.0}) {
        // 94.2 = 2·47.1 on M20 and 456 = 8·57 on M22 are further exact multiples, alongside the
        // two thresholds.
        const BeamBolt b = BoltForShear(q);
        const double n = q / (b.area * BeamBoltStress);
        EXPECT_EQ(BoltCount(n), static_cast<int>(std::lround(q / b.capacity)) + 1) << q;
    }

    // 60.3 kN on M16 gives n = 2 exactly; 60.31 kN moves to M20.
    BeamInputs in = H200(BeamType::Simple, BeamLoad::Uniform);
    in.BeamSpan = 6;
    // w = 60.3/3 kN/m over 6 m makes the end shear wL/2 = 60.3 kN, the M16 limit.
    in.UniformLoad = 60.3 / 3;
    BeamResults r = AnalyseBeam(in);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.BoltRatio, 2.0, 1e-12);
    in.UniformLoad = 60.31 / 3;
    r = AnalyseBeam(in);
    EXPECT_STREQ(BoltForShear(r.DesignShear).name, "M20");
    // 60.31/47.1 ≈ 1.28 on the larger bolt.
    EXPECT_NEAR(r.BoltRatio, 60.31 / 47.1, 1e-12);
}

TEST(SecondaryBeamCalc, CasesWithoutADefinedResultAreRefused) {
    auto uniform = [] {
        BeamInputs in = H200(BeamType::Simple, BeamLoad::Uniform);
        in.UniformLoad = 10;
        in.BeamSpan = 6;
        return in;
    };
    struct Row {
        const char* situation;
        BeamInputs in;
        BeamFault fault;
    };
    // Each row is checked for valid false, its fault, and a BendingRatio of 0.
    std::vector<Row> rows;
    {
        BeamInputs in = uniform();
        in.BeamSpan = 0;
        rows.push_back({"span 0", in, BeamFault::Span});
        in.BeamSpan = -6;
        rows.push_back({"negative span", in, BeamFault::Span});
    }
    // With a1 = a2 = 0 there is no spacing to measure.
    rows.push_back({"spacings all 0", OnePoint(BeamType::Simple, 10, 0, 0, 6), BeamFault::Spacing});
    // Spacings of 7 and 8 make the shorter part 7, longer than the 6 m span.
    rows.push_back({"shorter part beyond the span", OnePoint(BeamType::Simple, 10, 7, 8, 6), BeamFault::LoadPosition});
    rows.push_back({"fixed-pinned beam with a point load", OnePoint(BeamType::FixedPinned, 10, 2, 4, 6),
                    BeamFault::NotComputable});
    {
        BeamInputs in = OnePoint(BeamType::FixedPinned, 10, 2, 4, 6);
        in.load = BeamLoad::Combined;
        rows.push_back({"fixed-pinned beam with both loads", in, BeamFault::NotComputable});
    }
    // Each of the five section values is zeroed in turn through a pointer to member, and each
    // alone is refused with Section.
    for (auto member : {&BeamInputs::SectionIx, &BeamInputs::SectionZx, &BeamInputs::SectionDepth,
                        &BeamInputs::SectionWidth, &BeamInputs::SectionFlangeThickness}) {
        BeamInputs in = uniform();
        in.*member = 0;
        rows.push_back({"a section value of 0", in, BeamFault::Section});
    }
    {
        BeamInputs in = uniform();
        // H200 does not set SectionShearArea, so None has no Aw to keep.
        in.web = BeamWeb::None;
        rows.push_back({"no family and no shear area", in, BeamFault::Section});
        in = uniform();
        in.term = BeamTerm::None;
        rows.push_back({"no term", in, BeamFault::NoTerm});
        in = uniform();
        in.load = BeamLoad::Point;
        rows.push_back({"point loads without a count", in, BeamFault::NoPointCount});
        in = uniform();
        in.type = BeamType::None;
        rows.push_back({"no beam type", in, BeamFault::NoBeamType});
        in = uniform();
        // 1e308 times the span terms overflows a double, and the analysis refuses the result as
        // NotFinite.
        in.UniformLoad = 1e308;
        rows.push_back({"a load beyond any number", in, BeamFault::NotFinite});
    }
    for (const Row& row : rows) {
        const BeamResults r = AnalyseBeam(row.in);
        EXPECT_FALSE(r.valid) << row.situation;
        EXPECT_EQ(r.fault, row.fault) << row.situation;
        EXPECT_EQ(r.BendingRatio, 0) << row.situation;
    }
}

// Fixed at A and pinned at B, w 16 over 4 m: MA = wL²/8 = 32, the span moment is 9wL²/128 = 18, QA
// = 5wL/8 = 40 and QB = 3wL/8 = 24. It takes bolts and the L/300 limit like a simple beam.
TEST(SecondaryBeamCalc, FixedPinnedBeamUnderAUniformLoad) {
    BeamInputs in = H200(BeamType::FixedPinned, BeamLoad::Uniform);
    in.UniformLoad = 16;
    in.BeamSpan = 4;
    const BeamResults r = AnalyseBeam(in);
    ASSERT_TRUE(r.valid);
    EXPECT_DOUBLE_EQ(r.UniformMomentA, 32);
    EXPECT_DOUBLE_EQ(r.UniformMomentC, 18);
    EXPECT_DOUBLE_EQ(r.UniformMomentMax, 32);
    EXPECT_DOUBLE_EQ(r.UniformShearMax, 40);
    EXPECT_DOUBLE_EQ(r.UniformShearB, 24);
    EXPECT_TRUE(r.HasBolts);
    EXPECT_EQ(r.DeflectionDivisor, 300);
}
