#pragma once
// Secondary beam analysis: one beam case from its inputs to its results.
// Plain C++; the form (the case on screen), the recomputation of stored cases
// and the sheets all go through AnalyseBeam, so screen and paper cannot
// disagree.
//
// Units: w in kN/m, P in kN, lengths in m, section values in cm, cm2, cm3,
// cm4; moments kNm, shears kN, stresses kN/cm2, deflections cm, the
// equivalent central load N.
#include <QString>

#include "items/framework/calc_kit.h"

enum class BeamType { None, Simple, Cantilever, FixedPinned };  // FixedPinned: only ever from a file
enum class BeamLoad { None, Uniform, Point, Combined };
enum class BeamTerm { None, Long, Short };
// How the shear area is formed; None keeps the shear area given.
enum class BeamWeb { None, Rolled, Angle, LippedChannel, TwoLippedChannels };

// The beam forms E·I first and divides by the coefficient after, not by
// DeflectionConstant's (k × 2.05) × 10^7: the two differ in the last bits,
// and this order keeps every printed digit of the beam's cases.
inline constexpr double BeamYoung = 2.05e7;        // N/cm2
inline constexpr double BeamFsLong = 9000e-3;      // kN/cm2
inline constexpr double BeamFsShort = 13500e-3;    // kN/cm2
inline constexpr double BeamBoltStress = 15000e-3; // kN/cm2, one friction plane

// The first option that is on wins, in the order the analysis tests them.
BeamType BeamTypeFromOptions(bool opt1, bool opt2, bool opt3);
BeamLoad BeamLoadFromOptions(bool opt4, bool opt5, bool opt6);
BeamTerm BeamTermFromOptions(bool optL, bool optS);
int PointCountFromOptions(bool p1, bool p2, bool p3);
// Family options in record order h, i, m, y1, y2, rm, rm1, rm2.
BeamWeb BeamWebFromOptions(bool h, bool i, bool m, bool y1, bool y2, bool rm, bool rm1, bool rm2);

struct BeamInputs {
    BeamType type = BeamType::None;
    BeamLoad load = BeamLoad::None;
    BeamTerm term = BeamTerm::None;
    int pointCount = 0;  // 1 to 3 with point loads
    BeamWeb web = BeamWeb::None;

    double UniformLoad = 0;  // w
    double PointLoad1 = 0, PointLoad2 = 0, PointLoad3 = 0;
    double BeamSpan = 0;  // L
    double LoadSpacing1 = 0, LoadSpacing2 = 0, LoadSpacing3 = 0, LoadSpacing4 = 0;

    double SectionIx = 0, SectionZx = 0;
    double SectionDepth = 0;             // H
    double SectionWidth = 0;             // B
    double SectionLip = 0;               // C
    double SectionWebThickness = 0;      // t1
    double SectionFlangeThickness = 0;   // t2
    double SectionShearArea = 0;         // Aw held before; kept when web is None
};

// Why a case was not analysed; None when it was.
enum class BeamFault {
    None,
    NoBeamType,
    NoLoadType,
    NoPointCount,
    NoTerm,
    Span,          // L not above 0
    Spacing,       // point loads whose spacings give no buckling length
    LoadPosition,  // one load on a simple beam with its shorter part beyond the span
    NotComputable, // point loads on the fixed-pinned beam
    Section,       // Ix, Zx, H, Af or Aw not above 0
    NotFinite
};

struct BeamBolt {
    const char* name;  // "M16", "M20", "M22"
    double area;       // cm2
    double capacity;   // one bolt, kN
};
// The end-connection bolt for a design shear Q (kN).
BeamBolt BoltForShear(double q);
// Bolts needed for a ratio n: its integer part plus one.
int BoltCount(double n);

struct BeamResults {
    bool valid = false;
    BeamFault fault = BeamFault::NoBeamType;

    double BucklingLength = 0;  // Lb (m)

    double UniformMomentA = 0, UniformMomentC = 0, UniformMomentMax = 0;
    double UniformShearA = 0, UniformShearB = 0, UniformShearMax = 0;
    double UniformDeflection = 0;

    double PointLoadMoment1 = 0, PointLoadMoment2 = 0, PointLoadMoment3 = 0;
    double PointMomentA = 0, PointMomentC = 0, PointMomentMax = 0;
    int GoverningPoint = 0;             // simple beam: the load point (1..3) of PointMomentC, first of the largest
    double PointShearA = 0, PointShearB = 0, PointShearMax = 0;
    double PointDeflection = 0;
    double PointShorterPart = 0;        // b of one load on a simple beam (m)
    double EquivalentCentralLoad = 0;   // RE (N)
    double PointSine[3] = {0, 0, 0};    // sin(π·x/L) of each load in RE

    double CombinedMomentA = 0, CombinedMomentC = 0, CombinedMomentMax = 0;
    double CombinedShearA = 0, CombinedShearB = 0, CombinedShearMax = 0;
    double CombinedCentralLoad = 0;

    double SectionFlangeArea = 0;       // Af (cm2)
    double SectionShearArea = 0;        // Aw (cm2)
    double BucklingBendingStress = 0;   // 8900·Af/(Lb·h) before the cap (kN/cm2)
    bool BendingStressCapped = false;   // that value lay above calc::kFbCap, which fb takes
    double AllowableBendingStress = 0;  // fb (kN/cm2)
    double BendingStress = 0, BendingRatio = 0;
    double ShearStress = 0, ShearRatio = 0;
    double BeamDeflection = 0;
    double DeflectionLimit = 0;  // cm: L/300 on two supports, L/250 cantilever
    int DeflectionDivisor = 0;   // 300 or 250
    bool HasBolts = false;       // beams on two supports only
    double DesignShear = 0;      // the shear the bolts carry (kN)
    double BoltRatio = 0;        // n

    // The verdicts, by the one rule on the values above: each ratio against
    // 1, δ against its limit.
    calc::Verdict BendingVerdict() const { return calc::RatioVerdict(BendingRatio); }
    calc::Verdict ShearVerdict() const { return calc::RatioVerdict(ShearRatio); }
    calc::Verdict DeflectionVerdict() const { return calc::VerdictOf(BeamDeflection, DeflectionLimit); }
    calc::DeflectionCheck DeflectionCheck() const { return {DeflectionDivisor, DeflectionLimit, DeflectionVerdict()}; }
};

// Lateral buckling length: L under a uniform load alone, else the longest
// spacing (ties end on the later one, of the same length).
double BeamBucklingLength(const BeamInputs& in);

// The analyses of the load type: uniform, point, or both and their sum.
// Never divides by zero: a missing choice or a value that would give no
// defined result gives valid = false with the fault, and no verdict.
BeamResults AnalyseBeam(const BeamInputs& in);
