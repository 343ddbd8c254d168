#pragma once
// Sheets that hold two cases a page: the ordinal of the block being drawn
// (odd blocks at the top of a page, even ones lower) and the offset added to
// every Y of the block.
class ItemForm;

struct CasePaging {
    int CaseBlockCounter = 0;
    double PageOffsetY = 0;
};
CasePaging& Paging();

// Print-all of such an item: its heading with the § number of the first
// stored case, then every stored case as a block whose title stands at
// blockTop (upper) or blockTop + lowerOffset (lower), with a new page before
// each later upper block. Free slots take no place. PageOffsetY is back at 0
// afterwards, so a later single block starts as an upper block.
void DrawTwoCasesAPage(ItemForm& form, double blockTop, double lowerOffset);
