#pragma once
// Wind beam calculation: one case from its inputs to its results. Plain C++;
// the form (Keisan_H1), the recalculation of stored cases (Keisan_P1) and the
// sheet all go through CalculateWindBeam, so screen and paper cannot disagree.
//
// A wind beam spans L between columns, bent about X by the wind on its wall
// strip (H1 above, H2 below) and about Y by the wall's weight and its own.
// Units: L, Lb, H1, H2 in m; G1, G2, W in N/m2; tG in N/m; section values in
// cm, cm2, cm3, cm4; line loads N/m, moments Nm, forces N, stresses N/cm2
// except fb (kN/cm2), deflections cm.

#include "items/framework/calc_kit.h"

inline constexpr double WindBeamFbyLong = 15600.0;   // N/cm2, weak axis, long term
inline constexpr double WindBeamFsLong = 9000.0;     // N/cm2
inline constexpr double WindBeamFbyShort = 23400.0;  // 1.5 × 15600
inline constexpr double WindBeamFsShort = 13500.0;   // 1.5 × 9000

struct WindBeamInputs {
    // An H-section or channel family is chosen: Af, Awx and Awy come from
    // the section's H, B, t1 and t2. Without one, the given areas are used.
    bool familyChosen = false;

    double WindBeamLength = 0;                // L (m)
    double WindBeamUnbracedLength = 0;        // Lb (m)
    double WindBeamTributaryHeightUpper = 0;  // H1 (m)
    double WindBeamTributaryHeightLower = 0;  // H2 (m)
    double WindBeamWallDeadLoadUpper = 0;     // G1 (N/m2)
    double WindBeamWallDeadLoadLower = 0;     // G2 (N/m2)
    double WindBeamSelfWeight = 0;            // tG (N/m)
    double WindBeamWindPressure = 0;          // W (N/m2)
    double WindBeamDeflectionLimitRow = -1;  // row of the limit list (cbo2); -1 none

    double SectionIx = 0;               // cm4
    double SectionIy = 0;               // cm4
    double SectionZx = 0;               // cm3
    double SectionZy = 0;               // cm3
    double SectionDepth = 0;            // H (cm)
    double SectionWidth = 0;            // B (cm)
    double SectionWebThickness = 0;     // t1 (cm)
    double SectionFlangeThickness = 0;  // t2 (cm)
    double SectionFlangeArea = 0;       // Af (cm2), used without a family
    double SectionShearAreaX = 0;       // Awx (cm2), used without a family
    double SectionShearAreaY = 0;       // Awy (cm2), used without a family
};

// Why a case was not calculated; None when it was.
enum class WindBeamFault {
    None,
    UnbracedLength,  // Lb not above 0
    Depth,           // H
    FlangeArea,      // Af, which fb is proportional to
    Zx,
    Zy,
    ShearAreaX,
    ShearAreaY,
    Ix,
    Iy,
    NotFinite  // an input or a result is not a finite number
};

struct WindBeamResults {
    bool valid = false;
    WindBeamFault fault = WindBeamFault::None;

    double WindBeamLoadX = 0;    // wx (N/m)
    double WindBeamLoadY = 0;    // wy (N/m)
    double WindBeamMomentX = 0;  // Mx (Nm)
    double WindBeamMomentY = 0;  // My (Nm)
    double WindBeamShearX = 0;   // Qx (N)
    double WindBeamShearY = 0;   // Qy (N)
    // fb before and after the cap of 15.6 (kN/cm2); the sheet shows both.
    double WindBeamBucklingStress = 0;
    double WindBeamAllowableBendingStress = 0;
    double WindBeamBendingStressX = 0;  // σbx (N/cm2)
    double WindBeamBendingStressY = 0;  // σby
    double WindBeamShearStressX = 0;    // τx
    double WindBeamShearStressY = 0;    // τy
    double WindBeamBendingRatioLong = 0;
    double WindBeamShearRatioLong = 0;
    double WindBeamBendingRatioShort = 0;
    double WindBeamShearRatioShort = 0;
    double WindBeamDeflectionX = 0;  // δx (cm)
    double WindBeamDeflectionY = 0;  // δy
    double WindBeamDeflection = 0;   // δ
    calc::DeflectionCheck WindBeamDeflectionCheck;  // δ against L/n (cm); no limit without a limit row

    // The areas used: computed with a family, else the given ones, so
    // writing them back to the slot or the record always matches.
    double SectionFlangeArea = 0;
    double SectionShearAreaX = 0;
    double SectionShearAreaY = 0;

    // The ratio verdicts, by the one rule on the values above: each ratio
    // against 1 (the screen's weigh both terms; the deflection check is the
    // one above); and whether fb was capped.
    calc::Verdict BendingVerdictLong() const { return calc::RatioVerdict(WindBeamBendingRatioLong); }
    calc::Verdict BendingVerdictShort() const { return calc::RatioVerdict(WindBeamBendingRatioShort); }
    calc::Verdict ShearVerdictLong() const { return calc::RatioVerdict(WindBeamShearRatioLong); }
    calc::Verdict ShearVerdictShort() const { return calc::RatioVerdict(WindBeamShearRatioShort); }
    calc::Verdict BendingVerdict() const { return calc::AllPass({BendingVerdictLong(), BendingVerdictShort()}); }
    calc::Verdict ShearVerdict() const { return calc::AllPass({ShearVerdictLong(), ShearVerdictShort()}); }
    bool FbCapped() const { return calc::CapFb(WindBeamBucklingStress).capped; }
};

// The short-term check governs only when its bending ratio is the larger;
// a tie goes to the long term.
inline bool WindBeamShortTermGoverns(const WindBeamResults& r) {
    return r.WindBeamBendingRatioLong < r.WindBeamBendingRatioShort;
}

// Never divides by zero: Lb, H, Af or a section divisor that is not above 0
// gives valid = false, the fault, and zero results (the areas are still
// those the case would use).
WindBeamResults CalculateWindBeam(const WindBeamInputs& in);
