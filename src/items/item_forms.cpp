/*
 * Registers a form factory for the Moya, Doubuti and Kobari items; each lambda creates that item's
 * form under the parent widget it receives.
 */
#include "items/item_forms.h"

#include "items/framework/item_registry.h"
#include "items/girt/girt_form.h"
#include "items/purlin/purlin_form.h"
#include "items/secondarybeam/secondarybeam_form.h"

void RegisterAllItemForms() {
    RegisterItemForm(ItemId::Moya, [](QWidget* parent) { return new Form3(parent); });
    RegisterItemForm(ItemId::Doubuti, [](QWidget* parent) { return new Form4(parent); });
    RegisterItemForm(ItemId::Kobari, [](QWidget* parent) { return new Form11(parent); });
}
