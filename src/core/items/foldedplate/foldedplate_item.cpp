/*
 * Describes the folded-plate item to the program in one static description. It ties the form and
 * its item-file entry to the case record, the sheet and a list of controls paired with values.
 */
#include "items/foldedplate/foldedplate_item.h"

#include "common/fonts.h"
#include "items/foldedplate/foldedplate_sheet.h"
#include "items/foldedplate/foldedplate_record.h"

const ItemDescription& FoldedPlateItem() {
    // Built once, on the first call, and returned by reference from then on.
    static const ItemDescription item{
        {ItemId::Seppan, "Form10", "Seppan", 3, "y", "opt_y", "chk_y", "折       板", 780,
         foldedplate::kCaseSlots, foldedplate::F_Count, "_Seppan.text", ".折板の設計", "lbl2", 10, 7, 0, kPGothic},
        foldedplate::Record,
        FoldedPlateSheet,
        "foldedplate",
        {{"opt_nn", "opt1"},
     {{"txt_o", "2.1"}, {"txt_N", "Ａ棟"}, {"txt_L1", "4.5"}, {"txt_G", "500"}, {"txt_S", "300"}, {"txt_W1", "100"},
      {"txt_W2", "400"}, {"txt1", "折板 ８８"}, {"txt2", "192"}, {"txt3", "41.5"}, {"txt4", "148"}, {"txt5", "35.8"}}},
    };
    return item;
}
