#pragma once
// Brace calculation sheet: the block of one stored brace case (title, the
// braced panel to scale, the derivation with its verdicts). It draws the
// stored record and the results recomputed from it, never the form's inputs,
// and positions everything itself: the upper block of a page at offset 0, the
// lower one at BracePageOffset.
#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/brace/brace_record.h"
#include "items/brace/brace_calc.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/framework/sheet_description.h"

inline constexpr int BraceBlockTop = 1450;     // CurrentY of the body of an upper block
inline constexpr int BracePageOffset = 7200;   // the lower block of a page


// Keisan_P2a. r must be CalculateBrace of rec. Leaves the font at 11, the pen
// width at 1 and the colour at 0.
void DrawBraceBlock(DrawingSurface& s, const CaseRecord& rec, const BraceResults& r, double pageOffsetY);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<BraceResults, brace_record::kCaseSlots>& BraceResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& BraceSheet();
