/*
 * Declares the folded-plate item's form on the ItemForm framework: named lookups reach its
 * controls in ctl_, the overridden ItemForm hooks do the form's work, and inputsFromForm gathers
 * the entries as FoldedPlateInputs.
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

    // The name is read as UTF-8 and looked up in ctl_ as the control type asked for.
    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    TickBox* chk_yuki() const { return ctl_.get<TickBox>(QStringLiteral("chk_yuki")); }


    bool CheckInputs() override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void build();
    void eavesOn(bool on);
    FoldedPlateInputs inputsFromForm() const;

    // In each group, turning one option on turns its others off; built with the default, each
    // group takes one Tab stop.
    OptionGroup eaves_, support_;
};
