/*
 * Declares the deck plate form: accessors that turn a UTF-8 control name into a typed control, the
 * ItemForm case-step overrides, and private handlers for the snow and section options. Three
 * option groups hold the snow, support and section choices.
 */
#pragma once
// Form7: the deck plate item form, checked per metre width.
#include <array>

#include "items/deckplate/deckplate_calc.h"
#include "items/framework/item_form.h"
#include "items/deckplate/deckplate_sheet.h"

class Form7 : public ItemForm {
public:
    explicit Form7(QWidget* parent = nullptr);

    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    ListBox* list(const char* name) const { return ctl_.get<ListBox>(QString::fromUtf8(name)); }
    TickBox* tick(const char* name) const { return ctl_.get<TickBox>(QString::fromUtf8(name)); }

    bool CheckInputs() override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    void Hiraku(const CaseRecord& r) override;
    void RefreshSection() override;  // Buzai_dp

private:
    void build();
    void snowChosen(bool withSnow);
    void sectionChosen(bool listed);
    void enableTyped(bool on);
    // Takes the section explicitly because CheckInputs passes ChosenSection while Keisan_H1 passes
    // CurrentSection.
    DeckPlateInputs inputsFromForm(const SectionProperties& listed) const;

    OptionGroup snow_, support_, section_;
};
