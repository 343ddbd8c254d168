/*
 * Returns the sheet description for each item. Every enumerator has a case in the switch. A value
 * outside the enum reaches qFatal, which ends the program, so no return follows the switch.
 */
#include "items/item_sheets.h"

#include <QtGlobal>

#include "items/brace/brace_sheet.h"
#include "items/deckplate/deckplate_sheet.h"
#include "items/foldedplate/foldedplate_sheet.h"
#include "items/girt/girt_sheet.h"
#include "items/purlin/purlin_sheet.h"
#include "items/secondarybeam/sheets/secondarybeam_sheet.h"
#include "items/stair/stair_sheet.h"
#include "items/stud/stud_sheet.h"
#include "items/windbeam/windbeam_sheet.h"

const SheetDescription& ItemSheet(ItemId id) {
    switch (id) {
    case ItemId::Seppan: return FoldedPlateSheet();
    case ItemId::Moya: return PurlinSheet();
    case ItemId::Doubuti: return GirtSheet();
    case ItemId::Mabasira: return StudSheet();
    case ItemId::Taifubari: return WindBeamSheet();
    case ItemId::Dekki: return DeckPlateSheet();
    case ItemId::Kobari: return BeamSheet();
    case ItemId::Bresu: return BraceSheet();
    case ItemId::Stairs: return StairSheet();
    }
    qFatal("no sheet for item %d", static_cast<int>(id));
}
