/*
 * Gives each brace record field a kind: Text unless it is listed as a number, switch or list
 * index. Each kind is stored at the field's number minus one.
 */
#include "items/brace/brace_record.h"

namespace brace_record {

std::vector<FieldKind> Kinds() {
    std::vector<FieldKind> k(FieldCount, FieldKind::Text);
    for (int f : {Force, Count, LongSide, ShortSide, WeldSize, WeldLength, SectionArea, BoltArea})
        k[f - 1] = FieldKind::Number;
    for (int f : {RoundBar, FlatBar, Angle, HighStrength, Ordinary}) k[f - 1] = FieldKind::Bool;
    k[SectionRow - 1] = k[BoltRow - 1] = FieldKind::Index;
    return k;
}

}  // namespace brace_record
