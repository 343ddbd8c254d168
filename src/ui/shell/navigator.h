#pragma once
// Form2: the strip at the left from which the engineer chooses the member
// item, with a tick per item that holds a result, and the way back to the
// start screen. Also owns the item reloads Form2.<ItemWord>.
#include <QWidget>

#include "common/design_item.h"
#include "items/framework/controls.h"
#include "items/framework/form_builder.h"

class MDIForm1;

class Form2 : public QWidget {
public:
    explicit Form2(MDIForm1* main);

    PushOption* option(ItemId id) const;
    TickBox* tick(ItemId id) const;
    // The snow-load and wind-pressure entries: never shown, kept for the job file.
    int hiddenTick(int which) const;
    void setHiddenTick(int which, int value);
    void clearOptions();
    QWidget* control(const QString& name) const { return ctl_.widget(name); }

    void Choose(ItemId id);  // Click of an item option
    void BackToStart();      // "＜ 起動画面"
    void Reload(ItemId id);  // Form2.<ItemWord>

private:
    MDIForm1* main_;
    ControlSet ctl_;
    // The focus order visits every item option.
    OptionGroup options_{OptionGroup::TabStops::Every};
};
