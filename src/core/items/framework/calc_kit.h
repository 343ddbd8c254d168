#pragma once
// Small pieces the member calculations share. Plain C++, no Qt.
#include <cmath>
#include <initializer_list>

namespace calc {

// The program's π, kept to the digits stored cases were calculated with.
inline constexpr double kPi = 3.14159;

// The cap on the allowable bending stress of lateral buckling (kN/cm2): a
// larger fb is printed with "---> 15600N/cm2" and taken as this.
inline constexpr double kFbCap = 15.6;

// An allowable bending stress before and after the cap.
struct CappedFb {
    double uncapped = 0;  // kN/cm2
    double value = 0;     // the one used: at most kFbCap
    bool capped = false;  // uncapped lay above kFbCap
};
inline CappedFb CapFb(double fb) { return {fb, fb > kFbCap ? kFbCap : fb, fb > kFbCap}; }

// A check's outcome. None when the value compares neither way with its limit
// (not a number), or when there is no limit to compare with.
enum class Verdict { None, Ok, Ng };

// The one verdict rule: the unrounded value against its limit, O.K up to and
// at the limit, NG above it. A ratio's limit is 1, so 1.0004 shows "1.000"
// and NG.
inline Verdict VerdictOf(double value, double limit) {
    if (value <= limit) return Verdict::Ok;
    if (value > limit) return Verdict::Ng;
    return Verdict::None;
}
inline Verdict RatioVerdict(double ratio) { return VerdictOf(ratio, 1.0); }
// A check of several ratios passes when each passes.
inline Verdict AllPass(std::initializer_list<Verdict> verdicts) {
    Verdict v = Verdict::Ok;
    for (Verdict each : verdicts) {
        if (each == Verdict::Ng) return Verdict::Ng;
        if (each == Verdict::None) v = Verdict::None;
    }
    return v;
}

// A deflection against its limit L/n (cm): n 0 is no limit and no verdict.
struct DeflectionCheck {
    int divisor = 0;     // n
    double limit = 0;    // L/n (cm)
    Verdict verdict = Verdict::None;
};
inline DeflectionCheck CheckDeflection(double delta, double lengthCm, int divisor) {
    if (divisor <= 0) return {};
    const double limit = lengthCm / divisor;
    return {divisor, limit, VerdictOf(delta, limit)};
}

// Deflection denominators (k × 2.05) × 10^7 for E = 2.05×10^7 N/cm2 (k 384,
// 185, 145 for a uniform load, 8 for a cantilever), formed in this order so
// that stored cases reproduce the screen to the last digit.
inline double DeflectionConstant(double k) { return (k * 2.05) * 1e7; }

// The deflection-limit list of the forms, row by row: the limit is L/n.
inline constexpr int kDeflectionLimitDivisors[] = {300, 250, 200, 150};
inline constexpr int kDeflectionLimitRowCount = 4;

// n of a row of that list; 0 when the value is none of its rows (-1 for no
// row, a fraction or a NaN read from a hand-edited file).
inline int DeflectionLimitDivisor(double row) {
    for (int i = 0; i < kDeflectionLimitRowCount; ++i)
        if (row == i) return kDeflectionLimitDivisors[i];
    return 0;
}

// |a| ≥ |b|: the first of two combinations wins ties.
inline bool AtLeastAsLarge(double a, double b) { return std::fabs(a) >= std::fabs(b); }

// Above 0; false for NaN too, so a value that is no number is refused.
inline bool Positive(double v) { return v > 0; }

// More bolts than any joint holds: a case asking for this many is out of
// range (and the count would not fit the integer it is printed as).
inline constexpr double kMostBolts = 1e6;

inline bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Below this size every result prints within its field, whatever mask shows
// it ("0.000" gives 15 integer digits at most). A larger finite result is out
// of range like one that overflows: never shown, printed or stored.
inline constexpr double kLargestResult = 1e15;

// Finite and below kLargestResult in size; false for NaN too.
inline bool AllPrintable(std::initializer_list<double> values) {
    for (double v : values)
        if (!(std::fabs(v) < kLargestResult)) return false;
    return true;
}

// The results of a case that is not calculated: empty, with why.
template <class Results, class Fault>
Results Refused(Fault fault) {
    Results r;
    r.fault = fault;
    return r;
}

}  // namespace calc
