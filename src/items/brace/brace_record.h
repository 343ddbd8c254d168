#pragma once
// The brace case record: 32 fields, 1-based as the item file numbers them.
// The form stores and reopens them; the sheet and the recalculation read them.
#include <vector>

#include "common/record.h"

namespace brace_record {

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

std::vector<FieldKind> Kinds();

}  // namespace brace_record
