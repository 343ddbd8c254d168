/*
 * Prints every stored case of a two-a-page item, or one case at the place of an upper block, by
 * setting the output position before each call of the form's DrawCaseBlock.
 */
#include "items/framework/block_paging.h"

#include "common/state.h"
#include "items/framework/item_form.h"

void DrawAllCasesTwoAPage(ItemForm& form, BlockPaging& paging, int blockTop, int lowerOffset) {
    const int last = form.slotCount();
    int first = 0;
    // The heading is printed only when some slot holds a stored case, and it carries the § number
    // of the first one.
    for (int n = 1; n <= last && !first; ++n)
        if (form.IsStoredCase(n)) first = n;
    if (first) {
        form.book().caseNo = first;
        form.DrawHeading(form.CaseSectionNo(first));
    }
    paging.CaseBlockCounter = 1;
    for (int n = 1; n <= last; ++n) {
        if (!form.IsStoredCase(n)) continue;
        form.book().caseNo = n;
        const bool lower = paging.CaseBlockCounter % 2 == 0;
        paging.PageOffsetY = lower ? lowerOffset : 0;
        Out().SetCurrentX(0);
        Out().SetCurrentY(blockTop + paging.PageOffsetY);
        form.DrawCaseBlock(n);
        bool more = false;
        // A new page follows a lower block only if a later slot is stored, so the run never ends
        // on an empty page.
        for (int m = n + 1; m <= last && !more; ++m) more = form.IsStoredCase(m);
        if (lower && more) Out().NewPage();
        ++paging.CaseBlockCounter;
    }
    paging.PageOffsetY = 0;
    form.book().caseNo = last + 1;
}

void DrawCaseAtTop(ItemForm& form, BlockPaging& paging, int caseNo, int blockTop) {
    form.book().caseNo = caseNo;
    paging.PageOffsetY = 0;
    Out().SetCurrentX(0);
    Out().SetCurrentY(blockTop);
    form.DrawCaseBlock(caseNo);
}
