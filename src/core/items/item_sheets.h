#pragma once
// Each item's sheet description by its id, for everything that drives the
// sheets: the forms' commands and whatever works from the records alone.
#include "common/design_item.h"
#include "items/framework/sheet_description.h"

const SheetDescription& ItemSheet(ItemId id);
