#pragma once
// The brace case record: 32 fields, 1-based as the item file numbers them,
// each bound once to its control on the form, to the calculation's inputs
// and to the section slot; the option groups, the record check and the input
// checks of "計　算" that a stored case must pass too. The form stores and
// reopens them; the sheet and the recalculation read them.
#include "common/record.h"
#include "items/brace/brace_calc.h"
#include "items/framework/field_table.h"
#include "items/framework/input_checks.h"

namespace brace_record {

// Case slots of the form, and lines of the item file.
inline constexpr int kCaseSlots = 10;

enum Field {
    No = 1,         // § number (a case exists when it is not empty)
    Place,          // place of use, also the slot caption
    Force,          // P (kN)
    Count,          // n
    LongSide,       // L1 (m)
    ShortSide,      // L2 (m)
    WeldSize,       // a (mm)
    WeldLength,     // Lw (cm)
    RoundBar,       // opt_s
    FlatBar,        // opt_t
    Angle,          // opt_y
    SectionRow,     // list index of cbo1
    BoltRow,        // list index of cbo2
    FirstCaption,   // lbl2, lbl3, lbl5 .. lbl15 as shown (13 captions)
    LastCaption = FirstCaption + 12,
    SectionName,    // 27
    BoltName,
    SectionArea,    // A (cm2)
    BoltArea,       // Ano (cm2)
    HighStrength,   // opt_b1
    Ordinary,       // opt_b2
    FieldCount = Ordinary
};
static_assert(SectionName == 27 && FieldCount == 32);

const FieldTable<BraceInputs>& Table();
const ItemRecord& Record();

// The boxes "計　算" checks: the head and the members, then the weld of a
// round bar.
InputChecks Checks();
InputChecks WeldChecks(bool roundBar);

}  // namespace brace_record

// The calculation inputs of a stored brace case. Missing or empty fields
// count as 0 / off, so any record gives inputs.
BraceInputs BraceInputsFromRecord(const CaseRecord& rec);
