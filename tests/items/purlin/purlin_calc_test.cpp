/*
 * Checks CalculatePurlin and the three option-mapping functions against values worked by hand.
 * LevelRoof builds one valid input: a level roof with a 1 m pitch over a simple 5 m span, using a
 * lipped channel. Each test copies that input, changes a few fields, runs CalculatePurlin once and
 * compares fields of PurlinResults. Most tests are tables of Row structs looped under
 * SCOPED_TRACE, so a failure names its row. Together they cover slope conversion, the load
 * combinations and the governing line for the span and the eaves, support cases, deflection
 * limits, shear areas by family, refused inputs and option precedence.
 */
#include "items/purlin/purlin_calc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Expected values are worked by hand (closed forms such as cos²θ = 1/1.09 for a
// 3/10 roof), never by running the program's own formulas again.

namespace {

// A level roof typed as 0° with a 1 m pitch: cos θ = 1, sin θ = 0 and B·cos θ = 1
// exactly, so every load is a whole number and a tie is a real tie.
PurlinInputs LevelRoof(double gp, double s, double w1, double w2) {
    // Fields not assigned here keep the defaults PurlinInputs gives them. The eaves-off test
    // leaves eaves unset and finds every eaves value zero, so tests that need eaves, heavy snow or
    // a deflection-limit row set those fields after this call.
    PurlinInputs in;
    in.slopeMode = PurlinSlopeMode::Degrees;
    in.support = PurlinSupport::Simple;
    in.family = PurlinFamily::LippedChannel;
    in.PurlinSlopeValue = 0;
    in.PurlinPitch = 1;
    // The 5 m span is 500 cm in the deflection sums. For example L/200 = 2.5 cm, and wL²/8 =
    // 1000·25/8 = 3125 for 1000 N/m.
    in.PurlinSpan = 5;
    in.PurlinRoofLoad = gp;
    in.PurlinSnowLoad = s;
    in.PurlinWindPressure = w1;
    in.PurlinWindSuction = w2;
    // C-100×50×20×2.3
    in.SectionIx = 80.7;
    in.SectionIy = 19.0;
    in.SectionZx = 16.1;
    in.SectionZy = 6.06;
    // These are the section's millimetres in cm: depth 100 mm is 10 and thickness 2.3 mm is 0.23.
    // The worked case's weak-axis shear area of 2.0884 equals 2·(5 − 2·0.23)·0.23.
    in.SectionDepth = 10;
    in.SectionWidth = 5;
    in.SectionLip = 2;
    in.SectionWebThickness = 0.23;
    in.SectionFlangeThickness = 0.23;
    return in;
}

// A 30° roof typed as an angle, pitch 1 m, G+P 100 and S 100 N/m2:
// c²·(G+P) = 75, c·s·(G+P) = 43.30127, c²·(G+P+0.35S) = 101.25, c·s·(G+P+0.35S) = 58.45671.
PurlinInputs ThirtyDegreeRoof(bool heavySnow, double w1, double w2, double degrees = 30) {
    // Only slope, snow region and wind differ from the level roof. The mode stays Degrees, so the
    // value is read as an angle, and the −30 row shows a negative angle is accepted.
    PurlinInputs in = LevelRoof(100, 100, w1, w2);
    in.PurlinSlopeValue = degrees;
    in.heavySnow = heavySnow;
    return in;
}

// Ratio mode reads the value as a rise per 10. Rise 5 gives tan θ = 0.5, θ = 26.565°, cos θ = 2/√5
// = 0.894427 and, with pitch 2, a horizontal pitch of 2·0.894427 = 1.788854. The level rows have
// zero tolerances, so a value of 0 must give exactly θ = 0, sin 0 and cos 1 in both modes.
TEST(PurlinCalc, SlopeFromRiseOrAngle) {
    struct Row {
        const char* situation;
        PurlinSlopeMode mode;
        double a;
        // The sine shares cosTol. The horizontal pitch is allowed twice that tolerance, because it
        // is the pitch of 2 times cos θ.
        double theta, thetaTol, cos, sin, cosTol, pitchHorizontal;
    };
    const Row rows[] = {
        {"roof 5 in 10 typed as A/10", PurlinSlopeMode::Ratio, 5, 26.565, 5e-4, 0.8944271909999159,
         0.4472135954999579, 1e-12, 1.7888543819998317},
        {"level roof typed as A/10 = 0", PurlinSlopeMode::Ratio, 0, 0, 0, 1, 0, 0, 2},
        {"level roof typed as 0 degrees", PurlinSlopeMode::Degrees, 0, 0, 0, 1, 0, 0, 2},
        {"30 degree roof typed as an angle", PurlinSlopeMode::Degrees, 30, 30, 0, 0.8660254037844386, 0.5,
         1e-6, 1.7320508075688772},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        PurlinInputs in = LevelRoof(600, 600, 500, 1200);
        in.slopeMode = row.mode;
        in.PurlinSlopeValue = row.a;
        in.PurlinPitch = 2;
        const PurlinResults r = CalculatePurlin(in);
        ASSERT_TRUE(r.valid);
        // The expected angle for the ratio row is rounded to three decimals (atan 0.5 =
        // 26.56505°), hence the 5e-4 tolerance.
        EXPECT_NEAR(r.PurlinSlopeAngle, row.theta, row.thetaTol);
        EXPECT_NEAR(r.PurlinSlopeCos, row.cos, row.cosTol);
        EXPECT_NEAR(r.PurlinSlopeSin, row.sin, row.cosTol);
        EXPECT_NEAR(r.PurlinPitchHorizontal, row.pitchHorizontal, 2 * row.cosTol);
    }
}

// A level roof must give exactly zero in every weak-axis field, in both slope modes and with or
// without heavy snow, even with the eaves check on. The strong-axis load stays positive, and the
// resultant deflection √(δx² + δy²) reduces exactly to δx.
TEST(PurlinCalc, LevelRoofHasNoWeakAxisQuantities) {
    struct Row {
        const char* situation;
        PurlinSlopeMode mode;
        bool heavySnow;
    };
    const Row rows[] = {
        {"A/10 = 0, ordinary region", PurlinSlopeMode::Ratio, false},
        {"0 degrees, heavy-snow region", PurlinSlopeMode::Degrees, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        PurlinInputs in = LevelRoof(600, 600, 500, 1200);
        in.slopeMode = row.mode;
        in.heavySnow = row.heavySnow;
        in.eaves = true;
        in.PurlinEavesLength = 1;
        in.PurlinEavesWindSuction = 1800;
        const PurlinResults r = CalculatePurlin(in);
        ASSERT_TRUE(r.valid);
        EXPECT_EQ(r.PurlinSlopeAngle, 0.0);
        EXPECT_EQ(r.PurlinSlopeCos, 1.0);
        EXPECT_EQ(r.PurlinPitchHorizontal, 1.0);
        for (double y : {r.PurlinSlopeSin, r.PurlinLoad1Y, r.PurlinLoad2Y, r.PurlinWindLoadY, r.PurlinLoad5Y,
                         r.PurlinWindYNoSnow, r.PurlinWindYSnow, r.PurlinEavesYNoSnow, r.PurlinEavesYSnow,
                         r.PurlinDesignLoadY, r.PurlinMomentY, r.PurlinShearY, r.PurlinBendingStressY,
                         r.PurlinBendingRatioY, r.PurlinShearStressY, r.PurlinShearRatioY, r.PurlinDeflectionY,
                         r.PurlinEavesDesignLoadY, r.PurlinEavesMomentY, r.PurlinEavesShearY,
                         r.PurlinEavesBendingStressY, r.PurlinEavesBendingRatioY, r.PurlinEavesShearStressY,
                         r.PurlinEavesShearRatioY, r.PurlinEavesDeflectionY})
            EXPECT_EQ(y, 0.0);
        EXPECT_GT(r.PurlinDesignLoadX, 0.0);
        EXPECT_EQ(r.PurlinDeflection, r.PurlinDeflectionX);
    }
}

// A 3/10 roof, pitch 1.2 m, G+P 600, S 600, W1 500, W2 1200, W3 1800 N/m2, simple
// span 5 m, eaves 1.5 m, lipped channel: snow governs the span, eaves suction the eaves.
TEST(PurlinCalc, WorkedCaseSnowSpanWithEavesSuction) {
    // Slope 3/10 gives cos²θ = 1/1.09, so B·cosθ = 1.2/√1.09 = 1.149392. ① wx = 600·1.2/1.09 =
    // 660.5505 and ① wy = 0.3 times that, 198.1651.
    PurlinInputs in = LevelRoof(600, 600, 500, 1200);
    in.slopeMode = PurlinSlopeMode::Ratio;
    in.PurlinSlopeValue = 3;
    in.PurlinPitch = 1.2;
    in.eaves = true;
    in.PurlinEavesLength = 1.5;
    in.PurlinEavesWindSuction = 1800;
    const PurlinResults r = CalculatePurlin(in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.fault, PurlinFault::None);

    // arctan 0.3 = 16.69924°; the program's π of 3.14159 shifts the shown angle by 1.4e-5°.
    EXPECT_NEAR(r.PurlinSlopeAngle, 16.69924423399362, 5e-5);
    // Wind acts on the full pitch and along x only. So ③ wx = 660.5505 + 500·1.2 = 1260.5505, ④ =
    // 660.5505 − 1200·1.2 = −779.4495 and ⑤ = 660.5505 − 1800·1.2 = −1499.4495. The wind wy and ⑤
    // wy stay at ① wy.
    struct Value {
        const char* name;
        double actual, expected;
    };
    // Snow ② wx = 1321.10 beats both 1.5·① = 990.83 and the larger wind case |③| = 1260.55, so ②
    // is the design line. That gives Mx = 1321.10·5²/8 = 4128.44 N·m and Qx = 1321.10·5/2 =
    // 3302.75 N. The bending ratio comes out as 25642/23500 = 1.091, above one.
    const Value values[] = {
        {"B·cosθ", r.PurlinPitchHorizontal, 1.1493915422653815},
        {"① w", r.PurlinLoad1, 689.6349253592289},
        {"① wx", r.PurlinLoad1X, 660.5504587155963},
        {"① wy", r.PurlinLoad1Y, 198.16513761467888},
        {"② w", r.PurlinLoad2, 1379.2698507184577},
        {"② wx", r.PurlinLoad2X, 1321.1009174311926},
        {"② wy", r.PurlinLoad2Y, 396.33027522935777},
        {"③ wx", r.PurlinLoad3X, 1260.5504587155963},
        {"④ wx", r.PurlinLoad4X, -779.4495412844037},
        {"wind wy", r.PurlinWindLoadY, 198.16513761467888},
        {"⑤ wx", r.PurlinLoad5X, -1499.4495412844037},
        {"⑤ wy", r.PurlinLoad5Y, 198.16513761467888},
        {"design wx", r.PurlinDesignLoadX, 1321.1009174311926},
        {"design wy", r.PurlinDesignLoadY, 396.33027522935777},
        {"Mx", r.PurlinMomentX, 4128.440366972477},
        {"My", r.PurlinMomentY, 1238.532110091743},
        {"Qx", r.PurlinShearX, 3302.7522935779816},
        {"Qy", r.PurlinShearY, 990.8256880733944},
        {"Awx", r.SectionShearAreaX, 2.2563},
        {"Awy", r.SectionShearAreaY, 2.0884},
        {"σbx", r.PurlinBendingStressX, 25642.486751381843},
        {"σby", r.PurlinBendingStressY, 20437.82359887365},
        {"σbx/fb", r.PurlinBendingRatioX, 1.091169648994972},
        {"σby/fb", r.PurlinBendingRatioY, 0.8696946212286659},
        {"τx", r.PurlinShearStressX, 1463.7912926374956},
        {"τy", r.PurlinShearStressY, 474.4424861489151},
        {"τx/fs", r.PurlinShearRatioX, 0.1084289846398145},
        {"τy/fs", r.PurlinShearRatioY, 0.035143887862882604},
        {"δx", r.PurlinDeflectionX, 6.498713566652054},
        {"δy", r.PurlinDeflectionY, 8.280729234139274},
        {"δ", r.PurlinDeflection, 10.526336241566495},
        {"eaves wx", r.PurlinEavesDesignLoadX, 1499.4495412844037},
        {"eaves wy", r.PurlinEavesDesignLoadY, 198.16513761467888},
        {"eaves Mx", r.PurlinEavesMomentX, 1686.8807339449543},
        {"eaves My", r.PurlinEavesMomentY, 222.93577981651373},
        {"eaves Qx", r.PurlinEavesShearX, 2249.1743119266057},
        {"eaves Qy", r.PurlinEavesShearY, 297.2477064220183},
        {"eaves σbx", r.PurlinEavesBendingStressX, 10477.520086614622},
        {"eaves σby", r.PurlinEavesBendingStressY, 3678.808247797256},
        {"eaves σbx/fb", r.PurlinEavesBendingRatioX, 0.44585191857934564},
        {"eaves σby/fb", r.PurlinEavesBendingRatioY, 0.15654503182115984},
        {"eaves τx", r.PurlinEavesShearStressX, 996.8418702861347},
        {"eaves τy", r.PurlinEavesShearStressY, 142.33274584467455},
        {"eaves τx/fs", r.PurlinEavesShearRatioX, 0.07384013853971369},
        {"eaves τy/fs", r.PurlinEavesShearRatioY, 0.010543166358864781},
        {"eaves δx", r.PurlinEavesDeflectionX, 0.5735608624801504},
        {"eaves δy", r.PurlinEavesDeflectionY, 0.321954752623335},
        {"eaves δ", r.PurlinEavesDeflection, 0.6577438146464981},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.name);
        // The tolerance is relative 1e-7 for expected values above 1 and absolute 1e-7 below that.
        // For example σbx 25642 gets ±0.0026, while the shear ratios get ±1e-7.
        EXPECT_NEAR(v.actual, v.expected, 1e-7 * std::max(1.0, std::fabs(v.expected)));
    }
    // SpanWindFromLoad3 is true because |③| = 1260.55 exceeds |④| = 779.45. The wind choice is
    // still reported when snow governs.
    EXPECT_EQ(r.SpanGoverning(), PurlinGoverning::Snow);
    EXPECT_TRUE(r.SpanWindFromLoad3());
    // When snow governs, the short-term allowables 23500 and 13500 apply. A governing long-term
    // line gets 15600 and 9000 in the tests below.
    EXPECT_EQ(r.PurlinAllowableBending, 23500.0);
    EXPECT_EQ(r.PurlinAllowableShear, 13500.0);
    // The eaves is a cantilever under |⑤| = 1499.45 over 1.5 m. That gives Mx = 1499.45·1.5²/2 =
    // 1686.88 and Qx = 1499.45·1.5 = 2249.17. Wind governs because |⑤| exceeds |③|, so
    // EavesWindFromLoad3 is false.
    EXPECT_EQ(r.EavesGoverning(), PurlinGoverning::Wind);
    EXPECT_FALSE(r.EavesWindFromLoad3());
    EXPECT_EQ(r.PurlinEavesAllowableBending, 23500.0);
    EXPECT_EQ(r.PurlinEavesAllowableShear, 13500.0);
    // Outside the heavy-snow region the candidates are not formed.
    EXPECT_EQ(r.PurlinWindPressureXNoSnow, 0.0);
    EXPECT_EQ(r.PurlinEavesXSnow, 0.0);
}

// 1000 N/m on a 5 m span, Ix 200 cm4: 5·10·500⁴/(787.2·10⁷·200) = 1.985 cm,
// 10·500⁴/(379.25·10⁷·200) = 0.824 cm, 10·500⁴/(297.25·10⁷·200) = 1.051 cm.
TEST(PurlinCalc, SpanMomentsShearsAndDeflectionsBySupport) {
    // Each row follows the moment and shear for its support, with w = 1000 N/m and L = 5 m. A
    // simple span takes wL²/8 and wL/2, giving 3125 and 2500. Two spans take wL²/8 and 5wL/8,
    // giving 3125 and 3125. Three spans take wL²/10 and 0.6wL, giving 2500 and 3000.
    struct Row {
        const char* situation;
        PurlinSupport support;
        double mx, qx, deflection;
    };
    const Row rows[] = {
        {"simple span", PurlinSupport::Simple, 3125, 2500, 1.9848831300813008},
        {"two continuous spans", PurlinSupport::TwoSpans, 3125, 3125, 0.8239947264337508},
        {"three continuous spans", PurlinSupport::ThreeSpans, 2500, 3000, 1.0513036164844407},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        // No wind and no snow: ② = ③ = ④ = ①, and the long-term line holds.
        PurlinInputs in = LevelRoof(1000, 0, 0, 0);
        in.support = row.support;
        in.SectionIx = 200;
        in.SectionIy = 50;
        const PurlinResults r = CalculatePurlin(in);
        ASSERT_TRUE(r.valid);
        // With no wind or snow, ② = ③ = ④ = ① = 1000, and 1.5·① = 1500 exceeds each of them. The
        // long-term line therefore governs, and its design load is ① itself, not 1.5·①.
        EXPECT_EQ(r.SpanGoverning(), PurlinGoverning::LongTerm);
        EXPECT_EQ(r.PurlinDesignLoadX, 1000.0);
        EXPECT_EQ(r.PurlinAllowableBending, 15600.0);
        EXPECT_EQ(r.PurlinAllowableShear, 9000.0);
        EXPECT_NEAR(r.PurlinMomentX, row.mx, 1e-9);
        EXPECT_NEAR(r.PurlinShearX, row.qx, 1e-9);
        EXPECT_NEAR(r.PurlinDeflection, row.deflection, 1e-12);
        // Iy is set to 50, but the level roof puts no load on the weak axis, so δy must still be
        // exactly 0.
        EXPECT_EQ(r.PurlinDeflectionY, 0.0);
    }
}

// A 45° roof (A/10 = 10), G+P 2000 N/m2 on a 1 m pitch: ① wx = wy = 2000/2 =
// 1000 N/m. Ix = Iy = 200 cm4 over a simple 5 m span: δx = δy = 1.985 cm, each
// within L/200 = 2.500 cm; δ = 1.985·√2 = 2.807 cm is beyond it and fails the span.
TEST(PurlinCalc, TheSpanDeflectionIsJudgedByTheResultant) {
    // A/10 = 10 means a 45° roof, so cos²θ = sin θ·cos θ = 1/2. Each axis then carries 2000/2 =
    // 1000 N/m.
    PurlinInputs in = LevelRoof(2000, 0, 0, 0);
    in.slopeMode = PurlinSlopeMode::Ratio;
    in.PurlinSlopeValue = 10;
    in.SectionIx = 200;
    in.SectionIy = 200;
    in.PurlinDeflectionLimitRow = 2;
    const PurlinResults r = CalculatePurlin(in);
    ASSERT_TRUE(r.valid);
    EXPECT_NEAR(r.PurlinDesignLoadX, 1000, 1e-9);
    EXPECT_NEAR(r.PurlinDesignLoadY, 1000, 1e-9);
    EXPECT_NEAR(r.PurlinDeflectionX, 1.9848831300813008, 1e-9);
    EXPECT_NEAR(r.PurlinDeflectionY, 1.9848831300813008, 1e-9);
    EXPECT_NEAR(r.PurlinDeflection, 2.807048642286536, 1e-9);
    // Row 2 of the limit list gives L/200, that is 500/200 = 2.5 cm. The verdict is Ng only
    // because it judges the resultant 2.807; either axis alone would pass.
    EXPECT_EQ(r.PurlinDeflectionCheck.divisor, 200);
    EXPECT_DOUBLE_EQ(r.PurlinDeflectionCheck.limit, 2.5);
    EXPECT_EQ(r.PurlinDeflectionCheck.verdict, calc::Verdict::Ng);
}

TEST(PurlinCalc, EavesCantileverDeflection) {
    // wx 100 N/m over 1 m, Ix 100 cm4: 1·100⁴/(16.4·10⁷·100) = 0.0061 cm.
    PurlinInputs in = LevelRoof(100, 0, 0, 0);
    // With no eaves suction and no wind, the design load is ① = 100 N/m. The cantilever then gives
    // Mx = wL²/2 = 100·1²/2 = 50 N·m and Qx = wL = 100 N.
    in.eaves = true;
    in.PurlinEavesLength = 1;
    in.PurlinEavesWindSuction = 0;
    in.SectionIx = 100;
    const PurlinResults r = CalculatePurlin(in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.PurlinEavesDesignLoadX, 100.0);
    EXPECT_NEAR(r.PurlinEavesDeflection, 0.006097560975609756, 1e-15);
    EXPECT_NEAR(r.PurlinEavesMomentX, 50.0, 1e-12);
    EXPECT_NEAR(r.PurlinEavesShearX, 100.0, 1e-12);
}

// The limit list's row gives n of L/n; the eaves has no 1/300 and checks its
// first row at L/250. A row that is none of the list's gives no limit.
TEST(PurlinCalc, DeflectionLimitByListRow) {
    const struct {
        double row;
        int span, eaves;
    } rows[] = {{0, 300, 250}, {1, 250, 250}, {2, 200, 200}, {3, 150, 150}, {-1, 0, 0}, {4, 0, 0}, {1.5, 0, 0}};
    // Only the whole rows 0 to 3 map to a divisor. The rows −1, 4 and the fraction 1.5 give
    // divisor 0 for both span and eaves, and the result still stays valid.
    for (const auto& row : rows) {
        PurlinInputs in = LevelRoof(100, 0, 0, 0);
        in.eaves = true;
        in.PurlinEavesLength = 1;
        in.PurlinDeflectionLimitRow = row.row;
        const PurlinResults r = CalculatePurlin(in);
        ASSERT_TRUE(r.valid) << row.row;
        EXPECT_EQ(r.PurlinDeflectionCheck.divisor, row.span) << row.row;
        EXPECT_EQ(r.PurlinEavesDeflectionCheck.divisor, row.eaves) << row.row;
    }
}

// Level roof, pitch 1 m: ①x = ① etc., so every comparison below is exact.
TEST(PurlinCalc, GoverningCombinationOfTheSpan) {
    // 1.5·① is compared with ② and with the wind case of larger size. Ties go to long term first,
    // then to snow over wind, and between wind cases of equal size ③ is taken. The design load is
    // the governing line's own value, together with its matching allowables.
    struct Row {
        const char* situation;
        bool heavySnow;
        double gp, s, w1, w2;
        double load1x, load2x, load3x, load4x;
        PurlinGoverning governing;
        bool windFromLoad3;
        double wx, fb, fs;
    };
    // In heavy snow ① = G+P + 0.7S and ② = G+P + S. ③ holds the larger-sized wind case built on
    // G+P alone, and ④ the one built on G+P + 0.35S. For example G+P 100, S 100, W1 120 gives ③ =
    // 220 and ④ = 135 + 120 = 255, which ties 1.5·170, so long term wins.
    const Row rows[] = {
        {"1.5×①, ② and |③| all equal: long term", false, 100, 50, 50, 10, 100, 150, 150, 90,
         PurlinGoverning::LongTerm, true, 100, 15600, 9000},
        {"1.5×① equals wind, snow below: long term", false, 100, 20, 50, 0, 100, 120, 150, 100,
         PurlinGoverning::LongTerm, true, 100, 15600, 9000},
        {"1.5×① equals snow, wind below: long term", false, 100, 50, 10, 10, 100, 150, 110, 90,
         PurlinGoverning::LongTerm, true, 100, 15600, 9000},
        {"snow equals wind above 1.5×①: snow", false, 100, 100, 100, 10, 100, 200, 200, 90,
         PurlinGoverning::Snow, true, 200, 23500, 13500},
        {"pressure and suction equal in size: ③ taken", false, 100, 50, 200, 400, 100, 150, 300, -300,
         PurlinGoverning::Wind, true, 300, 23500, 13500},
        {"suction larger than pressure: |④| governs", false, 100, 50, 100, 500, 100, 150, 200, -400,
         PurlinGoverning::Wind, false, 400, 23500, 13500},
        {"heavy snow, 1.5×① equals the 0.35S wind case: long term", true, 100, 100, 120, 0, 170, 200, 220,
         255, PurlinGoverning::LongTerm, false, 170, 15600, 9000},
        {"heavy snow, net uplift roof, all equal: long term", true, -10, 100, 65, 10, 60, 90, 55, 90,
         PurlinGoverning::LongTerm, false, 60, 15600, 9000},
        {"heavy snow, net uplift roof, snow equals wind: snow", true, -50, 100, 65, 0, 20, 50, -50, 50,
         PurlinGoverning::Snow, true, 50, 23500, 13500},
        {"heavy snow, wind cases equal in size: ③ (suction without snow) taken", true, 100, 100, 165, 400,
         170, 200, -300, 300, PurlinGoverning::Wind, true, 300, 23500, 13500},
        {"heavy snow, ③ from G+P not from ① (not 670)", true, 100, 100, 500, 0, 170, 200, 600, 635,
         PurlinGoverning::Wind, false, 635, 23500, 13500},
        {"heavy snow, pressure and suction without snow equal: pressure taken", true, 100, 100, 100, 300,
         170, 200, 200, 235, PurlinGoverning::LongTerm, false, 170, 15600, 9000},
    };
    // Net uplift row: G+P −10 and S 100 give ① = 60, ② = 90, ③ = −10 + 65 = 55 and ④ = 25 + 65 =
    // 90. Here 1.5·60 = 90 ties both ② and ④, so long term governs with wx 60.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        PurlinInputs in = LevelRoof(row.gp, row.s, row.w1, row.w2);
        in.heavySnow = row.heavySnow;
        const PurlinResults r = CalculatePurlin(in);
        ASSERT_TRUE(r.valid);
        EXPECT_EQ(r.PurlinLoad1X, row.load1x);
        EXPECT_EQ(r.PurlinLoad2X, row.load2x);
        EXPECT_EQ(r.PurlinLoad3X, row.load3x);
        EXPECT_EQ(r.PurlinLoad4X, row.load4x);
        EXPECT_EQ(r.SpanGoverning(), row.governing);
        EXPECT_EQ(r.SpanWindFromLoad3(), row.windFromLoad3);
        EXPECT_EQ(r.PurlinDesignLoadX, row.wx);
        EXPECT_EQ(r.PurlinAllowableBending, row.fb);
        EXPECT_EQ(r.PurlinAllowableShear, row.fs);
        // PurlinSpanLongTerm must agree with the allowable chosen. It is true exactly when fb is
        // the long-term 15600.
        EXPECT_EQ(r.PurlinSpanLongTerm, row.fb == 15600);
    }
}

