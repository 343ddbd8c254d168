/*
 * Holds the registered items in one array indexed by ItemId and derives from it the design rows,
 * records, file layouts and sheets. RegisteredItems builds the array on first call and stops the
 * program with qFatal if any entry's id differs from its index, so every lookup by id below can
 * index the array directly.
 */
#include "items/item_list.h"

#include <QtGlobal>

#include "items/brace/brace_item.h"
#include "items/deckplate/deckplate_item.h"
#include "items/foldedplate/foldedplate_item.h"
#include "items/girt/girt_item.h"
#include "items/item_records.h"
#include "items/item_sheets.h"
#include "items/purlin/purlin_item.h"
#include "items/secondarybeam/secondarybeam_item.h"
#include "items/stair/stair_item.h"
#include "items/stud/stud_item.h"
#include "items/windbeam/windbeam_item.h"

const std::array<const ItemDescription*, kItemCount>& RegisteredItems() {
    static const std::array<const ItemDescription*, kItemCount> items = [] {
        const std::array<const ItemDescription*, kItemCount> list = {
            &FoldedPlateItem(), &PurlinItem(), &GirtItem(), &StudItem(), &WindBeamItem(),
            &DeckPlateItem(), &SecondaryBeamItem(), &BraceItem(), &StairItem(),
        };
        // Item(id) and the navigator read the list by id.
        for (std::size_t i = 0; i < kItemCount; ++i)
            if (static_cast<std::size_t>(list[i]->design.id) != i) qFatal("item %zu registered out of order", i);
        return list;
    }();
    return items;
}

const ItemDescription& RegisteredItem(ItemId id) { return *RegisteredItems()[static_cast<std::size_t>(id)]; }

const std::array<DesignItem, kItemCount>& DesignItems() {
    static const std::array<DesignItem, kItemCount> rows = [] {
        std::array<DesignItem, kItemCount> r{};
        // Copies each item's design row once, in id order, from the checked list.
        for (std::size_t i = 0; i < kItemCount; ++i) r[i] = RegisteredItems()[i]->design;
        return r;
    }();
    return rows;
}

const ItemRecord& RecordOf(ItemId id) { return RegisteredItem(id).record(); }

// The slot count comes from Item(id), the design row, while the record comes from the registered
// description.
ItemFileLayout RecordLayoutOf(ItemId id) { return RecordOf(id).layout(Item(id).caseSlots); }

const SheetDescription& ItemSheet(ItemId id) { return RegisteredItem(id).sheet(); }
