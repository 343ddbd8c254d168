#pragma once
// The windbeam as the item list knows it.
#include "items/framework/item_description.h"

const ItemDescription& WindBeamItem();