TEST(PurlinCalc, HeavySnowWindCandidates) {
    // G+P 100, S 100, W1 120, W2 0 on a level roof: without snow 220 / 100,
    // with 0.35S 255 / 135.
    PurlinInputs in = LevelRoof(100, 100, 120, 0);
    // The suction candidates are G+P − W2 = 100 and G+P + 0.35S − W2 = 135. The pressure
    // candidates add W1 to each instead, giving 220 and 255.
    in.heavySnow = true;
    const PurlinResults r = CalculatePurlin(in);
    ASSERT_TRUE(r.valid);
    EXPECT_EQ(r.PurlinLoad1, 170.0);  // (G+P) + 0.7S
    EXPECT_EQ(r.PurlinLoad2, 200.0);  // (G+P) + S
    EXPECT_EQ(r.PurlinWindPressureXNoSnow, 220.0);
    EXPECT_EQ(r.PurlinWindSuctionXNoSnow, 100.0);
    EXPECT_EQ(r.PurlinWindPressureXSnow, 255.0);
    EXPECT_EQ(r.PurlinWindSuctionXSnow, 135.0);
}

// Wind changes only wx, so the wind case's weak-axis load is that of the load it is built on. That
// load is ① in the ordinary region, and G+P alone or G+P + 0.35S in heavy snow. Ordinary suction
// gives ④ = 75 − 1000 = −925, taken as 925. In heavy snow with W1 1000, ③ = 75 + 1000 = 1075,
// which is less than ④ = 101.25 + 1000 = 1101.25.
TEST(PurlinCalc, WeakAxisLoadOfTheWindCaseOnA30DegreeRoof) {
    struct Row {
        const char* situation;
        bool heavySnow;
        double degrees, w1, w2;
        double windLoadY, wx, wy;
    };
    const Row rows[] = {
        {"ordinary region, suction governs: wy of ①", false, 30, 10, 1000, 43.30127018922194, 925,
         43.30127018922194},
        {"slope typed as -30 degrees: wy of the wind case taken positive", false, -30, 10, 1000,
         -43.30127018922194, 925, 43.30127018922194},
        {"heavy snow, |③| ≥ |④|: wy of G+P alone", true, 30, 10, 1000, 43.30127018922194, 925,
         43.30127018922194},
        {"heavy snow, |③| < |④|: wy of G+P + 0.35S", true, 30, 1000, 10, 58.45671475544961, 1101.25,
         58.45671475544961},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        const PurlinResults r = CalculatePurlin(ThirtyDegreeRoof(row.heavySnow, row.w1, row.w2, row.degrees));
        ASSERT_TRUE(r.valid);
        EXPECT_EQ(r.SpanGoverning(), PurlinGoverning::Wind);
        // At −30° the sine is negative, so PurlinWindLoadY keeps its sign, while the design wy is
        // compared as a positive value.
        EXPECT_NEAR(r.PurlinWindLoadY, row.windLoadY, 1e-3);
        EXPECT_NEAR(r.PurlinDesignLoadX, row.wx, 1e-3);
        EXPECT_NEAR(r.PurlinDesignLoadY, row.wy, 1e-3);
        EXPECT_EQ(r.PurlinAllowableBending, 23500.0);
    }
}

