#pragma once
// The steel section catalogue: fifteen constant family tables, the fill that
// lists a family in a form's section list and the look-up that copies the
// chosen row into a section slot. No widget headers: forms adapt their lists.
#include <QString>
#include <array>
#include <optional>
#include <span>

#include "common/section.h"

enum class SectionFamily { i, m, h, y1, y2, rm, rm1, rm2, k1, k2, dp, t, y, s, bo };

inline constexpr std::array<SectionFamily, 15> kSectionFamilies = {
    SectionFamily::i,  SectionFamily::m,  SectionFamily::h,   SectionFamily::y1, SectionFamily::y2,
    SectionFamily::rm, SectionFamily::rm1, SectionFamily::rm2, SectionFamily::k1, SectionFamily::k2,
    SectionFamily::dp, SectionFamily::t,  SectionFamily::y,   SectionFamily::s,  SectionFamily::bo};

// The figures a row carries besides its texts.
enum class SectionField {
    Area,             // SectionArea
    Ix,               // SectionIx
    Iy,               // SectionIy
    RadiusX,          // SectionRadiusX
    RadiusY,          // SectionRadiusY
    Zx,               // SectionZx
    Zy,               // SectionZy
    Depth,            // SectionDepth
    Width,            // SectionWidth
    Lip,              // SectionLip
    WebThickness,     // SectionWebThickness
    FlangeThickness,  // SectionFlangeThickness
    BoltArea,         // BoltArea
};

// One row of a family table; its list position is its index in the table.
struct SectionRow {
    const char16_t* listText;    // what the section list shows
    const char16_t* storedName;  // what the look-up writes and the sheets print
    std::array<double, 12> values;  // in the order of FamilyFields(family)
};

std::span<const SectionRow> FamilyRows(SectionFamily family);
// The figures the family's look-up writes after the name, in writing order.
std::span<const SectionField> FamilyFields(SectionFamily family);
// A row's figure for a field, or nothing when the family has no such field.
std::optional<double> RowValue(SectionFamily family, const SectionRow& row, SectionField field);

// Bolts live in the form's second list (cbo2); every other family in cbo1.
bool UsesBoltList(SectionFamily family);

// "i", "m", ..., "bo": the suffix of Zairyou_<code> and Buzai_<code>.
QString FamilyCode(SectionFamily family);
std::optional<SectionFamily> FamilyFromCode(const QString& code);

// Appends every list text of the family in table order. Never clears the list
// and never chooses a row: the calling form does both.
void Zairyou(SectionFamily family, SectionList& list);

// Copies the row at list.ListIndex() into sectionSlots[entry]: the stored name
// (bolts: BoltName), then the family's figures. Any field the family does not
// have keeps its value. A position that is no row of the family (-1 included)
// or an entry outside 0..30 writes nothing.
void Buzai(SectionFamily family, const SectionList& list, SectionSlotArray& sectionSlots, int entry);
