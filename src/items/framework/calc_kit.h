#pragma once
// Small pieces the member calculations share. Plain C++, no Qt.
#include <cmath>
#include <initializer_list>

namespace calc {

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

}  // namespace calc
