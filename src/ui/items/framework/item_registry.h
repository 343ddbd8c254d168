#pragma once
// Which class builds each item's form. Every item registers its own.
#include <QWidget>
#include <functional>

#include "common/design_item.h"

class ItemForm;

using ItemFormFactory = std::function<ItemForm*(QWidget* parent)>;

// Returns true so it can initialise a static in the item's source file.
bool RegisterItemForm(ItemId id, ItemFormFactory factory);
ItemForm* CreateItemForm(ItemId id, QWidget* parent);
