#pragma once
// Sheets with two case blocks a page (studs, deck plates, braces, stairs):
// the upper block of a page at offset 0, the lower one lower by the item's
// offset, a new page only when a stored case follows a lower block.
#include <functional>

class ItemForm;

struct CasePaging {
    double PageOffsetY = 0;    // added to every Y of the block being drawn
    int CaseBlockCounter = 0;  // ordinal of that block in a print-all run
};

// Keisan_P2 of such an item: the heading with the § number of the first
// stored case, then every stored case in slot order. Before each block
// CurrentX is 0, CurrentY blockTop + PageOffsetY, and the form's case number
// is the case drawn. Afterwards the case number is past the last slot and
// PageOffsetY is 0 again, so a single block drawn later is an upper one.
void DrawCasesTwoAPage(ItemForm& form, CasePaging& paging, double blockTop, double lowerOffset,
                       const std::function<void(int caseNo)>& drawBlock);
