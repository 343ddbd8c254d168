#pragma once
// The checks of a stored record's list rows, and the six families of the roof
// and wall members: what a record needs of the catalogue, without any form.
#include <QString>
#include <initializer_list>
#include <vector>

#include "catalogue/catalogue.h"
#include "common/record.h"
#include "common/section.h"

// The six families of the roof and wall members (purlins, girts) in record
// order, and their options.
const std::vector<SectionFamily>& SixFamilies();
inline constexpr std::initializer_list<const char*> kSixFamilyOptions = {"opt_rm", "opt_y1", "opt_y2",
                                                                          "opt_m",  "opt_k1", "opt_k2"};

// The section row of a stored record must be a row of the first family whose
// option field is on (fields familyField.. in the order of families; none on
// counts as the first family); -1 (no row) is allowed. Returns the fault, or
// "" when sound.
QString CheckStoredSectionRow(const CaseRecord& r, int familyField, const std::vector<SectionFamily>& families,
                              int sectionRowField);
// The same, and the limit row one of the deflection-limit list's rows; -1
// (no row) is allowed.
QString CheckStoredListRows(const CaseRecord& r, int familyField, const std::vector<SectionFamily>& families,
                            int sectionRowField, int limitRowField);
