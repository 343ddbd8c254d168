#pragma once
// The case slots of an item window: an option and a tick box a slot, placed
// as the item lays them out. They draw the item's CaseBook and send the
// engineer's clicks to it: choosing a slot selects it in the book and opens
// it; a tick the engineer clicks goes into the book.
#include <QMetaObject>
#include <functional>
#include <vector>

#include "items/framework/case_book.h"
#include "items/framework/controls.h"

class ControlSet;
struct SlotLayout;

class CaseSlotsPanel {
public:
    CaseSlotsPanel(ControlSet& ctl, const SlotLayout& layout, CaseBook& book, std::function<void(int)> open);
    ~CaseSlotsPanel();
    CaseSlotsPanel(const CaseSlotsPanel&) = delete;
    CaseSlotsPanel& operator=(const CaseSlotsPanel&) = delete;

    PushOption* option(int n) const { return options_.at(static_cast<size_t>(n - 1)); }
    TickBox* tick(int n) const { return ticks_.at(static_cast<size_t>(n - 1)); }
    const std::vector<PushOption*>& options() const { return options_; }
    const std::vector<TickBox*>& tickBoxes() const { return ticks_; }
    // A slot whose opening was refused: an empty one stays selected; from
    // one that holds a case the selection goes back to the slot chosen
    // before it, whose case the window still shows, or to none.
    void putBackSelection();

private:
    void draw(int slot);
    void drawSlot(int n);
    void drawSelection();

    CaseBook& book_;
    std::vector<PushOption*> options_;
    std::vector<TickBox*> ticks_;
    OptionGroup group_;
    std::vector<QMetaObject::Connection> links_;
    bool drawing_ = false;
    // The selection before the last slot came on, and a slot turned off
    // whose successor has not come on yet.
    int previous_ = 0;
    int turnedOff_ = 0;
    // The slot that came on in the click now running its Click.
    int cameOn_ = 0;
};
