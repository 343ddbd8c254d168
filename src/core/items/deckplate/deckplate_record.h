#pragma once
// Fields of a stored deck plate case (1-based, as the item file numbers
// them), each bound once to its control on the form, to the calculation's
// inputs and to the section slot; the option groups, the record check and
// the input checks of "計　算" that a stored case must pass too. The form
// stores and reopens by them, the sheet and the recalculation read them.
#include "common/record.h"
#include "items/deckplate/deckplate_calc.h"
#include "items/framework/field_table.h"
#include "items/framework/input_checks.h"

namespace deckplate {

// Case slots of the form, and lines of the item file.
inline constexpr int kCaseSlots = 10;

enum Field {
    F_No = 1,     // § number (text)
    F_Place,      // place of use, the slot caption (text)
    F_Span,       // L (m)
    F_Floor,      // G+P (N/m2)
    F_Snow,       // S (N/m2)
    F_Simple,     // opt1 "単純支持"
    F_TwoSpans,   // opt2 "２連続支持"
    F_ThreeSpans, // opt3 "３連続支持"
    F_NoSnow,     // opt_S1 "無し"
    F_WithSnow,   // opt_S2 "有り"
    F_Listed,     // opt_Z1 "ＪＩＳ呼び名"
    F_Typed,      // opt_Z2 "その他"
    F_Row,        // list row of cbo1, -1 for none
    F_TypedName,  // typed section: name, Ix (cm4), Zx (cm3)
    F_TypedIx,
    F_TypedZx,
    F_Lbl2,       // the results as shown: ratio, its verdict, δ, its verdict
    F_Lbl3,
    F_Lbl5,
    F_Lbl6,
    F_ListedName, // the listed section as the slot held it: name, Ix, Zx
    F_ListedIx,
    F_ListedZx,
    F_HeavySnow,  // chk_yuki "多雪区域": 0 or 1
    F_Count = F_HeavySnow
};

const FieldTable<DeckPlateInputs>& Table();
const ItemRecord& Record();

// The boxes "計　算" checks: the head, the snow load with snow, the typed
// section when the section is typed.
InputChecks HeadChecks();
InputChecks SnowChecks(bool snow);
InputChecks TypedSectionChecks(bool typed);

}  // namespace deckplate

// The calculation inputs of a stored case, with the section it stored: the
// listed Ix and Zx, or the typed ones. Missing or empty fields count as 0 /
// off, so any record gives inputs.
DeckPlateInputs DeckPlateInputsFromRecord(const CaseRecord& rec);
