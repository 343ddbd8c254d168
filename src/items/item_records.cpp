/*
 * Maps each ItemId to its item's static record description and derives a record file layout from
 * that description and the item's case slot count. Every enumerator has its own case in RecordOf,
 * so the call after the switch is reached only by a value outside the enum.
 */
#include "items/item_records.h"

#include "items/brace/brace_record.h"
#include "items/deckplate/deckplate_record.h"
#include "items/foldedplate/foldedplate_record.h"
#include "items/girt/girt_record.h"
#include "items/purlin/purlin_record.h"
#include "items/secondarybeam/secondarybeam_record.h"
#include "items/stair/stair_record.h"
#include "items/stud/stud_record.h"
#include "items/windbeam/windbeam_record.h"

const ItemRecord& RecordOf(ItemId id) {
    switch (id) {
    case ItemId::Moya: return purlin::Record();
    case ItemId::Seppan: return foldedplate::Record();
    case ItemId::Dekki: return deckplate::Record();
    case ItemId::Bresu: return brace_record::Record();
    case ItemId::Doubuti: return girt::Record();
    case ItemId::Kobari: return kobari::Record();
    case ItemId::Mabasira: return stud::Record();
    case ItemId::Taifubari: return windbeam::Record();
    case ItemId::Stairs: return stair::Record();
    }
    return stair::Record();  // every item has its case above
}

ItemFileLayout RecordLayoutOf(ItemId id) { return RecordOf(id).layout(Item(id).caseSlots); }
