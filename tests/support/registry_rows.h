#pragma once
// A shared test's own rows, one per item (its extra columns), taken in the
// registry's order, so that the registry decides which items a test runs.
#include <cstddef>
#include <vector>

#include "items/item_list.h"

template <class Row, std::size_t N>
const Row* RowFor(const Row (&rows)[N], ItemId id) {
    for (const Row& r : rows)
        if (r.id == id) return &r;
    return nullptr;
}

template <class Row, std::size_t N>
std::vector<Row> InRegistryOrder(const Row (&rows)[N]) {
    std::vector<Row> out;
    for (const ItemDescription* d : RegisteredItems())
        if (const Row* r = RowFor(rows, d->design.id)) out.push_back(*r);
    return out;
}
