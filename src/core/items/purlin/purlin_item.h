#pragma once
// The purlin as the item list knows it.
#include "items/framework/item_description.h"

const ItemDescription& PurlinItem();
