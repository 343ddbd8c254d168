/*
 * Describes the stud item to the framework: its identity and layout values, its record, its sheet,
 * and the case a new form starts from with the H-section option on and H and Lk of 4 m.
 */
#include "items/stud/stud_item.h"

#include "common/fonts.h"
#include "items/stud/stud_sheet.h"
#include "items/stud/stud_record.h"

const ItemDescription& StudItem() {
    static const ItemDescription item{
        {ItemId::Mabasira, "Form5", "Mabasira", 6, "h", "opt_h", "chk_h", "間    柱", 2580,
         stud::kCaseSlots, stud::F_Count, "_Mabasira.text", ".間柱の設計", "lbl2", 4, 2, 3, kGothic},
        stud::Record,
        StudSheet,
        "stud",
        {{"opt_h"},
     {{"txt_o", "6.1"}, {"txt_C", "X"}, {"txt_H", "4"}, {"txt_LK", "4"}, {"txt_B", "3"}, {"txt_G", "500"},
      {"txt_J", "300"}, {"txt_W", "1000"}}},
    };
    return item;
}
