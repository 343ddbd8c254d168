#pragma once
// The 52 fields of a stored secondary beam case, as the item file numbers
// them, and the analysis inputs a record gives.
#include <vector>

#include "common/record.h"
#include "items/secondarybeam/secondarybeam_calc.h"

namespace kobari {

enum Field {
    F_No = 1, F_Mark, F_WText, F_W, F_P1Text, F_P1, F_P2Text, F_P2, F_P3Text, F_P3,
    F_L, F_A1, F_A2, F_A3, F_A4,
    F_Opt1, F_Opt2, F_Opt3, F_Opt4, F_Opt5, F_Opt6, F_OptL, F_OptS, F_OptP1, F_OptP2, F_OptP3,
    F_OptH, F_OptI, F_OptM, F_OptY1, F_OptY2, F_OptRm, F_OptRm1, F_OptRm2, F_OptFlat,
    F_Cbo1, F_L2c, F_L3c, F_L5c, F_L6c, F_L8c, F_L9c,
    F_Name, F_Ix, F_Zx, F_H, F_B, F_C, F_T2, F_T1, F_Af, F_Aw,
    F_Count = F_Aw
};

std::vector<FieldKind> FieldKinds();

// The inputs of a stored case. Missing or empty fields count as 0 or off,
// so any record gives inputs.
BeamInputs InputsFromRecord(const CaseRecord& rec);

}  // namespace kobari
