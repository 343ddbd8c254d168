#include "items/item_forms.h"

#include "items/framework/item_registry.h"
#include "items/purlin/purlin_form.h"

void RegisterAllItemForms() {
    RegisterItemForm(ItemId::Moya, [](QWidget* parent) { return new Form3(parent); });
}
