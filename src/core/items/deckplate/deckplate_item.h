#pragma once
// The deckplate as the item list knows it.
#include "items/framework/item_description.h"

const ItemDescription& DeckPlateItem();
