#pragma once
// One value for each item that lives for the entered job: made from the
// item's row of the item list, and cleared when a job is entered.
#include <array>
#include <cstddef>

#include "common/design_item.h"
#include "common/state.h"

template <class T>
T& JobItemState(ItemId id, T (*make)(const DesignItem&), void (*clear)(T&)) {
    static std::array<T, kItemCount> all = [make] {
        std::array<T, kItemCount> a;
        for (const DesignItem& it : DesignItems()) a[static_cast<std::size_t>(it.id)] = make(it);
        return a;
    }();
    static const bool registered = [clear] {
        RegisterJobReset([clear] {
            for (T& t : all) clear(t);
        });
        return true;
    }();
    (void)registered;
    return all[static_cast<std::size_t>(id)];
}
