#pragma once
// An item's calculation sheet as the show and print commands drive it: how a
// stored record is recomputed into what its sheet prints, and how one case's
// pages and the heading are drawn. Nothing here needs a form, so sheets can
// be recomputed and drawn from the records alone.
#include <QString>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "common/design_item.h"
#include "common/drawing_surface.h"
#include "common/record.h"
#include "common/state.h"
#include "items/framework/case_book.h"
#include "items/framework/case_session.h"

struct SheetDescription {
    // Recomputes stored case n from its record into the item's result
    // arrays, and completes the derived section values of the record the
    // way the screen's calculation does.
    void (*recompute)(int caseNo, CaseRecord& record) = nullptr;
    // Empties case n's results: a stored case that fails the input checks
    // gets no verdict.
    void (*noVerdict)(int caseNo) = nullptr;
    // Case n's block from the current position; a lower block of a
    // two-a-page item stands offsetY lower.
    void (*drawBlock)(DrawingSurface& s, int caseNo, const CaseRecord& record, double offsetY) = nullptr;
    // The heading above the first case; none: the standard heading.
    void (*drawHeading)(DrawingSurface& s, const QString& sectionNo, const QString& title) = nullptr;
    // A second page of a case, printed on a page of its own when
    // printsNextPage says so and shown from the preview's next-page menu.
    void (*drawNextPage)(DrawingSurface& s, int caseNo, const CaseRecord& record) = nullptr;
    bool (*printsNextPage)(const CaseRecord& record) = nullptr;
    int blockTop = 1450;  // CurrentY of a printed case's title line
    int lowerOffset = 0;  // two cases a page: how much lower the second block stands; 0: one a page
};

// One item's stored cases as its sheets read them.
struct SheetCases {
    const DesignItem& item;
    CaseBook& book;
    const SheetDescription& sheet;
    BlockPaging& paging;
    // The first input check a stored record fails, "" when sound; none: all pass.
    std::function<QString(const CaseRecord&)> storedInputFailure;
};


// Keisan_P1: every stored case recomputed from its own record (sized to the
// item's fields), in slot order; one that fails the input checks gets no
// verdict. Leaves the case number past the last slot.
void RecomputeStoredCases(const SheetCases& cases);

void DrawStandardHeading(DrawingSurface& s, const QString& sectionNo, const QString& title);
// The item's heading with case n's § number.
void DrawSheetHeading(DrawingSurface& s, const SheetCases& cases, int caseNo);

// Keisan_P2: the heading with the § number of the first stored case, then
// every stored case: one a page, or two a page with a new page after a lower
// block only when a later slot holds a stored case. Leaves the case number
// past the last slot and PageOffsetY at 0, so that a later preview or print
// of one case draws at the top.
void DrawAllCases(DrawingSurface& s, const SheetCases& cases);
// Every page of one stored case, its block at the top of the page (print of
// the shown case).
void DrawCasePages(DrawingSurface& s, const SheetCases& cases, int caseNo);
// The preview: the heading, then the case's block right below it.
void DrawPreviewPage(DrawingSurface& s, const SheetCases& cases, int caseNo);
// The preview's next page of the case, when the item has one.
void DrawPreviewNextPage(DrawingSurface& s, const SheetCases& cases, int caseNo);

// Building blocks of a description whose results live in the item's result
// arrays (Arrays(), element n for stored case n; the screen's result is the
// item's CaseSession's own).

// recompute: Calculate(InputsFromRecord(record)) into element n; then
// Complete(record, results) writes back what the screen's calculation stores.
template <auto Arrays, auto Calculate, auto InputsFromRecord, auto Complete = nullptr>
void RecomputeInto(int caseNo, CaseRecord& record) {
    const auto results = Calculate(InputsFromRecord(record));
    if constexpr (!std::is_null_pointer_v<decltype(Complete)>) Complete(record, results);
    Arrays()[static_cast<std::size_t>(caseNo)] = results;
}

// noVerdict: element n emptied.
template <auto Arrays>
void EmptyResults(int caseNo) {
    auto& results = Arrays()[static_cast<std::size_t>(caseNo)];
    results = std::remove_reference_t<decltype(results)>{};
}

// drawBlock: Draw(s, record, results), with the block's offset when Draw
// takes one.
template <auto Arrays, auto Draw>
void DrawWithResults(DrawingSurface& s, int caseNo, const CaseRecord& record, double offsetY) {
    const auto& results = Arrays()[static_cast<std::size_t>(caseNo)];
    if constexpr (std::is_invocable_v<decltype(Draw), DrawingSurface&, const CaseRecord&, decltype(results), double>)
        Draw(s, record, results, offsetY);
    else
        Draw(s, record, results);
}

// drawNextPage: Draw(s, record, results).
template <auto Arrays, auto Draw>
void DrawPageWithResults(DrawingSurface& s, int caseNo, const CaseRecord& record) {
    Draw(s, record, Arrays()[static_cast<std::size_t>(caseNo)]);
}

// The description of an item whose results live in its result arrays:
// recomputed by Calculate(InputsFromRecord(record)) and Complete, emptied by
// value, drawn by Draw; the rest as given.
template <auto Arrays, auto Calculate, auto InputsFromRecord, auto Draw, auto Complete = nullptr>
SheetDescription ResultsSheet(SheetDescription rest = {}) {
    rest.recompute = RecomputeInto<Arrays, Calculate, InputsFromRecord, Complete>;
    rest.noVerdict = EmptyResults<Arrays>;
    rest.drawBlock = DrawWithResults<Arrays, Draw>;
    return rest;
}
