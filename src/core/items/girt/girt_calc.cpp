/*
 * Checks a girt as a horizontal or a vertical member. CalculateGirt refuses a missing type, any
 * non-finite input or a non-positive span, then hands the inputs to Horizontal or Vertical.
 * Horizontal works on both axes: wind on x and dead load on y, with span coefficients chosen by
 * the support, giving bending, shear and deflection checks. Vertical takes wind bending on a
 * simple span plus the dead load as an axial force, adding buckling and a combined ratio. Each
 * refusal goes through Refuse with its fault, and a valid result that is not printable is refused
 * as NotFinite.
 */
#include "items/girt/girt_calc.h"

#include <cmath>

#include "items/framework/calc_kit.h"
#include "items/framework/member_options.h"

using calc::AllFinite;
using calc::DeflectionConstant;
using calc::Positive;

namespace {

// Every other result field keeps its default value; the type and the typed shear areas are carried
// into the refused result.
GirtResults Refuse(const GirtInputs& in, GirtFault fault) {
    GirtResults r;
    r.valid = false;
    r.fault = fault;
    r.type = in.type;
    r.SectionShearAreaX = in.SectionShearAreaX;
    r.SectionShearAreaY = in.SectionShearAreaY;
    return r;
}

// Awx takes the web (and lips) times 0.75 and Awy the flanges, in cm2; for example a Channel with
// H=10, t1=t2=0.5 gives awx=(10-1)×0.5×0.75=3.375. A family of None uses the typed areas.
void ShearAreas(const GirtInputs& in, double& awx, double& awy) {
    const double H = in.SectionDepth, Bs = in.SectionWidth, C = in.SectionLip;
    const double t1 = in.SectionWebThickness, t2 = in.SectionFlangeThickness;
    switch (in.family) {
    case GirtFamily::LippedChannel:
        awx = ((H - t2 * 2) + ((C + C) - t2 * 2)) * t1 * 0.75;
        awy = (Bs - t1 * 2) * t2 * 2;
        break;
    case GirtFamily::Channel:
        awx = (H - t2 * 2) * t1 * 0.75;
        awy = (Bs - t1) * t2 * 2;
        break;
    case GirtFamily::SquareTube:
    case GirtFamily::RectangularTube:
        awx = (H - t2 * 2) * t1 * 2 * 0.75;
        awy = (Bs - t1 * 2) * t2 * 2;
        break;
    case GirtFamily::EqualAngle:
    case GirtFamily::UnequalAngle:
        awx = (H - t2) * t1 * 0.75;
        awy = (Bs - t1) * t2;
        break;
    case GirtFamily::None:
        awx = in.SectionShearAreaX;
        awy = in.SectionShearAreaY;
        break;
    }
}

// δ against L/n of the chosen limit row, L the span in cm; both types alike.
calc::DeflectionCheck SpanDeflectionCheck(const GirtInputs& in, double delta) {
    // The span is typed in m, so 6 m becomes 600 cm against the divisor of the chosen limit row.
    return calc::CheckDeflection(delta, 100 * in.GirtSpan, calc::DeflectionLimitDivisor(in.GirtDeflectionLimitRow));
}

// The checks run in this order, and only the first failing one is reported as the fault.
GirtResults Horizontal(const GirtInputs& in) {
    if (in.support == GirtSupport::None) return Refuse(in, GirtFault::NoSupport);
    if (!Positive(in.SectionZx)) return Refuse(in, GirtFault::Zx);
    if (!Positive(in.SectionZy)) return Refuse(in, GirtFault::Zy);

    double awx = 0, awy = 0;
    ShearAreas(in, awx, awy);
    if (!Positive(awx)) return Refuse(in, GirtFault::ShearAreaX);
    if (!Positive(awy)) return Refuse(in, GirtFault::ShearAreaY);
    if (!Positive(in.SectionIx)) return Refuse(in, GirtFault::Ix);
    if (!Positive(in.SectionIy)) return Refuse(in, GirtFault::Iy);

    const double L = in.GirtSpan;
    GirtResults r;
    r.type = GirtType::Horizontal;
    r.SectionShearAreaX = awx;
    r.SectionShearAreaY = awy;

    // Pressure in N/m2 times the pitch in m gives a line load in N/m.
    const double wx = in.GirtWindPressure * in.GirtPitch;
    const double wy = in.GirtDeadLoad * in.GirtPitch;
    r.GirtLoadX = wx;
    r.GirtLoadY = wy;

    const SpanCoefficients& sc = *SpanCoefficientsFor(SpanCount(in.support));  // a support is checked above
    r.GirtMomentX = (wx * std::pow(L, 2)) / sc.moment;
    r.GirtMomentY = (wy * std::pow(L, 2)) / sc.moment;
    r.GirtShearX = ((sc.shear * wx) * L) / sc.shearOver;
    r.GirtShearY = ((sc.shear * wy) * L) / sc.shearOver;
    const double c = DeflectionConstant(sc.deflectionOver);

    // A moment in Nm times 100 gives Ncm, and over Z in cm3 a stress in N/cm2; M=1000 Nm with
    // Zx=20 gives 5000.
    r.GirtBendingStressX = (r.GirtMomentX * 100) / in.SectionZx;
    r.GirtBendingStressY = (r.GirtMomentY * 100) / in.SectionZy;
    r.GirtShearStressX = r.GirtShearX / awx;
    r.GirtShearStressY = r.GirtShearY / awy;
    r.GirtBendingRatioX = r.GirtBendingStressX / GirtFb;
    r.GirtBendingRatioY = r.GirtBendingStressY / GirtFb;
    r.GirtShearRatioX = r.GirtShearStressX / GirtFs;
    r.GirtShearRatioY = r.GirtShearStressY / GirtFs;

    // The span goes to cm before the fourth power, and w/100 turns N/m into N/cm, so the
    // deflection comes out in cm.
    const double span4 = std::pow(L * 100, 4);
    r.GirtDeflectionX = sc.deflection * (wx / 100) * span4 / (c * in.SectionIx);
    r.GirtDeflectionY = sc.deflection * (wy / 100) * span4 / (c * in.SectionIy);
    // The total deflection is the vector sum of the two axes, so δx=3 and δy=4 give δ=5.
    r.GirtDeflection = std::sqrt(std::pow(r.GirtDeflectionX, 2) + std::pow(r.GirtDeflectionY, 2));
    r.GirtDeflectionCheck = SpanDeflectionCheck(in, r.GirtDeflection);
    r.valid = true;
    r.fault = GirtFault::None;
    return r;
}

// Only the radii, Zx, the area and Ix are required here; Zy, Iy and the shear areas are not
// checked.
GirtResults Vertical(const GirtInputs& in) {
    if (!Positive(in.SectionRadiusX)) return Refuse(in, GirtFault::RadiusX);
    if (!Positive(in.SectionRadiusY)) return Refuse(in, GirtFault::RadiusY);
    if (!Positive(in.SectionZx)) return Refuse(in, GirtFault::Zx);
    if (!Positive(in.SectionArea)) return Refuse(in, GirtFault::Area);
    if (!Positive(in.SectionIx)) return Refuse(in, GirtFault::Ix);

    const double L = in.GirtSpan;
    GirtResults r;
    r.type = GirtType::Vertical;
    // A vertical girt has no shear check; the slot keeps its shear areas.
    r.SectionShearAreaX = in.SectionShearAreaX;
    r.SectionShearAreaY = in.SectionShearAreaY;

    // Always a simple span, whatever support the case carries.
    r.GirtAxialForce = in.GirtDeadLoad * (L * in.GirtPitch);
    const double w = in.GirtWindPressure * in.GirtPitch;
    r.GirtLoadX = w;
    const SpanCoefficients& k = SimpleBeam();
    r.GirtMomentX = (w * std::pow(L, 2)) / k.moment;
    r.GirtShearX = k.shear * (w * L) / k.shearOver;

    // λ is the span in cm over each radius, and the larger governs; 600/2=300 against 600/3=200
    // gives 300.
    r.GirtSlendernessX = (L * 100) / in.SectionRadiusX;
    r.GirtSlendernessY = (L * 100) / in.SectionRadiusY;
    r.GirtSlenderness = r.GirtSlendernessX >= r.GirtSlendernessY ? r.GirtSlendernessX : r.GirtSlendernessY;
    r.GirtAllowableCompression = GirtAllowableCompressionFor(r.GirtSlenderness);
    // fc is positive for any finite λ, but a huge λ can underflow it to 0.
    if (!Positive(r.GirtAllowableCompression)) return Refuse(in, GirtFault::NotFinite);

    // The bending stress over fb plus the axial stress N/A over fc.
    r.GirtCombinedRatio = (r.GirtMomentX * 100) / (in.SectionZx * GirtFb)
                          + r.GirtAxialForce / (in.SectionArea * r.GirtAllowableCompression);
    r.GirtDeflection = k.deflection * (w / 100) * std::pow(L * 100, 4) / (DeflectionConstant(k.deflectionOver) * in.SectionIx);
    r.GirtDeflectionCheck = SpanDeflectionCheck(in, r.GirtDeflection);
    r.valid = true;
    r.fault = GirtFault::None;
    return r;
}

// Every result field is tested, including those a vertical girt leaves at their defaults.
bool ResultsFinite(const GirtResults& r) {
    return calc::AllPrintable({r.GirtLoadX, r.GirtMomentX, r.GirtShearX, r.GirtDeflection, r.GirtLoadY,
                      r.GirtMomentY, r.GirtShearY, r.GirtBendingStressX, r.GirtBendingStressY,
                      r.GirtBendingRatioX, r.GirtBendingRatioY, r.GirtShearStressX, r.GirtShearStressY,
                      r.GirtShearRatioX, r.GirtShearRatioY, r.GirtDeflectionX, r.GirtDeflectionY,
                      r.GirtAxialForce, r.GirtSlendernessX, r.GirtSlendernessY, r.GirtSlenderness,
                      r.GirtAllowableCompression, r.GirtCombinedRatio, r.SectionShearAreaX,
                      r.SectionShearAreaY});
}

}  // namespace

