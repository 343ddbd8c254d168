/*
 * Describes the purlin item for the item list, built once on first call: its identifiers, case
 * slot and field counts, label texts and font, bound to purlin::Record and PurlinSheet, with
 * options and box texts it comes with.
 */
#include "items/purlin/purlin_item.h"

#include "common/fonts.h"
#include "items/purlin/purlin_sheet.h"
#include "items/purlin/purlin_record.h"

const ItemDescription& PurlinItem() {
    static const ItemDescription item{
        {ItemId::Moya, "Form3", "Moya", 4, "m", "opt_m", "chk_m", "母    屋", 1380,
         purlin::kCaseSlots, purlin::F_Count, "_Moya.text", ".母屋の設計", "lbl2", 2, 0, 1, kGothic},
        purlin::Record,
        PurlinSheet,
        "purlin",
        {{"opt_A", "opt_nn"},
     {{"txt_o", "4.1"}, {"txt_N", "Y"}, {"txt_L1", "5"}, {"txt_B", "1"}, {"txt_G", "600"}, {"txt_S", "300"},
      {"txt_W1", "500"}, {"txt_W2", "1000"}, {"txt_A", "3"}}},
    };
    return item;
}
