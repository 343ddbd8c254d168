/*
 * Calculates one wall stud from its inputs, refusing early with a fault before any division by a
 * non-positive value. The axial force comes from the wall strip and the stud's weight; wind
 * bending uses simple-beam coefficients over H, while slenderness, lateral buckling and deflection
 * use Lk. Closed families take the capped fb directly; open ones derive fb from the flange area
 * and depth. Every result is checked as printable before the deflection limit is applied and the
 * result marked valid.
 */
#include "items/stud/stud_calc.h"

#include <cmath>

#include "items/framework/calc_kit.h"
#include "items/framework/member_options.h"

using calc::AllFinite;
using calc::DeflectionConstant;
using calc::Positive;

namespace {

// Returns a StudResults with valid false, the given fault and zero values.
auto Refuse(StudFault fault) { return calc::Refused<StudResults>(fault); }

// Flange area Af for the open families: the plain flange t2·Bs for an H section, the flange less
// the web plus the lip for a lipped channel, and twice that for two channels forming an I; other
// families give 0, but they never reach this call.
double FlangeArea(const StudInputs& in) {
    const double t2 = in.SectionFlangeThickness, Bs = in.SectionWidth;
    switch (in.family) {
    case StudFamily::HSection: return t2 * Bs;
    case StudFamily::LippedChannel: return t2 * (Bs - in.SectionWebThickness + in.SectionLip);
    case StudFamily::TwoChannelsI: return 2 * t2 * (Bs - in.SectionWebThickness + in.SectionLip);
    default: return 0;
    }
}

}  // namespace

// The first option on wins in this order, so a record with two options on reads as the earlier
// family.
StudFamily StudFamilyFromOptions(bool h, bool k1, bool rm, bool rm1, bool rm2) {
    if (h) return StudFamily::HSection;
    if (k1) return StudFamily::SquareTube;
    if (rm) return StudFamily::LippedChannel;
    if (rm1) return StudFamily::TwoChannelsI;
    if (rm2) return StudFamily::TwoChannelsBox;
    return StudFamily::None;
}

bool IsClosedStudFamily(StudFamily family) {
    return family == StudFamily::SquareTube || family == StudFamily::TwoChannelsBox;
}

