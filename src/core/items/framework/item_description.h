#pragma once
// One member item described in one place: its row in the item list, its case
// record, its sheet, and a sound case as an engineer types it (what the bench
// and the conformance tests enter on its form). The item's folder holds its
// description; items/item_list.cpp lists the descriptions, and everything
// that goes over the items (the navigator, the job file, the fuzz and bench
// targets, the tests over every item) reads them from there.
#include <utility>
#include <vector>

#include "common/design_item.h"
#include "items/framework/field_table.h"
#include "items/framework/sheet_description.h"

// A sound case typed on the form: options turned on, then texts typed into
// boxes. The second text names the member and may be numbered per slot.
struct TypedCase {
    std::vector<const char*> options;
    std::vector<std::pair<const char*, const char*>> texts;
};

struct ItemDescription {
    DesignItem design;
    const ItemRecord& (*record)();
    const SheetDescription& (*sheet)();
    const char* englishName;  // "purlin": names the item's bench rows and test cases
    TypedCase typedCase;
};