// Level roof, pitch 1 m, eaves 1.5 m: eaves Mx = wx·2.25/2.
TEST(PurlinCalc, GoverningCombinationOfTheEaves) {
    struct Row {
        const char* situation;
        bool heavySnow;
        double gp, s, w1, w2, w3;
        double load3x, load5x;
        PurlinGoverning governing;
        bool windFromLoad3;
        double wx, mx, fb, fs;
    };
    const Row rows[] = {
        {"|③| and |⑤| equal: ③ taken", false, 100, 20, 200, 0, 400, 300, -300, PurlinGoverning::Wind, true,
         300, 337.5, 23500, 13500},
        {"eaves suction dominates: |⑤| governs, positive", false, 100, 20, 50, 0, 500, 150, -400,
         PurlinGoverning::Wind, false, 400, 450, 23500, 13500},
        {"1.5×①, ② and |⑤| all equal: long term", false, 100, 50, 10, 0, 250, 110, -150,
         PurlinGoverning::LongTerm, false, 100, 112.5, 15600, 9000},
        {"snow equals |⑤| above 1.5×①: snow", false, 100, 100, 10, 0, 300, 110, -200, PurlinGoverning::Snow,
         false, 200, 225, 23500, 13500},
        {"heavy snow, suction without snow governs through ③", true, 100, 100, 10, 500, 300, -400, 200,
         PurlinGoverning::Wind, true, 400, 450, 23500, 13500},
        {"heavy snow, eaves case with 0.35S larger, long term", true, 100, 100, 10, 0, 50, 110, 85,
         PurlinGoverning::LongTerm, true, 170, 191.25, 15600, 9000},
    };
    // Outside heavy snow, ⑤ = ① − W3·B and stays negative. In heavy snow it holds the size of the
    // larger eaves candidate, G+P − W3 or G+P + 0.35S − W3. In the last row that is 135 − 50 = 85,
    // beating 100 − 50 = 50. EavesWindFromLoad3 is still reported when long term governs, as there
    // 1.5·170 = 255 exceeds |③| = 110.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        PurlinInputs in = LevelRoof(row.gp, row.s, row.w1, row.w2);
        in.heavySnow = row.heavySnow;
        in.eaves = true;
        in.PurlinEavesLength = 1.5;
        in.PurlinEavesWindSuction = row.w3;
        const PurlinResults r = CalculatePurlin(in);
        ASSERT_TRUE(r.valid);
        EXPECT_EQ(r.PurlinLoad3X, row.load3x);
        EXPECT_EQ(r.PurlinLoad5X, row.load5x);
        EXPECT_EQ(r.EavesGoverning(), row.governing);
        EXPECT_EQ(r.EavesWindFromLoad3(), row.windFromLoad3);
        EXPECT_EQ(r.PurlinEavesDesignLoadX, row.wx);
        EXPECT_NEAR(r.PurlinEavesMomentX, row.mx, 1e-9);
        EXPECT_GT(r.PurlinEavesBendingRatioX, 0.0);
        EXPECT_EQ(r.PurlinEavesAllowableBending, row.fb);
        EXPECT_EQ(r.PurlinEavesAllowableShear, row.fs);
    }
}

