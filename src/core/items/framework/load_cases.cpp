/*
 * Weighs the roof items' load combinations and picks the wind value with the larger magnitude.
 */
#include "items/framework/load_cases.h"

#include <cmath>

#include "items/framework/calc_kit.h"

LoadGoverning GoverningLoad(double longTerm, double snow, double wind) {
    // For example, longTerm 1000, snow 1400 and wind −1600 give l = 1500 and w = 1600, so the
    // result is Wind.
    const double l = 1.5 * longTerm;
    const double w = std::fabs(wind);
    if (l >= snow && l >= w) return LoadGoverning::LongTerm;
    if (snow >= w && snow > l) return LoadGoverning::Snow;
    if (w > l && w > snow) return LoadGoverning::Wind;
    return LoadGoverning::None;
}

double LargerMagnitude(double first, double second) {
    return calc::AtLeastAsLarge(first, second) ? first : second;
}
