/*
 * Connects a form's section family options to its section list and the catalogue. init wires each
 * option's Click so that it empties the list, makes the form the output surface, has Zairyou fill
 * the list, then picks the family's default row. refresh later runs Buzai for the first option
 * found on in the look-up order. Both catalogue calls go through the catalogue form held in State
 * and do nothing when there is none. BuildSixFamilyGroup lays out the shared six-family group and
 * sets up its chooser.
 */
#include "items/framework/sections.h"

#include "common/state.h"
#include "common/fonts.h"
#include "items/framework/form_builder.h"
#include "items/framework/item_form.h"

void CallZairyou(SectionFamily family) {
    SectionListOwner* form = State().CatalogueForm;
    if (!form) return;
    // Bolt families use the catalogue form's bolt list and all others its section list. A missing
    // list skips the call.
    SectionList* list = UsesBoltList(family) ? form->boltList() : form->sectionList();
    if (list) Zairyou(family, *list);
}

void CallBuzai(SectionFamily family) {
    SectionListOwner* form = State().CatalogueForm;
    if (!form) return;
    SectionList* list = UsesBoltList(family) ? form->boltList() : form->sectionList();
    // Buzai also takes the state's section slots and the current slot index.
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
        // Each Click copies the family and row but holds the chooser by pointer. The chooser must
        // therefore outlive its options and must not be moved after init.
        c.option->onClick = [this, f, row] { fill(f, row); };
    }
}

void SectionChooser::fill(SectionFamily family, int row) {
    list_->clear();
    // The surface is set before the catalogue call, because the catalogue acts on the lists of the
    // form it holds.
    SetOutputSurface(static_cast<SectionListOwner*>(form_));
    CallZairyou(family);
    // The row is chosen after the fill. For example, clicking みぞ形鋼 in the six-family group picks
    // row 1.
    list_->setListIndex(row);
}

OptionBase* SectionChooser::option(SectionFamily family) const {
    for (const FamilyChoice& c : choices_)
        if (c.family == family) return c.option;
    return nullptr;
}

// If more than one option is on, the look-up order decides, not the order of the choices. A family
// without a choice is skipped.
std::optional<SectionFamily> SectionChooser::selected() const {
    for (SectionFamily f : order_)
        if (OptionBase* o = option(f); o && o->value()) return f;
    return std::nullopt;
}

void SectionChooser::refresh() {
    SetOutputSurface(static_cast<SectionListOwner*>(form_));
    // With no option on, refresh only sets the surface.
    if (auto f = selected()) CallBuzai(*f);
}

void BuildSixFamilyGroup(ItemForm* form, ControlSet& ctl, QWidget* group, const SixFamilyLayout& L,
                         SectionChooser& chooser, OptionGroup& options) {
    // Options sit two to a row, at left 60 and 1500, on rows t, t+300 and t+600.
    const int t = L.firstOptionTop;
    ctl.build({
        {"lbl_gs", CtlKind::Label, 60, L.headingTop, 1400, 195, "使用材料"},
        {"opt_rm", CtlKind::RadioOpt, 60, t, 1440, 255, "ﾘｯﾌﾟみぞ形鋼"},
        {"opt_m", CtlKind::RadioOpt, 1500, t, 1440, 255, "みぞ形鋼"},
        {"opt_k1", CtlKind::RadioOpt, 60, t + 300, 1440, 255, "角型鋼管１"},
        {"opt_k2", CtlKind::RadioOpt, 1500, t + 300, 1440, 255, "角型鋼管２"},
        {"opt_y1", CtlKind::RadioOpt, 60, t + 600, 1440, 255, "等辺山形鋼"},
        {"opt_y2", CtlKind::RadioOpt, 1500, t + 600, 1440, 255, "不等辺山形鋼"},
        {"cbo1", CtlKind::List, 120, L.listTop, 2715, 300, "", kGothic, 9.75},
    }, group);
    auto opt = [&](const char* name) { return dynamic_cast<OptionBase*>(ctl.widget(QString::fromLatin1(name))); };
    for (const char* o : {"opt_rm", "opt_m", "opt_k1", "opt_k2", "opt_y1", "opt_y2"}) options.add(opt(o));
    // The four channel and tube families have fixed default rows (13, 1, 17, 23). The two angle
    // families take theirs from the layout.
    chooser.init(form, ctl.get<ListBox>(QStringLiteral("cbo1")),
                 {{opt("opt_rm"), SectionFamily::rm, 13},
                  {opt("opt_m"), SectionFamily::m, 1},
                  {opt("opt_k1"), SectionFamily::k1, 17},
                  {opt("opt_k2"), SectionFamily::k2, 23},
                  {opt("opt_y1"), SectionFamily::y1, L.equalAngleRow},
                  {opt("opt_y2"), SectionFamily::y2, L.unequalAngleRow}},
                 {SectionFamily::rm, SectionFamily::m, SectionFamily::k1, SectionFamily::k2, SectionFamily::y1,
                  SectionFamily::y2});
}
