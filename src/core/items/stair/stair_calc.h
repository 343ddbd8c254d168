#pragma once
// Stair stringer calculation: one case from its inputs to its results. Plain
// C++; the form (Keisan_H1), the recalculation of stored cases (Keisan_P1)
// and the sheet all go through CalculateStair.
//
// Units: loads in N/m2, lengths in m, plate sizes in mm; line loads kN/m,
// moments kNm, forces kN, section values cm3 and cm4, stresses kN/cm2,
// deflections cm.

#include "items/framework/calc_kit.h"

// The snow choice as the two options and the heavy-snow tick give it.
enum class StairSnow { NoChoice, None, Snow, HeavySnow };

// opt_S1 wins over opt_S2; the heavy-snow tick counts only as 0 or 1.
StairSnow StairSnowFromOptions(bool noSnow, bool snow, double heavyTick);

inline constexpr int StairDeflectionDivisor = 300;  // L/300

struct StairInputs {
    StairSnow snow = StairSnow::NoChoice;
    double StairFloorLoad = 0;       // G+P (N/m2)
    double StairSnowLoad = 0;        // S (N/m2); read only with snow
    double StairLengthL1 = 0;        // lower landing (m), 0 when none
    double StairLengthL2 = 0;        // horizontal run of the flight (m)
    double StairLengthL3 = 0;        // upper landing (m), 0 when none
    double StairWidth = 0;           // B (m); one stringer carries B/2
    double StairHeight = 0;          // H (m)
    double StairPlateThickness = 0;  // t (mm)
    double StairPlateDepth = 0;      // h (mm)
};

enum class StairFault {
    None,
    NoSnowChoice,
    Negative,         // a load, length or width below 0
    PlateThickness,   // t not above 0
    PlateDepth,       // h not above 0
    NotFinite,        // an input or a result is not a finite number
};

struct StairResults {
    bool valid = false;
    StairFault fault = StairFault::NoSnowChoice;
    bool longTerm = true;  // w is w1 (fb 15.6, fso 15.0); else w2 (23.5, 22.5)

    double StairLoadLong = 0;       // w1 (kN/m)
    double StairLoadSnow = 0;       // w2 (kN/m), with snow only
    double StairLoadDesign = 0;     // w (kN/m)
    double StairTotalLength = 0;    // L (m)
    double StairPlateModulus = 0;   // Z (cm3)
    double StairPlateInertia = 0;   // I (cm4)
    double StairMoment = 0;         // M (kNm)
    double StairShear = 0;          // Q (kN)
    double StairBendingStress = 0;  // σb (kN/cm2)
    double StairBendingRatio = 0;   // σb/fb
    double StairDeflection = 0;     // δ (cm)
    double StairBoltCount = 0;      // n, unrounded

    double fb() const;   // allowable bending stress of the governing load (kN/cm2)
    double fso() const;  // allowable shear stress of the bolts (kN/cm2)
    // The verdicts, by the one rule on the values above: σb/fb against 1, δ
    // against L/300.
    calc::Verdict BendingVerdict() const { return calc::RatioVerdict(StairBendingRatio); }
    calc::DeflectionCheck Deflection() const {
        return calc::CheckDeflection(StairDeflection, 100.0 * StairTotalLength, StairDeflectionDivisor);
    }
    double DeflectionLimit() const { return Deflection().limit; }  // L/300 in cm
    bool BendingOk() const { return BendingVerdict() == calc::Verdict::Ok; }
    bool DeflectionOk() const { return Deflection().verdict == calc::Verdict::Ok; }
    int BoltsRequired() const;  // whole part of n plus one, also for a whole n
};

// Never divides by zero: no snow choice, a negative input or a plate size not
// above 0 gives valid = false, the fault and zero results.
StairResults CalculateStair(const StairInputs& in);
