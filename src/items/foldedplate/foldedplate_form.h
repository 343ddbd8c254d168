/*
 * Declares the folded-plate roofing form, an ItemForm that supplies the item's own steps to the
 * shared case commands. ItemForm::Calculate runs Hensuu, CheckInputs, Keisan_H1 and GamenHyouji in
 * that order, OpenSlot fills the form through Hiraku, and storing a case writes the record that
 * BuildRecord returns. The form also paints on itself through paintEvent.
 */
#pragma once
// Form10: the folded-plate roofing item form.
#include <array>

#include "items/foldedplate/foldedplate_calc.h"
#include "items/framework/item_form.h"
#include "items/foldedplate/foldedplate_sheet.h"

class Form10 : public ItemForm {
public:
    explicit Form10(QWidget* parent = nullptr);

    // Each lookup goes by object name through ControlSet::get and gives null when no such control
    // was built or when it is of another type.
    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    TickBox* chk_yuki() const { return ctl_.get<TickBox>(QStringLiteral("chk_yuki")); }

    // Input variables (Hensuu / Hiraku).
    double FoldedPlateSpan = 0, FoldedPlateEavesLength = 0, FoldedPlateRoofLoad = 0, FoldedPlateSnowLoad = 0,
           FoldedPlateWindPressure = 0, FoldedPlateWindSuction = 0, FoldedPlateEavesWind = 0,
           FoldedPlateIxPositive = 0, FoldedPlateZxPositive = 0, FoldedPlateIxNegative = 0,
           FoldedPlateZxNegative = 0;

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

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void build();
    void eavesOn(bool on);
    FoldedPlateInputs inputsFromForm() const;

    OptionGroup eaves_, support_;
};
