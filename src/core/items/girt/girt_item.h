#pragma once
// The girt as the item list knows it.
#include "items/framework/item_description.h"

const ItemDescription& GirtItem();
