#pragma once
// Stud calculation: one wall stud under the axial load of its wall strip and
// its own weight, with wind bending, flexural buckling and lateral buckling.
// Plain C++; the form (Keisan_H1), the recalculation of stored cases
// (Keisan_P1) and the sheet all go through CalculateStud.
//
// Units: H, Lk and B in m, G and W in N/m2, hG in N/m, section values in cm,
// cm2, cm3, cm4; N and Q in N, w in N/m, M in Nm, fc in N/cm2, fb in kN/cm2,
// δ in cm.

#include "items/framework/calc_kit.h"

// The five section families of the form, in the order their options are
// tested. Open sections buckle laterally; closed ones take fb = 15.6.
enum class StudFamily { None, HSection, SquareTube, LippedChannel, TwoChannelsI, TwoChannelsBox };

StudFamily StudFamilyFromOptions(bool h, bool k1, bool rm, bool rm1, bool rm2);
bool IsClosedStudFamily(StudFamily family);

struct StudInputs {
    StudFamily family = StudFamily::None;

    double StudHeight = 0;          // H (m): span of M, Q and the deflection limit
    double StudBucklingLength = 0;  // Lk (m): slenderness, fb and δ
    double StudTributaryWidth = 0;  // B (m)
    double StudDeadLoad = 0;        // G (N/m2), wall without the stud
    double StudSelfWeight = 0;      // hG (N/m)
    double StudWindPressure = 0;    // W (N/m2)
    double StudDeflectionLimitRow = -1;  // row of the limit list (cbo2); -1 none

    double SectionArea = 0;             // A (cm2)
    double SectionIx = 0;               // cm4
    double SectionRadiusX = 0;          // ix (cm)
    double SectionRadiusY = 0;          // iy (cm)
    double SectionZx = 0;               // cm3
    double SectionDepth = 0;            // Hs (cm)
    double SectionWidth = 0;            // Bs (cm)
    double SectionLip = 0;              // C (cm)
    double SectionWebThickness = 0;     // t1 (cm)
    double SectionFlangeThickness = 0;  // t2 (cm)
};

// Why a case was not calculated; None when it was.
enum class StudFault {
    None,
    NoFamily,
    NegativeInput,   // H, B, G, hG or W below 0
    BucklingLength,  // Lk not above 0
    Area,
    Ix,
    RadiusX,
    RadiusY,
    Zx,
    Depth,       // open families: fb divides by Hs
    FlangeArea,  // open families: fb would be 0
    NotFinite    // an input or a result is not a finite number
};

struct StudResults {
    bool valid = false;
    StudFault fault = StudFault::NoFamily;

    double StudAxialForce = 0;                  // N (N)
    double StudWindLineLoad = 0;                // w (N/m)
    double StudMoment = 0;                      // M (Nm)
    double StudShear = 0;                       // Q (N)
    double StudSlendernessX = 0;                // λx
    double StudSlendernessY = 0;                // λy
    double StudSlenderness = 0;                 // λ, the larger
    double StudAllowableCompressiveStress = 0;  // fc (N/cm2)
    double StudAllowableBendingStress = 0;      // fb (kN/cm2), at most 15.6
    double StudCombinedRatio = 0;               // σc/fc + σb/fb
    double StudDeflection = 0;                  // δ (cm)
    calc::DeflectionCheck StudDeflectionCheck;  // δ against H/n (cm); no limit without a limit row

    // Open families: Af (cm2) and fb before the cap, for the slot and the
    // sheet; 0 and not computed for the closed ones.
    bool flangeAreaComputed = false;
    double SectionFlangeArea = 0;
    double StudBendingStressUncapped = 0;  // fb0 (kN/cm2)

    // The ratio verdict, by the one rule on the values above: the combined
    // ratio against 1 (the deflection check is the one above); and whether
    // fb0 was capped.
    calc::Verdict CombinedVerdict() const { return calc::RatioVerdict(StudCombinedRatio); }
    bool FbCapped() const { return calc::CapFb(StudBendingStressUncapped).capped; }
};

// Never divides by zero: a missing family, a negative length or load, Lk not
// above 0 or a divisor of the family that is not above 0 gives valid = false,
// the fault, and zero results.
StudResults CalculateStud(const StudInputs& in);
