// Brace angles (山形鋼); A as the equal angle of the same size.
// Row order is list order; saved cases keep the position, so never reorder.
// {text, text, {A}}: one text serves as list text and stored name.
#include "catalogue/family_tables.h"

namespace {

constexpr SectionRow kRows[] = {
    /*  0 */ {u" Ｌ－６５×６５×６", u" Ｌ－６５×６５×６", {7.527}},
    /*  1 */ {u" Ｌ－７５×７５×６", u" Ｌ－７５×７５×６", {8.727}},
    /*  2 */ {u" Ｌ－７５×７５×９", u" Ｌ－７５×７５×９", {12.69}},
    /*  3 */ {u" Ｌ－９０×９０×７", u" Ｌ－９０×９０×７", {12.22}},
    /*  4 */ {u" Ｌ－９０×９０×１０", u" Ｌ－９０×９０×１０", {17}},
    /*  5 */ {u" Ｌ－１００×１００×１０", u" Ｌ－１００×１００×１０", {19}},
};

}  // namespace

std::span<const SectionRow> family_tables::BraceAngleRows() { return kRows; }
