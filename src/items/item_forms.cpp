#include "items/item_forms.h"

#include "items/framework/item_registry.h"
#include "items/girt/girt_form.h"
#include "items/purlin/purlin_form.h"
#include "items/stair/stair_form.h"

void RegisterAllItemForms() {
    RegisterItemForm(ItemId::Moya, [](QWidget* parent) { return new Form3(parent); });
    RegisterItemForm(ItemId::Doubuti, [](QWidget* parent) { return new Form4(parent); });
    RegisterItemForm(ItemId::Stairs, [](QWidget* parent) { return new Form9(parent); });
}
