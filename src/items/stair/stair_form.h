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

    // Input variables (Hensuu / Hiraku).
    double StairFloorLoad = 0, StairSnowLoad = 0, StairLengthL1 = 0, StairLengthL2 = 0, StairLengthL3 = 0,
           StairWidth = 0, StairHeight = 0, StairPlateThickness = 0, StairPlateDepth = 0;

    void Hensuu() override;
    bool CheckInputs() override;
    QString CheckStoredInputs(const CaseRecord& r) const override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    std::vector<FieldKind> FieldKinds() const override;
    QString ValidateRecord(const CaseRecord& r) const override;
    std::vector<RecordOptionGroup> OptionGroupFields() const override;
    CaseRecord BuildRecord() override;
    void Hiraku(const CaseRecord& r) override;

private:
    void build();
    void snowChosen(bool snow);
    StairInputs inputsFromForm() const;

    OptionGroup snow_;
};
