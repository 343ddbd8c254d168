// Bolts of the brace joint (list cbo2); shank area as the round bar of the same d.
// Row order is list order; saved cases keep the position, so never reorder.
// {text, text, {BoltArea}}: one text serves as list text and stored name.
#include "catalogue/family_tables.h"

namespace {

constexpr SectionRow kRows[] = {
    /*  0 */ {u" Ｍ１２", u" Ｍ１２", {1.131}},
    /*  1 */ {u" Ｍ１６", u" Ｍ１６", {2.011}},
    /*  2 */ {u" Ｍ２０", u" Ｍ２０", {3.142}},
    /*  3 */ {u" Ｍ２２", u" Ｍ２２", {3.801}},
    /*  4 */ {u" Ｍ２４", u" Ｍ２４", {4.524}},
};

}  // namespace

std::span<const SectionRow> family_tables::BoltRows() { return kRows; }
