#pragma once
// Form6: the wind beam item form.
#include <array>

#include "items/framework/item_form.h"
#include "items/windbeam/windbeam_sheet.h"
#include "items/framework/sections.h"
#include "items/windbeam/windbeam_calc.h"

class Form6 : public ItemForm {
public:
    explicit Form6(QWidget* parent = nullptr);

    // The control names clash with other forms (txt_S is the § box here,
    // txt_B the member mark, lbl3 the result label): bound per form.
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
    WindBeamInputs inputsFromForm(const SectionProperties& section) const;

    SectionChooser sections_;
    OptionGroup family_;
};
