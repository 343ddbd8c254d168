#pragma once
// An item's result arrays: element n holds stored case n as its sheet was
// last recomputed, element 0 is not used. The case on the screen is not
// here (CaseSession::shownResult). They live for the whole run and are
// emptied when a job is entered.
#include <array>
#include <cstddef>

#include "common/state.h"

template <class Results, int Slots>
using ResultArrays = std::array<Results, static_cast<std::size_t>(Slots) + 1>;

template <class Results, int Slots>
ResultArrays<Results, Slots>& JobResultArrays() {
    static ResultArrays<Results, Slots> a{};
    static const bool registered = [] {
        RegisterJobReset([] { a = {}; });
        return true;
    }();
    (void)registered;
    return a;
}
