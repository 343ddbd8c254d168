#pragma once
// Purlin calculation sheet: the main page and the eaves page of one stored
// purlin case. Both pages draw the stored record and the results recomputed
// from it, never the form's inputs, and neither draws the sheet heading nor
// starts a page: the caller places the main page (print: CurrentX 0,
// CurrentY 1450; preview: right below the heading) and starts the eaves page
// on a fresh page.
#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/purlin/purlin_calc.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/framework/sheet_description.h"
#include "items/purlin/purlin_record.h"

// Main page (Keisan_P2a): title line, sketch, derivation with the bending,
// shear and deflection checks. r must be CalculatePurlin of rec.
void DrawPurlinMainPage(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r);

// Eaves page (Keisan_P2b): title at the top of the page, cantilever sketch,
// derivation with the eaves checks. r must be CalculatePurlin of rec.
void DrawPurlinEavesPage(DrawingSurface& s, const CaseRecord& rec, const PurlinResults& r);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<PurlinResults, purlin::kCaseSlots>& PurlinResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& PurlinSheet();
