#pragma once
// Two cases a page (studs, deck plates, braces, stairs): print-all puts the
// odd blocks at the top of a page and the even ones lower by the item's
// offset, and starts a new page after an even block only when a later slot
// holds a stored case. The item's DrawCaseBlock adds PageOffsetY to every Y
// of its block.
class ItemForm;

struct BlockPaging {
    int PageOffsetY = 0;       // 0 for the upper block, the item's offset for the lower
    int CaseBlockCounter = 0;  // ordinal of the block being drawn, from 1
};

// Keisan_P2: the heading with the § number of the first stored case, then
// every stored case, each title line at blockTop + PageOffsetY. Leaves the
// case number past the last slot and PageOffsetY at 0, so that a later
// preview or print of one case draws at the top.
void DrawAllCasesTwoAPage(ItemForm& form, BlockPaging& paging, int blockTop, int lowerOffset);

// One case alone at the place of an upper block (print of the shown case).
void DrawCaseAtTop(ItemForm& form, BlockPaging& paging, int caseNo, int blockTop);
