#pragma once
// The stud case record: its 33 fields in file order (1-based, as the item
// file numbers them), each bound once to its control on the form, to the
// calculation's inputs and to the section slot; the option group, the record
// check and the input checks of "計　算" that a stored case must pass too.
#include <vector>

#include "catalogue/catalogue.h"
#include "common/record.h"
#include "items/framework/section_record.h"
#include "items/framework/field_table.h"
#include "items/framework/input_checks.h"
#include "items/stud/stud_calc.h"

namespace stud {

// Case slots of the form, and lines of the item file.
inline constexpr int kCaseSlots = 10;

enum Field {
    F_No = 1,   // § number; a case exists when it is not empty
    F_Mark,     // stud mark, the case caption
    F_H, F_B, F_G, F_HG, F_W,                 // inputs as Hensuu last read them
    F_OptH, F_OptK1, F_OptRm, F_OptRm1, F_OptRm2,
    F_Cbo1, F_Cbo2,                           // list rows, -1 when none
    F_Lbl2, F_Lbl3, F_Lbl5, F_Lbl6,           // results as shown
    F_Name, F_A, F_Ix, F_Iy, F_Zx, F_Zy, F_ix, F_iy, F_Hs, F_Bs, F_C, F_T2, F_T1, F_Af,
    F_Lk,                                     // last, not next to H
    F_Count = F_Lk
};

// The families of fields 8 to 12, in that order.
extern const std::vector<SectionFamily> kFamilies;

const FieldTable<StudInputs>& Table();
const ItemRecord& Record();

// The boxes "計　算" checks, in its order.
InputChecks Checks();

}  // namespace stud

// The calculation inputs of a stored stud case. Missing or empty fields count
// as 0 / off, so any record gives inputs.
StudInputs StudInputsFromRecord(const CaseRecord& rec);