StudResults CalculateStud(const StudInputs& in) {
    if (in.family == StudFamily::None) return Refuse(StudFault::NoFamily);
    if (!AllFinite({in.StudHeight, in.StudBucklingLength, in.StudTributaryWidth, in.StudDeadLoad,
                    in.StudSelfWeight, in.StudWindPressure, in.SectionArea, in.SectionIx, in.SectionRadiusX,
                    in.SectionRadiusY, in.SectionZx, in.SectionDepth, in.SectionWidth, in.SectionLip,
                    in.SectionWebThickness, in.SectionFlangeThickness}))
        return Refuse(StudFault::NotFinite);
    // Loads and lengths are magnitudes: a negative one would take the ratio
    // and the deflection below their limits whatever its size.
    for (double v : {in.StudHeight, in.StudTributaryWidth, in.StudDeadLoad, in.StudSelfWeight, in.StudWindPressure})
        if (v < 0) return Refuse(StudFault::NegativeInput);
    // A zero Lk divides fb by zero for the open families and gives a
    // deflection of 0 for every family.
    if (!Positive(in.StudBucklingLength)) return Refuse(StudFault::BucklingLength);
    // The divisors are tested one by one, so the fault names only the first one not above 0.
    if (!Positive(in.SectionRadiusX)) return Refuse(StudFault::RadiusX);
    if (!Positive(in.SectionRadiusY)) return Refuse(StudFault::RadiusY);
    if (!Positive(in.SectionArea)) return Refuse(StudFault::Area);
    if (!Positive(in.SectionZx)) return Refuse(StudFault::Zx);
    if (!Positive(in.SectionIx)) return Refuse(StudFault::Ix);

    const double H = in.StudHeight, Lk = in.StudBucklingLength;
    StudResults r;
    // N = B·H·G + H·hG, e.g. B = 3, H = 4, G = 500, hG = 300 gives 6000 + 1200 = 7200 N.
    r.StudAxialForce = in.StudTributaryWidth * H * in.StudDeadLoad + H * in.StudSelfWeight;
    const double w = in.StudTributaryWidth * in.StudWindPressure;
    r.StudWindLineLoad = w;
    const SpanCoefficients& k = SimpleBeam();
    // M and Q act over the height H under the wind line load w = B·W (3 × 1000 = 3000 N/m for the
    // values above).
    r.StudMoment = std::pow(H, 2) * w / k.moment;
    r.StudShear = k.shear * H * w / k.shearOver;

    // Lk in m × 100 gives cm, matching the radii, so λ is dimensionless; the larger of λx and λy
    // governs fc.
    r.StudSlendernessX = 100 * Lk / in.SectionRadiusX;
    r.StudSlendernessY = 100 * Lk / in.SectionRadiusY;
    r.StudSlenderness = r.StudSlendernessX >= r.StudSlendernessY ? r.StudSlendernessX : r.StudSlendernessY;
    r.StudAllowableCompressiveStress = AllowableCompressiveStress(r.StudSlenderness);
    // fc is positive for any finite λ, but a huge λ can underflow it to 0.
    if (!Positive(r.StudAllowableCompressiveStress)) return Refuse(StudFault::NotFinite);

    // Closed families skip lateral buckling and take the cap value, leaving the flange fields at 0
    // and flangeAreaComputed false.
    if (IsClosedStudFamily(in.family)) {
        r.StudAllowableBendingStress = calc::kFbCap;
    } else {
        if (!Positive(in.SectionDepth)) return Refuse(StudFault::Depth);
        const double af = FlangeArea(in);
        if (!Positive(af)) return Refuse(StudFault::FlangeArea);
        r.flangeAreaComputed = true;
        r.SectionFlangeArea = af;
        // fb0 = 8900·Af / (Lk·Hs) with Lk in cm; CapFb keeps both the uncapped value and the
        // capped one.
        const calc::CappedFb fb = calc::CapFb(8900 * af / (100 * Lk * in.SectionDepth));
        r.StudBendingStressUncapped = fb.uncapped;
        r.StudAllowableBendingStress = fb.value;
        if (!Positive(r.StudAllowableBendingStress)) return Refuse(StudFault::FlangeArea);
    }

    // N/(A·fc) is in N/cm2 over N/cm2; M in Nm × 100 gives Ncm and fb in kN/cm2 × 1000 gives
    // N/cm2, with fb taken 1.5 times in the bending term.
    r.StudCombinedRatio = r.StudAxialForce / (in.SectionArea * r.StudAllowableCompressiveStress)
                          + 100 * r.StudMoment / (1000 * 1.5 * r.StudAllowableBendingStress * in.SectionZx);
    // w / 100 turns N/m into N/cm and Lk × 100 turns m into cm, so δ comes out in cm with Ix in
    // cm4.
    r.StudDeflection = k.deflection * (w / 100) * std::pow(100 * Lk, 4) / (DeflectionConstant(k.deflectionOver) * in.SectionIx);

    // Refuses a result that is not printable even though no input divisor was zero, e.g. an
    // overflow from very large inputs.
    if (!calc::AllPrintable({r.StudAxialForce, r.StudWindLineLoad, r.StudMoment, r.StudShear, r.StudSlendernessX,
                    r.StudSlendernessY, r.StudSlenderness, r.StudAllowableCompressiveStress,
                    r.StudAllowableBendingStress, r.StudCombinedRatio, r.StudDeflection, r.SectionFlangeArea,
                    r.StudBendingStressUncapped}))
        return Refuse(StudFault::NotFinite);
    // δ of the buckling length, checked against the height.
    r.StudDeflectionCheck =
        calc::CheckDeflection(r.StudDeflection, 100 * H, calc::DeflectionLimitDivisor(in.StudDeflectionLimitRow));
    r.valid = true;
    r.fault = StudFault::None;
    return r;
}
