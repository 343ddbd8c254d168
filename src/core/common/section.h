#pragma once
// One chosen steel section (and bolt) of an item, and the list interface the
// catalogue fills and reads. No widget headers here: forms adapt their lists.
#include <QString>
#include <array>
#include <optional>

struct SectionProperties {
    QString SectionName;
    std::optional<double> SectionArea;
    std::optional<double> SectionIx;
    std::optional<double> SectionIy;
    std::optional<double> SectionRadiusX;
    std::optional<double> SectionRadiusY;
    std::optional<double> SectionZx;
    std::optional<double> SectionZy;
    std::optional<double> SectionDepth;
    std::optional<double> SectionWidth;
    std::optional<double> SectionLip;
    std::optional<double> SectionWebThickness;
    std::optional<double> SectionFlangeThickness;
    std::optional<double> SectionShearAreaX;
    std::optional<double> SectionShearAreaY;
    std::optional<double> SectionShearArea;
    std::optional<double> SectionFlangeArea;
    QString BoltName;
    std::optional<double> BoltArea;
};

// Entries 0..30, indexed by ItemNo; an unset CurrentItemNo addresses entry 0.
using SectionSlotArray = std::array<SectionProperties, 31>;

// A form's section list as the catalogue sees it.
class SectionList {
public:
    virtual ~SectionList() = default;
    virtual void AddItem(const QString& text) = 0;
    virtual int ListIndex() const = 0;  // -1 when no row is chosen
};

// What the catalogue reaches through OutputSurface when a form calls it.
class SectionListOwner {
public:
    virtual ~SectionListOwner() = default;
    virtual SectionList* sectionList() = 0;  // cbo1
    virtual SectionList* boltList() { return nullptr; }  // cbo2 (braces)
};

inline double val(const std::optional<double>& v) { return v.value_or(0.0); }
