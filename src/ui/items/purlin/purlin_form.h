/*
 * Declares the purlin item form, a subclass of ItemForm. Its public accessors find controls by
 * UTF-8 name in ctl_, and it overrides the checking, calculating, showing, clearing and section
 * refresh steps. Private helpers react to the slope and eaves options, and four option groups hold
 * the slope, eaves, support and family choices.
 */
#pragma once
// Form3: the purlin item form.
#include <array>

#include "items/framework/item_form.h"
#include "items/purlin/purlin_sheet.h"
#include "items/framework/sections.h"
#include "items/purlin/purlin_calc.h"

class Form3 : public ItemForm {
public:
    explicit Form3(QWidget* parent = nullptr);

    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    // Returns null when the named widget is not an option.
    OptionBase* opt(const char* name) const;
    ListBox* list(const char* name) const { return ctl_.get<ListBox>(QString::fromUtf8(name)); }
    // The multiple-snow tick box, which Syoukyo resets.
    TickBox* chk_yuki() const { return ctl_.get<TickBox>(QStringLiteral("chk_yuki")); }

    bool CheckInputs() override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    // Asks the section chooser to refresh, so CurrentSection holds the chosen list row before a
    // calculation.
    void RefreshSection() override { sections_.refresh(); }

private:
    void build();
    PurlinInputs inputsFromForm(const SectionProperties& section) const;
    void slopeMode(bool ratio);
    void eavesOn(bool on);

    SectionChooser sections_;
    // Each group lets CheckInputs ask whether one of its options is selected, and lets Syoukyo
    // clear the slope group.
    OptionGroup slope_, eaves_, support_, family_;
};
