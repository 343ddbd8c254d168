#pragma once
// The purlin case record: its 47 fields in item-file order, each bound once to
// its box, option, list or label on the form, to the calculation's inputs and
// to the section slot; the option groups, the record check and the input
// checks of "計　算" that a stored case must pass too.
#include "common/record.h"
#include "items/framework/field_table.h"
#include "items/framework/input_checks.h"
#include "items/purlin/purlin_calc.h"

namespace purlin {

// Case slots of the form, and lines of the item file.
inline constexpr int kCaseSlots = 8;

// Field numbers, 1-based as the item file counts them.
enum Field {
    F_No = 1, F_Place, F_L1, F_B, F_G, F_S, F_W1, F_W2, F_L2, F_W3, F_A,
    F_Ny, F_Nn, F_OptA, F_OptB, F_Opt1, F_Opt2, F_Opt3, F_Rm, F_Y1, F_Y2, F_M, F_K1, F_K2,
    F_Cbo1, F_Cbo2, F_A1, F_A2, F_Yuki, F_L2c, F_L3c, F_L5c, F_L6c, F_L8c, F_L9c,
    F_Name, F_Ix, F_Iy, F_Zx, F_Zy, F_H, F_Bs, F_C, F_T1, F_T2, F_Awx, F_Awy, F_Count = F_Awy
};

const FieldTable<PurlinInputs>& Table();
const ItemRecord& Record();

// The boxes "計　算" checks, in its order: the head, the slope, and the eaves
// boxes while the eaves are checked.
InputChecks HeadChecks();
InputChecks SlopeChecks();
InputChecks EavesChecks(bool eaves);

}  // namespace purlin

// The calculation inputs of a stored purlin case. Missing or empty fields
// count as 0 / off, so any record gives inputs.
PurlinInputs PurlinInputsFromRecord(const CaseRecord& rec);
