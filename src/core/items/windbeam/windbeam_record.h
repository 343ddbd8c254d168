#pragma once
// The wind beam case record: its 34 fields in item-file order, each bound
// once to its control on the form, to the calculation's inputs and to the
// section slot; the option group, the record check and the input checks of
// "計　算" that a stored case must pass too. The form, the recalculation of
// stored cases and the sheet all read records through here.
#include "common/record.h"
#include "items/framework/field_table.h"
#include "items/framework/input_checks.h"
#include "items/windbeam/windbeam_calc.h"

namespace windbeam {

// Case slots of the form, and lines of the item file.
inline constexpr int kCaseSlots = 10;

// Field numbers, 1-based as the item file counts them. The section values
// keep their stored order: t2 before t1.
enum Field {
    F_No = 1, F_Mark, F_L, F_Lb, F_H1, F_H2, F_G1, F_G2, F_TG, F_W,
    F_OptH, F_OptM, F_Cbo1, F_Cbo2,
    F_Term, F_BendingRatio, F_BendingVerdict, F_ShearRatio, F_ShearVerdict, F_Deflection, F_DeflectionVerdict,
    F_Name, F_Ix, F_Iy, F_Zx, F_Zy, F_H, F_B, F_C, F_T2, F_T1, F_Af, F_Awx, F_Awy,
    F_Count = F_Awy
};

const FieldTable<WindBeamInputs>& Table();
const ItemRecord& Record();

// The boxes "計　算" checks, in its order.
InputChecks Checks();

}  // namespace windbeam

// The calculation inputs of a stored wind beam case. Missing or empty fields
// count as 0 / off, so any record gives inputs.
WindBeamInputs WindBeamInputsFromRecord(const CaseRecord& rec);
