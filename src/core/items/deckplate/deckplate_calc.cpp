/*
 * Turns deck plate inputs into results for a 1 m strip. Missing choices and a non-positive Zx or
 * Ix are refused first. It then forms the long-term load, adds the snow load with snow, and picks
 * the design load. From that come the moment, the bending stress and its ratio against the fb of
 * the governing load, and the deflection checked against L/360. Every failure leaves through
 * Refuse with its fault, including results that are not printable.
 */
#include "items/deckplate/deckplate_calc.h"

#include <cmath>

#include "items/framework/calc_kit.h"

using calc::AllFinite;
using calc::DeflectionConstant;
using calc::Positive;

namespace {

constexpr double kWidth = 1.0;  // B: the strip of 1 m the deck is checked on
// G in N/m2 times the 1 m strip gives N/m; this turns it into kN/m, so 2000 gives 2.0.
constexpr double kNtoKN = 1e-3;
constexpr double kHeavySnowShare = 0.7;
constexpr double kLongToShort = 1.5;

DeckPlateResults Refuse(DeckFault fault) {
    DeckPlateResults r = calc::Refused<DeckPlateResults>(fault);
    // Set here so a refused case is always invalid, whatever Refused fills in.
    r.valid = false;
    return r;
}

}  // namespace

// The first option that is on wins.
DeckSnow DeckSnowFromOptions(bool optS1, bool optS2) {
    if (optS1) return DeckSnow::Without;
    if (optS2) return DeckSnow::With;
    return DeckSnow::None;
}

DeckSection DeckSectionFromOptions(bool optZ1, bool optZ2) {
    if (optZ1) return DeckSection::Listed;
    if (optZ2) return DeckSection::Typed;
    return DeckSection::None;
}

double DeckDeflectionLimit(double spanMetres) {
    // A deflection of 0 is passed only to read the limit: L=3 gives 300/360 = 0.833 cm.
    return calc::CheckDeflection(0, 100 * spanMetres, DeckDeflectionDivisor).limit;
}

DeckPlateResults CalculateDeckPlate(const DeckPlateInputs& in) {
    // The refusals are tested in this order, so only the first fault is reported.
    if (in.snow == DeckSnow::None) return Refuse(DeckFault::NoSnowOption);
    if (in.support == SpanSupport::None) return Refuse(DeckFault::NoSupport);
    if (in.section == DeckSection::None) return Refuse(DeckFault::NoSection);
    if (!Positive(in.SectionZx)) return Refuse(DeckFault::Zx);
    if (!Positive(in.SectionIx)) return Refuse(DeckFault::Ix);

    const double G = in.DeckFloorAreaLoad, S = in.DeckSnowAreaLoad, L = in.DeckSpan;
    DeckPlateResults r;
    if (in.snow == DeckSnow::Without) {
        // Without snow, w2 stays 0 and withSnow stays false.
        r.DeckLoadLong = G * kWidth * kNtoKN;
        r.DeckLoadDesign = r.DeckLoadLong;
        r.governing = DeckGoverning::LongTerm;
    } else {
        r.withSnow = true;
        // With G=2000 and S=1500 on heavy snow, w1=3.05 and w2=3.5, and 1.5·3.05 ≥ 3.5 gives
        // long-term. Without heavy snow, w1=2.0, 1.5·2.0 < 3.5 and 3.5 ≥ 2.0, so snow governs.
        r.DeckLoadLong = (in.heavySnow ? G + kHeavySnowShare * S : G) * kWidth * kNtoKN;
        r.DeckLoadSnow = (G + S) * kWidth * kNtoKN;
        // A tie of 1.5·w1 and w2 takes the long-term load.
        if (kLongToShort * r.DeckLoadLong >= r.DeckLoadSnow) {
            r.DeckLoadDesign = r.DeckLoadLong;
            r.governing = DeckGoverning::LongTerm;
        } else if (r.DeckLoadSnow >= r.DeckLoadLong) {
            r.DeckLoadDesign = r.DeckLoadSnow;
            r.governing = DeckGoverning::Snow;
        } else {
            return Refuse(DeckFault::NoGoverningLoad);  // only with a negative load
        }
    }
    const double w = r.DeckLoadDesign;

    // sc.moment is the divisor of w·L² for the span count.
    const SpanCoefficients& sc = *SpanCoefficientsFor(SpanCount(in.support));  // a support is checked above
    r.DeckMoment = w * (L * L) / sc.moment;
    // The factor 100 turns kNm into kNcm, so with Zx in cm3 the stress is in kN/cm2.
    r.DeckBendingStress = 100 * r.DeckMoment / in.SectionZx;
    // fb by the load that governs, w1 tested first.
    r.DeckAllowableBendingStress = r.LongTermFb() ? DeckFbLong : DeckFbShort;
    r.DeckBendingRatio = r.DeckBendingStress / r.DeckAllowableBendingStress;

    const double span4 = std::pow(100 * L, 4);
    // w·10 turns kN/m into N/cm, and span4 is L in cm to the fourth power.
    r.DeckDeflection = sc.deflection * w * 10 * span4 / (DeflectionConstant(sc.deflectionOver) * in.SectionIx);
    r.DeckDeflectionCheck = calc::CheckDeflection(r.DeckDeflection, 100 * L, DeckDeflectionDivisor);

    // The deflection check is not in the list; only these values are tested.
    if (!calc::AllPrintable({r.DeckLoadLong, r.DeckLoadSnow, r.DeckMoment, r.DeckBendingStress, r.DeckBendingRatio,
                    r.DeckDeflection}))
        return Refuse(DeckFault::NotFinite);
    r.valid = true;
    // Needed because a default result carries NoSnowOption as its fault.
    r.fault = DeckFault::None;
    return r;
}
