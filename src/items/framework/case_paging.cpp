/*
 * Prints every stored case two blocks a page, drawing each block through the caller's function.
 */
#include "items/framework/case_paging.h"

#include "common/state.h"
#include "items/framework/item_form.h"

void DrawCasesTwoAPage(ItemForm& form, CasePaging& paging, double blockTop, double lowerOffset,
                       const std::function<void(int caseNo)>& drawBlock) {
    const int slotCount = form.slotCount();
    int first = 0, last = 0;
    for (int n = 1; n <= slotCount; ++n) {
        if (!form.IsStoredCase(n)) continue;
        if (!first) first = n;
        last = n;
    }
    if (first) form.DrawHeading(form.CaseSectionNo(first));
    paging.CaseBlockCounter = 1;
    // With no stored case, first stays 0 and the loop never runs; otherwise it spans the first to
    // the last stored slot.
    for (int n = first; first && n <= last; ++n) {
        if (!form.IsStoredCase(n)) continue;
        const bool lower = paging.CaseBlockCounter % 2 == 0;
        paging.PageOffsetY = lower ? lowerOffset : 0;
        form.table().caseNo = n;
        Out().SetCurrentX(0);
        Out().SetCurrentY(blockTop + paging.PageOffsetY);
        drawBlock(n);
        // n < last means another stored case is still to come, so no empty page is left at the
        // end.
        if (lower && n < last) Out().NewPage();
        ++paging.CaseBlockCounter;
    }
    paging.PageOffsetY = 0;
    form.table().caseNo = slotCount + 1;
}
