#pragma once
// What an item's window is working on, beside the item's case book: the
// numbers last read from its boxes, the result shown on it and whether one
// is shown, the preview's paging, and whether the item file last failed to
// read. The shown result is the screen's own: the stored cases' results are
// kept per slot by the sheets, so a calculation on the screen never changes
// a stored case's sheet, nor a recomputed stored case the screen.
//
// It lives for the job like the book, and starts empty when the item's
// window is built (a new window shows nothing).
#include <any>
#include <vector>

#include "common/design_item.h"

// Two cases a page: the odd blocks at the top of a page, the even ones
// lower by the item's offset.
struct BlockPaging {
    int PageOffsetY = 0;       // 0 for the upper block, the item's offset for the lower
    int CaseBlockCounter = 0;  // ordinal of the block being drawn, from 1
};

class CaseSession {
public:
    explicit CaseSession(int fields = 0) : inputs_(static_cast<size_t>(fields > 0 ? fields : 0), 0.0) {}

    // The input variables by record field (1-based); outside the fields 0.
    double input(int field) const {
        return field >= 1 && field <= static_cast<int>(inputs_.size()) ? inputs_[static_cast<size_t>(field - 1)] : 0.0;
    }
    void setInput(int field, double value) {
        if (field >= 1 && field <= static_cast<int>(inputs_.size())) inputs_[static_cast<size_t>(field - 1)] = value;
    }

    // The result of the case on the screen, of the item's result type; an
    // empty one until the first calculation.
    template <class Results>
    const Results& shownResult() const {
        static const Results none{};
        const Results* r = std::any_cast<Results>(&result_);
        return r ? *r : none;
    }
    template <class Results>
    void setShownResult(const Results& r) {
        result_ = r;
        resultValid_ = r.valid;
    }
    // Whether the last result calculated for the screen can be shown.
    bool shownResultValid() const { return resultValid_; }

    // Whether the screen shows a result: set where one is shown or emptied.
    bool resultShown() const { return resultShown_; }
    void setResultShown(bool shown) { resultShown_ = shown; }

    BlockPaging paging;
    // The last read of the item file failed (its message shown).
    bool readFailed = false;

    // Nothing read, calculated or shown.
    void clear() { *this = CaseSession(static_cast<int>(inputs_.size())); }

private:
    std::vector<double> inputs_;
    std::any result_;
    bool resultValid_ = false;
    bool resultShown_ = false;
};

// The session of each item; emptied when a job is entered.
CaseSession& CaseSessionOf(ItemId id);
