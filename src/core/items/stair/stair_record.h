#pragma once
// The stair case record: eighteen fields in item-file order, each bound once
// to its control on the form and to the calculation's inputs; the option
// group, the record check and the input checks of "計　算" that a stored case
// must pass too. Shared by the form, the recalculation and the sheet.
#include "common/record.h"
#include "items/framework/field_table.h"
#include "items/framework/input_checks.h"
#include "items/stair/stair_calc.h"

namespace stair {

// Case slots of the form, and lines of the item file.
inline constexpr int kCaseSlots = 8;

// Field numbers, 1-based as in the item file.
enum Field {
    F_No = 1,        // § number (text)
    F_Place,         // place of use, the slot's caption (text)
    F_FloorLoad,     // G+P (N/m2)
    F_NoSnow,        // opt_S1 "無し"
    F_Snow,          // opt_S2 "有り"
    F_SnowLoad,      // S (N/m2)
    F_HeavySnow,     // chk_yuki, 0 or 1
    F_L1,
    F_L2,
    F_L3,
    F_Width,         // B (m)
    F_Height,        // H (m)
    F_Thickness,     // t (mm)
    F_Depth,         // h (mm)
    F_RatioText,     // captions of lbl2, lbl3, lbl5, lbl6 as shown
    F_RatioVerdict,
    F_DeflectionText,
    F_DeflectionVerdict,
    F_Count = F_DeflectionVerdict
};

const FieldTable<StairInputs>& Table();
const ItemRecord& Record();

// The boxes "計　算" checks: the head, the snow load when there is snow, the
// sizes.
InputChecks HeadChecks();
InputChecks SnowChecks(bool snow);
InputChecks SizeChecks();
// The calculation inputs of a stored case; missing fields count as 0 / off.
StairInputs InputsFromRecord(const CaseRecord& rec);

}  // namespace stair
