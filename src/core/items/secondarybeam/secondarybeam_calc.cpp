/*
 * Turns one beam case's inputs into its results. AnalyseBeam checks the choices and the span,
 * finds the buckling length and runs the section step. It then runs the uniform analysis, the
 * point analysis, or both followed by their sum; each ends in the stress checks and, on two
 * supports, the bolt ratio. Every step writes into one BeamResults, so later steps read what
 * earlier ones left, and the last stress check and bolt ratio written are the ones kept. A failing
 * check returns a fresh result holding only the fault.
 */
#include "items/secondarybeam/secondarybeam_calc.h"

#include "items/framework/calc_kit.h"
#include "items/framework/member_options.h"

#include <cmath>

// The options are tested in a fixed order, so if two are on the earlier one wins; none on gives
// None, which AnalyseBeam refuses.
BeamType BeamTypeFromOptions(bool opt1, bool opt2, bool opt3) {
    if (opt1) return BeamType::Simple;
    if (opt2) return BeamType::Cantilever;
    if (opt3) return BeamType::FixedPinned;
    return BeamType::None;
}

BeamLoad BeamLoadFromOptions(bool opt4, bool opt5, bool opt6) {
    if (opt4) return BeamLoad::Uniform;
    if (opt5) return BeamLoad::Point;
    if (opt6) return BeamLoad::Combined;
    return BeamLoad::None;
}

BeamTerm BeamTermFromOptions(bool optL, bool optS) {
    if (optL) return BeamTerm::Long;
    if (optS) return BeamTerm::Short;
    return BeamTerm::None;
}

// Same first-wins rule; 0 means no count, which AnalyseBeam refuses for any load but the uniform
// one.
int PointCountFromOptions(bool p1, bool p2, bool p3) { return p1 ? 1 : p2 ? 2 : p3 ? 3 : 0; }

// h, i and m share the rolled formula and rm1, rm2 both give the doubled channel; with none of the
// eight on, the stored shear area is kept.
BeamWeb BeamWebFromOptions(bool h, bool i, bool m, bool y1, bool y2, bool rm, bool rm1, bool rm2) {
    if (h || i || m) return BeamWeb::Rolled;
    if (y1 || y2) return BeamWeb::Angle;
    if (rm) return BeamWeb::LippedChannel;
    if (rm1 || rm2) return BeamWeb::TwoLippedChannels;
    return BeamWeb::None;
}

// Picks the bolt by the shear: up to 60.3 kN an M16, up to 329.7 kN an M20, above that an M22.
// Capacity is area × 15 kN/cm2, e.g. M20 gives 3.14 × 15 = 47.1 kN.
BeamBolt BoltForShear(double q) {
    if (q <= 60.3) return {"M16", 2.01, 2.01 * 15.0};
    if (q <= 329.7) return {"M20", 3.14, 3.14 * 15.0};
    return {"M22", 3.8, 3.8 * 15.0};
}

// A negative ratio gives one bolt; otherwise n = 2.4 gives 3 and n = 3 gives floor(3 + 1e-9) + 1 =
// 4.
int BoltCount(double n) {
    // A shear of exactly so many bolts' worth (329.7 kN on M20 is 7) divides
    // to a hair below the whole number; it still counts as that number.
    return n < 0 ? 1 : static_cast<int>(std::floor(n + 1e-9)) + 1;
}

