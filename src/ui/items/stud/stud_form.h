/*
 * Declares the stud form on top of ItemForm. It looks up its controls by name, checks inputs by
 * running the calculation on trial first, and shows stored results. A section chooser and a family
 * option group share the section list.
 */
#pragma once
// Form5: the stud item form.
#include <array>

#include "items/framework/item_form.h"
#include "items/stud/stud_sheet.h"
#include "items/framework/sections.h"
#include "items/stud/stud_calc.h"

class Form5 : public ItemForm {
public:
    explicit Form5(QWidget* parent = nullptr);

    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    ListBox* list(const char* name) const { return ctl_.get<ListBox>(QString::fromUtf8(name)); }


    bool CheckInputs() override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    QString CaseCaption() const override { return box("txt_C")->text(); }
    // Keisan_H1 calls this before it reads CurrentSection, so the slot holds the section that is
    // chosen at that moment.
    void RefreshSection() override { sections_.refresh(); }

private:
    void build();
    void wireEditing();
    StudInputs inputsFromForm(const SectionProperties& section) const;
    void emptyResultCaptions();

    SectionChooser sections_;
    OptionGroup family_;
};
