#pragma once
// Form5: the stud item form.
#include <array>

#include "items/framework/block_paging.h"
#include "items/framework/item_form.h"
#include "items/framework/sections.h"
#include "items/stud/stud_calc.h"

// Element n holds case n (element 1 also the case on the form); element 0 is
// not used. Lives for the whole run, emptied when a job is entered.
std::array<StudResults, 11>& StudResultArrays();

class Form5 : public ItemForm {
public:
    explicit Form5(QWidget* parent = nullptr);

    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    ListBox* list(const char* name) const { return ctl_.get<ListBox>(QString::fromUtf8(name)); }


    bool CheckInputs() override;
    void Keisan_H1() override;
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    QString CaseCaption() const override { return box("txt_C")->text(); }
    void RefreshSection() override { sections_.refresh(); }
    void Keisan_P1() override;
    void DrawCaseBlock(int caseNo) override;  // Keisan_P2a
    void DrawCasePages(int caseNo) override;  // the shown case at the top of a page
    void DrawAllCases() override;             // Keisan_P2, two cases a page

    const BlockPaging& paging() const { return paging_; }

private:
    void build();
    StudInputs inputsFromForm(const SectionProperties& section) const;
    void emptyResultCaptions();

    SectionChooser sections_;
    OptionGroup family_;
    BlockPaging paging_;
};
