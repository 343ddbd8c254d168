#pragma once
// The support and section-family choices that several member items share,
// and how the forms' options map onto them. Plain C++: the calculations use it.

enum class SpanSupport { None, Simple, TwoSpans, ThreeSpans };
enum class MemberFamily { None, LippedChannel, Channel, SquareTube, RectangularTube, EqualAngle, UnequalAngle };

// The first option that is on wins.
SpanSupport SupportFromOptions(bool opt1, bool opt2, bool opt3);
// Arguments in record order (rm, y1, y2, m, k1, k2); priority rm, m, k1, k2, y1, y2.
MemberFamily FamilyFromOptions(bool rm, bool y1, bool y2, bool m, bool k1, bool k2);

// 1, 2 or 3 for a simple, two-span or three-span support; 0 for none.
int SpanCount(SpanSupport support);

// A beam over 1, 2 or 3 equal spans L under a uniform load w: M = w·L²/m,
// Q = q·w·L/d and δ = f·w·L⁴/(k·E·I). The calculations take their values and
// the sheets print their formulas from this one table.
struct SpanCoefficients {
    double moment;            // m
    double shear, shearOver;  // q, d
    double deflection;        // f
    double deflectionOver;    // k
};
// By the number of spans (1, 2 or 3); nullptr for any other count.
const SpanCoefficients* SpanCoefficientsFor(int spans);
// The simple beam's row.
inline const SpanCoefficients& SimpleBeam() { return *SpanCoefficientsFor(1); }

// Allowable compressive stress (N/cm2) of a member of slenderness λ under
// flexural buckling: Λ 120, F 23500 N/cm2; λ = 120 takes the first formula.
inline constexpr double kBucklingLambdaLimit = 120.0;
inline constexpr double kBucklingStrength = 23500.0;
double AllowableCompressiveStress(double lambda);
