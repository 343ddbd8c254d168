#pragma once
// Form7: the deck plate item form, checked per metre width.
#include <array>

#include "items/deckplate/deckplate_calc.h"
#include "items/framework/block_paging.h"
#include "items/framework/item_form.h"

// Element n holds case n (element 1 also the case on the form); element 0 is
// not used. Lives for the whole run, emptied when a job is entered.
std::array<DeckPlateResults, 11>& DeckPlateResultArrays();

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
    void Keisan_P1() override;
    void DrawHeading(const QString& sectionNo) override;
    void DrawCaseBlock(int caseNo) override;  // Keisan_P2a
    void DrawCasePages(int caseNo) override;  // the shown case alone, as an upper block
    void DrawAllCases() override;             // Keisan_P2

    const BlockPaging& paging() const { return paging_; }

private:
    void build();
    void snowChosen(bool withSnow);
    void sectionChosen(bool listed);
    void enableTyped(bool on);
    DeckPlateInputs inputsFromForm(const SectionProperties& listed) const;

    OptionGroup snow_, support_, section_;
    BlockPaging paging_;
};
