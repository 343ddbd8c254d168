#pragma once
// Purlin calculation: one purlin case from its inputs to its results. Plain C++;
// the form (Keisan_H1), the recalculation of stored cases (Keisan_P1) and both
// sheet pages all go through CalculatePurlin, so screen and paper cannot disagree.
//
// Units: L1, L2 and B in m, G+P, S, W1, W2, W3 in N/m2, section values in cm,
// cm2, cm3, cm4; line loads N/m, moments Nm, forces N, stresses N/cm2,
// deflections cm. x is the strong axis (normal to the roof), y the weak axis.
//
// Load combinations as the sheet numbers them: ① long term, ② snow, ③ and ④
// the two wind cases, ⑤ the eaves wind case.

#include "items/framework/calc_kit.h"
#include "items/framework/load_cases.h"
#include "items/framework/member_options.h"

enum class PurlinSlopeMode { None, Ratio /* "A/10" */, Degrees /* "角度" */ };
using PurlinSupport = SpanSupport;
using PurlinFamily = MemberFamily;
using PurlinGoverning = LoadGoverning;

// The first option that is on wins, in the order the calculation tests them.
PurlinSlopeMode PurlinSlopeModeFromOptions(bool optA, bool optB);
inline PurlinSupport PurlinSupportFromOptions(bool opt1, bool opt2, bool opt3) {
    return SupportFromOptions(opt1, opt2, opt3);
}
// Arguments in record order (fields 19..24); priority rm, m, k1, k2, y1, y2.
inline PurlinFamily PurlinFamilyFromOptions(bool rm, bool y1, bool y2, bool m, bool k1, bool k2) {
    return FamilyFromOptions(rm, y1, y2, m, k1, k2);
}

// Light secondary members: long-term allowables when ① governs, else short-term.
inline constexpr double PurlinFbLongTerm = 15600.0;   // N/cm2
inline constexpr double PurlinFsLongTerm = 9000.0;    // N/cm2
inline constexpr double PurlinFbShortTerm = 23500.0;  // N/cm2
inline constexpr double PurlinFsShortTerm = 13500.0;  // N/cm2

struct PurlinInputs {
    PurlinSlopeMode slopeMode = PurlinSlopeMode::None;  // opt_A / opt_B, fields 14 / 15
    PurlinSupport support = PurlinSupport::None;        // opt1..opt3, fields 16..18
    PurlinFamily family = PurlinFamily::None;           // fields 19..24
    bool eaves = false;      // eaves check "する" (opt_ny, field 12)
    bool heavySnow = false;  // "多雪区域": chk_yuki / field 29 equal to 1

    double PurlinSpan = 0;              // L1 (m)
    double PurlinEavesLength = 0;       // L2 (m)
    double PurlinPitch = 0;             // B along the slope (m)
    double PurlinSlopeValue = 0;        // A: rise per 10, or degrees
    double PurlinRoofLoad = 0;          // G+P (N/m2, horizontal projection)
    double PurlinSnowLoad = 0;          // S (N/m2)
    double PurlinWindPressure = 0;      // W1 (N/m2, positive, added)
    double PurlinWindSuction = 0;       // W2 (N/m2, positive, subtracted)
    double PurlinEavesWindSuction = 0;  // W3 (N/m2, positive, subtracted)
    double PurlinDeflectionLimitRow = -1;  // row of the limit list (cbo2, field 26); -1 none

    double SectionIx = 0;               // cm4 (field 37)
    double SectionIy = 0;               // cm4 (field 38)
    double SectionZx = 0;               // cm3 (field 39)
    double SectionZy = 0;               // cm3 (field 40)
    double SectionDepth = 0;            // H (cm, field 41)
    double SectionWidth = 0;            // B of the section (cm, field 42), not the pitch
    double SectionLip = 0;              // C (cm, field 43)
    double SectionWebThickness = 0;     // t1 (cm, field 44)
    double SectionFlangeThickness = 0;  // t2 (cm, field 45)
    // Shear areas already held by the slot or the record (fields 46, 47); a case
    // without a family works with these.
    double SectionShearAreaX = 0;  // Awx (cm2)
    double SectionShearAreaY = 0;  // Awy (cm2)
};

// Why a case was not calculated; None when it was.
enum class PurlinFault {
    None,
    NoSlopeMode,
    NoSupport,
    Zx,          // a divisor not above 0 (checked in this order)
    Zy,
    ShearAreaX,  // as computed for the family, or as given without one
    ShearAreaY,
    Ix,
    Iy,
    NotFinite    // an input or a result is not a finite number
};

struct PurlinResults {
    bool valid = false;
    PurlinFault fault = PurlinFault::NoSlopeMode;

    // Slope.
    double PurlinSlopeRadians = 0;     // arctan(A/10), "A/10" mode only
    double PurlinSlopeAngle = 0;       // θ (degrees)
    double PurlinSlopeCos = 0;         // cos θ
    double PurlinSlopeSin = 0;         // sin θ
    double PurlinPitchHorizontal = 0;  // B·cos θ (m)

    // Combinations ① to ⑤.
    double PurlinLoad1 = 0, PurlinLoad1X = 0, PurlinLoad1Y = 0;  // ① w, wx, wy
    double PurlinLoad2 = 0, PurlinLoad2X = 0, PurlinLoad2Y = 0;  // ② w, wx, wy
    double PurlinLoad3X = 0;     // ③ wx, signed
    double PurlinLoad4X = 0;     // ④ wx, signed
    double PurlinWindLoadY = 0;  // wy of the wind cases
    double PurlinLoad5X = 0;     // ⑤ wx (eaves check on only)
    double PurlinLoad5Y = 0;     // ⑤ wy

