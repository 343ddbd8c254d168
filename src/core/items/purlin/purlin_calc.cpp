/*
 * Computes one purlin case. After checking that the numeric inputs are finite and each divisor is
 * above 0, it runs slope, long-term and snow loads, wind cases, the span check and, when eaves is
 * set, the eaves check, in that order, each step reading fields that earlier steps wrote into the
 * shared PurlinResults. Any refusal returns default results with the given shear areas echoed, and
 * results failing the printable check are refused the same way. Span and eaves share one stress
 * rule through member-pointer tables.
 */
#include "items/purlin/purlin_calc.h"

#include <cmath>

#include "items/framework/calc_kit.h"

using calc::AllFinite;
using calc::DeflectionConstant;
using calc::Positive;

namespace {

// Everything but the fault and the shear areas keeps its default; the areas echo the given ones so
// writing them back leaves the record unchanged.
PurlinResults Refuse(const PurlinInputs& in, PurlinFault fault) {
    PurlinResults r;
    r.valid = false;
    r.fault = fault;
    r.SectionShearAreaX = in.SectionShearAreaX;
    r.SectionShearAreaY = in.SectionShearAreaY;
    return r;
}

// Derived from the section's dimensions by family. Example, Channel with H 10, Bs 5, t1 0.5, t2
// 0.7: awx = 0.75·0.5·(10−1.4) = 3.225 and awy = 2·0.7·(5−0.5) = 6.3.
void ShearAreas(const PurlinInputs& in, double& awx, double& awy) {
    const double H = in.SectionDepth, Bs = in.SectionWidth, C = in.SectionLip;
    const double t1 = in.SectionWebThickness, t2 = in.SectionFlangeThickness;
    switch (in.family) {
    case PurlinFamily::LippedChannel:
        awx = 0.75 * t1 * ((H - 2 * t2) + (2 * C - 2 * t2));
        awy = 2 * t2 * (Bs - 2 * t1);
        break;
    case PurlinFamily::Channel:
        awx = 0.75 * t1 * (H - 2 * t2);
        awy = 2 * t2 * (Bs - t1);
        break;
    case PurlinFamily::SquareTube:
    case PurlinFamily::RectangularTube:
        awx = 0.75 * 2 * t1 * (H - 2 * t2);
        awy = 2 * t2 * (Bs - 2 * t1);
        break;
    case PurlinFamily::EqualAngle:
    case PurlinFamily::UnequalAngle:
        awx = 0.75 * t1 * (H - t2);
        awy = t2 * (Bs - t1);
        break;
    // Without a family the given areas are used as they are, so zero or negative ones are refused
    // by the caller.
    case PurlinFamily::None:
        awx = in.SectionShearAreaX;
        awy = in.SectionShearAreaY;
        break;
    }
}

struct DesignLoads {
    double wx = 0, wy = 0;
};

// The loads of the combination that governs: the weak-axis load follows it.
DesignLoads LoadsOf(PurlinGoverning which, double l1x, double l1y, double l2x, double l2y, double wind,
                    double windY) {
    switch (which) {
    case PurlinGoverning::LongTerm: return {l1x, l1y};
    case PurlinGoverning::Snow: return {l2x, l2y};
    case PurlinGoverning::Wind: return {std::fabs(wind), std::fabs(windY)};
    case PurlinGoverning::None: break;
    }
    return {};
}

// Long-term allowables exactly when the design load is ①; otherwise the
// short-term ones, also when the design load is ② or a wind case of the same
// size.
bool LongTermGoverns(double designX, double load1X) { return designX == load1X; }

// Checks the computed values, eaves ones included, with calc::AllPrintable; the eaves values stay
// 0 when eaves is off.
bool ResultsFinite(const PurlinResults& r) {
    return calc::AllPrintable({
        r.PurlinSlopeRadians, r.PurlinSlopeAngle, r.PurlinSlopeCos, r.PurlinSlopeSin,
        r.PurlinPitchHorizontal, r.PurlinLoad1, r.PurlinLoad1X, r.PurlinLoad1Y, r.PurlinLoad2,
        r.PurlinLoad2X, r.PurlinLoad2Y, r.PurlinLoad3X, r.PurlinLoad4X, r.PurlinWindLoadY,
        r.PurlinLoad5X, r.PurlinLoad5Y, r.PurlinWindPressureXNoSnow, r.PurlinWindSuctionXNoSnow,
        r.PurlinWindYNoSnow, r.PurlinWindPressureXSnow, r.PurlinWindSuctionXSnow, r.PurlinWindYSnow,
        r.PurlinEavesXNoSnow, r.PurlinEavesYNoSnow, r.PurlinEavesXSnow, r.PurlinEavesYSnow,
        r.PurlinDesignLoadX, r.PurlinDesignLoadY, r.PurlinMomentX, r.PurlinMomentY, r.PurlinShearX,
        r.PurlinShearY, r.PurlinBendingStressX, r.PurlinBendingStressY, r.PurlinBendingRatioX,
        r.PurlinBendingRatioY, r.PurlinShearStressX, r.PurlinShearStressY, r.PurlinShearRatioX,
        r.PurlinShearRatioY, r.PurlinDeflectionX, r.PurlinDeflectionY, r.PurlinDeflection,
        r.PurlinEavesDesignLoadX, r.PurlinEavesDesignLoadY, r.PurlinEavesMomentX,
        r.PurlinEavesMomentY, r.PurlinEavesShearX, r.PurlinEavesShearY,
        r.PurlinEavesBendingStressX, r.PurlinEavesBendingStressY, r.PurlinEavesBendingRatioX,
        r.PurlinEavesBendingRatioY, r.PurlinEavesShearStressX, r.PurlinEavesShearStressY,
        r.PurlinEavesShearRatioX, r.PurlinEavesShearRatioY, r.PurlinEavesDeflectionX,
        r.PurlinEavesDeflectionY, r.PurlinEavesDeflection, r.SectionShearAreaX,
        r.SectionShearAreaY});
}

}  // namespace

