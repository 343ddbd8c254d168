/*
 * Fills the item registry with one factory for each item that has its own form class. Each factory
 * is a lambda that takes the parent widget and returns a new form built on it. The registry can
 * therefore create a form for an item id without knowing the concrete class.
 */
#include "items/item_forms.h"

#include "items/deckplate/deckplate_form.h"
#include "items/brace/brace_form.h"
#include "items/foldedplate/foldedplate_form.h"
#include "items/framework/item_registry.h"
#include "items/girt/girt_form.h"
#include "items/purlin/purlin_form.h"
#include "items/stud/stud_form.h"
#include "items/windbeam/windbeam_form.h"
#include "items/stair/stair_form.h"
#include "items/secondarybeam/secondarybeam_form.h"

// Registers nine item ids, and each is paired with exactly one form class.
void RegisterAllItemForms() {
    // Each lambda only forwards the parent, so a form's constructor must be able to run with just
    // that argument.
    RegisterItemForm(ItemId::Seppan, [](QWidget* parent) { return new Form10(parent); });
    RegisterItemForm(ItemId::Moya, [](QWidget* parent) { return new Form3(parent); });
    RegisterItemForm(ItemId::Doubuti, [](QWidget* parent) { return new Form4(parent); });
    RegisterItemForm(ItemId::Mabasira, [](QWidget* parent) { return new Form5(parent); });
    RegisterItemForm(ItemId::Taifubari, [](QWidget* parent) { return new Form6(parent); });
    RegisterItemForm(ItemId::Dekki, [](QWidget* parent) { return new Form7(parent); });
    RegisterItemForm(ItemId::Bresu, [](QWidget* parent) { return new Form8(parent); });
    RegisterItemForm(ItemId::Stairs, [](QWidget* parent) { return new Form9(parent); });
    RegisterItemForm(ItemId::Kobari, [](QWidget* parent) { return new Form11(parent); });
}
