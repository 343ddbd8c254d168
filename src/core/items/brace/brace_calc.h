#pragma once
// Horizontal brace calculation: one brace case from its inputs to its
// results. Plain C++; the form (Keisan_H1), the recalculation of stored cases
// (Keisan_P1) and the sheet all go through CalculateBrace.
//
// Units: P in kN, L1 and L2 in m, the weld size a in mm and its length Lw in
// cm, areas in cm2; forces in kN, stresses in kN/cm2.

#include "items/framework/calc_kit.h"

enum class BraceMaterial { None, RoundBar, FlatBar, Angle };
enum class BraceBolt { None, HighStrength, Ordinary };

// The first option that is on wins, in the order the calculation tests them.
BraceMaterial BraceMaterialFromOptions(bool optS, bool optT, bool optY);
BraceBolt BraceBoltFromOptions(bool optB1, bool optB2);

inline constexpr double BraceFtRoundBar = 18.0;    // allowable tension, round bar (kN/cm2)
inline constexpr double BraceFtFlat = 23.5;        // flat bar and angle
inline constexpr double BraceFsoHighStrength = 22.5;  // allowable bolt shear (kN/cm2)
inline constexpr double BraceFsoOrdinary = 10.5;
inline constexpr double BraceFw = 13.5;            // allowable weld stress (kN/cm2)

double BraceFt(BraceMaterial material);  // 0 without a material
double BraceFso(BraceBolt bolt);         // 0 without a bolt kind

struct BraceInputs {
    BraceMaterial material = BraceMaterial::None;
    BraceBolt bolt = BraceBolt::None;
    double BraceHorizontalForce = 0;  // P (kN)
    double BraceCount = 0;            // n
    double BraceLongSide = 0;         // L1 (m)
    double BraceShortSide = 0;        // L2 (m), the side along which P acts
    double BraceWeldSize = 0;         // a (mm), round bars only
    double BraceWeldLength = 0;       // Lw (cm), round bars only
    double SectionArea = 0;           // A (cm2)
    double BoltArea = 0;              // Ano (cm2)
};

// Why a case was not calculated in full; None when it was.
enum class BraceFault {
    None,
    Count,        // n not above 0
    Negative,     // P or L1 below 0: a negative tension would read O.K
    ShortSide,    // L2 not above 0
    NoMaterial,
    Area,         // A not above 0
    BoltArea,     // Ano not above 0 where the net area or the bolt count needs it
    NetArea,      // the bolt hole leaves no net section
    WeldSize,     // a not above 0 (round bar)
    WeldLength,   // Lw not above 0 (round bar)
    NotFinite
};

struct BraceResults {
    // valid: every check the case asks for was computed; only then has it
    // verdicts. The forces N, L and T are computed whenever n and L2 allow.
    bool valid = false;
    BraceFault fault = BraceFault::Count;
    BraceMaterial material = BraceMaterial::None;
    BraceBolt bolt = BraceBolt::None;
    bool hasBoltCount = false;  // a bolt kind was chosen
    bool hasWeld = false;       // a round bar

    double BraceForcePerBrace = 0;     // N = P/n (kN)
    double BraceLength = 0;            // L = √(L1²+L2²) (m)
    double BraceTension = 0;           // T = N·L/L2 (kN)
    double BraceNetArea = 0;           // An (cm2)
    double BraceAllowableTension = 0;  // Ta = An·ft (kN)
    double BraceTensionRatio = 0;      // T/Ta
    double BraceBoltCount = 0;         // T/(fso·Ano), not rounded
    double BraceWeldStress = 0;        // ρ = T/(0.1·a·Lw) (kN/cm2)

    // The verdicts, by the one rule on the values above: T/Ta against 1, ρ
    // against fw (a round bar's weld only).
    calc::Verdict TensionVerdict() const { return calc::RatioVerdict(BraceTensionRatio); }
    calc::Verdict WeldVerdict() const;
};

// Never divides by zero: a fault leaves valid false and the results it could
// not reach at 0.
BraceResults CalculateBrace(const BraceInputs& in);

// Bolts to fit: the count rounded up, an excess under 0.01 dropped.
int BraceBoltsRequired(double count);
// The weld passes up to and including fw.
inline bool BraceWeldOk(double rho) { return calc::VerdictOf(rho, BraceFw) == calc::Verdict::Ok; }
inline calc::Verdict BraceResults::WeldVerdict() const {
    return hasWeld ? calc::VerdictOf(BraceWeldStress, BraceFw) : calc::Verdict::None;
}
