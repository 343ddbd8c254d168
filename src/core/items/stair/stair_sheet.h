#pragma once
// Stair calculation sheet: the block of one stored stair case (Keisan_P2a).
// It draws the stored record and the results recomputed from it, never the
// form's inputs. The title goes at the current position; the sketch and the
// body at fixed positions lowered by offsetY (0 for the upper block of a
// page, the item's offset for the lower one).
#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/stair/stair_calc.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/stair/stair_record.h"
#include "items/framework/sheet_description.h"

// Offset of the lower block of a page.
inline constexpr int kStairLowerBlockOffset = 6800;

// r must be CalculateStair of the record's inputs.
void DrawStairBlock(DrawingSurface& s, const CaseRecord& rec, const StairResults& r, double offsetY);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<StairResults, stair::kCaseSlots>& StairResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& StairSheet();
