#pragma once
// An item's result arrays: element n holds stored case n after the
// recomputation, element 1 also the case on the form; element 0 is not used.
// They live for the whole run and are emptied when a job is entered.
#include <array>
#include <cstddef>

#include "common/state.h"

template <class Results, std::size_t N = 11>
std::array<Results, N>& JobResultArrays() {
    static std::array<Results, N> a{};
    static const bool registered = [] {
        RegisterJobReset([] { a = {}; });
        return true;
    }();
    (void)registered;
    return a;
}
