#pragma once
// Form9: the stair stringer item form. No catalogue and no item number: the
// plate is typed, and the form never touches CurrentItemNo.
#include <array>

#include "items/framework/block_paging.h"
#include "items/framework/item_form.h"
#include "items/stair/stair_calc.h"

// Element n holds case n (element 1 also the case on the form); element 0 is
// not used. Lives for the whole run, emptied when a job is entered.
std::array<StairResults, 9>& StairResultArrays();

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
    void Keisan_P1() override;
    void DrawCaseBlock(int caseNo) override;  // Keisan_P2a, upper block
    void DrawCasePages(int caseNo) override;
    void DrawAllCases() override;             // Keisan_P2, two cases a page

    const BlockPaging& paging() const { return paging_; }

private:
    void build();
    void snowChosen(bool snow);
    StairInputs inputsFromForm() const;
    void drawBlock(int caseNo, double offsetY);

    OptionGroup snow_;
    BlockPaging paging_;
};
