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

    // Input variables (Hensuu / Hiraku).
    double WindBeamLength = 0, WindBeamUnbracedLength = 0, WindBeamTributaryHeightUpper = 0,
           WindBeamTributaryHeightLower = 0, WindBeamWallDeadLoadUpper = 0, WindBeamWallDeadLoadLower = 0,
           WindBeamSelfWeight = 0, WindBeamWindPressure = 0;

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
    QString CaseCaption() const override;
    void RefreshSection() override { sections_.refresh(); }

private:
    void build();
    std::array<double*, 8> inputVariables();  // in record order (fields 3 to 10)
    // The form as a record with the given section (Kakunou stores it with
    // the slot's).
    CaseRecord recordOf(const SectionProperties& section);
    WindBeamInputs inputsFromForm(const SectionProperties& section);

    SectionChooser sections_;
    OptionGroup family_;
};
