#pragma once
// Folded-plate calculation sheet: the block of one stored case, per 1 m width
// of roof, with its eaves part at its fixed place when the case has the eaves
// check. The block draws the stored record and the results recomputed from
// it, never the form's inputs, and draws no heading: the caller places the
// title line (print: CurrentX 0, CurrentY 1650; preview: right below the
// heading).
#include "common/drawing_surface.h"
#include "items/foldedplate/foldedplate_record.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/framework/sheet_description.h"

// The heading of the sheet: the common heading and the per-width line.
void DrawFoldedPlateHeading(DrawingSurface& s, const QString& sectionNo, const QString& title);

// Keisan_P2a. r must be CalculateFoldedPlate of the record's inputs.
void DrawFoldedPlateBlock(DrawingSurface& s, const CaseRecord& rec, const FoldedPlateResults& r);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<FoldedPlateResults, foldedplate::kCaseSlots>& FoldedPlateResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& FoldedPlateSheet();
