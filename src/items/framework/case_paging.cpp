#include "items/framework/case_paging.h"

#include "common/state.h"
#include "items/framework/item_form.h"

CasePaging& Paging() {
    static CasePaging p;
    return p;
}

void DrawTwoCasesAPage(ItemForm& form, double blockTop, double lowerOffset) {
    const int slotTotal = form.slotCount();
    int first = 0;
    for (int n = 1; n <= slotTotal && !first; ++n)
        if (form.IsStoredCase(n)) first = n;
    if (!first) return;
    form.table().caseNo = first;
    form.DrawHeading(form.CaseSectionNo(first));

    CasePaging& p = Paging();
    p.CaseBlockCounter = 1;
    for (int n = first; n <= slotTotal; ++n) {
        if (!form.IsStoredCase(n)) continue;
        form.table().caseNo = n;
        const bool lower = p.CaseBlockCounter % 2 == 0;
        p.PageOffsetY = lower ? lowerOffset : 0;
        Out().SetCurrentX(0);
        Out().SetCurrentY(blockTop + p.PageOffsetY);
        form.DrawCaseBlock(n);
        if (lower) {
            bool more = false;
            for (int m = n + 1; m <= slotTotal && !more; ++m) more = form.IsStoredCase(m);
            if (more) Out().NewPage();
        }
        ++p.CaseBlockCounter;
    }
    p.PageOffsetY = 0;
    form.table().caseNo = slotTotal + 1;
}
