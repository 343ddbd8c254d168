#pragma once
// Form9: the stair stringer item form. No catalogue and no item number: the
// plate is typed, and the form never touches CurrentItemNo.
#include <array>

#include "items/framework/item_form.h"
#include "items/stair/stair_sheet.h"
#include "items/stair/stair_calc.h"

class Form9 : public ItemForm {
public:
    explicit Form9(QWidget* parent = nullptr);

    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    TickBox* heavySnow() const { return ctl_.get<TickBox>(QStringLiteral("chk_yuki")); }


    bool CheckInputs() override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    void Hiraku(const CaseRecord& r) override;

private:
    void build();
    void snowChosen(bool snow);
    StairInputs inputsFromForm() const;

    OptionGroup snow_;
};
