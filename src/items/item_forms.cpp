#include "items/item_forms.h"

#include "items/foldedplate/foldedplate_form.h"
#include "items/framework/item_registry.h"
#include "items/girt/girt_form.h"
#include "items/purlin/purlin_form.h"

void RegisterAllItemForms() {
    RegisterItemForm(ItemId::Seppan, [](QWidget* parent) { return new Form10(parent); });
    RegisterItemForm(ItemId::Moya, [](QWidget* parent) { return new Form3(parent); });
    RegisterItemForm(ItemId::Doubuti, [](QWidget* parent) { return new Form4(parent); });
}
