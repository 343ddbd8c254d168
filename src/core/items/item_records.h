#pragma once
// Each item's case record as the framework knows it, without any form: what
// reads, checks and writes an item file of a job.
#include "common/design_item.h"
#include "items/framework/field_table.h"
#include "items/framework/item_file.h"

const ItemRecord& RecordOf(ItemId id);
// The item file of an item: one line per case slot, its fields and kinds,
// and the record check.
ItemFileLayout RecordLayoutOf(ItemId id);
