/*
 * Declares the secondary beam item: its identity, form and file names, slot and field counts and
 * heading, together with the record layout, the sheet that recomputes and draws its cases, and a
 * set of option and box values: opt4, txt_o 1, txt_B B, txt_w12 10, txt_L 6.
 */
#include "items/secondarybeam/secondarybeam_item.h"

#include "common/fonts.h"
#include "items/secondarybeam/sheets/secondarybeam_sheet.h"
#include "items/secondarybeam/secondarybeam_record.h"

const ItemDescription& SecondaryBeamItem() {
    static const ItemDescription item{
        {ItemId::Kobari, "Form11", "Kobari", 11, "k", "opt_k", "chk_k", "小    梁", 4380,
         kobari::kCaseSlots, kobari::F_Count, "_Kobari.text", ".小梁の設計", "lbl2", 9, 8, 8, kGothic},
        kobari::Record,
        BeamSheet,
        "secondarybeam",
        {{"opt4"}, {{"txt_o", "1"}, {"txt_B", "B"}, {"txt_w12", "10"}, {"txt_L", "6"}}},
    };
    return item;
}
