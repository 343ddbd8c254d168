/*
 * Builds the girt's item description on first call: its design row (the id, form, file and print
 * settings), the girt record and sheet, a name, and a list of controls with starting values.
 */
#include "items/girt/girt_item.h"

#include "common/fonts.h"
#include "items/girt/girt_sheet.h"
#include "items/girt/girt_record.h"

const ItemDescription& GirtItem() {
    static const ItemDescription item{
        {ItemId::Doubuti, "Form4", "Doubuti", 5, "d", "opt_d", "chk_d", "胴    縁", 1980,
         girt::kCaseSlots, girt::F_Count, "_Doubuti.text", ".胴縁の設計", "lbl2", 3, 1, 2, kGothic},
        girt::Record,
        GirtSheet,
        "girt",
        {{"opt_dy"},
     {{"txt_S", "5.1"}, {"txt_M", "W"}, {"txt_L", "5"}, {"txt_B", "1"}, {"txt_G", "200"}, {"txt_W", "1000"}}},
    };
    return item;
}
