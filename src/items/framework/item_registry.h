#pragma once
// Which class builds each item's form. An item that has its own form
// registers it; the others get the plain framework form.
#include <QWidget>
#include <functional>

#include "common/design_item.h"

class ItemForm;

using ItemFormFactory = std::function<ItemForm*(QWidget* parent)>;

// Returns true so it can initialise a static in the item's source file.
bool RegisterItemForm(ItemId id, ItemFormFactory factory);
ItemForm* CreateItemForm(ItemId id, QWidget* parent);