TEST(PurlinCalc, HeavySnowEavesCandidatesOfEqualSizeTakeTheCaseWithoutSnow) {
    // Both candidates are exactly −1e13 once the suction swamps the snow share
    // (every result still printable), but their weak-axis parts differ:
    // 43.30e-6 without snow, 58.46e-6 with 0.35S.
    PurlinInputs in = ThirtyDegreeRoof(true, 10, 10);
    // With G+P and S at 1e-4 against a suction of 1e13, the small terms vanish in double
    // precision, whose spacing near 1e13 is about 0.002. Both eaves candidates therefore round to
    // the same value. Only their weak-axis parts differ: 1e-4·0.433 = 43.30e-6 without snow and
    // 1.35e-4·0.433 = 58.46e-6 with it. The tie must pick the case without snow.
    in.PurlinRoofLoad = in.PurlinSnowLoad = 1e-4;
    in.eaves = true;
    in.PurlinEavesLength = 1;
    in.PurlinEavesWindSuction = 1e13;
    const PurlinResults r = CalculatePurlin(in);
    ASSERT_TRUE(r.valid);
    ASSERT_EQ(r.PurlinEavesXNoSnow, r.PurlinEavesXSnow);
    EXPECT_EQ(r.PurlinLoad5X, 1e13);
    EXPECT_NEAR(r.PurlinLoad5Y, 43.30127018922194e-6, 1e-9);
    EXPECT_NEAR(r.PurlinEavesYSnow, 58.45671475544961e-6, 1e-9);
    EXPECT_EQ(r.EavesGoverning(), PurlinGoverning::Wind);
    EXPECT_NEAR(r.PurlinEavesDesignLoadY, 43.30127018922194e-6, 1e-9);
}

