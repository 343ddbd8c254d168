/*
 * Holds the fixed table of the nine member items and two orders used by the job file. The table is
 * indexed by ItemId's numeric value, so Item() finds an entry without searching. BlockOrder gives
 * the order of the item blocks. TickLineIndex maps an item to its 0-based tick line, which comes
 * after the two hidden lines.
 */
#include "common/design_item.h"

const std::array<DesignItem, 9>& DesignItems() {
    // Entries must stay in the enumeration's order, Seppan at 0 through Stairs at 8, since Item()
    // indexes by enum value; Stairs alone has no item number.
    static const std::array<DesignItem, 9> items = {{
        {ItemId::Seppan, "Form10", "Seppan", 3, "y", "opt_y", "chk_y", "折       板", 780, 8, 24,
         "_Seppan.text", ".折板の設計", "lbl2"},
        {ItemId::Moya, "Form3", "Moya", 4, "m", "opt_m", "chk_m", "母    屋", 1380, 8, 47, "_Moya.text",
         ".母屋の設計", "lbl2"},
        {ItemId::Doubuti, "Form4", "Doubuti", 5, "d", "opt_d", "chk_d", "胴    縁", 1980, 10, 40,
         "_Doubuti.text", ".胴縁の設計", "lbl2"},
        {ItemId::Mabasira, "Form5", "Mabasira", 6, "h", "opt_h", "chk_h", "間    柱", 2580, 10, 33,
         "_Mabasira.text", ".間柱の設計", "lbl2"},
        {ItemId::Taifubari, "Form6", "Taifubari", 7, "t", "opt_t", "chk_t", "耐 風 梁", 3180, 10, 34,
         "_Taifubari.text", ".耐風梁の設計", "lbl3"},
        {ItemId::Dekki, "Form7", "Dekki", 8, "p", "opt_p", "chk_p", "デッキプレート", 3780, 10, 24,
         "_Dekki.text", ".デッキプレートの設計", "lbl2"},
        {ItemId::Kobari, "Form11", "Kobari", 11, "k", "opt_k", "chk_k", "小    梁", 4380, 30, 52,
         "_Kobari.text", ".小梁の設計", "lbl2"},
        {ItemId::Bresu, "Form8", "Bresu", 9, "b", "opt_b", "chk_b", "水平ブレース", 4980, 10, 32,
         "_Bresu.text", ".ブレースの設計", "lbl2"},
        {ItemId::Stairs, "Form9", "Stairs", std::nullopt, "s", "opt_s", "chk_s", "階      段", 5580, 8,
         18, "_Stairs.text", ".階段ささら桁の設計", "lbl2"},
    }};
    return items;
}

// For example, ItemId::Kobari has value 6 and so selects the seventh entry, Form11.
const DesignItem& Item(ItemId id) { return DesignItems()[static_cast<size_t>(id)]; }

const std::array<ItemId, 9>& BlockOrder() {
    static const std::array<ItemId, 9> order = {ItemId::Seppan, ItemId::Moya,     ItemId::Doubuti,
                                                ItemId::Mabasira, ItemId::Taifubari, ItemId::Dekki,
                                                ItemId::Kobari,  ItemId::Bresu,    ItemId::Stairs};
    return order;
}

// Follows the TickLine enumeration: Snow and Wind take 0 and 1, so Moya is 2 and Seppan, last, is
// 10; unlike the table, Stairs comes at 8 before Kobari at 9.
int TickLineIndex(ItemId id) {
    switch (id) {
        case ItemId::Moya: return 2;
        case ItemId::Doubuti: return 3;
        case ItemId::Mabasira: return 4;
        case ItemId::Taifubari: return 5;
        case ItemId::Dekki: return 6;
        case ItemId::Bresu: return 7;
        case ItemId::Stairs: return 8;
        case ItemId::Kobari: return 9;
        case ItemId::Seppan: return 10;
    }
    // Reached only for a value outside the enumeration, since the switch names all nine items.
    return -1;
}
