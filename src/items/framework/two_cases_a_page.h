#pragma once
// Sheets with two cases a page (studs, deck plates, braces, stairs): odd
// blocks at the top of a page, even blocks lower by the item's offset.
#include <functional>

class ItemForm;

// PageOffsetY (twips) and CaseBlockCounter; set before every use, so their
// values between two commands carry no meaning.
struct BlockPaging {
    double PageOffsetY = 0;
    int CaseBlockCounter = 0;
};
BlockPaging& Paging();

// Keisan_P2 of such an item: the heading with the § number of the first
// stored case, then every stored case in slot order, its block started at
// CurrentX 0, CurrentY blockTop + PageOffsetY; a new page after each lower
// block that a later stored case follows. drawBlock draws case n with
// Paging().PageOffsetY. The case number is left past the last slot.
void DrawTwoCasesAPage(ItemForm& form, double lowerOffset, const std::function<void(int caseNo)>& drawBlock,
                       double blockTop = 1450);