    // Heavy-snow candidates (heavy-snow region only; eaves ones with the eaves check on).
    double PurlinWindPressureXNoSnow = 0, PurlinWindSuctionXNoSnow = 0, PurlinWindYNoSnow = 0;
    double PurlinWindPressureXSnow = 0, PurlinWindSuctionXSnow = 0, PurlinWindYSnow = 0;
    double PurlinEavesXNoSnow = 0, PurlinEavesYNoSnow = 0;
    double PurlinEavesXSnow = 0, PurlinEavesYSnow = 0;

    // Span: the combination that governs is SpanGoverning() below.
    double PurlinDesignLoadX = 0, PurlinDesignLoadY = 0;  // wx, wy (N/m)
    bool PurlinSpanLongTerm = false;    // wx equals ①x: long-term allowables
    double PurlinAllowableBending = 0;  // fb: 15600 long term, else 23500
    double PurlinAllowableShear = 0;    // fs: 9000 long term, else 13500
    double PurlinMomentX = 0, PurlinMomentY = 0;
    double PurlinShearX = 0, PurlinShearY = 0;
    double PurlinBendingStressX = 0, PurlinBendingStressY = 0;
    double PurlinBendingRatioX = 0, PurlinBendingRatioY = 0;
    double PurlinShearStressX = 0, PurlinShearStressY = 0;
    double PurlinShearRatioX = 0, PurlinShearRatioY = 0;
    double PurlinDeflectionX = 0, PurlinDeflectionY = 0, PurlinDeflection = 0;
    calc::DeflectionCheck PurlinDeflectionCheck;  // δ against L1/n (cm); no limit without a limit row

    // Eaves cantilever (eaves check on only; otherwise all zero): the
    // combination that governs is EavesGoverning() below.
    double PurlinEavesDesignLoadX = 0, PurlinEavesDesignLoadY = 0;
    bool PurlinEavesLongTerm = false;  // the eaves wx equals ①x
    double PurlinEavesAllowableBending = 0, PurlinEavesAllowableShear = 0;
    double PurlinEavesMomentX = 0, PurlinEavesMomentY = 0;
    double PurlinEavesShearX = 0, PurlinEavesShearY = 0;
    double PurlinEavesBendingStressX = 0, PurlinEavesBendingStressY = 0;
    double PurlinEavesBendingRatioX = 0, PurlinEavesBendingRatioY = 0;
    double PurlinEavesShearStressX = 0, PurlinEavesShearStressY = 0;
    double PurlinEavesShearRatioX = 0, PurlinEavesShearRatioY = 0;
    double PurlinEavesDeflectionX = 0, PurlinEavesDeflectionY = 0, PurlinEavesDeflection = 0;
    calc::DeflectionCheck PurlinEavesDeflectionCheck;  // δ against L2/n: the first row checks L/250 too

    // Shear areas to write back to the slot (SectionShearAreaX/Y) or to record
    // fields 46 and 47: computed for the family, otherwise the given ones, so
    // writing them back always matches what was used.
    double SectionShearAreaX = 0;
    double SectionShearAreaY = 0;

    // The ratio verdicts, by the one rule on the values above: the ratio sums
    // against 1. The deflection checks are the ones above.
    calc::Verdict BendingVerdict() const { return calc::RatioVerdict(PurlinBendingRatioX + PurlinBendingRatioY); }
    calc::Verdict ShearVerdict() const { return calc::RatioVerdict(PurlinShearRatioX + PurlinShearRatioY); }
    calc::Verdict EavesBendingVerdict() const {
        return calc::RatioVerdict(PurlinEavesBendingRatioX + PurlinEavesBendingRatioY);
    }
    calc::Verdict EavesShearVerdict() const { return calc::RatioVerdict(PurlinEavesShearRatioX + PurlinEavesShearRatioY); }

    // The choices, made once from the combinations above: the calculation
    // takes its design loads by them and the sheet names them. The wind case
    // the span compares: ③ when |③| is at least |④|; the eaves: ③ against ⑤.
    bool SpanWindFromLoad3() const { return calc::AtLeastAsLarge(PurlinLoad3X, PurlinLoad4X); }
    bool EavesWindFromLoad3() const { return calc::AtLeastAsLarge(PurlinLoad3X, PurlinLoad5X); }
    LoadGoverning SpanGoverning() const {
        return GoverningLoad(PurlinLoad1X, PurlinLoad2X, SpanWindFromLoad3() ? PurlinLoad3X : PurlinLoad4X);
    }
    LoadGoverning EavesGoverning() const {
        return GoverningLoad(PurlinLoad1X, PurlinLoad2X, EavesWindFromLoad3() ? PurlinLoad3X : PurlinLoad5X);
    }
    // Heavy-snow region: each wind line takes its candidate without snow
    // when its magnitude is at least the one with 0.35 S.
    bool PressureWithoutSnow() const { return calc::AtLeastAsLarge(PurlinWindPressureXNoSnow, PurlinWindPressureXSnow); }
    bool SuctionWithoutSnow() const { return calc::AtLeastAsLarge(PurlinWindSuctionXNoSnow, PurlinWindSuctionXSnow); }
    bool EavesWithoutSnow() const { return calc::AtLeastAsLarge(PurlinEavesXNoSnow, PurlinEavesXSnow); }
};

// Never divides by zero: a missing slope mode or support, a non-finite input or
// a section divisor (Zx, Zy, Awx, Awy, Ix, Iy) not above 0 gives valid = false,
// the fault, and zero results (shear areas echo the given ones).
PurlinResults CalculatePurlin(const PurlinInputs& in);
