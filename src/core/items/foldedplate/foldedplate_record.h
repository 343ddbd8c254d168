#pragma once
// Fields of a stored folded-plate case (1-based, as the item file numbers
// them), each bound once to its control on the form and to the calculation's
// inputs; the option groups, the record check and the input checks of
// "計　算" that a stored case must pass too. The form stores and reopens
// them, the sheet and the recalculation read them.
#include "common/record.h"
#include "items/foldedplate/foldedplate_calc.h"
#include "items/framework/field_table.h"
#include "items/framework/input_checks.h"

namespace foldedplate {

// Case slots of the form, and lines of the item file.
inline constexpr int kCaseSlots = 8;

enum Field {
    F_No = 1,   // § number (text); the case exists when it is not empty
    F_Place,    // place of use (text), also the slot's caption
    F_L1,       // span (m)
    F_G,        // G+P (N/m2)
    F_S,        // snow (N/m2)
    F_W1,       // wind pressure (N/m2)
    F_W2,       // wind suction (N/m2)
    F_L2,       // eaves length (m)
    F_W3,       // eaves wind (N/m2)
    F_Ny,       // eaves check "する" / "しない" (Booleans)
    F_Nn,
    F_Opt1,     // supports (Booleans)
    F_Opt2,
    F_Opt3,
    F_Ratio,    // results as shown: lbl2, lbl3, lbl8, lbl9 (texts)
    F_RatioVerdict,
    F_Deflection,
    F_DeflectionVerdict,
    F_Name,     // section name as typed
    F_IxPos,    // section values as typed (texts)
    F_ZxPos,
    F_IxNeg,
    F_ZxNeg,
    F_Yuki,     // heavy-snow region, 0 or 1
    F_Count = F_Yuki
};

const FieldTable<FoldedPlateInputs>& Table();
const ItemRecord& Record();

// The boxes "計　算" checks: the head, the eaves boxes while the eaves are
// checked, the typed section.
InputChecks HeadChecks();
InputChecks EavesChecks(bool eaves);
InputChecks SectionChecks();

// The calculation inputs of a stored case. Missing or empty fields count as
// 0 / off, and the section texts read by the leading-number rule, so any
// record gives inputs.
FoldedPlateInputs FoldedPlateInputsFromRecord(const CaseRecord& rec);

}  // namespace foldedplate
