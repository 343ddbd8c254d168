#pragma once
// Deck plate calculation sheet, two cases a page. A block draws the stored
// record and the results recomputed from it, never the form's inputs; its
// title stands where the caller put the position, its sketch and body at
// fixed places lowered by the page offset of the block.
#include <QString>

#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/deckplate/deckplate_calc.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/framework/sheet_description.h"
#include "items/deckplate/deckplate_record.h"

// Where the blocks of a page stand: the upper title at 1900, the lower one
// 6800 further down.
inline constexpr int DeckBlockTop = 1900;
inline constexpr int DeckLowerBlockOffset = 6800;

// The line the heading adds below its title: the sheet works per metre width.
inline const char* const DeckPerMetreLine = "            　　巾１ｍ当たりにて計算する";

// One case block (Keisan_P2a). r must be CalculateDeckPlate of rec.
void DrawDeckPlateBlock(DrawingSurface& s, const CaseRecord& rec, const DeckPlateResults& r, double pageOffsetY);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<DeckPlateResults, deckplate::kCaseSlots>& DeckPlateResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& DeckPlateSheet();
