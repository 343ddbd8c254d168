#pragma once
// Stud calculation sheet: the block of one stored stud case (Keisan_P2a). It
// draws the stored record and the results recomputed from it, never the
// form's inputs. The caller places the title line; every other Y of the block
// is lower by dy (0 for the upper block of a page, 7000 for the lower). Sets
// no font size: the sketch labels come out at the text size.
#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/stud/stud_calc.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/stud/stud_record.h"
#include "items/framework/sheet_description.h"

// r must be CalculateStud of the record's inputs.
void DrawStudBlock(DrawingSurface& s, const CaseRecord& rec, const StudResults& r, double dy);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<StudResults, stud::kCaseSlots>& StudResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& StudSheet();
