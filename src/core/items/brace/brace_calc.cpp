/*
 * Turns one horizontal brace case's inputs into its forces, checks and fault, and refuses at the
 * first input that would divide by zero or give a meaningless verdict. The option flags map to a
 * material and a bolt kind, and their allowable stresses feed CalculateBrace. The forces N, L and
 * T are filled in before the material checks, so a refused case still shows them.
 * BraceBoltsRequired rounds the unrounded bolt count for the sheet.
 */
#include "items/brace/brace_calc.h"

#include <cmath>

#include "items/framework/calc_kit.h"

using calc::AllFinite;
using calc::Positive;

namespace {

// Keeps what r already holds, so results reached before the fault stay for the sheet; only valid
// and fault change.
BraceResults Refuse(BraceResults r, BraceFault fault) {
    r.valid = false;
    r.fault = fault;
    return r;
}

}  // namespace

// When more than one flag is on, the first one tested wins: optS and optT together give RoundBar.
BraceMaterial BraceMaterialFromOptions(bool optS, bool optT, bool optY) {
    if (optS) return BraceMaterial::RoundBar;
    if (optT) return BraceMaterial::FlatBar;
    if (optY) return BraceMaterial::Angle;
    return BraceMaterial::None;
}

BraceBolt BraceBoltFromOptions(bool optB1, bool optB2) {
    if (optB1) return BraceBolt::HighStrength;
    if (optB2) return BraceBolt::Ordinary;
    return BraceBolt::None;
}

// FlatBar and Angle share one allowable tension. None gives 0, which CalculateBrace never divides
// by because it refuses NoMaterial first.
double BraceFt(BraceMaterial material) {
    switch (material) {
    case BraceMaterial::RoundBar: return BraceFtRoundBar;
    case BraceMaterial::FlatBar:
    case BraceMaterial::Angle: return BraceFtFlat;
    case BraceMaterial::None: break;
    }
    return 0;
}

double BraceFso(BraceBolt bolt) {
    switch (bolt) {
    case BraceBolt::HighStrength: return BraceFsoHighStrength;
    case BraceBolt::Ordinary: return BraceFsoOrdinary;
    case BraceBolt::None: break;
    }
    return 0;
}

BraceResults CalculateBrace(const BraceInputs& in) {
    BraceResults r;
    r.material = in.material;
    r.bolt = in.bolt;
    // Set before any check, so even a refused result tells which checks the case asks for.
    r.hasBoltCount = in.material != BraceMaterial::None && in.bolt != BraceBolt::None;
    r.hasWeld = in.material == BraceMaterial::RoundBar;
    if (!AllFinite({in.BraceHorizontalForce, in.BraceCount, in.BraceLongSide, in.BraceShortSide, in.BraceWeldSize,
                    in.BraceWeldLength, in.SectionArea, in.BoltArea}))
        return Refuse(r, BraceFault::NotFinite);
    if (!Positive(in.BraceCount)) return Refuse(r, BraceFault::Count);
    if (!Positive(in.BraceShortSide)) return Refuse(r, BraceFault::ShortSide);

    // Worked case: P=12, n=2, L1=4, L2=3 give N=6, L=5 and T=5·6/3=10 kN.
    r.BraceForcePerBrace = in.BraceHorizontalForce / in.BraceCount;
    r.BraceLength = std::sqrt(in.BraceLongSide * in.BraceLongSide + in.BraceShortSide * in.BraceShortSide);
    r.BraceTension = r.BraceLength * r.BraceForcePerBrace / in.BraceShortSide;
    // Tested only after N, L and T are stored, so a refused negative case still shows its forces.
    if (in.BraceHorizontalForce < 0 || in.BraceLongSide < 0) return Refuse(r, BraceFault::Negative);

    if (in.material == BraceMaterial::None) return Refuse(r, BraceFault::NoMaterial);
    if (!Positive(in.SectionArea)) return Refuse(r, BraceFault::Area);
    // Only a flat bar or an angle loses the bolt hole from A. A round bar uses A whole, yet still
    // needs Ano when a bolt kind asks for a count.
    const bool netOfHole = in.material != BraceMaterial::RoundBar;
    if ((netOfHole || r.hasBoltCount) && !Positive(in.BoltArea)) return Refuse(r, BraceFault::BoltArea);
    r.BraceNetArea = netOfHole ? in.SectionArea - in.BoltArea : in.SectionArea;
    if (!Positive(r.BraceNetArea)) return Refuse(r, BraceFault::NetArea);
    r.BraceAllowableTension = r.BraceNetArea * BraceFt(in.material);
    r.BraceTensionRatio = r.BraceTension / r.BraceAllowableTension;
    // For example, T=10 with high-strength bolts (22.5) and Ano=2 gives 10/45 ≈ 0.22.
    if (r.hasBoltCount) r.BraceBoltCount = r.BraceTension / (BraceFso(in.bolt) * in.BoltArea);
    // Range-checked where it is computed, so that no later refusal (a weld
    // of no length) leaves a count beyond any joint behind for the sheet.
    if (!(std::fabs(r.BraceBoltCount) < calc::kMostBolts))
        return BraceResults{.fault = BraceFault::NotFinite, .material = in.material, .bolt = in.bolt};
    if (r.hasWeld) {
        if (!Positive(in.BraceWeldSize)) return Refuse(r, BraceFault::WeldSize);
        if (!Positive(in.BraceWeldLength)) return Refuse(r, BraceFault::WeldLength);
        // Times 0.1 turns a from mm into cm, so the divisor is in cm2. For example, a=6 and Lw=10
        // give 10/6 ≈ 1.67 kN/cm2.
        r.BraceWeldStress = r.BraceTension / (in.BraceWeldLength * (0.1 * in.BraceWeldSize));
    }
    // On failure every computed value is dropped; only the fault, material and bolt remain.
    if (!calc::AllPrintable({r.BraceForcePerBrace, r.BraceLength, r.BraceTension, r.BraceTensionRatio,
                             r.BraceBoltCount, r.BraceWeldStress}) ||
        !(r.BraceBoltCount < calc::kMostBolts))
        return BraceResults{.fault = BraceFault::NotFinite, .material = in.material, .bolt = in.bolt};
    r.valid = true;
    r.fault = BraceFault::None;
    return r;
}

int BraceBoltsRequired(double count) {
    // Nothing beyond any joint is converted (it would not fit an int).
    if (!(std::fabs(count) < calc::kMostBolts)) return 0;
    // Adding 0.99 before the floor rounds up any excess of 0.01 or more: 2.5 gives 3, 2.005 gives
    // 2, 0.22 gives 1, and 0 stays 0.
    return static_cast<int>(std::floor(count + 0.99));
}
