/*
 * Works out one folded-plate case per 1 m width, from its inputs to its results. It first refuses
 * any of these: a non-finite input, a missing support, or a section value not above 0. Otherwise
 * it forms the load combinations, checks the span and, when the eaves check is on, the eaves
 * cantilever. The three steps share one results object: SpanCheck reads ① to ④ that Combinations
 * wrote, and EavesCheck reads ① to ③, so they must run in that order. Decide chooses the governing
 * combination for both checks, and with it the allowable stress and whether the positive or
 * negative section is used.
 */
#include "items/foldedplate/foldedplate_calc.h"

#include <cmath>

#include "items/framework/calc_kit.h"

using calc::AllFinite;
using calc::DeflectionConstant;

namespace {

// Every refusal returns default results: valid false, all values 0 and only the fault set.
auto Refuse(FoldedPlateFault fault) { return calc::Refused<FoldedPlateResults>(fault); }

// The design load is the largest of 1.5·①, ② and the wind compared, ties to
// the long term, then snow. The long term designs with ① itself. Only a
// governing wind combination that lifts the sheet (a negative value) takes
// the negative-pressure section.
FoldedPlateDecision Decide(double load1, double load2, double first, double second, double* design) {
    FoldedPlateDecision d;
    // Records which wind combination was the one compared, ties going to the first: first -300 and
    // second 300 gives true. The sheet uses it to name ③ or the other combination.
    d.windFirst = calc::AtLeastAsLarge(first, second);
    const double wind = LargerMagnitude(first, second);
    d.governing = GoverningLoad(load1, load2, wind);
    switch (d.governing) {
    case LoadGoverning::LongTerm: *design = load1; break;
    case LoadGoverning::Snow: *design = load2; break;
    case LoadGoverning::Wind:
        *design = std::fabs(wind);
        // Only the sign of the chosen wind picks the section. The design load is its magnitude, so
        // w is never negative when the wind governs.
        d.negativeSection = wind < 0;
        break;
    // A None decision leaves a design load of 0; CalculateFoldedPlate refuses such a case
    // afterwards.
    case LoadGoverning::None: *design = 0; break;
    }
    // The long-term allowable applies only when ① governs; snow and wind both take the short-term
    // value.
    d.allowable = d.governing == LoadGoverning::LongTerm ? FoldedPlateFbLongTerm : FoldedPlateFbShortTerm;
    return d;
}

// Combinations ① to ⑤ per 1 m width (B = 1).
void Combinations(const FoldedPlateInputs& in, FoldedPlateResults& r) {
    const double G = in.FoldedPlateRoofLoad;
    const double S = in.FoldedPlateSnowLoad;
    const double W1 = in.FoldedPlateWindPressure;
    const double W2 = in.FoldedPlateWindSuction;
    r.FoldedPlateLoadSnow = G + S;
    // Heavy snow: ③ and ④ are each what LargerMagnitude returns from a pressure and a suction
    // candidate. With G 500, S 300, W1 100 and W2 400, ① is 710, ③ comes from 600 and 100, and ④
    // comes from 705 and 205.
    if (in.heavySnow) {
        r.FoldedPlateLoadLong = G + 0.7 * S;
        r.FoldedPlateLoadWindPressureNoSnow = G + W1;
        r.FoldedPlateLoadWindSuctionNoSnow = G - W2;
        r.FoldedPlateLoadWindPressureSnow = G + 0.35 * S + W1;
        r.FoldedPlateLoadWindSuctionSnow = G + 0.35 * S - W2;
        r.FoldedPlateLoadWindFirst =
            LargerMagnitude(r.FoldedPlateLoadWindPressureNoSnow, r.FoldedPlateLoadWindSuctionNoSnow);
        r.FoldedPlateLoadWindSecond =
            LargerMagnitude(r.FoldedPlateLoadWindPressureSnow, r.FoldedPlateLoadWindSuctionSnow);
    } else {
        r.FoldedPlateLoadLong = G;
        r.FoldedPlateLoadWindFirst = G + W1;
        // Outside heavy snow, ③ is always pressure and ④ always suction. With G 500 and W2 400, ④
        // is 100; a W2 above G makes ④ negative, the uplift case.
        r.FoldedPlateLoadWindSecond = G - W2;
    }
}

// The span: governing load, moment, stress and deflection.
void SpanCheck(const FoldedPlateInputs& in, FoldedPlateResults& r) {
    const double L1 = in.FoldedPlateSpan;
    r.span = Decide(r.FoldedPlateLoadLong, r.FoldedPlateLoadSnow, r.FoldedPlateLoadWindFirst,
                    r.FoldedPlateLoadWindSecond, &r.FoldedPlateLoadDesign);
    const double w = r.FoldedPlateLoadDesign;
    // When the governing wind lifts the sheet it bends the other way, so Zx- and Ix- replace Zx+
    // and Ix+ for both stress and deflection.
    const double Z = r.span.negativeSection ? in.FoldedPlateZxNegative : in.FoldedPlateZxPositive;
    const double I = r.span.negativeSection ? in.FoldedPlateIxNegative : in.FoldedPlateIxPositive;
    const SpanCoefficients& sc = *SpanCoefficientsFor(SpanCount(in.support));  // a support is checked before
    // The moment in Nm comes from w (N/m) and L1 (m); sc.moment is the moment divisor that belongs
    // to the span count.
    r.FoldedPlateMoment = w * std::pow(L1, 2) / sc.moment;
    // The factor 100 turns Nm into Ncm, and dividing by Zx in cm3 gives N/cm2: M 1000 Nm with Zx
    // 40 gives 2500 N/cm2.
    r.FoldedPlateBendingStress = 100 * r.FoldedPlateMoment / Z;
    r.FoldedPlateBendingRatio = r.FoldedPlateBendingStress / r.span.allowable;
    // w/100 turns N/m into N/cm and 100·L1 turns m into cm. With Ix in cm4 and E in N/cm2 taken
    // from DeflectionConstant, δ comes out in cm.
    r.FoldedPlateDeflection =
        sc.deflection * (w / 100) * std::pow(100 * L1, 4) / (DeflectionConstant(sc.deflectionOver) * I);
    // The limit is the span in cm over 300: L1 4.5 m gives 450 / 300 = 1.5 cm.
    r.FoldedPlateDeflectionCheck =
        calc::CheckDeflection(r.FoldedPlateDeflection, 100 * L1, FoldedPlateDeflectionDivisor);
}

// The eaves cantilever: load ⑤, weighed against ③ (never ④), and its check.
void EavesCheck(const FoldedPlateInputs& in, FoldedPlateResults& r) {
    const double G = in.FoldedPlateRoofLoad;
    const double S = in.FoldedPlateSnowLoad;
    const double W3 = in.FoldedPlateEavesWind;
    const double L2 = in.FoldedPlateEavesLength;
    // Outside heavy snow ① equals G, so ⑤ is simply G - W3. In heavy snow ⑤ is what
    // LargerMagnitude returns from the two uplift candidates.
    if (in.heavySnow) {
        r.FoldedPlateEavesLoadNoSnow = G - W3;
        r.FoldedPlateEavesLoadSnow = G + 0.35 * S - W3;
        r.FoldedPlateEavesLoadWind = LargerMagnitude(r.FoldedPlateEavesLoadNoSnow, r.FoldedPlateEavesLoadSnow);
    } else {
        r.FoldedPlateEavesLoadWind = r.FoldedPlateLoadLong - W3;
    }
    // The eaves reuse ① and ② and compare ③ with ⑤; ④ plays no part, so the eaves can be governed
    // by a different combination, section and allowable than the span.
    r.eavesDecision = Decide(r.FoldedPlateLoadLong, r.FoldedPlateLoadSnow, r.FoldedPlateLoadWindFirst,
                             r.FoldedPlateEavesLoadWind, &r.FoldedPlateEavesLoadDesign);
    const double we = r.FoldedPlateEavesLoadDesign;
    const double Ze = r.eavesDecision.negativeSection ? in.FoldedPlateZxNegative : in.FoldedPlateZxPositive;
    const double Ie = r.eavesDecision.negativeSection ? in.FoldedPlateIxNegative : in.FoldedPlateIxPositive;
    // Cantilever moment w·L2²/2: w 300 N/m and L2 0.6 m give 300 × 0.36 / 2 = 54 Nm.
    r.FoldedPlateEavesMoment = we * std::pow(L2, 2) / 2;
    r.FoldedPlateEavesBendingStress = 100 * r.FoldedPlateEavesMoment / Ze;
    r.FoldedPlateEavesBendingRatio = r.FoldedPlateEavesBendingStress / r.eavesDecision.allowable;
    // Cantilever deflection with k 8, in the same N/cm, cm and cm4 units as the span.
    r.FoldedPlateEavesDeflection = (we / 100) * std::pow(100 * L2, 4) / (DeflectionConstant(8) * Ie);
    r.FoldedPlateEavesDeflectionCheck =
        calc::CheckDeflection(r.FoldedPlateEavesDeflection, 100 * L2, FoldedPlateEavesDeflectionDivisor);
}

// Bounds every value the form and sheet print; the heavy-snow candidates are not in the list.
bool ResultsPrintable(const FoldedPlateResults& r) {
    return calc::AllPrintable({r.FoldedPlateLoadLong, r.FoldedPlateLoadSnow, r.FoldedPlateLoadWindFirst,
                               r.FoldedPlateLoadWindSecond, r.FoldedPlateEavesLoadWind, r.FoldedPlateLoadDesign,
                               r.FoldedPlateMoment, r.FoldedPlateBendingStress, r.FoldedPlateBendingRatio,
                               r.FoldedPlateDeflection, r.FoldedPlateEavesLoadDesign, r.FoldedPlateEavesMoment,
                               r.FoldedPlateEavesBendingStress, r.FoldedPlateEavesBendingRatio,
                               r.FoldedPlateEavesDeflection});
}

}  // namespace