TEST(PurlinCalc, EavesCheckOffLeavesEveryEavesValueEmpty) {
    // eaves is never set, so the eaves check is off even though a length and a suction are given.
    // Heavy snow is turned on, so the heavy-snow eaves candidates must also stay zero.
    PurlinInputs in = LevelRoof(100, 100, 10, 500);
    in.heavySnow = true;
    in.PurlinEavesLength = 1;
    in.PurlinEavesWindSuction = 300;
    const PurlinResults r = CalculatePurlin(in);
    ASSERT_TRUE(r.valid);
    for (double v : {r.PurlinLoad5X, r.PurlinLoad5Y, r.PurlinEavesXNoSnow, r.PurlinEavesXSnow,
                     r.PurlinEavesDesignLoadX, r.PurlinEavesMomentX, r.PurlinEavesShearX,
                     r.PurlinEavesBendingRatioX, r.PurlinEavesShearRatioX, r.PurlinEavesDeflection,
                     r.PurlinEavesAllowableBending})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(r.PurlinEavesDeflectionCheck.verdict, calc::Verdict::None);
}

// H 10, B 5, C 2, t1 0.5, t2 0.8 cm; the slot or record holds 1.25 / 2.5 cm2.
// Simple span 5 m under 1000 N/m: Qx = 2500 N.
TEST(PurlinCalc, ShearAreasBySectionFamily) {
    struct Row {
        const char* situation;
        PurlinFamily family;
        double awx, awy, tauX;
    };
    const Row rows[] = {
        {"lipped channel", PurlinFamily::LippedChannel, 4.05, 6.4, 617.283950617284},
        {"channel", PurlinFamily::Channel, 3.15, 7.2, 793.6507936507936},
        {"square tube", PurlinFamily::SquareTube, 6.3, 6.4, 396.8253968253968},
        {"rectangular tube", PurlinFamily::RectangularTube, 6.3, 6.4, 396.8253968253968},
        {"equal angle", PurlinFamily::EqualAngle, 3.45, 3.6, 724.6376811594203},
        {"unequal angle", PurlinFamily::UnequalAngle, 3.45, 3.6, 724.6376811594203},
        {"no family: the stored shear areas", PurlinFamily::None, 1.25, 2.5, 2000},
    };
    // Shear stress is Qx divided by Awx. That is 2500/4.05 = 617.28 N/cm² for the lipped channel,
    // and 2500/1.25 = 2000 when family None falls back on the stored areas. The weak-axis areas
    // match 2·(B − 2t1)·t2 = 6.4 for the lipped channel, 2·(B − t1)·t2 = 7.2 for the channel and
    // (B − t1)·t2 = 3.6 for the angles.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        PurlinInputs in = LevelRoof(1000, 0, 0, 0);
        in.family = row.family;
        in.SectionDepth = 10;
        in.SectionWidth = 5;
        in.SectionLip = 2;
        in.SectionWebThickness = 0.5;
        in.SectionFlangeThickness = 0.8;
        in.SectionShearAreaX = 1.25;
        in.SectionShearAreaY = 2.5;
        const PurlinResults r = CalculatePurlin(in);
        ASSERT_TRUE(r.valid);
        EXPECT_NEAR(r.SectionShearAreaX, row.awx, 1e-12);
        EXPECT_NEAR(r.SectionShearAreaY, row.awy, 1e-12);
        EXPECT_NEAR(r.PurlinShearStressX, row.tauX, 1e-9);
        EXPECT_NEAR(r.PurlinShearRatioX, row.tauX / 9000, 1e-12);
    }
}

