/*
 * Ties each section family to its code, its row table and the ordered fields its rows carry,
 * through one array indexed by the enum's value. Zairyou appends each row's list text to a section
 * list. Buzai takes the row at the list's chosen position and writes its name and figures into a
 * slot, pairing values[n] with fields[n] through FieldOf. A table's values must therefore follow
 * its family's field order.
 */
#include "catalogue/catalogue.h"

#include <iterator>

#include "catalogue/family_tables.h"

namespace {

using namespace family_tables;
using F = SectionField;

// This order is the order of figures in each row: for an "h" row values[0] is Area and values[10]
// FlangeThickness, leaving the twelfth slot unused.
constexpr SectionField kStructural[] = {F::Area, F::Ix, F::Iy, F::RadiusX, F::RadiusY, F::Zx,
                                        F::Zy,   F::Depth, F::Width, F::WebThickness, F::FlangeThickness};
// Lipped families fill all twelve slots of values, with Lip at index 9.
constexpr SectionField kLipped[] = {F::Area, F::Ix,    F::Iy,    F::RadiusX, F::RadiusY,     F::Zx,
                                    F::Zy,   F::Depth, F::Width, F::Lip,     F::WebThickness, F::FlangeThickness};
constexpr SectionField kDeck[] = {F::Ix, F::Zx};
constexpr SectionField kAreaOnly[] = {F::Area};
constexpr SectionField kBolt[] = {F::BoltArea};

// Holding a function rather than a span lets each table stay in its own source file.
struct FamilyInfo {
    const char* code;
    std::span<const SectionRow> (*rows)();
    std::span<const SectionField> fields;
};

// Indexed by SectionFamily.
const FamilyInfo kFamilies[] = {
    {"i", ISectionRows, kStructural},
    {"m", ChannelRows, kStructural},
    {"h", HSectionRows, kStructural},
    {"y1", EqualAngleRows, kStructural},
    {"y2", UnequalAngleRows, kStructural},
    {"rm", LippedChannelRows, kLipped},
    {"rm1", DoubleLippedChannelIRows, kLipped},
    {"rm2", DoubleLippedChannelBoxRows, kLipped},
    {"k1", SquareTubeRows, kStructural},
    {"k2", RectangularTubeRows, kStructural},
    {"dp", DeckPlateRows, kDeck},
    {"t", FlatBarRows, kAreaOnly},
    {"y", BraceAngleRows, kAreaOnly},
    {"s", RoundBarRows, kAreaOnly},
    {"bo", BoltRows, kBolt},
};
// A family added to kSectionFamilies without an entry here fails to compile.
static_assert(std::size(kFamilies) == kSectionFamilies.size());

// There is no range check: the enumerator's value indexes kFamilies directly.
const FamilyInfo& Info(SectionFamily family) { return kFamilies[static_cast<int>(family)]; }

std::optional<double>& FieldOf(SectionProperties& p, SectionField field) {
    switch (field) {
    case F::Area: return p.SectionArea;
    case F::Ix: return p.SectionIx;
    case F::Iy: return p.SectionIy;
    case F::RadiusX: return p.SectionRadiusX;
    case F::RadiusY: return p.SectionRadiusY;
    case F::Zx: return p.SectionZx;
    case F::Zy: return p.SectionZy;
    case F::Depth: return p.SectionDepth;
    case F::Width: return p.SectionWidth;
    case F::Lip: return p.SectionLip;
    case F::WebThickness: return p.SectionWebThickness;
    case F::FlangeThickness: return p.SectionFlangeThickness;
    case F::BoltArea: return p.BoltArea;
    }
    return p.SectionArea;  // not reached
}

}  // namespace

std::span<const SectionRow> FamilyRows(SectionFamily family) { return Info(family).rows(); }

std::span<const SectionField> FamilyFields(SectionFamily family) { return Info(family).fields; }

// Searches the family's field list: a bolt row asked for BoltArea gives values[0], and asked for
// Area gives nothing.
std::optional<double> RowValue(SectionFamily family, const SectionRow& row, SectionField field) {
    const auto fields = FamilyFields(family);
    for (std::size_t n = 0; n < fields.size(); ++n)
        if (fields[n] == field) return row.values[n];
    return std::nullopt;
}

bool UsesBoltList(SectionFamily family) { return family == SectionFamily::bo; }

QString FamilyCode(SectionFamily family) { return QString::fromLatin1(Info(family).code); }

std::optional<SectionFamily> FamilyFromCode(const QString& code) {
    for (SectionFamily family : kSectionFamilies)
        if (code == QLatin1String(Info(family).code)) return family;
    return std::nullopt;
}

void Zairyou(SectionFamily family, SectionList& list) {
    for (const SectionRow& row : FamilyRows(family)) list.AddItem(QString::fromUtf16(row.listText));
}

void Buzai(SectionFamily family, const SectionList& list, SectionSlotArray& sectionSlots, int entry) {
    const auto rows = FamilyRows(family);
    const int k = list.ListIndex();
    // An unselected list (-1) or a position past the table leaves the slot untouched.
    if (k < 0 || k >= static_cast<int>(rows.size())) return;
    // No caller passes another entry; refusing keeps every slot intact.
    if (entry < 0 || entry >= static_cast<int>(sectionSlots.size())) return;

    const SectionRow& row = rows[k];
    SectionProperties& slot = sectionSlots[entry];
    const QString name = QString::fromUtf16(row.storedName);
    if (UsesBoltList(family))
        slot.BoltName = name;
    else
        slot.SectionName = name;
    const auto fields = FamilyFields(family);
    // Only the family's own fields are assigned: a flat-bar row sets SectionArea alone and leaves
    // Ix and the rest as they were.
    for (std::size_t n = 0; n < fields.size(); ++n) FieldOf(slot, fields[n]) = row.values[n];
}