// Ratio wins when both options are on; neither gives None, which CalculatePurlin refuses.
PurlinSlopeMode PurlinSlopeModeFromOptions(bool optA, bool optB) {
    if (optA) return PurlinSlopeMode::Ratio;
    if (optB) return PurlinSlopeMode::Degrees;
    return PurlinSlopeMode::None;
}

namespace {

// 1. Slope, with the program's own π so that the angle prints as before.
void Slope(const PurlinInputs& in, PurlinResults& r) {
    // A ratio slope is read as rise per 10: 3 gives atan(0.3) ≈ 0.2915 rad ≈ 16.70°. In either
    // mode the angle in degrees then gives cos and sin, and Bh = B·cos is the pitch measured
    // horizontally.
    if (in.slopeMode == PurlinSlopeMode::Ratio) {
        r.PurlinSlopeRadians = std::atan(in.PurlinSlopeValue / 10);
        r.PurlinSlopeAngle = r.PurlinSlopeRadians / calc::kPi * 180;
    } else {
        r.PurlinSlopeAngle = in.PurlinSlopeValue;
    }
    const double c = std::cos(calc::kPi * r.PurlinSlopeAngle / 180);
    const double s = std::sin(calc::kPi * r.PurlinSlopeAngle / 180);
    const double Bh = in.PurlinPitch * c;
    r.PurlinSlopeCos = c;
    r.PurlinSlopeSin = s;
    r.PurlinPitchHorizontal = Bh;
}

// 2. Long term (with 0.7 S in the heavy-snow region) and snow.
void LongTermAndSnow(const PurlinInputs& in, PurlinResults& r) {
    const double Bh = r.PurlinPitchHorizontal, GP = in.PurlinRoofLoad, S = in.PurlinSnowLoad;
    const double c = r.PurlinSlopeCos, s = r.PurlinSlopeSin;
    // Outside the heavy-snow region ① is G+P alone; both loads act on Bh and split into cos (x)
    // and sin (y) parts. Example, heavy snow, Bh 1, G+P 500, S 600: ① = 500+420 = 920 and ② =
    // 1100.
    r.PurlinLoad1 = in.heavySnow ? Bh * (GP + 0.7 * S) : Bh * GP;
    r.PurlinLoad1X = c * r.PurlinLoad1;
    r.PurlinLoad1Y = s * r.PurlinLoad1;
    r.PurlinLoad2 = Bh * (GP + S);
    r.PurlinLoad2X = c * r.PurlinLoad2;
    r.PurlinLoad2Y = s * r.PurlinLoad2;
}

// 3. Wind cases ③ and ④. In the heavy-snow region they start from G+P and
// G+P + 0.35 S, not from ①.
void WindCases(const PurlinInputs& in, PurlinResults& r) {
    const double B = in.PurlinPitch, W1 = in.PurlinWindPressure, W2 = in.PurlinWindSuction;
    const double Bh = r.PurlinPitchHorizontal, GP = in.PurlinRoofLoad, S = in.PurlinSnowLoad;
    const double c = r.PurlinSlopeCos, s = r.PurlinSlopeSin;
    const double g0 = Bh * GP;
    const double g35 = Bh * (GP + 0.35 * S);
    if (in.heavySnow) {
        // Pressure adds B·W1 and suction subtracts B·W2 over the sloped pitch B, not Bh; only x
        // takes wind, y keeps the gravity part.
        r.PurlinWindPressureXNoSnow = c * g0 + B * W1;
        r.PurlinWindSuctionXNoSnow = c * g0 - B * W2;
        r.PurlinWindYNoSnow = s * g0;
        r.PurlinWindPressureXSnow = c * g35 + B * W1;
        r.PurlinWindSuctionXSnow = c * g35 - B * W2;
        r.PurlinWindYSnow = s * g35;
        // The y load follows SpanWindFromLoad3, the same test SpanCheck uses to choose between ③
        // and ④, so the span's x and y loads come from one case.
        r.PurlinLoad3X = LargerMagnitude(r.PurlinWindPressureXNoSnow, r.PurlinWindSuctionXNoSnow);
        r.PurlinLoad4X = LargerMagnitude(r.PurlinWindPressureXSnow, r.PurlinWindSuctionXSnow);
        r.PurlinWindLoadY = r.SpanWindFromLoad3() ? r.PurlinWindYNoSnow : r.PurlinWindYSnow;
    } else {
        // Outside the heavy-snow region ③ and ④ build on ①x; ④ can go negative under strong
        // suction, which LoadsOf turns into its magnitude when wind governs.
        r.PurlinLoad3X = r.PurlinLoad1X + B * W1;
        r.PurlinLoad4X = r.PurlinLoad1X - B * W2;
        r.PurlinWindLoadY = r.PurlinLoad1Y;
    }
}

// Where the span's and the eaves' stresses and ratios go: one rule, two sets
// of results.
struct StressFields {
    double PurlinResults::*designX;
    double PurlinResults::*momentX;
    double PurlinResults::*momentY;
    double PurlinResults::*shearX;
    double PurlinResults::*shearY;
    bool PurlinResults::*longTerm;
    double PurlinResults::*fb;
    double PurlinResults::*fs;
    double PurlinResults::*bendingStressX;
    double PurlinResults::*bendingStressY;
    double PurlinResults::*shearStressX;
    double PurlinResults::*shearStressY;
    double PurlinResults::*bendingRatioX;
    double PurlinResults::*bendingRatioY;
    double PurlinResults::*shearRatioX;
    double PurlinResults::*shearRatioY;
};
using R = PurlinResults;
// The initializers must follow the member order of StressFields, since the struct is
// aggregate-initialized.
constexpr StressFields kSpanStresses{
    &R::PurlinDesignLoadX, &R::PurlinMomentX, &R::PurlinMomentY, &R::PurlinShearX, &R::PurlinShearY,
    &R::PurlinSpanLongTerm, &R::PurlinAllowableBending, &R::PurlinAllowableShear,
    &R::PurlinBendingStressX, &R::PurlinBendingStressY, &R::PurlinShearStressX, &R::PurlinShearStressY,
    &R::PurlinBendingRatioX, &R::PurlinBendingRatioY, &R::PurlinShearRatioX, &R::PurlinShearRatioY};
constexpr StressFields kEavesStresses{
    &R::PurlinEavesDesignLoadX, &R::PurlinEavesMomentX, &R::PurlinEavesMomentY, &R::PurlinEavesShearX,
    &R::PurlinEavesShearY, &R::PurlinEavesLongTerm, &R::PurlinEavesAllowableBending,
    &R::PurlinEavesAllowableShear, &R::PurlinEavesBendingStressX, &R::PurlinEavesBendingStressY,
    &R::PurlinEavesShearStressX, &R::PurlinEavesShearStressY, &R::PurlinEavesBendingRatioX,
    &R::PurlinEavesBendingRatioY, &R::PurlinEavesShearRatioX, &R::PurlinEavesShearRatioY};

// Long or short term by the design load against ①, then the stresses and
// their ratios to the allowables of that term.
void StressesAndRatios(const StressFields& f, const PurlinInputs& in, double awx, double awy,
                       PurlinResults& r) {
    // Both sets compare against ①x, so the eaves takes long-term allowables only when its own
    // design load equals ①x.
    r.*f.longTerm = LongTermGoverns(r.*f.designX, r.PurlinLoad1X);
    r.*f.fb = r.*f.longTerm ? PurlinFbLongTerm : PurlinFbShortTerm;
    r.*f.fs = r.*f.longTerm ? PurlinFsLongTerm : PurlinFsShortTerm;
    // Zx, Zy, awx and awy were checked above 0 before any step ran. ×100 turns Nm into Ncm: Mx
    // 1000 Nm over Zx 20 gives 5000.
    r.*f.bendingStressX = 100 * (r.*f.momentX) / in.SectionZx;
    r.*f.bendingStressY = 100 * (r.*f.momentY) / in.SectionZy;
    r.*f.shearStressX = r.*f.shearX / awx;
    r.*f.shearStressY = r.*f.shearY / awy;
    r.*f.bendingRatioX = r.*f.bendingStressX / r.*f.fb;
    r.*f.bendingRatioY = r.*f.bendingStressY / r.*f.fb;
    r.*f.shearRatioX = r.*f.shearStressX / r.*f.fs;
    r.*f.shearRatioY = r.*f.shearStressY / r.*f.fs;
}

// 4, 5, 10 and 11: the span's governing combination, forces, stresses and deflections.
void SpanCheck(const PurlinInputs& in, double awx, double awy, PurlinResults& r) {
    const double L1 = in.PurlinSpan;
    // 4. Governing combination of the span.
    const double wd = r.SpanWindFromLoad3() ? r.PurlinLoad3X : r.PurlinLoad4X;
    const DesignLoads span = LoadsOf(r.SpanGoverning(), r.PurlinLoad1X, r.PurlinLoad1Y, r.PurlinLoad2X,
                                     r.PurlinLoad2Y, wd, r.PurlinWindLoadY);
    const double wx = span.wx, wy = span.wy;
    r.PurlinDesignLoadX = wx;
    r.PurlinDesignLoadY = wy;

    // 5. Moments and shears of the span; 11. deflection constant.
    const SpanCoefficients& sc = *SpanCoefficientsFor(SpanCount(in.support));  // a support is checked above
    r.PurlinMomentX = wx * std::pow(L1, 2) / sc.moment;
    r.PurlinMomentY = wy * std::pow(L1, 2) / sc.moment;
    r.PurlinShearX = sc.shear * wx * L1 / sc.shearOver;
    r.PurlinShearY = sc.shear * wy * L1 / sc.shearOver;
    const double k = DeflectionConstant(sc.deflectionOver);
    const double factor = sc.deflection;

    // 10. Stresses and ratios of the span.
    StressesAndRatios(kSpanStresses, in, awx, awy, r);

    // 11. Deflections of the span (w in N/cm, L in cm).
    const double span4 = std::pow(100 * L1, 4);
    // δ is √(δx²+δy²) and is checked against the span in cm with the divisor of the chosen limit
    // row.
    r.PurlinDeflectionX = factor * (wx * 1e-2) * span4 / (k * in.SectionIx);
    r.PurlinDeflectionY = factor * (wy * 1e-2) * span4 / (k * in.SectionIy);
    r.PurlinDeflection =
        std::sqrt(r.PurlinDeflectionX * r.PurlinDeflectionX + r.PurlinDeflectionY * r.PurlinDeflectionY);
    r.PurlinDeflectionCheck = calc::CheckDeflection(r.PurlinDeflection, 100 * L1,
                                                    calc::DeflectionLimitDivisor(in.PurlinDeflectionLimitRow));
}

// 6, 7 and 12: the eaves load ⑤, its governing combination and the cantilever's checks.
void EavesCheck(const PurlinInputs& in, double awx, double awy, PurlinResults& r) {
    const double B = in.PurlinPitch, W3 = in.PurlinEavesWindSuction, L2 = in.PurlinEavesLength;
    const double c = r.PurlinSlopeCos, s = r.PurlinSlopeSin;
    const double g0 = r.PurlinPitchHorizontal * in.PurlinRoofLoad;
    const double g35 = r.PurlinPitchHorizontal * (in.PurlinRoofLoad + 0.35 * in.PurlinSnowLoad);
    // 6. Eaves load ⑤.
    if (in.heavySnow) {
        // Under heavy snow the eaves suction W3 works against G+P and against G+P+0.35S;
        // EavesWithoutSnow picks one, and ⑤x is stored as a magnitude.
        r.PurlinEavesXNoSnow = c * g0 - B * W3;
        r.PurlinEavesYNoSnow = s * g0;
        r.PurlinEavesXSnow = c * g35 - B * W3;
        r.PurlinEavesYSnow = s * g35;
        if (r.EavesWithoutSnow()) {
            r.PurlinLoad5X = std::fabs(r.PurlinEavesXNoSnow);
            r.PurlinLoad5Y = r.PurlinEavesYNoSnow;
        } else {
            r.PurlinLoad5X = std::fabs(r.PurlinEavesXSnow);
            r.PurlinLoad5Y = r.PurlinEavesYSnow;
        }
    } else {
        // Outside the heavy-snow region ⑤x keeps its sign; LoadsOf takes the magnitude only if
        // wind governs.
        r.PurlinLoad5X = r.PurlinLoad1X - B * W3;
        r.PurlinLoad5Y = r.PurlinLoad1Y;
    }

    // 7. Governing combination of the eaves: ③ against ⑤, never ④.
    const bool fromLoad3 = r.EavesWindFromLoad3();
    const double j = fromLoad3 ? r.PurlinLoad3X : r.PurlinLoad5X;
    const double jy = fromLoad3 ? r.PurlinWindLoadY : r.PurlinLoad5Y;
    const DesignLoads eaves =
        LoadsOf(r.EavesGoverning(), r.PurlinLoad1X, r.PurlinLoad1Y, r.PurlinLoad2X, r.PurlinLoad2Y, j, jy);
    const double ex = eaves.wx, ey = eaves.wy;
    r.PurlinEavesDesignLoadX = ex;
    r.PurlinEavesDesignLoadY = ey;
    // The eaves is a cantilever of length L2: M = w·L2²/2 and Q = w·L2. Example: w 400 N/m and L2
    // 0.8 m give M = 128 Nm and Q = 320 N.
    r.PurlinEavesMomentX = ex * std::pow(L2, 2) / 2;
    r.PurlinEavesMomentY = ey * std::pow(L2, 2) / 2;
    r.PurlinEavesShearX = ex * L2;
    r.PurlinEavesShearY = ey * L2;

    // 12. Eaves stresses, ratios and cantilever deflections.
    StressesAndRatios(kEavesStresses, in, awx, awy, r);
    const double eaves4 = std::pow(100 * L2, 4);
    // The cantilever uses DeflectionConstant(8) and no extra factor, unlike the span's
    // sc.deflection.
    const double ke = DeflectionConstant(8);
    r.PurlinEavesDeflectionX = (ex * 1e-2) * eaves4 / (ke * in.SectionIx);
    r.PurlinEavesDeflectionY = (ey * 1e-2) * eaves4 / (ke * in.SectionIy);
    r.PurlinEavesDeflection = std::sqrt(r.PurlinEavesDeflectionX * r.PurlinEavesDeflectionX +
                                        r.PurlinEavesDeflectionY * r.PurlinEavesDeflectionY);
    // The eaves has no 1/300: its first row checks L/250 as the second does.
    const int eavesDivisor =
        in.PurlinDeflectionLimitRow == 0 ? 250 : calc::DeflectionLimitDivisor(in.PurlinDeflectionLimitRow);
    r.PurlinEavesDeflectionCheck = calc::CheckDeflection(r.PurlinEavesDeflection, 100 * L2, eavesDivisor);
}

}  // namespace

