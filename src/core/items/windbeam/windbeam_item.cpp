/*
 * Describes the wind beam to the item list: its identity, form, file names and labels, slot and
 * field counts, the record and sheet it uses, and a set of option and box values.
 */
#include "items/windbeam/windbeam_item.h"

#include "common/fonts.h"
#include "items/windbeam/windbeam_sheet.h"
#include "items/windbeam/windbeam_record.h"

const ItemDescription& WindBeamItem() {
    // Built once, on the first call, and returned by reference.
    static const ItemDescription item{
        {ItemId::Taifubari, "Form6", "Taifubari", 7, "t", "opt_t", "chk_t", "耐 風 梁", 3180,
         windbeam::kCaseSlots, windbeam::F_Count, "_Taifubari.text", ".耐風梁の設計", "lbl3", 5, 3, 4, kGothic},
        windbeam::Record,
        WindBeamSheet,
        "windbeam",
        {{"opt_h"},
     {{"txt_S", "6.1"}, {"txt_B", "WB"}, {"txt_L", "5"}, {"txt_LB", "5"}, {"txt_H1", "1.5"}, {"txt_H2", "1.5"},
      {"txt_G1", "200"}, {"txt_G2", "200"}, {"txt_J", "200"}, {"txt_W", "1000"}}},
    };
    return item;
}
