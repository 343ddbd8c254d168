#pragma once
// Form11: the secondary beam item form, simple beams and cantilevers under a
// uniform load, point loads or both.
#include <array>

#include "items/framework/item_form.h"
#include "items/secondarybeam/sheets/secondarybeam_sheet.h"
#include "items/framework/sections.h"
#include "items/secondarybeam/secondarybeam_calc.h"

class Form11 : public ItemForm {
public:
    explicit Form11(QWidget* parent = nullptr);

    TextBox* box(const char* name) const { return ctl_.get<TextBox>(QString::fromUtf8(name)); }
    CaptionLabel* label(const char* name) const { return ctl_.get<CaptionLabel>(QString::fromUtf8(name)); }
    QWidget* widget(const char* name) const { return ctl_.widget(QString::fromUtf8(name)); }
    OptionBase* opt(const char* name) const;
    ListBox* list(const char* name) const { return ctl_.get<ListBox>(QString::fromUtf8(name)); }

    bool CheckInputs() override;
    // The framework's calculation step: the analyses of the load type.
    void Keisan_H1() override { Keisan_sentaku(); }
    void Keisan_sentaku();
    void GamenHyouji() override;
    void ClearResults() override;
    void Syoukyo() override;
    void Syoukyo_1();
    void Syoukyo_2();
    void Hiraku(const CaseRecord& r) override;
    QString CaseCaption() const override;
    void RefreshSection() override { sections_.refresh(); }
    void Keisan_P11() { Keisan_P1(); }  // the secondary beam's name for it
    void AfterOpenSlot(int n) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildSketch();
    void wireEditing();
    // Whether any of the spacing boxes in use holds a length above 0.
    bool AnySpacing(InputChecks spacings) const;
    BeamInputs inputsFromForm(const SectionProperties& section) const;
    void beamTypeChosen(int type);  // 1, 2, 3
    void loadTypeChosen(int type);  // 4, 5, 6
    void pointCountChosen(int n);
    void showSupports(int type);
    void showLoadMarks(int n);
    void showSpacingMarks(int n);
    void showUniformLoad();
    void showSpanBracket();
    void showEndLabels();
    void setShown(std::initializer_list<const char*> names, bool shown);
    void setLines(int first, int last, bool shown);
    void setEnabled(std::initializer_list<const char*> names, bool enabled);
    void empty(std::initializer_list<const char*> boxes);
    void enterMoves(const char* from, std::function<QWidget*()> next);
    bool ownEnabled(const char* name) const;

    SectionChooser sections_;
    OptionGroup beamType_, loadType_, term_, count_, family_;
    std::vector<QWidget*> selectOnFocus_;
};
