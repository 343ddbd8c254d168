#pragma once
// The secondarybeam as the item list knows it.
#include "items/framework/item_description.h"

const ItemDescription& SecondaryBeamItem();