namespace {

// The point loads and spacings in use; the others count as 0, as the form's
// emptied boxes give them.
struct PointGeometry {
    double P[3] = {0, 0, 0};
    double a[4] = {0, 0, 0, 0};
};

// Copies P1..Pn and a1..a(n+1), since n loads have n + 1 spacings; with n = 2, P3 and a4 stay 0
// whatever the record holds, and counts above 3 are clipped.
PointGeometry PointsInUse(const BeamInputs& in) {
    PointGeometry g;
    const double P[3] = {in.PointLoad1, in.PointLoad2, in.PointLoad3};
    const double a[4] = {in.LoadSpacing1, in.LoadSpacing2, in.LoadSpacing3, in.LoadSpacing4};
    for (int i = 0; i < in.pointCount && i < 3; ++i) g.P[i] = P[i];
    for (int i = 0; i <= in.pointCount && i < 4; ++i) g.a[i] = a[i];
    return g;
}

// Every other field keeps its default of 0.
BeamResults Fail(BeamFault fault) {
    BeamResults r;
    r.valid = false;
    r.fault = fault;
    return r;
}

// Section step: Af, fb with its cap, Aw by family.
void SectionStep(const BeamInputs& in, BeamResults& r) {
    // Needs BucklingLength already set. Lb is in m and H in cm, so Lb × 100 puts both in cm before
    // 8900·Af/(Lb·H). Aw is 0.75 × web height × t1: the rolled section drops both flange
    // thicknesses, the angle one, the lipped channel adds both lips less their flange thicknesses,
    // and two channels double that.
    const double H = in.SectionDepth, B = in.SectionWidth, C = in.SectionLip;
    const double t1 = in.SectionWebThickness, t2 = in.SectionFlangeThickness;
    r.SectionFlangeArea = B * t2;
    const calc::CappedFb fb = calc::CapFb(8900 * r.SectionFlangeArea / ((r.BucklingLength * 100) * H));
    r.BucklingBendingStress = fb.uncapped;
    r.BendingStressCapped = fb.capped;
    r.AllowableBendingStress = fb.value;
    switch (in.web) {
        case BeamWeb::Rolled: r.SectionShearArea = (H - 2 * t2) * t1 * 0.75; break;
        case BeamWeb::Angle: r.SectionShearArea = (H - t2) * t1 * 0.75; break;
        case BeamWeb::LippedChannel: r.SectionShearArea = ((H - 2 * t2) + (2 * C - 2 * t2)) * t1 * 0.75; break;
        case BeamWeb::TwoLippedChannels:
            r.SectionShearArea = ((H - 2 * t2) + (2 * C - 2 * t2)) * t1 * 2 * 0.75;
            break;
        case BeamWeb::None: r.SectionShearArea = in.SectionShearArea; break;
    }
}

// m is kNm and Zx cm3, so × 100 gives kN·cm and a stress in kN/cm2. Long term uses fb and the
// long-term fs; any other term, Short once None is refused, uses 1.5 × fb and the short-term fs.
void StressChecks(const BeamInputs& in, double m, double q, BeamResults& r) {
    r.BendingStress = (m * 1e2) / in.SectionZx;
    r.ShearStress = q / r.SectionShearArea;
    if (in.term == BeamTerm::Long) {
        r.BendingRatio = r.BendingStress / r.AllowableBendingStress;
        r.ShearRatio = r.ShearStress / BeamFsLong;
    } else {
        r.BendingRatio = r.BendingStress / (r.AllowableBendingStress * 1.5);
        r.ShearRatio = r.ShearStress / BeamFsShort;
    }
}

// Cantilevers get no bolts, so HasBolts stays false and n stays 0. n is the shear over one bolt's
// capacity, the bolt picked by the same shear: Q = 100 kN picks M20, n = 100 / 47.1 ≈ 2.12.
void Bolts(const BeamInputs& in, double q, BeamResults& r) {
    if (in.type == BeamType::Cantilever) return;
    r.HasBolts = true;
    r.DesignShear = q;
    r.BoltRatio = q / (BoltForShear(q).area * BeamBoltStress);
}

// Keisan_hT1.
void Uniform(const BeamInputs& in, BeamResults& r) {
    const double w = in.UniformLoad, L = in.BeamSpan;
    const double EI = BeamYoung * in.SectionIx;
    switch (in.type) {
        case BeamType::Simple: {
            const SpanCoefficients& k = *SpanCoefficientsFor(1);
            r.UniformMomentC = w * L * L / k.moment;
            r.UniformShearA = w * L / k.shearOver;
            r.UniformMomentMax = r.UniformMomentC;
            r.UniformShearMax = r.UniformShearA;
            r.UniformDeflection = k.deflection * (w * 10) * std::pow(L * 100, 4) / (k.deflectionOver * EI);
            break;
        }
        case BeamType::Cantilever:
            r.UniformMomentA = w * L * L / 2;
            r.UniformShearA = w * L;
            r.UniformMomentMax = r.UniformMomentA;
            r.UniformShearMax = r.UniformShearA;
            r.UniformDeflection = (w * 10) * std::pow(L * 100, 4) / (8 * EI);
            break;
        case BeamType::FixedPinned: {
            // One span of the two-span beam.
            const SpanCoefficients& k = *SpanCoefficientsFor(2);
            r.UniformMomentA = w * L * L / k.moment;
            // These are the span moment and the shear at B; in each pair the larger governs, A on
            // a tie.
            r.UniformMomentC = 9 * w * L * L / 128;
            r.UniformShearA = k.shear * w * L / k.shearOver;
            r.UniformShearB = 3 * w * L / 8;
            r.UniformMomentMax = r.UniformMomentA >= r.UniformMomentC ? r.UniformMomentA : r.UniformMomentC;
            r.UniformShearMax = r.UniformShearA >= r.UniformShearB ? r.UniformShearA : r.UniformShearB;
            r.UniformDeflection = k.deflection * (w * 10) * std::pow(L * 100, 4) / (k.deflectionOver * EI);
            break;
        }
        case BeamType::None: break;
    }
    // With a combined load Combined later overwrites these stresses and ratios; the uniform
    // moments and shears stay in r for it.
    StressChecks(in, r.UniformMomentMax, r.UniformShearMax, r);
    r.BeamDeflection = r.UniformDeflection;
    Bolts(in, r.UniformShearMax, r);
}

// Keisan_hP1. Returns false when the deflection has no defined value.
bool Point(const BeamInputs& in, BeamResults& r) {
    // x holds each load's distance from end A, the sum of the spacings before it.
    const PointGeometry g = PointsInUse(in);
    const double P1 = g.P[0], P2 = g.P[1], P3 = g.P[2];
    const double a1 = g.a[0], a2 = g.a[1], a3 = g.a[2], a4 = g.a[3];
    const double L = in.BeamSpan;
    const int n = in.pointCount;
    const double EI = BeamYoung * in.SectionIx;
    const double x[3] = {a1, a1 + a2, a1 + a2 + a3};

    if (in.type == BeamType::Simple) {
        // Reactions by moments about the opposite support: one load, P1 = 10 kN, a1 = 2, a2 = 4, L
        // = 6 gives QA = 10 × 4 / 6 ≈ 6.67 kN, QB ≈ 3.33 kN and M1 = 6.67 × 2 ≈ 13.3 kNm.
        r.PointShearA = (P1 * (a2 + a3 + a4) + P2 * (a3 + a4) + P3 * a4) * (1 / L);
        r.PointShearB = (P1 * a1 + P2 * (a1 + a2) + P3 * (a1 + a2 + a3)) * (1 / L);
        const double QA = r.PointShearA;
        r.PointLoadMoment1 = QA * a1;
        if (n >= 2) r.PointLoadMoment2 = QA * (a1 + a2) - P1 * a2;
        if (n >= 3) r.PointLoadMoment3 = QA * (a1 + a2 + a3) - P1 * (a2 + a3) - P2 * a3;
        const double M1 = r.PointLoadMoment1, M2 = r.PointLoadMoment2, M3 = r.PointLoadMoment3;
        // The largest load-point moment governs, the earliest load winning a tie.
        if (n == 1)
            r.GoverningPoint = 1;
        else if (n == 2)
            r.GoverningPoint = M1 >= M2 ? 1 : 2;
        else
            r.GoverningPoint = (M1 >= M2 && M1 >= M3) ? 1 : (M2 >= M3 ? 2 : 3);
        r.PointMomentC = r.GoverningPoint == 1 ? M1 : r.GoverningPoint == 2 ? M2 : M3;
        r.PointMomentMax = r.PointMomentC;
        r.PointShearMax = r.PointShearA >= r.PointShearB ? r.PointShearA : r.PointShearB;
    } else {
        // Any case reaching here is a cantilever, fixed-pinned point loads being refused, so the
        // fixed-end shear is the sum of the loads and the moment each load times its x.
        r.PointShearA = P1 + P2 + P3;
        r.PointMomentA = P1 * a1 + P2 * (a1 + a2) + P3 * (a1 + a2 + a3);
        r.PointMomentMax = r.PointMomentA;
        r.PointShearMax = r.PointShearA;
    }
    StressChecks(in, r.PointMomentMax, r.PointShearMax, r);

    if (in.type == BeamType::Simple) {
        if (n == 1) {
            // One load: b is the shorter part and P is taken in N; base = L² − b² in cm², and a
            // negative base sends the case to the LoadPosition fault.
            const double b = a1 <= a2 ? a1 : a2;
            const double base = std::pow(L * 100, 2) - std::pow(b * 100, 2);
            if (base < 0) return false;
            r.PointShorterPart = b;
            r.PointDeflection =
                (P1 * 1e3) * (b * 100) * std::pow(base, 1.5) / (9 * std::sqrt(3.0) * EI * (L * 100));
        } else {
            // Two or three loads: each is weighted by sin(πx/L) into an equivalent central load RE
            // in N, and RE·L³/(48EI) stands for the deflection; a load at mid-span counts in full,
            // one at a quarter span by about 0.707.
            double re = 0;
            for (int i = 0; i < n; ++i) {
                r.PointSine[i] = std::sin(calc::kPi * (x[i] * 100) / (L * 100));
                re += (g.P[i] * 1e3) * r.PointSine[i];
            }
            r.EquivalentCentralLoad = re;
            r.PointDeflection = re * std::pow(L * 100, 3) / (48 * EI);
        }
    } else {
        // Distance of each load to the free end.
        const double b[3] = {n == 1 ? a2 : n == 2 ? a2 + a3 : a2 + a3 + a4, n == 2 ? a3 : a3 + a4, a4};
        double d = 0;
        for (int i = 0; i < n; ++i) {
            // P·x²·(2x + 3b)/(6EI): a load at the fixed end (x = 0) adds nothing.
            if (x[i] == 0) continue;
            // Written as Px³/(3EI)·(1 + 3b/(2x)), equal to the form above but dividing by x, hence
            // the skip.
            d += (g.P[i] * 1e3) * std::pow(x[i] * 100, 3) / (3 * EI) * (1 + 3 * (b[i] * 100) / (2 * (x[i] * 100)));
        }
        r.PointDeflection = d;
    }
    r.BeamDeflection = r.PointDeflection;
    Bolts(in, r.PointShearMax, r);
    return true;
}

// Keisan_hTP1, on the two analyses just run.
void Combined(const BeamInputs& in, BeamResults& r) {
    if (in.type == BeamType::Simple) {
        // Both analyses have already filled r. The simple beam's uniform shear is the same at both
        // ends, so UniformShearA is added to either reaction.
        r.CombinedShearA = r.UniformShearA + r.PointShearA;
        r.CombinedShearB = r.UniformShearA + r.PointShearB;
        r.CombinedMomentC = r.UniformMomentC + r.PointMomentC;
        r.CombinedMomentMax = r.CombinedMomentC;
        r.CombinedShearMax = r.CombinedShearA >= r.CombinedShearB ? r.CombinedShearA : r.CombinedShearB;
    } else {
        r.CombinedShearA = r.UniformShearA + r.PointShearA;
        r.CombinedMomentA = r.UniformMomentA + r.PointMomentA;
        r.CombinedMomentMax = r.CombinedMomentA;
        r.CombinedShearMax = r.CombinedShearA;
    }
    StressChecks(in, r.CombinedMomentMax, r.CombinedShearMax, r);
    // Deflections add, and RE is copied into the combined result.
    r.CombinedCentralLoad = r.EquivalentCentralLoad;
    r.BeamDeflection = r.UniformDeflection + r.PointDeflection;
    Bolts(in, r.CombinedShearMax, r);
}

}  // namespace

