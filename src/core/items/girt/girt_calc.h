#pragma once
// Girt calculation: one girt case from its inputs to its results. Plain C++;
// the form (Keisan_H1), the recalculation of stored cases (Keisan_P1) and the
// sheets all go through CalculateGirt, so screen and paper cannot disagree.
//
// Units: L and B in m, G and W in N/m2, section values in cm, cm2, cm3, cm4;
// line loads N/m, moments Nm, forces N, stresses N/cm2, deflections cm.

#include "items/framework/calc_kit.h"
#include "items/framework/member_options.h"

enum class GirtType { None, Horizontal, Vertical };
using GirtSupport = SpanSupport;
using GirtFamily = MemberFamily;

// The first option that is on wins, in the order the calculation tests them.
GirtType GirtTypeFromOptions(bool optDy, bool optDt);
inline GirtSupport GirtSupportFromOptions(bool opt1, bool opt2, bool opt3) {
    return SupportFromOptions(opt1, opt2, opt3);
}
// Shear-area order: rm, m, k1, k2, y1, y2.
inline GirtFamily GirtFamilyFromOptions(bool rm, bool y1, bool y2, bool m, bool k1, bool k2) {
    return FamilyFromOptions(rm, y1, y2, m, k1, k2);
}

// Girts are light secondary members: short-term allowables only.
inline constexpr double GirtFb = 23500.0;  // bending, N/cm2
inline constexpr double GirtFs = 13500.0;  // shear, N/cm2

struct GirtInputs {
    GirtType type = GirtType::None;
    GirtSupport support = GirtSupport::None;  // not read for a vertical girt
    GirtFamily family = GirtFamily::None;

    double GirtSpan = 0;          // L (m); height and buckling length of a vertical girt
    double GirtPitch = 0;         // B (m)
    double GirtDeadLoad = 0;      // G (N/m2)
    double GirtWindPressure = 0;  // W (N/m2)
    double GirtDeflectionLimitRow = -1;  // row of the limit list (cbo2); -1 none

    double SectionArea = 0;             // A (cm2)
    double SectionIx = 0;               // cm4
    double SectionIy = 0;               // cm4
    double SectionRadiusX = 0;          // ix (cm)
    double SectionRadiusY = 0;          // iy (cm)
    double SectionZx = 0;               // cm3
    double SectionZy = 0;               // cm3
    double SectionDepth = 0;            // H (cm)
    double SectionWidth = 0;            // Bs (cm), not the pitch
    double SectionLip = 0;              // C (cm)
    double SectionWebThickness = 0;     // t1 (cm)
    double SectionFlangeThickness = 0;  // t2 (cm)
    // Shear areas already held by the slot or the record; a horizontal girt
    // without a family works with these.
    double SectionShearAreaX = 0;  // Awx (cm2)
    double SectionShearAreaY = 0;  // Awy (cm2)
};

// Why a case was not calculated; None when it was.
enum class GirtFault {
    None,
    NoGirtType,
    NoSupport,  // horizontal girt only
    Span,       // L not above 0
    Area,       // A (vertical)
    Ix,
    Iy,         // horizontal
    RadiusX,    // vertical
    RadiusY,    // vertical
    Zx,
    Zy,         // horizontal
    ShearAreaX, // horizontal
    ShearAreaY, // horizontal
    NotFinite   // an input or a result is not a finite number
};

struct GirtResults {
    bool valid = false;
    GirtFault fault = GirtFault::NoGirtType;
    GirtType type = GirtType::None;

    // Both types.
    double GirtLoadX = 0;        // wx = W·B (N/m)
    double GirtMomentX = 0;      // Mx (Nm)
    double GirtShearX = 0;       // Qx (N)
    double GirtDeflection = 0;   // δ (cm): √(δx²+δy²) horizontal, x-axis deflection vertical
    calc::DeflectionCheck GirtDeflectionCheck;  // δ against L/n (cm); no limit without a limit row

    // Horizontal girt.
    double GirtLoadY = 0;           // wy = G·B (N/m)
    double GirtMomentY = 0;         // My (Nm)
    double GirtShearY = 0;          // Qy (N)
    double GirtBendingStressX = 0;  // σbx (N/cm2)
    double GirtBendingStressY = 0;  // σby
    double GirtBendingRatioX = 0;   // σbx/fb
    double GirtBendingRatioY = 0;   // σby/fb
    double GirtShearStressX = 0;    // τx (N/cm2)
    double GirtShearStressY = 0;    // τy
    double GirtShearRatioX = 0;     // τx/fs
    double GirtShearRatioY = 0;     // τy/fs
    double GirtDeflectionX = 0;     // δx (cm)
    double GirtDeflectionY = 0;     // δy (cm)

    // Vertical girt.
    double GirtAxialForce = 0;            // N = G·(L·B) (N)
    double GirtSlendernessX = 0;          // λx = Lk/ix
    double GirtSlendernessY = 0;          // λy = Lk/iy
    double GirtSlenderness = 0;           // λ, the larger (λx on a tie)
    double GirtAllowableCompression = 0;  // fc (N/cm2)
    double GirtCombinedRatio = 0;         // σb/fb + σc/fc

    // Shear areas to write back to the slot (SectionShearAreaX/Y) or to record
    // fields 39 and 40: computed for a horizontal girt with a family, otherwise
    // the given ones, so writing them back always matches what was used.
    double SectionShearAreaX = 0;
    double SectionShearAreaY = 0;

    // The ratio verdicts, by the one rule on the values above: the ratio sums
    // against 1. The deflection check is the one above.
    calc::Verdict BendingVerdict() const { return calc::RatioVerdict(GirtBendingRatioX + GirtBendingRatioY); }
    calc::Verdict ShearVerdict() const { return calc::RatioVerdict(GirtShearRatioX + GirtShearRatioY); }
    calc::Verdict CombinedVerdict() const { return calc::RatioVerdict(GirtCombinedRatio); }
};

// Allowable compressive stress for a slenderness λ (Λ = 120, F = 23500).
double GirtAllowableCompressionFor(double lambda);

// Never divides by zero: a missing choice, a span not above 0 or a divisor of
// the case's type that is not above 0 gives valid = false, the fault, and zero
// results (shear areas echo the given ones).
GirtResults CalculateGirt(const GirtInputs& in);
