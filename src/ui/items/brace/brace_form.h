/*
 * Declares the brace form: accessors that fetch a typed control by its UTF-8 name, the ItemForm
 * case-step overrides including CaseCaption and CanStore, and private helpers. One helper takes a
 * SectionFamily, one builds BraceInputs from given SectionProperties, and one takes a BraceFault
 * and returns bool. Its state is a SectionChooser, two option groups and the shown section.
 */
#pragma once
// Form8: the horizontal brace item form.
#include <array>

#include "items/brace/brace_calc.h"
#include "items/framework/item_form.h"
#include "items/brace/brace_sheet.h"
#include "items/framework/sections.h"

class Form8 : public ItemForm {
public:
    explicit Form8(QWidget* parent = nullptr);

    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    ListBox* list(const char* name) const { return ctl_.get<ListBox>(QString::fromUtf8(name)); }


    bool CheckInputs() override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    void Hiraku(const CaseRecord& r) override;
    QString CaseCaption() const override;
    void RefreshSection() override;
    bool CanStore() override;

private:
    void build();
    void wireEditing();
    void materialChosen(SectionFamily family);
    // Takes the section explicitly, so the caller decides which section the inputs are built for.
    BraceInputs inputsFromForm(const SectionProperties& section) const;
    bool refuseFault(BraceFault fault);

    SectionChooser sections_;
    OptionGroup material_, bolt_;
    // The member and bolt behind the results on screen.
    SectionProperties shown_;
};
