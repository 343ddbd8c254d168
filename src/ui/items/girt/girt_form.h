/*
 * Declares the girt item form, a subclass of ItemForm. Its public accessors find a form control by
 * its UTF-8 name in ctl_, and it overrides the ItemForm steps for checking, calculating, showing,
 * clearing and captioning. It keeps a section chooser and three option groups for type, support
 * and section family.
 */
#pragma once
// Form4: the girt item form, horizontal and vertical girts.
#include <array>

#include "items/framework/item_form.h"
#include "items/girt/girt_sheet.h"
#include "items/framework/sections.h"
#include "items/girt/girt_calc.h"

class Form4 : public ItemForm {
public:
    explicit Form4(QWidget* parent = nullptr);

    // Each accessor converts the name from UTF-8 and asks ctl_ for a control of that class under
    // that name.
    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    ListBox* list(const char* name) const { return ctl_.get<ListBox>(QString::fromUtf8(name)); }


    bool CheckInputs() override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    QString CaseCaption() const override;
    void RefreshSection() override { sections_.refresh(); }

private:
    void build();
    GirtInputs inputsFromForm(const SectionProperties& section) const;
    // Takes whether the vertical girt type was picked, so the form can react to the type option.
    void typeChosen(bool vertical);

    SectionChooser sections_;
    OptionGroup type_, support_, family_;
};
