#pragma once
// Deck plate calculation: one case per metre width of deck, from its inputs to
// its results. Plain C++; the form (Keisan_H1), the recalculation of stored
// cases (Keisan_P1) and the sheet all go through CalculateDeckPlate.
//
// Units: L in m, G+P and S in N/m2, Ix in cm4, Zx in cm3; loads kN/m, moment
// kNm, stresses kN/cm2, deflection cm.

#include "items/framework/calc_kit.h"
#include "items/framework/member_options.h"

enum class DeckSnow { None, Without, With };           // "無し" / "有り"
enum class DeckSection { None, Listed, Typed };        // "ＪＩＳ呼び名" / "その他"
enum class DeckGoverning { None, LongTerm, Snow };

// The first option that is on wins, in the order the calculation tests them.
DeckSnow DeckSnowFromOptions(bool optS1, bool optS2);
DeckSection DeckSectionFromOptions(bool optZ1, bool optZ2);

inline constexpr double DeckFbLong = 13600e-3;   // kN/cm2, long-term load governs
inline constexpr double DeckFbShort = 20500e-3;  // kN/cm2, snow load governs
inline constexpr int DeckDeflectionDivisor = 360;  // L/360

struct DeckPlateInputs {
    DeckSnow snow = DeckSnow::None;
    bool heavySnow = false;  // 多雪区域: 0.7 S joins the long-term load
    SpanSupport support = SpanSupport::None;
    DeckSection section = DeckSection::None;

    double DeckSpan = 0;           // L (m)
    double DeckFloorAreaLoad = 0;  // G+P (N/m2)
    double DeckSnowAreaLoad = 0;   // S (N/m2)
    // The section in use: the listed row's or the typed values.
    double SectionIx = 0;  // cm4
    double SectionZx = 0;  // cm3
};

// Why a case was not calculated; None when it was.
enum class DeckFault { None, NoSnowOption, NoSupport, NoSection, Zx, Ix, NoGoverningLoad, NotFinite };

struct DeckPlateResults {
    bool valid = false;
    DeckFault fault = DeckFault::NoSnowOption;
    bool withSnow = false;  // w2 was formed
    DeckGoverning governing = DeckGoverning::None;

    double DeckLoadLong = 0;                // w1 (kN/m)
    double DeckLoadSnow = 0;                // w2 (kN/m), with snow only
    double DeckLoadDesign = 0;              // w, w1 or w2
    double DeckMoment = 0;                  // M (kNm)
    double DeckBendingStress = 0;           // σb (kN/cm2)
    double DeckAllowableBendingStress = 0;  // fb (kN/cm2)
    double DeckBendingRatio = 0;            // σb/fb
    double DeckDeflection = 0;              // δ (cm)
    calc::DeflectionCheck DeckDeflectionCheck;  // δ against L/360 (cm)

    // fb is the long-term one when w is w1, tested first.
    bool LongTermFb() const { return DeckLoadDesign == DeckLoadLong; }
    // The ratio verdict, by the one rule on the values above: the ratio
    // against 1. The deflection check is the one above.
    calc::Verdict BendingVerdict() const { return calc::RatioVerdict(DeckBendingRatio); }
};

// Never divides by zero: a missing choice, a Zx or Ix not above 0, or a load
// for which neither combination governs gives valid = false and the fault.
DeckPlateResults CalculateDeckPlate(const DeckPlateInputs& in);

// The deflection limit 100·L/360 (cm) for L in m.
double DeckDeflectionLimit(double spanMetres);
