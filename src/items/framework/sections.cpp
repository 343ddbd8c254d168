/*
 * Fills the catalogue form's bolt list or section list for a section family through Zairyou and
 * Buzai. SectionChooser binds each option button to its family and default row. Clicking an option
 * clears the item's list, makes the form the output surface, fills the list, then selects the row.
 * refresh repeats the output-surface step and runs Buzai for the first selected family.
 */
#include "items/framework/sections.h"

#include "common/state.h"
#include "items/framework/item_form.h"

void CallZairyou(SectionFamily family) {
    SectionListOwner* form = State().CatalogueForm;
    // Without a catalogue form, or without the chosen list, nothing is filled.
    if (!form) return;
    SectionList* list = UsesBoltList(family) ? form->boltList() : form->sectionList();
    if (list) Zairyou(family, *list);
}

void CallBuzai(SectionFamily family) {
    SectionListOwner* form = State().CatalogueForm;
    if (!form) return;
    SectionList* list = UsesBoltList(family) ? form->boltList() : form->sectionList();
    if (list) Buzai(family, *list, State().SectionSlots, CurrentSlotIndex());
}

void SectionChooser::init(ItemForm* form, ListBox* list, std::vector<FamilyChoice> choices,
                          std::vector<SectionFamily> lookupOrder) {
    form_ = form;
    list_ = list;
    choices_ = std::move(choices);
    order_ = std::move(lookupOrder);
    for (const FamilyChoice& c : choices_) {
        const SectionFamily f = c.family;
        const int row = c.defaultRow;
        // The handler captures this, so the chooser must stay at the same address for as long as
        // its options can be clicked.
        c.option->onClick = [this, f, row] { fill(f, row); };
    }
}

void SectionChooser::fill(SectionFamily family, int row) {
    list_->clear();
    // The output surface is set before CallZairyou so that the filled rows reach this form.
    SetOutputSurface(static_cast<SectionListOwner*>(form_));
    CallZairyou(family);
    list_->setListIndex(row);
}

OptionBase* SectionChooser::option(SectionFamily family) const {
    for (const FamilyChoice& c : choices_)
        if (c.family == family) return c.option;
    return nullptr;
}

std::optional<SectionFamily> SectionChooser::selected() const {
    // When several options are on, the lookup order decides which family wins. Families with no
    // option in the choices are skipped.
    for (SectionFamily f : order_)
        if (OptionBase* o = option(f); o && o->value()) return f;
    return std::nullopt;
}

void SectionChooser::refresh() {
    SetOutputSurface(static_cast<SectionListOwner*>(form_));
    if (auto f = selected()) CallBuzai(*f);
}
