#pragma once
// The section family options of a form and its section list: filling the
// list when a family is chosen, and the look-up into the item's section slot.
// The catalogue reaches the form's lists through OutputSurface.
#include <optional>
#include <vector>

#include "catalogue/catalogue.h"
#include "common/record.h"
#include "items/framework/section_record.h"
#include "items/framework/controls.h"

class ItemForm;

// MDIForm1.Zairyou_<family> / MDIForm1.Buzai_<family>: act on the lists of
// the form that OutputSurface holds; Buzai writes entry CurrentItemNo.
void CallZairyou(SectionFamily family);
void CallBuzai(SectionFamily family);

struct FamilyChoice {
    OptionBase* option;
    SectionFamily family;
    int defaultRow;
};

class SectionChooser {
public:
    // lookupOrder: the order in which the options are tested for the look-up.
    void init(ItemForm* form, ListBox* list, std::vector<FamilyChoice> choices,
              std::vector<SectionFamily> lookupOrder);
    // Empties the list, fills it with the family and chooses the row.
    void fill(SectionFamily family, int row);
    // The family whose option is on, in the look-up order.
    std::optional<SectionFamily> selected() const;
    // Buzai of the selected family; nothing when none is on.
    void refresh();
    OptionBase* option(SectionFamily family) const;

private:
    ItemForm* form_ = nullptr;
    ListBox* list_ = nullptr;
    std::vector<FamilyChoice> choices_;
    std::vector<SectionFamily> order_;
};

// The section group of the roof and wall members (purlins, girts): heading
// "使用材料", the six family options in two columns and the list below them.
// Options are tested for the look-up in the order rm, m, k1, k2, y1, y2.
struct SixFamilyLayout {
    int headingTop;
    int firstOptionTop;  // rows 300 twips apart
    int listTop;
    int equalAngleRow;    // the row chosen when 等辺山形鋼 is clicked
    int unequalAngleRow;  // ... and 不等辺山形鋼
};
class ControlSet;
void BuildSixFamilyGroup(ItemForm* form, ControlSet& ctl, QWidget* group, const SixFamilyLayout& layout,
                         SectionChooser& chooser, OptionGroup& options);
