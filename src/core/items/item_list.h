#pragma once
// The registered member items, in the navigator's order.
#include <array>

#include "common/design_item.h"
#include "items/framework/item_description.h"

const std::array<const ItemDescription*, kItemCount>& RegisteredItems();
const ItemDescription& RegisteredItem(ItemId id);