PurlinResults CalculatePurlin(const PurlinInputs& in) {
    // Only the numeric inputs are listed; the enum choices are checked separately below.
    if (!AllFinite({in.PurlinSpan, in.PurlinEavesLength, in.PurlinPitch, in.PurlinSlopeValue,
                    in.PurlinRoofLoad, in.PurlinSnowLoad, in.PurlinWindPressure,
                    in.PurlinWindSuction, in.PurlinEavesWindSuction, in.SectionIx, in.SectionIy,
                    in.SectionZx, in.SectionZy, in.SectionDepth, in.SectionWidth, in.SectionLip,
                    in.SectionWebThickness, in.SectionFlangeThickness, in.SectionShearAreaX,
                    in.SectionShearAreaY}))
        return Refuse(in, PurlinFault::NotFinite);
    // A missing slope mode or support leaves nothing to calculate; refuse.
    if (in.slopeMode == PurlinSlopeMode::None) return Refuse(in, PurlinFault::NoSlopeMode);
    if (in.support == PurlinSupport::None) return Refuse(in, PurlinFault::NoSupport);
    if (!Positive(in.SectionZx)) return Refuse(in, PurlinFault::Zx);
    if (!Positive(in.SectionZy)) return Refuse(in, PurlinFault::Zy);
    // The areas are derived before their check, so a family whose dimensions give zero, such as a
    // Channel with Bs equal to t1 for awy, refuses with ShearAreaX or ShearAreaY.
    double awx = 0, awy = 0;
    ShearAreas(in, awx, awy);
    if (!Positive(awx)) return Refuse(in, PurlinFault::ShearAreaX);
    if (!Positive(awy)) return Refuse(in, PurlinFault::ShearAreaY);
    if (!Positive(in.SectionIx)) return Refuse(in, PurlinFault::Ix);
    if (!Positive(in.SectionIy)) return Refuse(in, PurlinFault::Iy);

    // A fresh result gets the areas actually used, so written-back areas match the stresses; the
    // step order matters because each step reads what the earlier ones set.
    PurlinResults r;
    r.SectionShearAreaX = awx;
    r.SectionShearAreaY = awy;
    Slope(in, r);
    LongTermAndSnow(in, r);
    WindCases(in, r);
    SpanCheck(in, awx, awy, r);
    // Without eaves the eaves results stay 0, which still passes the check below.
    if (in.eaves) EavesCheck(in, awx, awy, r);

    // Finite inputs can still overflow, for example a huge span raised to the fourth power; such
    // results are refused rather than printed.
    if (!ResultsFinite(r)) return Refuse(in, PurlinFault::NotFinite);
    r.valid = true;
    r.fault = PurlinFault::None;
    return r;
}
