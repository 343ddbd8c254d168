/*
 * Checks a deck plate on a strip 1 wide. A case is refused when an option is unset or the section
 * modulus or inertia is not positive, and the first such fault is reported. Otherwise the
 * governing line load is picked, then the moment, bending stress and ratio, and the deflection for
 * the support. Each refusal is a fresh result with only valid and fault set.
 */
#include "items/deckplate/deckplate_calc.h"

#include <cmath>

#include "items/framework/calc_kit.h"

using calc::AllFinite;
using calc::DeflectionConstant;
using calc::Positive;

namespace {

constexpr double kWidth = 1.0;  // B: the strip of 1 m the deck is checked on
constexpr double kNtoKN = 1e-3;
constexpr double kHeavySnowShare = 0.7;
constexpr double kLongToShort = 1.5;

DeckPlateResults Refuse(DeckFault fault) {
    DeckPlateResults r;
    r.valid = false;
    r.fault = fault;
    return r;
}

}  // namespace

// optS1 is tested first, so with both options set the snow is Without.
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

// Span times 100 is in centimetres: 2.0 m gives 200, which is then divided by
// DeckDeflectionDivisor.
double DeckDeflectionLimit(double spanMetres) { return 100 * spanMetres / DeckDeflectionDivisor; }

DeckPlateResults CalculateDeckPlate(const DeckPlateInputs& in) {
    if (in.snow == DeckSnow::None) return Refuse(DeckFault::NoSnowOption);
    if (in.support == SpanSupport::None) return Refuse(DeckFault::NoSupport);
    if (in.section == DeckSection::None) return Refuse(DeckFault::NoSection);
    if (!Positive(in.SectionZx)) return Refuse(DeckFault::Zx);
    if (!Positive(in.SectionIx)) return Refuse(DeckFault::Ix);

    const double G = in.DeckFloorAreaLoad, S = in.DeckSnowAreaLoad, L = in.DeckSpan;
    DeckPlateResults r;
    if (in.snow == DeckSnow::Without) {
        r.DeckLoadLong = G * kWidth * kNtoKN;
        r.DeckLoadDesign = r.DeckLoadLong;
        r.governing = DeckGoverning::LongTerm;
    } else {
        r.withSnow = true;
        // Traced with G 2000 and S 1000: heavy snow gives w1 2.7 and w2 3.0, and 4.05 ≥ 3.0 keeps
        // long-term. Without heavy snow, w1 is 2.0, and 3.0 ≥ 3.0 is a tie, long-term too. G 1000
        // gives w1 1.0 and w2 2.0, so snow governs.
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

    // k is 10 for three spans and 8 otherwise: w 2.0 and L 2 give 2·4/8 = 1.0.
    const double k = in.support == SpanSupport::ThreeSpans ? 10.0 : 8.0;
    r.DeckMoment = w * (L * L) / k;
    r.DeckBendingStress = 100 * r.DeckMoment / in.SectionZx;
    // fb by the load that governs, w1 tested first.
    r.DeckAllowableBendingStress = w == r.DeckLoadLong ? DeckFbLong : DeckFbShort;
    r.DeckBendingRatio = r.DeckBendingStress / r.DeckAllowableBendingStress;

    // Traced: L 2 gives 200 to the fourth, 1.6e9.
    const double span4 = std::pow(100 * L, 4);
    switch (in.support) {
    case SpanSupport::Simple:
        r.DeckDeflection = 5 * w * 10 * span4 / (DeflectionConstant(384) * in.SectionIx);
        break;
    case SpanSupport::TwoSpans:
        r.DeckDeflection = w * 10 * span4 / (DeflectionConstant(185) * in.SectionIx);
        break;
    case SpanSupport::ThreeSpans:
        r.DeckDeflection = w * 10 * span4 / (DeflectionConstant(145) * in.SectionIx);
        break;
    case SpanSupport::None:
        break;
    }

    // Any unprintable value refuses the whole case, so no partly computed result is returned as
    // valid.
    if (!calc::AllPrintable({r.DeckLoadLong, r.DeckLoadSnow, r.DeckMoment, r.DeckBendingStress, r.DeckBendingRatio,
                    r.DeckDeflection}))
        return Refuse(DeckFault::NotFinite);
    r.valid = true;
    r.fault = DeckFault::None;
    return r;
}
