/*
 * Draws an item's stored cases two to a page. It collects the stored slots, draws the heading for
 * the first of them, then alternates each block between the top and the lower offset. The shared
 * Paging() state tells each block where it stands.
 */
#include "items/framework/two_cases_a_page.h"

#include <vector>

#include "common/state.h"
#include "items/framework/item_form.h"

BlockPaging& Paging() {
    static BlockPaging p;
    return p;
}

void DrawTwoCasesAPage(ItemForm& form, double lowerOffset, const std::function<void(int caseNo)>& drawBlock,
                       double blockTop) {
    std::vector<int> stored;
    for (int n = 1; n <= form.slotCount(); ++n)
        if (form.IsStoredCase(n)) stored.push_back(n);
    if (!stored.empty()) {
        DrawingSurface& s = Out();
        form.DrawHeading(form.CaseSectionNo(stored.front()));
        BlockPaging& p = Paging();
        p.CaseBlockCounter = 1;
        for (size_t i = 0; i < stored.size(); ++i) {
            form.table().caseNo = stored[i];
            // The counter starts at 1, so blocks alternate upper and lower. For example, stored
            // cases 1, 3 and 4 draw upper, lower, a new page, then upper.
            const bool upper = p.CaseBlockCounter % 2 == 1;
            p.PageOffsetY = upper ? 0 : lowerOffset;
            s.SetCurrentX(0);
            s.SetCurrentY(blockTop + p.PageOffsetY);
            drawBlock(stored[i]);
            if (!upper && i + 1 < stored.size()) s.NewPage();
            ++p.CaseBlockCounter;
        }
    }
    // The case number moves past the last slot even when no case is stored.
    form.table().caseNo = form.slotCount() + 1;
}