TEST(PurlinCalc, RefusesWhatWouldDivideByZeroOrIsIncomplete) {
    struct Row {
        const char* situation;
        void (*change)(PurlinInputs&);
        PurlinFault fault;
    };
    const Row rows[] = {
        {"section never looked up",
         [](PurlinInputs& in) {
             // With Zx, Zy, Ix and Iy all zero, the fault reported is Zx.
             in.SectionZx = in.SectionZy = in.SectionIx = in.SectionIy = 0;
         },
         PurlinFault::Zx},
        {"Zy missing", [](PurlinInputs& in) { in.SectionZy = 0; }, PurlinFault::Zy},
        {"lipped channel without its dimensions",
         [](PurlinInputs& in) {
             // Zeroing every dimension leaves the lipped-channel formula with no area, and the
             // stored areas are also zero, so the fault is ShearAreaX. The later row with width
             // 0.46 = 2·0.23 zeroes only the weak-axis area, 2·(B − 2t1)·t2, and reports
             // ShearAreaY instead.
             in.SectionDepth = in.SectionWidth = in.SectionLip = 0;
             in.SectionWebThickness = in.SectionFlangeThickness = 0;
         },
         PurlinFault::ShearAreaX},
        {"flange no wider than two webs", [](PurlinInputs& in) { in.SectionWidth = 0.46; },
         PurlinFault::ShearAreaY},
        {"no family and no stored shear areas", [](PurlinInputs& in) { in.family = PurlinFamily::None; },
         PurlinFault::ShearAreaX},
        {"Ix missing", [](PurlinInputs& in) { in.SectionIx = 0; }, PurlinFault::Ix},
        {"Iy negative", [](PurlinInputs& in) { in.SectionIy = -19; }, PurlinFault::Iy},
        {"no slope mode", [](PurlinInputs& in) { in.slopeMode = PurlinSlopeMode::None; },
         PurlinFault::NoSlopeMode},
        {"no support", [](PurlinInputs& in) { in.support = PurlinSupport::None; }, PurlinFault::NoSupport},
        {"roof load not a number",
         [](PurlinInputs& in) { in.PurlinRoofLoad = std::numeric_limits<double>::quiet_NaN(); },
         PurlinFault::NotFinite},
        {"infinite span", [](PurlinInputs& in) { in.PurlinSpan = std::numeric_limits<double>::infinity(); },
         PurlinFault::NotFinite},
        {"span so long the deflection overflows", [](PurlinInputs& in) { in.PurlinSpan = 1e80; },
         PurlinFault::NotFinite},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        // Each row starts from a valid eaves-on case whose stored shear areas are zero, then
        // changes one input. The run must come back invalid with that row's fault, all results at
        // 0, and the shear areas equal to the inputs.
        PurlinInputs in = LevelRoof(600, 600, 500, 1200);
        in.eaves = true;
        in.PurlinEavesLength = 1;
        in.PurlinEavesWindSuction = 1800;
        in.SectionShearAreaX = 0;
        in.SectionShearAreaY = 0;
        row.change(in);
        // A span of 1e80 m is 1e82 cm. Its fourth power, 1e328, exceeds the largest double (about
        // 1.8e308), so the deflection becomes infinite and the run is refused as NotFinite.
        const PurlinResults r = CalculatePurlin(in);
        EXPECT_FALSE(r.valid);
        EXPECT_EQ(r.fault, row.fault);
        for (double v : {r.PurlinLoad1X, r.PurlinDesignLoadX, r.PurlinMomentX, r.PurlinBendingStressX,
                         r.PurlinBendingRatioX, r.PurlinBendingRatioY, r.PurlinShearRatioX, r.PurlinShearRatioY,
                         r.PurlinDeflection, r.PurlinEavesBendingRatioX, r.PurlinEavesShearRatioY,
                         r.PurlinEavesDeflection})
            EXPECT_EQ(v, 0.0);
        EXPECT_EQ(r.SectionShearAreaX, in.SectionShearAreaX);
        EXPECT_EQ(r.SectionShearAreaY, in.SectionShearAreaY);
    }
}

