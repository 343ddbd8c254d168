// Round bars (丸　鋼) for braces; A = π·d²/400 to three decimals.
// Row order is list order; saved cases keep the position, so never reorder.
// {text, text, {A}}: one text serves as list text and stored name.
#include "catalogue/family_tables.h"

namespace {

constexpr SectionRow kRows[] = {
    /*  0 */ {u" φ１２", u" φ１２", {1.131}},
    /*  1 */ {u" φ１３", u" φ１３", {1.327}},
    /*  2 */ {u" φ１６", u" φ１６", {2.011}},
    /*  3 */ {u" φ１９", u" φ１９", {2.835}},
    /*  4 */ {u" φ２０", u" φ２０", {3.142}},
    /*  5 */ {u" φ２２", u" φ２２", {3.801}},
    /*  6 */ {u" φ２４", u" φ２４", {4.524}},
};

}  // namespace

std::span<const SectionRow> family_tables::RoundBarRows() { return kRows; }
