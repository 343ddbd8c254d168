#pragma once
// The secondary beam case record: its 52 fields in item-file order, each
// bound once to its control on the form, to the analysis inputs and to the
// section slot; the option groups, the record check and the input checks of
// "計　算" that a stored case must pass too.
#include <vector>

#include "catalogue/catalogue.h"
#include "common/record.h"
#include "items/framework/field_table.h"
#include "items/framework/input_checks.h"
#include "items/secondarybeam/secondarybeam_calc.h"

namespace kobari {

// Case slots of the form, and lines of the item file.
inline constexpr int kCaseSlots = 30;

enum Field {
    F_No = 1, F_Mark, F_WText, F_W, F_P1Text, F_P1, F_P2Text, F_P2, F_P3Text, F_P3,
    F_L, F_A1, F_A2, F_A3, F_A4,
    F_Opt1, F_Opt2, F_Opt3, F_Opt4, F_Opt5, F_Opt6, F_OptL, F_OptS, F_OptP1, F_OptP2, F_OptP3,
    F_OptH, F_OptI, F_OptM, F_OptY1, F_OptY2, F_OptRm, F_OptRm1, F_OptRm2, F_OptFlat,
    F_Cbo1, F_L2c, F_L3c, F_L5c, F_L6c, F_L8c, F_L9c,
    F_Name, F_Ix, F_Zx, F_H, F_B, F_C, F_T2, F_T1, F_Af, F_Aw,
    F_Count = F_Aw
};

const FieldTable<BeamInputs>& Table();
const ItemRecord& Record();

// The boxes "計　算" checks: the head, the span, and by the load options the
// uniform load, the point loads in use (0 to 3) and the spacings in use (0,
// or 2 to 4).
InputChecks HeadChecks();
InputChecks SpanChecks();
struct LoadChecks {
    InputChecks uniform, points, spacings;
};
LoadChecks LoadChecksFor(bool uniformOnly, int pointCount);
extern const QString kNoSpacing;

// The section families of fields 27 to 34, in that order.
extern const std::vector<SectionFamily> kFamilies;

// The inputs of a stored case. Missing or empty fields count as 0 or off,
// so any record gives inputs.
BeamInputs InputsFromRecord(const CaseRecord& rec);

}  // namespace kobari
