/*
 * Checks the list-row indexes kept in a stored record against the catalogue. The section row is
 * checked against the row count of the family whose option field is on, and the limit row against
 * the deflection-limit list. Each check returns a message for the form or sheet, or an empty
 * string when the record is sound.
 */
#include "items/framework/section_record.h"

#include "items/framework/calc_kit.h"

const std::vector<SectionFamily>& SixFamilies() {
    static const std::vector<SectionFamily> families = {SectionFamily::rm, SectionFamily::y1, SectionFamily::y2,
                                                        SectionFamily::m,  SectionFamily::k1, SectionFamily::k2};
    return families;
}

QString CheckStoredSectionRow(const CaseRecord& r, int familyField, const std::vector<SectionFamily>& families,
                              int sectionRowField) {
    // When no option field is on, the first family's row count applies. With an empty family list,
    // rows is 0, and no index from 0 up passes.
    int rows = families.empty() ? 0 : static_cast<int>(FamilyRows(families.front()).size());
    // The family option fields are 1-based and run from familyField in the order of families,
    // hence familyField − 1 + i.
    for (size_t i = 0; i < families.size(); ++i)
        if (FieldBool(r[familyField - 1 + i])) {
            rows = static_cast<int>(FamilyRows(families[i]).size());
            break;
        }
    const double section = FieldNumber(r[sectionRowField - 1]);
    // A family with 12 rows accepts indexes from −1 up to 11; 12 or −2 is refused.
    if (section < -1 || section >= rows) return QStringLiteral("使用材料の番号が正しくありません。");
    return {};
}

QString CheckStoredListRows(const CaseRecord& r, int familyField, const std::vector<SectionFamily>& families,
                            int sectionRowField, int limitRowField) {
    if (QString bad = CheckStoredSectionRow(r, familyField, families, sectionRowField); !bad.isEmpty()) return bad;
    const double limit = FieldNumber(r[limitRowField - 1]);
    if (limit < -1 || limit >= calc::kDeflectionLimitRowCount)
        return QStringLiteral("たわみの限度の番号が正しくありません。");
    return {};
}
