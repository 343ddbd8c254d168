/*
 * Implements the record helpers: field kinds and checks of an item's record, and single-field
 * reads that treat a short record as empty fields. check runs the option groups before the item's
 * own validate, and layout binds check into the item file's layout.
 */
#include "items/framework/field_table.h"

#include <cmath>
#include <limits>

#include "common/numfmt.h"

std::vector<FieldKind> ItemRecord::kinds() const {
    // Fields with no spec stay Any, and specs whose field lies outside 1..fields are skipped.
    std::vector<FieldKind> k(static_cast<size_t>(fields), FieldKind::Any);
    for (const FieldSpec& s : specs)
        if (s.field >= 1 && s.field <= fields) k[static_cast<size_t>(s.field - 1)] = s.kind;
    return k;
}

QString ItemRecord::check(const CaseRecord& r) const {
    // Exactly one option on is required only of a stored record, one whose first field has text.
    const bool stored = !r.empty() && !FieldText(r[0]).isEmpty();
    for (const RecordOptionGroup& g : groups) {
        std::vector<int> on;
        for (int f : g.fields)
            if (RecordOn(r, f)) on.push_back(f);
        // Screen and sheet must read the same choice: the form would show the
        // last option on, the calculation take the first.
        if (on.size() > 1)
            return QStringLiteral("%1番目と%2番目の項目が両方とも選ばれています。").arg(on[0]).arg(on[1]);
        // A group that allows none, or has no fields, never fails here.
        if (on.empty() && stored && !g.noneAllowed && !g.fields.empty())
            return QStringLiteral("%1番目から%2番目の項目のどれも選ばれていません。")
                .arg(g.fields.front())
                .arg(g.fields.back());
    }
    return validate ? validate(r) : QString();
}

ItemFileLayout ItemRecord::layout(int lines) const {
    const ItemRecord* self = this;
    // The lambda keeps a pointer to this ItemRecord, so the layout's check is usable only while
    // this record lives.
    return {lines, fields, kinds(), [self](const CaseRecord& r) { return self->check(r); }};
}

const FieldValue& RecordField(const CaseRecord& r, int field) {
    static const FieldValue nothing;
    return field >= 1 && field <= static_cast<int>(r.size()) ? r[static_cast<size_t>(field - 1)] : nothing;
}

double RecordNumber(const CaseRecord& r, int field) { return FieldNumber(RecordField(r, field)); }

double RecordTypedNumber(const CaseRecord& r, int field) { return LeadingNumber(FieldText(RecordField(r, field))); }

bool RecordOn(const CaseRecord& r, int field) { return FieldBool(RecordField(r, field)); }

int RecordWhole(const CaseRecord& r, int field) {
    const double v = RecordNumber(r, field);
    // NaN, infinity and values at or past the int limits give -1. Other values are truncated
    // toward zero, e.g. 2.7 gives 2 and -2.7 gives -2.
    if (!std::isfinite(v) || v <= std::numeric_limits<int>::min() || v >= std::numeric_limits<int>::max()) return -1;
    return static_cast<int>(v);
}