FoldedPlateResults CalculateFoldedPlate(const FoldedPlateInputs& in) {
    // Refused first, so a NaN or infinite load never reaches the combinations or the comparisons
    // in Decide.
    if (!AllFinite({in.FoldedPlateSpan, in.FoldedPlateEavesLength, in.FoldedPlateRoofLoad, in.FoldedPlateSnowLoad,
                    in.FoldedPlateWindPressure, in.FoldedPlateWindSuction, in.FoldedPlateEavesWind,
                    in.FoldedPlateIxPositive, in.FoldedPlateZxPositive, in.FoldedPlateIxNegative,
                    in.FoldedPlateZxNegative}))
        return Refuse(FoldedPlateFault::NotFinite);
    // Tested before the section values, so a case with neither a support nor valid sections
    // reports NoSupport.
    if (in.support == SpanSupport::None) return Refuse(FoldedPlateFault::NoSupport);
    // Every typed section value is a divisor of one check or another.
    if (!(in.FoldedPlateIxPositive > 0)) return Refuse(FoldedPlateFault::IxPositive);
    if (!(in.FoldedPlateZxPositive > 0)) return Refuse(FoldedPlateFault::ZxPositive);
    if (!(in.FoldedPlateIxNegative > 0)) return Refuse(FoldedPlateFault::IxNegative);
    if (!(in.FoldedPlateZxNegative > 0)) return Refuse(FoldedPlateFault::ZxNegative);

    FoldedPlateResults r;
    Combinations(in, r);
    SpanCheck(in, r);
    // With the eaves check off, the eaves results stay 0 and eavesDecision stays None, which the
    // test below then ignores.
    if (in.eaves) EavesCheck(in, r);

    // Finite inputs can still give a result too large to print, and a None decision leaves nothing
    // to check. Both return fresh zero results with NotFinite instead of r.
    if (!ResultsPrintable(r) || r.span.governing == LoadGoverning::None ||
        (in.eaves && r.eavesDecision.governing == LoadGoverning::None))
        return Refuse(FoldedPlateFault::NotFinite);
    // valid and fault are set only here; every other path returns refused defaults.
    r.valid = true;
    r.fault = FoldedPlateFault::None;
    return r;
}
