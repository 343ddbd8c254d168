#pragma once
// The nine member items and everything the shell needs to know of each.
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

// In the navigator's order; items/item_list.cpp registers each in this order.
enum class ItemId { Seppan, Moya, Doubuti, Mabasira, Taifubari, Dekki, Kobari, Bresu, Stairs };
inline constexpr std::size_t kItemCount = 9;

struct DesignItem {
    ItemId id;
    const char* form;        // "Form3"
    const char* itemWord;    // "Moya"
    std::optional<int> itemNo;  // stairs have none
    const char* itemLetter;  // "m"
    const char* optionName;  // navigator option "opt_m"
    const char* tickName;    // navigator tick box "chk_m"
    const char* navCaption;  // caption on the navigator
    int navTop;              // top of the navigator option, twips
    int caseSlots;
    int recordFields;
    const char* fileSuffix;  // "_Moya.text"
    const char* chapterTitle;  // ".母屋の設計"
    const char* resultLabel;   // label that is empty exactly when no result shows
    int tickLine;              // its tick line in the job file (0-based, after the two hidden ones)
    int windowOrder;           // its window's place when the item windows are gone through (0-based)
    int navTabOrder;           // its option's and tick box's place in the navigator's Tab order (0-based)
    const char* navFont;       // the navigator option's font, at 9.75 pt; null: the navigator's own
};

// In the navigator's order, top to bottom: the rows of the registered items
// (defined with the item list).
const std::array<DesignItem, kItemCount>& DesignItems();
const DesignItem& Item(ItemId id);

// Job-file orders: the tick lines (two hidden entries, then one per item in
// its tickLine order), and the order of the item blocks (the navigator's).
inline constexpr int kHiddenTickLines = 2;
inline constexpr int kTickLines = kHiddenTickLines + static_cast<int>(kItemCount);
const std::array<ItemId, kItemCount>& BlockOrder();
const std::array<ItemId, kItemCount>& TickOrder();
// Index of the item's tick line (0-based) in the job file.
int TickLineIndex(ItemId id);
// The order the item windows are gone through (hidden, closed): each item's
// windowOrder.
const std::array<ItemId, kItemCount>& FormOrder();
