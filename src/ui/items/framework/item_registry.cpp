#include "items/framework/item_registry.h"

#include <map>

#include <QtGlobal>

#include "items/framework/item_form.h"

namespace {

std::map<ItemId, ItemFormFactory>& factories() {
    static std::map<ItemId, ItemFormFactory> f;
    return f;
}

}  // namespace

bool RegisterItemForm(ItemId id, ItemFormFactory factory) {
    factories()[id] = std::move(factory);
    return true;
}

ItemForm* CreateItemForm(ItemId id, QWidget* parent) {
    auto it = factories().find(id);
    // Every item registers its form at start-up; a missing one is a build fault.
    if (it == factories().end()) qFatal("no form registered for item %d", static_cast<int>(id));
    return it->second(parent);
}
