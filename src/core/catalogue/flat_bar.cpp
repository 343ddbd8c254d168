// Flat bars (平　鋼) for braces; A = t·b/100.
// Row order is list order; saved cases keep the position, so never reorder.
// {text, text, {A}}: one text serves as list text and stored name.
#include "catalogue/family_tables.h"

namespace {

constexpr SectionRow kRows[] = {
    /*  0 */ {u" ＦＢ－６×６５", u" ＦＢ－６×６５", {3.9}},
    /*  1 */ {u" ＦＢ－６×７５", u" ＦＢ－６×７５", {4.5}},
    /*  2 */ {u" ＦＢ－６×９０", u" ＦＢ－６×９０", {5.4}},
    /*  3 */ {u" ＦＢ－６×１２５", u" ＦＢ－６×１２５", {7.5}},
    /*  4 */ {u" ＦＢ－６×１５０", u" ＦＢ－６×１５０", {9}},
    /*  5 */ {u" ＦＢ－９×６５", u" ＦＢ－９×６５", {5.85}},
    /*  6 */ {u" ＦＢ－９×７５", u" ＦＢ－９×７５", {6.75}},
    /*  7 */ {u" ＦＢ－９×９０", u" ＦＢ－９×９０", {8.1}},
};

}  // namespace

std::span<const SectionRow> family_tables::FlatBarRows() { return kRows; }
