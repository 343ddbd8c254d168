/*
 * Describes the horizontal brace item to the framework: its identity and layout values, its record
 * and sheet builders, and the options and field texts a new case starts with.
 */
#include "items/brace/brace_item.h"

#include "common/fonts.h"
#include "items/brace/brace_sheet.h"
#include "items/brace/brace_record.h"

const ItemDescription& BraceItem() {
    // This function-local static is built once, on the first call, and every caller gets the same
    // description.
    static const ItemDescription item{
        {ItemId::Bresu, "Form8", "Bresu", 9, "b", "opt_b", "chk_b", "水平ブレース", 4980,
         brace_record::kCaseSlots, brace_record::FieldCount, "_Bresu.text", ".ブレースの設計", "lbl2", 7, 5, 6, kGothic},
        brace_record::Record,
        BraceSheet,
        "brace",
        {{"opt_s", "opt_b1"},
     {{"txt_o", "8.1"}, {"txt_M", "V"}, {"txt_P", "12"}, {"txt_N", "2"}, {"txt_L1", "4"}, {"txt_L2", "3"},
      {"txt_T", "6"}, {"txt_L", "5"}}},
    };
    return item;
}