// optDy takes precedence when both options are set.
GirtType GirtTypeFromOptions(bool optDy, bool optDt) {
    if (optDy) return GirtType::Horizontal;
    if (optDt) return GirtType::Vertical;
    return GirtType::None;
}

double GirtAllowableCompressionFor(double lambda) { return AllowableCompressiveStress(lambda); }

GirtResults CalculateGirt(const GirtInputs& in) {
    // The finiteness test covers every input, even those only one girt type reads.
    if (in.type == GirtType::None) return Refuse(in, GirtFault::NoGirtType);
    if (!AllFinite({in.GirtSpan, in.GirtPitch, in.GirtDeadLoad, in.GirtWindPressure, in.SectionArea,
                    in.SectionIx, in.SectionIy, in.SectionRadiusX, in.SectionRadiusY, in.SectionZx,
                    in.SectionZy, in.SectionDepth, in.SectionWidth, in.SectionLip,
                    in.SectionWebThickness, in.SectionFlangeThickness, in.SectionShearAreaX,
                    in.SectionShearAreaY}))
        return Refuse(in, GirtFault::NotFinite);
    if (!Positive(in.GirtSpan)) return Refuse(in, GirtFault::Span);

    // The type is not None here, so every other type is taken as Vertical.
    GirtResults r = in.type == GirtType::Horizontal ? Horizontal(in) : Vertical(in);
    // Only a valid result is tested; when it fails, Refuse replaces all of its computed values.
    if (r.valid && !ResultsFinite(r)) return Refuse(in, GirtFault::NotFinite);
    return r;
}