TEST(PurlinCalc, OptionsMapInTheOrderTheCalculationTestsThem) {
    // The first flag wins for the slope mode: with both flags on, Ratio is returned.
    EXPECT_EQ(PurlinSlopeModeFromOptions(true, true), PurlinSlopeMode::Ratio);
    EXPECT_EQ(PurlinSlopeModeFromOptions(false, true), PurlinSlopeMode::Degrees);
    EXPECT_EQ(PurlinSlopeModeFromOptions(false, false), PurlinSlopeMode::None);
    // With the first support flag off and the next two on, TwoSpans is returned.
    EXPECT_EQ(PurlinSupportFromOptions(false, true, true), PurlinSupport::TwoSpans);
    EXPECT_EQ(PurlinSupportFromOptions(false, false, false), PurlinSupport::None);
    struct Row {
        const char* situation;
        bool rm, y1, y2, m, k1, k2;
        PurlinFamily family;
    };
    const Row rows[] = {
        {"lipped channel before all", true, true, true, true, true, true, PurlinFamily::LippedChannel},
        {"channel before tubes and angles", false, true, true, true, true, true, PurlinFamily::Channel},
        {"square tube before rectangular", false, true, true, false, true, true, PurlinFamily::SquareTube},
        {"rectangular tube before angles", false, true, true, false, false, true, PurlinFamily::RectangularTube},
        {"equal angle before unequal", false, true, true, false, false, false, PurlinFamily::EqualAngle},
        {"unequal angle alone", false, false, true, false, false, false, PurlinFamily::UnequalAngle},
        {"none on", false, false, false, false, false, false, PurlinFamily::None},
    };
    // Family precedence runs rm, m, k1, k2, y1, y2, which is not the argument order. Each row
    // turns off the winner of the row before and expects the next family.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        EXPECT_EQ(PurlinFamilyFromOptions(row.rm, row.y1, row.y2, row.m, row.k1, row.k2), row.family);
    }
}

}  // namespace
