/*
 * Computes one wind beam case in a fixed order on one results struct. First come the section
 * areas: derived from H, B, t1 and t2 when a family is chosen, otherwise taken as given. Next, a
 * guard refuses inputs that are not finite and any divisor not above 0. Then Stresses fills loads,
 * moments, shears, fb, stresses and ratios, and Deflections uses the loads Stresses set. A final
 * printability test and the deflection limit close the case. A refused case returns its fault with
 * only the areas, which lets callers still write those areas back.
 */
#include "items/windbeam/windbeam_calc.h"

#include <cmath>
#include <utility>

#include "items/framework/calc_kit.h"
#include "items/framework/member_options.h"

using calc::AllFinite;
using calc::Positive;

namespace {

// δ of a simple span under w (N/m) over L (m), in cm.
double SimpleSpanDeflection(double w, double L, double I) {
    const SpanCoefficients& k = SimpleBeam();
    return k.deflection * (w / 100) * std::pow(100 * L, 4) / (calc::DeflectionConstant(k.deflectionOver) * I);
}

// The flange and shear areas: from the section's dimensions for a listed
// family, as typed otherwise.
void SectionAreas(const WindBeamInputs& in, WindBeamResults& r) {
    if (in.familyChosen) {
        const double H = in.SectionDepth, B = in.SectionWidth;
        const double t1 = in.SectionWebThickness, t2 = in.SectionFlangeThickness;
        // For example, B=10, t2=0.8, H=20 and t1=0.55 give Af=8, Awx=0.75·0.55·18.4=7.59 and
        // Awy=16 cm2.
        r.SectionFlangeArea = B * t2;
        r.SectionShearAreaX = 0.75 * t1 * (H - 2 * t2);
        r.SectionShearAreaY = 2 * B * t2;
    } else {
        r.SectionFlangeArea = in.SectionFlangeArea;
        r.SectionShearAreaX = in.SectionShearAreaX;
        r.SectionShearAreaY = in.SectionShearAreaY;
    }
}

// The first value the calculation cannot take (a divisor of 0 or less, or a
// value that is not finite); None when all are sound.
WindBeamFault InputFault(const WindBeamInputs& in, const WindBeamResults& r) {
    // This runs before the divisor test, so a value that is not finite is reported as NotFinite
    // even if it also sits in a divisor. The areas tested are those from r, the ones actually
    // used.
    if (!AllFinite({in.WindBeamLength, in.WindBeamUnbracedLength, in.WindBeamTributaryHeightUpper,
                    in.WindBeamTributaryHeightLower, in.WindBeamWallDeadLoadUpper, in.WindBeamWallDeadLoadLower,
                    in.WindBeamSelfWeight, in.WindBeamWindPressure, in.SectionDepth, r.SectionFlangeArea,
                    r.SectionShearAreaX, r.SectionShearAreaY, in.SectionZx, in.SectionZy, in.SectionIx,
                    in.SectionIy}))
        return WindBeamFault::NotFinite;
    // The order of this list decides which fault is reported when several values are bad: Lb
    // first, then H, then Af, and so on.
    const std::pair<double, WindBeamFault> divisors[] = {
        {in.WindBeamUnbracedLength, WindBeamFault::UnbracedLength}, {in.SectionDepth, WindBeamFault::Depth},
        {r.SectionFlangeArea, WindBeamFault::FlangeArea},           {in.SectionZx, WindBeamFault::Zx},
        {in.SectionZy, WindBeamFault::Zy},                          {r.SectionShearAreaX, WindBeamFault::ShearAreaX},
        {r.SectionShearAreaY, WindBeamFault::ShearAreaY},           {in.SectionIx, WindBeamFault::Ix},
        {in.SectionIy, WindBeamFault::Iy},
    };
    for (const auto& [value, fault] : divisors)
        if (!Positive(value)) return fault;
    return WindBeamFault::None;
}

// Loads, moments and shears of the simple span, the allowable bending
// stress, the stresses and the long- and short-term ratios.
void Stresses(const WindBeamInputs& in, WindBeamResults& r) {
    const double L = in.WindBeamLength, Lb = in.WindBeamUnbracedLength;
    const double H1 = in.WindBeamTributaryHeightUpper, H2 = in.WindBeamTributaryHeightLower;
    // With the item's box values H1=H2=1.5, W=1000, G1=G2=200 and tG=200, wx=3000 N/m and
    // wy=1.5·200+1.5·200+200=800 N/m.
    const double wx = (H1 + H2) * in.WindBeamWindPressure;
    const double wy = H1 * in.WindBeamWallDeadLoadUpper + H2 * in.WindBeamWallDeadLoadLower + in.WindBeamSelfWeight;
    r.WindBeamLoadX = wx;
    r.WindBeamLoadY = wy;
    const SpanCoefficients& k = SimpleBeam();
    r.WindBeamMomentX = L * L * wx / k.moment;
    r.WindBeamMomentY = L * L * wy / k.moment;
    r.WindBeamShearX = k.shear * wx * L / k.shearOver;
    r.WindBeamShearY = k.shear * wy * L / k.shearOver;

    // Lateral-torsional buckling of the strong axis, Lb in cm.
    const calc::CappedFb fb = calc::CapFb(8900 * r.SectionFlangeArea / (Lb * 100 * in.SectionDepth));
    r.WindBeamBucklingStress = fb.uncapped;
    r.WindBeamAllowableBendingStress = fb.value;

    // Moments in Nm times 100 give Ncm, so the bending stresses come out in N/cm2.
    r.WindBeamBendingStressX = 100 * r.WindBeamMomentX / in.SectionZx;
    r.WindBeamBendingStressY = 100 * r.WindBeamMomentY / in.SectionZy;
    r.WindBeamShearStressX = r.WindBeamShearX / r.SectionShearAreaX;
    r.WindBeamShearStressY = r.WindBeamShearY / r.SectionShearAreaY;

    // Long term: the dead load alone, about Y.
    r.WindBeamBendingRatioLong = r.WindBeamBendingStressY / WindBeamFbyLong;
    r.WindBeamShearRatioLong = r.WindBeamShearStressY / WindBeamFsLong;
    // Short term: wind and dead load together, fb turned into N/cm2.
    r.WindBeamBendingRatioShort = r.WindBeamBendingStressX / (r.WindBeamAllowableBendingStress * 1000 * 1.5) +
                                  r.WindBeamBendingStressY / WindBeamFbyShort;
    r.WindBeamShearRatioShort = r.WindBeamShearStressX / WindBeamFsShort + r.WindBeamShearStressY / WindBeamFsShort;
}

void Deflections(const WindBeamInputs& in, WindBeamResults& r) {
    r.WindBeamDeflectionX = SimpleSpanDeflection(r.WindBeamLoadX, in.WindBeamLength, in.SectionIx);
    r.WindBeamDeflectionY = SimpleSpanDeflection(r.WindBeamLoadY, in.WindBeamLength, in.SectionIy);
    // The two axes add as a vector: δx=0.3 and δy=0.4 give δ=0.5.
    r.WindBeamDeflection = std::sqrt(r.WindBeamDeflectionX * r.WindBeamDeflectionX +
                                     r.WindBeamDeflectionY * r.WindBeamDeflectionY);
}

// Finite inputs can still produce results that AllPrintable rejects; this catches them after the
// arithmetic.
bool Printable(const WindBeamResults& r) {
    return calc::AllPrintable({r.WindBeamLoadX, r.WindBeamLoadY, r.WindBeamMomentX, r.WindBeamMomentY,
                               r.WindBeamShearX, r.WindBeamShearY, r.WindBeamBucklingStress,
                               r.WindBeamAllowableBendingStress, r.WindBeamBendingStressX, r.WindBeamBendingStressY,
                               r.WindBeamShearStressX, r.WindBeamShearStressY, r.WindBeamBendingRatioLong,
                               r.WindBeamShearRatioLong, r.WindBeamBendingRatioShort, r.WindBeamShearRatioShort,
                               r.WindBeamDeflectionX, r.WindBeamDeflectionY, r.WindBeamDeflection});
}

}  // namespace

WindBeamResults CalculateWindBeam(const WindBeamInputs& in) {
    WindBeamResults r;
    SectionAreas(in, r);
    // A refused case keeps only its section areas.
    auto refuse = [&r](WindBeamFault fault) {
        WindBeamResults out;
        out.fault = fault;
        out.SectionFlangeArea = r.SectionFlangeArea;
        out.SectionShearAreaX = r.SectionShearAreaX;
        out.SectionShearAreaY = r.SectionShearAreaY;
        return out;
    };
    if (const WindBeamFault fault = InputFault(in, r); fault != WindBeamFault::None) return refuse(fault);
    Stresses(in, r);
    Deflections(in, r);
    // A case whose results AllPrintable rejects is refused as NotFinite, keeping only its areas.
    if (!Printable(r)) return refuse(WindBeamFault::NotFinite);
    // The limit check runs only for a printable case. It compares δ with the span in cm, using the
    // divisor picked by the list row.
    r.WindBeamDeflectionCheck = calc::CheckDeflection(r.WindBeamDeflection, 100 * in.WindBeamLength,
                                                      calc::DeflectionLimitDivisor(in.WindBeamDeflectionLimitRow));
    // valid is set last, so every early return leaves it false.
    r.valid = true;
    return r;
}
