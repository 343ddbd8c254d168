/*
 * Derives the job-file and window orders of the item rows by stable-sorting pointers to the rows
 * on one integer key, so rows with equal keys keep their row order. Each order is built on its
 * first call and kept in a function-local static.
 */
#include "common/design_item.h"

#include <algorithm>

namespace {

std::array<ItemId, kItemCount> IdsSortedBy(int (*key)(const DesignItem&)) {
    std::array<ItemId, kItemCount> ids{};
    std::array<const DesignItem*, kItemCount> rows{};
    for (std::size_t i = 0; i < kItemCount; ++i) rows[i] = &DesignItems()[i];
    std::stable_sort(rows.begin(), rows.end(), [key](const DesignItem* a, const DesignItem* b) { return key(*a) < key(*b); });
    for (std::size_t i = 0; i < kItemCount; ++i) ids[i] = rows[i]->id;
    return ids;
}

}  // namespace

const DesignItem& Item(ItemId id) { return DesignItems()[static_cast<size_t>(id)]; }

const std::array<ItemId, kItemCount>& BlockOrder() {
    // A constant key leaves the stable sort unchanged, so the block order is the rows' own order.
    static const std::array<ItemId, kItemCount> order = IdsSortedBy([](const DesignItem&) { return 0; });
    return order;
}

const std::array<ItemId, kItemCount>& TickOrder() {
    static const std::array<ItemId, kItemCount> order = IdsSortedBy([](const DesignItem& it) { return it.tickLine; });
    return order;
}

int TickLineIndex(ItemId id) { return Item(id).tickLine; }

const std::array<ItemId, kItemCount>& FormOrder() {
    static const std::array<ItemId, kItemCount> order = IdsSortedBy([](const DesignItem& it) { return it.windowOrder; });
    return order;
}
