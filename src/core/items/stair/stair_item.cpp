/*
 * Describes the stair item to the framework: its identity and layout values, its record, its
 * sheet, and the case a new form starts from, with no snow (opt_S1) and landings of 1 m around a 3
 * m flight.
 */
#include "items/stair/stair_item.h"

#include "common/fonts.h"
#include "items/stair/stair_sheet.h"
#include "items/stair/stair_record.h"

const ItemDescription& StairItem() {
    static const ItemDescription item{
        {ItemId::Stairs, "Form9", "Stairs", std::nullopt, "s", "opt_s", "chk_s", "階      段", 5580,
         stair::kCaseSlots, stair::F_Count, "_Stairs.text", ".階段ささら桁の設計", "lbl2", 8, 6, 7, kPGothic},
        stair::Record,
        StairSheet,
        "stair",
        {{"opt_S1"},
     {{"txt_o", "9.1"}, {"txt_N", "S"}, {"txt_G", "3000"}, {"txt_L1", "1"}, {"txt_L2", "3"}, {"txt_L3", "1"},
      {"txt_B", "1.2"}, {"txt_H", "2"}, {"txt_PT", "9"}, {"txt_PH", "200"}}},
    };
    return item;
}
