/*
 * Computes a stair stringer plate as a simple beam. The snow choice sets the loads carried on half
 * the width, and the term, long or short, is chosen from them. The span is taken along the flight;
 * then come the plate modulus and inertia, moment, shear, bending ratio, deflection and bolt
 * count. Any failed check returns a refused result with its fault. valid is set only after every
 * value proves printable.
 */
#include "items/stair/stair_calc.h"

#include <cmath>

#include "items/framework/calc_kit.h"
#include "items/framework/member_options.h"

using calc::AllFinite;

namespace {

// Allowables as the sheet prints them: 10^-3 times the N/cm2 value.
double LongFb() { return 1e-3 * 15600; }
// 15600 N/cm2 gives 15.6 kN/cm2, and the other three work the same way.
double ShortFb() { return 1e-3 * 23500; }
double LongFso() { return 1e-3 * 15000; }
double ShortFso() { return 1e-3 * 22500; }

// M16 high-strength bolt, one shear plane: effective area 2.01 cm2.
constexpr double kBoltArea = 2.01;

auto Refuse(StairFault fault) { return calc::Refused<StairResults>(fault); }

}  // namespace

// The no-snow option wins over the others. A heavy-snow tick other than 0 or 1 leaves no choice.
StairSnow StairSnowFromOptions(bool noSnow, bool snow, double heavyTick) {
    if (noSnow) return StairSnow::None;
    if (!snow) return StairSnow::NoChoice;
    if (heavyTick == 0) return StairSnow::Snow;
    if (heavyTick == 1) return StairSnow::HeavySnow;
    return StairSnow::NoChoice;
}

double StairResults::fb() const { return longTerm ? LongFb() : ShortFb(); }
double StairResults::fso() const { return longTerm ? LongFso() : ShortFso(); }

// Always one more than the whole part: 2.3 gives 3, and exactly 2.0 also gives 3.
int StairResults::BoltsRequired() const { return static_cast<int>(std::floor(StairBoltCount)) + 1; }

StairResults CalculateStair(const StairInputs& in) {
    // A missing snow choice is refused before any value is checked.
    if (in.snow == StairSnow::NoChoice) return Refuse(StairFault::NoSnowChoice);
    const bool withSnow = in.snow != StairSnow::None;
    const double S = withSnow ? in.StairSnowLoad : 0.0;
    if (!AllFinite({in.StairFloorLoad, S, in.StairLengthL1, in.StairLengthL2, in.StairLengthL3, in.StairWidth,
                    in.StairHeight, in.StairPlateThickness, in.StairPlateDepth}))
        return Refuse(StairFault::NotFinite);
    // Negative loads or lengths would give negative stresses read as O.K.
    for (double v : {in.StairFloorLoad, S, in.StairLengthL1, in.StairLengthL2, in.StairLengthL3, in.StairWidth,
                     in.StairHeight})
        if (v < 0) return Refuse(StairFault::Negative);
    // Zero thickness or depth would make the plate modulus zero and the stress divide by it.
    if (!(in.StairPlateThickness > 0)) return Refuse(StairFault::PlateThickness);
    if (!(in.StairPlateDepth > 0)) return Refuse(StairFault::PlateDepth);

    StairResults r;
    // Each stringer carries half the width. With heavy snow, 0.7 S is added to the long-term load.
    const double half = in.StairWidth / 2;
    const double GP = in.StairFloorLoad;
    if (in.snow == StairSnow::HeavySnow)
        r.StairLoadLong = 1e-3 * half * (GP + 0.7 * S);
    else
        r.StairLoadLong = 1e-3 * half * GP;
    if (withSnow) {
        r.StairLoadSnow = 1e-3 * half * (GP + S);
        // A tie goes to the long-term load.
        r.longTerm = 1.5 * r.StairLoadLong >= r.StairLoadSnow;
    }
    r.StairLoadDesign = r.longTerm ? r.StairLoadLong : r.StairLoadSnow;
    const double w = r.StairLoadDesign;

    const double L2 = in.StairLengthL2, H = in.StairHeight;
    // The flight is measured along its slope: with L1 = 1, L2 = 3, H = 4 and L3 = 1, L is 1 + 5 +
    // 1 = 7.
    r.StairTotalLength = in.StairLengthL1 + std::sqrt(L2 * L2 + H * H) + in.StairLengthL3;
    const double L = r.StairTotalLength;

    const double t = 0.1 * in.StairPlateThickness, h = 0.1 * in.StairPlateDepth;
    r.StairPlateModulus = t * (h * h) / 6;
    r.StairPlateInertia = t * (h * h * h) / 12;

    const SpanCoefficients& k = SimpleBeam();
    r.StairMoment = w * (L * L) / k.moment;
    r.StairShear = k.shear * w * L / k.shearOver;
    // ×100 turns the kNm moment into kNcm over Z in cm3.
    r.StairBendingStress = 1e2 * r.StairMoment / r.StairPlateModulus;
    r.StairBendingRatio = r.StairBendingStress / r.fb();

    // 10·w in N/cm, 100·L in cm, E = 2.05e7 N/cm2.
    const double span = 100 * L;
    r.StairDeflection =
        k.deflection * (10 * w) * (span * span * span * span) / (calc::DeflectionConstant(k.deflectionOver) * r.StairPlateInertia);

    // For both stresses area × fso is exactly 10^-3 × (area × the N/cm2
    // value): n keeps every printed digit whichever way it is formed.
    const double perBolt = kBoltArea * r.fso();
    r.StairBoltCount = r.StairShear / perBolt;

    // Also refused when the bolt count reaches the most that is allowed.
    if (!calc::AllPrintable({r.StairLoadLong, r.StairLoadSnow, L, r.StairPlateModulus, r.StairPlateInertia, r.StairMoment,
                    r.StairShear, r.StairBendingStress, r.StairBendingRatio, r.StairDeflection, r.StairBoltCount}) ||
        !(r.StairBoltCount < calc::kMostBolts))
        return Refuse(StairFault::NotFinite);
    r.valid = true;
    r.fault = StairFault::None;
    return r;
}
