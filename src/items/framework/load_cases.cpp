/*
 * Picks the governing load combination, with long-term load scaled by 1.5 first, and picks the
 * larger-magnitude value.
 */
#include "items/framework/load_cases.h"

#include <cmath>

LoadGoverning GoverningLoad(double longTerm, double snow, double wind) {
    const double l = 1.5 * longTerm;
    const double w = std::fabs(wind);
    // Ties favour long term, then snow over wind. With a NaN input every comparison fails, giving
    // None.
    if (l >= snow && l >= w) return LoadGoverning::LongTerm;
    if (snow >= w && snow > l) return LoadGoverning::Snow;
    if (w > l && w > snow) return LoadGoverning::Wind;
    return LoadGoverning::None;
}

double LargerMagnitude(double first, double second) {
    return std::fabs(first) >= std::fabs(second) ? first : second;
}
