#pragma once
// The result arrays of an item: element n holds case n (element 1 also the
// case on the form), element 0 is not used. They live for the whole run and
// are emptied when a job is entered.
#include <array>
#include <cstddef>

#include "common/state.h"

template <class Results, std::size_t Slots>
std::array<Results, Slots + 1>& ItemResultArrays() {
    static std::array<Results, Slots + 1> a{};
    static const bool registered = [] {
        RegisterJobReset([] { a = {}; });
        return true;
    }();
    (void)registered;
    return a;
}
