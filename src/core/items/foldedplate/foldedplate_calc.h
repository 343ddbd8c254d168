#pragma once
// Folded-plate roofing calculation: one case per 1 m width of roof, from its
// inputs to its results. Plain C++; the form (Keisan_H1), the recalculation
// of stored cases (Keisan_P1) and the sheet all go through
// CalculateFoldedPlate, so screen and paper cannot disagree.
//
// Units: L1, L2 in m, G+P, S, W1, W2, W3 in N/m2 (W1, W2, W3 typed as
// magnitudes), section values per 1 m width in cm3 and cm4; line loads N/m,
// moments Nm, stresses N/cm2, deflections cm.
//
// Load combinations as the sheet numbers them: ① long term, ② snow, ③ and ④
// the two wind combinations of the span, ⑤ the wind combination of the eaves.

#include "items/framework/calc_kit.h"
#include "items/framework/load_cases.h"
#include "items/framework/member_options.h"

inline constexpr double FoldedPlateFbLongTerm = 15600.0;   // N/cm2
inline constexpr double FoldedPlateFbShortTerm = 23500.0;  // N/cm2
inline constexpr int FoldedPlateDeflectionDivisor = 300;       // span: L1/300
inline constexpr int FoldedPlateEavesDeflectionDivisor = 200;  // eaves: L2/200

struct FoldedPlateInputs {
    SpanSupport support = SpanSupport::None;  // opt1..opt3, fields 12..14
    bool eaves = false;      // eaves check "する" (opt_ny, field 10)
    bool heavySnow = false;  // "多雪区域": chk_yuki / field 24 equal to 1

    double FoldedPlateSpan = 0;           // L1 (m)
    double FoldedPlateEavesLength = 0;    // L2 (m)
    double FoldedPlateRoofLoad = 0;       // G+P (N/m2)
    double FoldedPlateSnowLoad = 0;       // S (N/m2)
    double FoldedPlateWindPressure = 0;   // W1 (N/m2, added)
    double FoldedPlateWindSuction = 0;    // W2 (N/m2, subtracted)
    double FoldedPlateEavesWind = 0;      // W3 (N/m2, subtracted)
    double FoldedPlateIxPositive = 0;     // Ix+ (cm4 per m)
    double FoldedPlateZxPositive = 0;     // Zx+ (cm3 per m)
    double FoldedPlateIxNegative = 0;     // Ix- (cm4 per m)
    double FoldedPlateZxNegative = 0;     // Zx- (cm3 per m)
};

// Why a case was not calculated; None when it was.
enum class FoldedPlateFault { None, NoSupport, IxPositive, ZxPositive, IxNegative, ZxNegative, NotFinite };

// Which combination gives the design load, and what follows from it.
struct FoldedPlateDecision {
    LoadGoverning governing = LoadGoverning::None;
    bool windFirst = false;         // the wind compared is ③ (|③| at least the other's)
    bool negativeSection = false;   // a wind combination governs with a negative value: Ix-, Zx-
    double allowable = 0;           // fb: 15600 when ① governs, else 23500
};

struct FoldedPlateResults {
    bool valid = false;
    FoldedPlateFault fault = FoldedPlateFault::NoSupport;

    double FoldedPlateLoadLong = 0;        // ①
    double FoldedPlateLoadSnow = 0;        // ②
    double FoldedPlateLoadWindFirst = 0;   // ③, signed (heavy snow: the wind without snow)
    double FoldedPlateLoadWindSecond = 0;  // ④, signed (heavy snow: the wind with 0.35 S)
    double FoldedPlateEavesLoadWind = 0;   // ⑤, signed (eaves check on only)

    // Heavy-snow candidates (the eaves ones with the eaves check on only).
    double FoldedPlateLoadWindPressureNoSnow = 0;  // (G+P) + W1
    double FoldedPlateLoadWindSuctionNoSnow = 0;   // (G+P) - W2
    double FoldedPlateEavesLoadNoSnow = 0;         // (G+P) - W3
    double FoldedPlateLoadWindPressureSnow = 0;    // (G+P) + 0.35 S + W1
    double FoldedPlateLoadWindSuctionSnow = 0;     // (G+P) + 0.35 S - W2
    double FoldedPlateEavesLoadSnow = 0;           // (G+P) + 0.35 S - W3

    FoldedPlateDecision span;
    double FoldedPlateLoadDesign = 0;     // w (N/m)
    double FoldedPlateMoment = 0;         // M (Nm)
    double FoldedPlateBendingStress = 0;  // σb (N/cm2)
    double FoldedPlateBendingRatio = 0;   // σb/fb
    double FoldedPlateDeflection = 0;     // δ (cm)
    calc::DeflectionCheck FoldedPlateDeflectionCheck;  // δ against L1/300 (cm)

    FoldedPlateDecision eavesDecision;    // eaves check on only
    double FoldedPlateEavesLoadDesign = 0;
    double FoldedPlateEavesMoment = 0;
    double FoldedPlateEavesBendingStress = 0;
    double FoldedPlateEavesBendingRatio = 0;
    double FoldedPlateEavesDeflection = 0;
    calc::DeflectionCheck FoldedPlateEavesDeflectionCheck;  // δ against L2/200 (cm)

    // The ratio verdicts, by the one rule on the values above: each ratio
    // against 1. The deflection checks are the ones above.
    calc::Verdict BendingVerdict() const { return calc::RatioVerdict(FoldedPlateBendingRatio); }
    calc::Verdict EavesBendingVerdict() const { return calc::RatioVerdict(FoldedPlateEavesBendingRatio); }
};

// Never divides by zero: a missing support, a non-finite input or a section
// value not above 0 gives valid = false, the fault and zero results.
FoldedPlateResults CalculateFoldedPlate(const FoldedPlateInputs& in);