// Uniform alone gives L, point or combined the longest in-use spacing. i is kept only if it is at
// least every other spacing, so a later equal one overwrites lb: spacings 2, 3, 1 with a4 = 0 give
// Lb = 3, and all zeros give 0, the Spacing fault.
double BeamBucklingLength(const BeamInputs& in) {
    if (in.load == BeamLoad::Uniform) return in.BeamSpan;
    if (in.load == BeamLoad::None) return 0;
    const PointGeometry g = PointsInUse(in);
    double lb = 0;
    for (int i = 0; i < 4; ++i) {
        bool longest = true;
        for (int j = 0; j < 4; ++j)
            if (j != i && !(g.a[i] >= g.a[j])) longest = false;
        if (longest) lb = g.a[i];
    }
    return lb;
}

// The choice and span checks come before any division, Lb before SectionStep reads it, and the
// section check after SectionStep has formed Af and Aw. The last guard fails the case when a
// printed value is not printable or n reaches calc::kMostBolts.
BeamResults AnalyseBeam(const BeamInputs& in) {
    if (in.type == BeamType::None) return Fail(BeamFault::NoBeamType);
    if (in.load == BeamLoad::None) return Fail(BeamFault::NoLoadType);
    if (in.load != BeamLoad::Uniform && in.pointCount < 1) return Fail(BeamFault::NoPointCount);
    if (in.term == BeamTerm::None) return Fail(BeamFault::NoTerm);
    if (!(in.BeamSpan > 0)) return Fail(BeamFault::Span);
    // The fixed-pinned beam has formulas for a uniform load only.
    if (in.type == BeamType::FixedPinned && in.load != BeamLoad::Uniform) return Fail(BeamFault::NotComputable);

    BeamResults r;
    r.BucklingLength = BeamBucklingLength(in);
    if (!(r.BucklingLength > 0)) return Fail(BeamFault::Spacing);
    SectionStep(in, r);
    if (!(in.SectionIx > 0 && in.SectionZx > 0 && in.SectionDepth > 0 && r.SectionFlangeArea > 0 &&
          r.SectionShearArea > 0))
        return Fail(BeamFault::Section);

    // Uniform runs for uniform and combined loads, Point for point and combined, and Combined
    // last, on what both left.
    if (in.load != BeamLoad::Point) Uniform(in, r);
    if (in.load != BeamLoad::Uniform && !Point(in, r)) return Fail(BeamFault::LoadPosition);
    if (in.load == BeamLoad::Combined) Combined(in, r);

    // The limit comes from the span in cm, 600 for L = 6, and this divisor.
    r.DeflectionDivisor = in.type == BeamType::Cantilever ? 250 : 300;
    r.DeflectionLimit = calc::CheckDeflection(r.BeamDeflection, in.BeamSpan * 100, r.DeflectionDivisor).limit;
    if (!calc::AllPrintable({r.BucklingBendingStress, r.AllowableBendingStress, r.BendingStress, r.BendingRatio, r.ShearStress, r.ShearRatio,
                 r.BeamDeflection, r.BoltRatio, r.UniformMomentMax, r.PointMomentMax, r.CombinedMomentMax,
                 r.EquivalentCentralLoad, r.SectionShearArea, r.SectionFlangeArea}) ||
        !(r.BoltRatio < calc::kMostBolts))
        return Fail(BeamFault::NotFinite);
    r.valid = true;
    r.fault = BeamFault::None;
    return r;
}
