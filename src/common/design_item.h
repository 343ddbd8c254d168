#pragma once
// The nine member items and everything the shell needs to know of each.
#include <QString>
#include <array>
#include <optional>

enum class ItemId { Seppan, Moya, Doubuti, Mabasira, Taifubari, Dekki, Kobari, Bresu, Stairs };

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
};

// In the navigator's order, top to bottom.
const std::array<DesignItem, 9>& DesignItems();
const DesignItem& Item(ItemId id);

// Job-file orders: the eleven tick lines (two hidden entries first), and the
// order of the item blocks.
enum class TickLine { Snow, Wind, Moya, Doubuti, Mabasira, Taifubari, Dekki, Bresu, Stairs, Kobari, Seppan };
const std::array<ItemId, 9>& BlockOrder();
// Index of the item's tick line (0-based) in the job file.
int TickLineIndex(ItemId id);
