#pragma once
// The show and print commands of an item's case buttons: "表示" (the selected
// stored case on the preview), "全頁印刷" (every stored case) and "表示頁印刷"
// (the selected one). The form only says which case is selected and whether
// a result is shown.
#include <QString>
#include <functional>

#include "items/framework/sheet_description.h"

// Draws a sheet on the surface, then sounds one beep for each failing check
// it reported, as the screen beeps for a failing verdict.
void DrawSounded(DrawingSurface& surface, const std::function<void(DrawingSurface&)>& draw);

// "「母屋」の計算書は<command>しませんでした。\n<why>": a sheet not shown
// ("表示") or not printed ("印刷"), and why.
QString SheetNotMade(const DesignItem& item, const char* command, const QString& why);
// "表示" and "印刷" with no stored case; a print job that failed (why: the
// printer's words, if any).
QString NoCalculationData();
QString NotPrinted(const QString& why);

// "表示": needs a shown result and a stored case in the selected slot.
// keepNextPage leaves the preview's next-page menu as it is.
void ShowSheetCommand(const SheetCases& cases, int selected, bool hasResult, bool keepNextPage);

// "全頁印刷" (all) or "表示頁印刷": the printer dialog, the reload of the item,
// the recomputation, then the pages. Cancel ends it silently; any other
// failure aborts the job and says so.
void PrintSheetsCommand(const SheetCases& cases, bool all, int selected, const QString& documentName);
