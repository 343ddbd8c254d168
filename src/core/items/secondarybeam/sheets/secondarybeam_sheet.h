#pragma once
// Secondary beam calculation sheet: the page of one stored case (title, beam
// diagram to scale, and the formula block of its load type). It draws the
// stored record and the results recomputed from it, never the form's inputs;
// the caller places the page and writes the sheet heading.
#include "common/drawing_surface.h"
#include "common/record.h"
#include "items/secondarybeam/secondarybeam_calc.h"
#include <array>
#include "items/framework/result_arrays.h"
#include "items/secondarybeam/secondarybeam_record.h"
#include "items/framework/sheet_description.h"

// Keisan_P21a. r must be AnalyseBeam of the record; a case that could not be
// analysed gets its title, diagram and inputs, and no numbers or verdicts.
void DrawBeamPage(DrawingSurface& s, const CaseRecord& rec, const BeamResults& r);

// The diagram alone (title excluded), for tests of its geometry.
void DrawBeamDiagram(DrawingSurface& s, const CaseRecord& rec);

// A dimension figure in millimetres for a length in metres: "0,000" from
// 1000 mm up, " 000" below.
QString BeamDimensionFigure(double metres);

// Element n holds the results of stored case n as its sheet was last
// recomputed; element 0 is not used. The case on the screen is not here.
ResultArrays<BeamResults, kobari::kCaseSlots>& BeamResultArrays();
// How the show and print commands recompute and draw a stored case.
const SheetDescription& BeamSheet();
