#pragma once
// Wind beam calculation sheet: the block of one stored case, one case a page.
// It draws the stored record and the results recomputed from it, never the
// form's inputs, and neither draws the sheet heading nor starts a page: the
// caller places the block (print: CurrentX 0, CurrentY 1450; preview: right
// below the heading).
#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/windbeam/windbeam_calc.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/windbeam/windbeam_record.h"
#include "items/framework/sheet_description.h"

// Title, beam sketch and the derivation with the long- and short-term
// bending and shear checks and the deflection check. r must be
// CalculateWindBeam of the record's inputs; results that could not be
// calculated end the block after the inputs.
void DrawWindBeamPage(DrawingSurface& s, const CaseRecord& rec, const WindBeamResults& r);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<WindBeamResults, windbeam::kCaseSlots>& WindBeamResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& WindBeamSheet();
