/*
 * Keeps one form factory per item id and builds an item's form from it. CreateItemForm falls back
 * to PlainItemForm when no factory is registered for the id. PlainItemForm lays out a heading, a
 * calculate button, a result caption and the case slots. The map sits in a function-local static,
 * so it is constructed on first use, even when a registration runs from another file's static
 * initialiser.
 */
#include "items/framework/item_registry.h"

#include <map>

#include "items/framework/item_form.h"

namespace {

std::map<ItemId, ItemFormFactory>& factories() {
    static std::map<ItemId, ItemFormFactory> f;
    return f;
}

// The frame of an item whose own inputs are not built yet: heading, case
// slots, case buttons and the calculate button.
class PlainItemForm : public ItemForm {
public:
    PlainItemForm(ItemId id, QWidget* parent) : ItemForm(id, parent) {
        // The first character of the chapter title is dropped before it becomes the heading.
        QString title = QString::fromUtf8(item().chapterTitle).mid(1);
        ctl_.build({"lbl_title", CtlKind::Label, 240, 120, 3600, 255});
        ctl_.get<QLabel>(QStringLiteral("lbl_title"))->setText(title);
        ctl_.build({"cmd1", CtlKind::Button, 7020, 3240, 1995, 435, "計　算"});
        ctl_.build({item().resultLabel, CtlKind::Caption, 240, 6840, 3000, 255});
        SlotLayout L{};
        L.saveLeft = 7020;
        L.buttonsTop = 3840;
        L.printTop = 6900;
        L.slotLeft = 7320;
        L.slotTop = 4380;
        const int n = item().caseSlots;
        // With more than 10 slots the grid switches to 3 columns at a narrower slot width. For
        // example, 12 slots give (12+2)/3 = 4 rows.
        if (n > 10) {
            L.columns = 3;
            L.slotLeft = 5040;
            L.slotWidth = 555;
            L.columnPitch = 1395;
        }
        int rows = (n + L.columns - 1) / L.columns;
        // The pitch is capped at 300 so the rows fit between 4380 and the result caption at 6840.
        // For example, 30 slots give 10 rows, a pitch of 2460/10 = 246 and a slot height of 261.
        L.slotPitch = std::min(300, (6840 - 4380) / rows);
        L.slotHeight = L.slotPitch + 15;
        buildCaseControls(L);
    }
};

}  // namespace

bool RegisterItemForm(ItemId id, ItemFormFactory factory) {
    // operator[] replaces any factory already registered for the same id.
    factories()[id] = std::move(factory);
    return true;
}

ItemForm* CreateItemForm(ItemId id, QWidget* parent) {
    auto it = factories().find(id);
    if (it != factories().end()) return it->second(parent);
    return new PlainItemForm(id, parent);
}
