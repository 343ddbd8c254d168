/*
 * Maps the forms' option flags to a support and a section family, turns a support into a span
 * count, looks up the beam coefficient rows and computes the allowable compressive stress. The
 * table's row order matches SpanCount, so SpanCoefficientsFor(SpanCount(x)) is null only for None.
 */
#include "items/framework/member_options.h"

#include <cmath>

SpanSupport SupportFromOptions(bool opt1, bool opt2, bool opt3) {
    if (opt1) return SpanSupport::Simple;
    if (opt2) return SpanSupport::TwoSpans;
    if (opt3) return SpanSupport::ThreeSpans;
    return SpanSupport::None;
}

MemberFamily FamilyFromOptions(bool rm, bool y1, bool y2, bool m, bool k1, bool k2) {
    if (rm) return MemberFamily::LippedChannel;
    if (m) return MemberFamily::Channel;
    if (k1) return MemberFamily::SquareTube;
    if (k2) return MemberFamily::RectangularTube;
    if (y1) return MemberFamily::EqualAngle;
    if (y2) return MemberFamily::UnequalAngle;
    return MemberFamily::None;
}

const SpanCoefficients* SpanCoefficientsFor(int spans) {
    static const SpanCoefficients table[] = {
        {8, 1, 2, 5, 384},  // simple beam
        {8, 5, 8, 1, 185},  // two spans
        {10, 3, 5, 1, 145}, // three spans
    };
    // Rows 0 to 2 serve span counts 1 to 3; any other count, 0 included, gives null rather than an
    // out-of-range index.
    return spans >= 1 && spans <= 3 ? &table[spans - 1] : nullptr;
}

int SpanCount(SpanSupport support) {
    switch (support) {
    case SpanSupport::Simple: return 1;
    case SpanSupport::TwoSpans: return 2;
    case SpanSupport::ThreeSpans: return 3;
    case SpanSupport::None: break;
    }
    return 0;
}

double AllowableCompressiveStress(double lambda) {
    const double ratio = lambda / kBucklingLambdaLimit;
    // λ = 60 gives ratio 0.5 and ν = 1.5 + 2/3 × 0.25 ≈ 1.667, so fc = 0.9 × 23500 / 1.667 ≈
    // 12690. At λ = 120 the first formula gives about 6508, and the second would give about 6510.
    if (lambda <= kBucklingLambdaLimit) {
        const double nu = 3.0 / 2.0 + 2.0 / 3.0 * std::pow(ratio, 2);
        return ((1 - 0.4 * std::pow(ratio, 2)) * kBucklingStrength) / nu;
    }
    return (0.277 * kBucklingStrength) / std::pow(ratio, 2);
}
