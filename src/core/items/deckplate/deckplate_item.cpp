/*
 * Describes the deck plate item to the item list: its id, form, file names, caption, slot count
 * and field count, and its record and sheet builders. It also holds a set of options (opt_S2 with
 * snow, opt1 simple span, opt_Z2 typed section) and values for the text boxes.
 */
#include "items/deckplate/deckplate_item.h"

#include "items/deckplate/deckplate_sheet.h"
#include "items/deckplate/deckplate_record.h"

const ItemDescription& DeckPlateItem() {
    static const ItemDescription item{
        {ItemId::Dekki, "Form7", "Dekki", 8, "p", "opt_p", "chk_p", "デッキプレート", 3780,
         deckplate::kCaseSlots, deckplate::F_Count, "_Dekki.text", ".デッキプレートの設計", "lbl2", 6, 4, 5, nullptr},
        deckplate::Record,
        DeckPlateSheet,
        "deckplate",
        {{"opt_S2", "opt1", "opt_Z2"},
     {{"txt_o", "6.1"}, {"txt_N", "F"}, {"txt_L", "3"}, {"txt_G", "2000"}, {"txt_S", "1500"}, {"txt1", "QL"},
      {"txt2", "80"}, {"txt3", "20"}}},
    };
    return item;
}
