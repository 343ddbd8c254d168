#pragma once
// Form2: the strip at the left from which the engineer chooses the member
// item, with a tick per item that holds a result (the job's ticks, shown
// here), and the way back to the start screen. Also owns the item reloads Form2.<ItemWord>.
#include <QWidget>
#include <utility>
#include <vector>

#include "common/design_item.h"
#include "items/framework/controls.h"
#include "items/framework/form_builder.h"

class MDIForm1;

class Form2 : public QWidget {
public:
    explicit Form2(MDIForm1* main);

    ~Form2() override;

    PushOption* option(ItemId id) const;
    // The tick boxes show the job's ticks (EnteredJobTicks); a click sets one.
    TickBox* tick(ItemId id) const;
    void clearOptions();
    QWidget* control(const QString& name) const { return ctl_.widget(name); }

    void Choose(ItemId id);  // Click of an item option
    void BackToStart();      // "＜ 起動画面"
    void Reload(ItemId id);  // Form2.<ItemWord>

private:
    void showTicks();

    MDIForm1* main_;
    ControlSet ctl_;
    // Every tick box with its line of the job's ticks: the snow-load and
    // wind-pressure entries (never shown, kept for the job file), then the items.
    std::vector<std::pair<TickBox*, int>> ticks_;
    // The focus order visits every item option.
    OptionGroup options_{OptionGroup::TabStops::Every};
};
