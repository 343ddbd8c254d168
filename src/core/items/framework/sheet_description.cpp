/*
 * Drives an item's stored cases through its SheetDescription. It recomputes each stored slot's
 * results, or empties them when the input checks fail, then draws the heading and the case blocks
 * one or two a page, plus the preview pages. The book's caseNo is set to each slot before its
 * heading or block is drawn, and is left past the last slot when all cases are done. Each public
 * draw entry wraps the surface in a PageClamp before reaching the file-local drawers.
 */
#include "items/framework/sheet_description.h"

#include "common/page_clamp.h"

void RecomputeStoredCases(const SheetCases& c) {
    auto& recs = c.book.records;
    // The loop stops at the smaller of the slot count and the number of records held, so a short
    // record list is never read past its end.
    for (int n = 1; n <= c.item.caseSlots && n <= static_cast<int>(recs.size()); ++n) {
        if (!c.book.isStored(n)) continue;
        CaseRecord& rec = recs[static_cast<size_t>(n - 1)];
        // The record is resized in the book itself, before both the check and the recompute, so
        // both read the item's full field count and the sized record stays stored.
        rec.resize(static_cast<size_t>(c.item.recordFields));
        // When storedInputFailure is empty, every stored case is recomputed; a case that fails
        // gets no verdict instead of stale results.
        if (c.storedInputFailure && !c.storedInputFailure(rec).isEmpty())
            c.sheet.noVerdict(n);
        else
            c.sheet.recompute(n, rec);
    }
    c.book.caseNo = c.item.caseSlots + 1;
}

void DrawStandardHeading(DrawingSurface& s, const QString& sectionNo, const QString& title) {
    // The standard heading is five blank lines, then the § line, then one blank line.
    for (int i = 0; i < 5; ++i) s.Print();
    s.PrintText(QStringLiteral("            §") + sectionNo + title);
    s.Print();
}

void DrawSheetHeading(DrawingSurface& s, const SheetCases& c, int caseNo) {
    const QString title = QString::fromUtf8(c.item.chapterTitle);
    const QString no = c.book.sectionNo(caseNo);
    if (c.sheet.drawHeading)
        c.sheet.drawHeading(s, no, title);
    else
        DrawStandardHeading(s, no, title);
}

namespace {

void drawBlock(DrawingSurface& s, const SheetCases& c, int n, double offsetY) {
    if (const CaseRecord* rec = c.book.storedRecord(n, c.item.recordFields)) c.sheet.drawBlock(s, n, *rec, offsetY);
}

void drawCasePages(DrawingSurface& s, const SheetCases& c, int caseNo) {
    // PageOffsetY is reset to 0 so that the case's block starts at blockTop on its own page.
    c.paging.PageOffsetY = 0;
    s.SetCurrentX(0);
    s.SetCurrentY(c.sheet.blockTop);
    const CaseRecord* rec = c.book.storedRecord(caseNo, c.item.recordFields);
    if (!rec) return;
    c.sheet.drawBlock(s, caseNo, *rec, 0);
    // A second page is drawn only when the sheet has both functions and printsNextPage accepts
    // this record.
    if (c.sheet.drawNextPage && c.sheet.printsNextPage && c.sheet.printsNextPage(*rec)) {
        s.NewPage();
        c.sheet.drawNextPage(s, caseNo, *rec);
    }
}

void drawOneAPage(DrawingSurface& s, const SheetCases& c) {
    bool first = true;
    for (int n = 1; n <= c.item.caseSlots; ++n) {
        if (!c.book.isStored(n)) continue;
        c.book.caseNo = n;
        // Only the first stored case follows the heading; every later case starts a new page.
        if (first)
            DrawSheetHeading(s, c, n);
        else
            s.NewPage();
        first = false;
        drawCasePages(s, c, n);
    }
}

void drawTwoAPage(DrawingSurface& s, const SheetCases& c) {
    const int last = c.item.caseSlots;
    // This first loop only finds the first stored slot, whose § number the heading takes.
    for (int n = 1; n <= last; ++n) {
        if (!c.book.isStored(n)) continue;
        c.book.caseNo = n;
        DrawSheetHeading(s, c, n);
        break;
    }
    BlockPaging& paging = c.paging;
    paging.CaseBlockCounter = 1;
    for (int n = 1; n <= last; ++n) {
        if (!c.book.isStored(n)) continue;
        c.book.caseNo = n;
        // CaseBlockCounter counts the stored cases drawn, starting at 1: odd counts go in the
        // upper block at offset 0, even counts in the lower block at lowerOffset. With stored
        // slots 2, 5 and 7, slot 2 is upper, slot 5 lower with a new page after it, and slot 7
        // upper.
        const bool lower = paging.CaseBlockCounter % 2 == 0;
        paging.PageOffsetY = lower ? c.sheet.lowerOffset : 0;
        s.SetCurrentX(0);
        s.SetCurrentY(c.sheet.blockTop + paging.PageOffsetY);
        drawBlock(s, c, n, paging.PageOffsetY);
        bool more = false;
        // Looks ahead for any later stored slot, so no empty page follows the last lower block.
        for (int m = n + 1; m <= last && !more; ++m) more = c.book.isStored(m);
        if (lower && more) s.NewPage();
        ++paging.CaseBlockCounter;
    }
    // PageOffsetY is set back to 0, so a later preview or single-case print draws at the top.
    paging.PageOffsetY = 0;
}

}  // namespace

// Every sheet reaches its surface through a PageClamp, made at these entry
// points: a sketch scaled from extreme inputs stays on the page.
void DrawAllCases(DrawingSurface& surface, const SheetCases& c) {
    PageClamp s(surface);
    // A non-zero lowerOffset selects two cases a page.
    if (c.sheet.lowerOffset)
        drawTwoAPage(s, c);
    else
        drawOneAPage(s, c);
    c.book.caseNo = c.item.caseSlots + 1;
}

void DrawCasePages(DrawingSurface& surface, const SheetCases& c, int caseNo) {
    PageClamp s(surface);
    drawCasePages(s, c, caseNo);
}

void DrawPreviewPage(DrawingSurface& surface, const SheetCases& c, int caseNo) {
    PageClamp s(surface);
    DrawSheetHeading(s, c, caseNo);
    // The block uses the current paging.PageOffsetY, which DrawAllCases leaves at 0.
    drawBlock(s, c, caseNo, c.paging.PageOffsetY);
}

void DrawPreviewNextPage(DrawingSurface& surface, const SheetCases& c, int caseNo) {
    PageClamp s(surface);
    const CaseRecord* rec = c.book.storedRecord(caseNo, c.item.recordFields);
    if (rec && c.sheet.drawNextPage) c.sheet.drawNextPage(s, caseNo, *rec);
}
