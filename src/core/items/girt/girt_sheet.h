#pragma once
// Girt calculation sheet: the page of one stored girt case, horizontal or
// vertical. Both pages draw the stored record and the results recomputed from
// it, never the form's inputs, and neither draws the sheet heading nor starts
// a page: the caller places the block (print: CurrentX 0, CurrentY 1450;
// preview: right below the heading).
#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/girt/girt_calc.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/framework/sheet_description.h"
#include "items/girt/girt_record.h"

// Horizontal girt page (Keisan_P2a): title, beam sketch, derivation with the
// bending, shear and deflection checks. r must be CalculateGirt of rec.
void DrawGirtHorizontalPage(DrawingSurface& s, const CaseRecord& rec, const GirtResults& r);

// Vertical girt page (Keisan_P2b): title, column sketch, derivation with the
// buckling, combined and deflection checks. Sets no font size.
void DrawGirtVerticalPage(DrawingSurface& s, const CaseRecord& rec, const GirtResults& r);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<GirtResults, girt::kCaseSlots>& GirtResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& GirtSheet();
