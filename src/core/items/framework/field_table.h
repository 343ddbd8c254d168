#pragma once
// An item's case record described once: one row per field binds the field
// (1-based, as the item file numbers it) to its kind, the form control that
// shows it, the member of the calculation's inputs it gives, how its box
// shows a zero, and the section slot's value it keeps. The file's field
// kinds, the inputs of a stored case and the record of given inputs are
// read from the rows here; the form reads the same rows by control name
// (ItemForm). Option groups stay the item's own: it maps them to its enums.
#include <QString>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "common/numfmt.h"
#include "common/record.h"
#include "common/section.h"
#include "items/framework/input_checks.h"
#include "items/framework/item_file.h"

// How a box shows a stored number of 0.
enum class ZeroShown {
    Blank,   // an empty box
    Stored,  // "0" when the field holds a number; empty only when it holds nothing
};

// The value of the section slot a field keeps: a section value or a name.
using SectionMember =
    std::variant<std::monostate, std::optional<double> SectionProperties::*, QString SectionProperties::*>;

// A row as a form sees it: everything but the inputs' member.
struct FieldSpec {
    int field;
    FieldKind kind;
    const char* control;  // null when no control shows the field
    ZeroShown zero;
    SectionMember section;
};

template <class In>
using InputMember = std::variant<std::monostate, double In::*, int In::*, bool In::*>;

template <class In>
struct FieldRow {
    int field;
    FieldKind kind;
    const char* control = nullptr;
    InputMember<In> member = {};
    SectionMember section = {};
    ZeroShown zero = ZeroShown::Blank;
};

// Record fields (1-based) that hold one option group's options. No record
// has two of them on; a stored case has exactly one on unless the group may
// be left unchosen.
struct RecordOptionGroup {
    std::vector<int> fields;
    bool noneAllowed = false;
};

// What the framework knows of an item's record without its types: enough to
// read and check the item file, and for a form to move fields to and from
// its controls.
struct ItemRecord {
    int fields = 0;
    std::vector<FieldSpec> specs;  // in field order
    std::vector<RecordOptionGroup> groups;
    // Faults of a decoded record beyond its kinds and groups; "" when sound.
    std::function<QString(const CaseRecord&)> validate;
    // The input checks of "計　算" on a stored record: the first failure's
    // message, "" when sound.
    std::function<QString(const CaseRecord&)> storedInputs;
    // Every input-check table of the item, each whole, also those the form
    // runs only when an option asks for them.
    std::vector<InputChecks> checks;

    std::vector<FieldKind> kinds() const;
    // The option groups, then validate.
    QString check(const CaseRecord& r) const;
    // The item file of a job: one line per case slot.
    ItemFileLayout layout(int lines) const;
};

// Field f of a record (1-based, as in the item file); a short record reads
// as empty fields, so any record gives inputs and any stored case draws.
const FieldValue& RecordField(const CaseRecord& r, int field);
// Field f read whatever it holds.
double RecordNumber(const CaseRecord& r, int field);
bool RecordOn(const CaseRecord& r, int field);
// A number kept as text (a typed section value), as typed.
double RecordTypedNumber(const CaseRecord& r, int field);
// A stored list row or count as a whole number; values no int can hold
// read as -1.
int RecordWhole(const CaseRecord& r, int field);

// Short names for the kinds in the items' tables.
namespace field_kinds {
inline constexpr FieldKind Text = FieldKind::Text, Num = FieldKind::Number, On = FieldKind::Bool,
                           Row = FieldKind::Index;
}  // namespace field_kinds

template <class In>
class FieldTable {
public:
    FieldTable(int fields, std::initializer_list<FieldRow<In>> rows) : fields_(fields), rows_(rows) { sort(); }

    // Runs of consecutive fields from first: options, texts kept as shown
    // (captions), and section slot values with the inputs' member each gives.
    FieldTable& options(int first, std::initializer_list<const char*> controls) {
        for (const char* c : controls) rows_.push_back({first++, FieldKind::Bool, c});
        sort();
        return *this;
    }
    FieldTable& texts(int first, std::initializer_list<const char*> controls) {
        for (const char* c : controls) rows_.push_back({first++, FieldKind::Text, c});
        sort();
        return *this;
    }
    FieldTable& section(int first, std::initializer_list<std::pair<InputMember<In>, SectionMember>> values) {
        for (const auto& [member, value] : values) rows_.push_back({first++, FieldKind::Number, nullptr, member, value});
        sort();
        return *this;
    }

    int fields() const { return fields_; }
    const std::vector<FieldRow<In>>& rows() const { return rows_; }

    std::vector<FieldSpec> specs() const {
        std::vector<FieldSpec> out;
        for (const FieldRow<In>& r : rows_) out.push_back({r.field, r.kind, r.control, r.zero, r.section});
        return out;
    }

    // Every member a field gives; a Bool member of a number field is on only
    // at 1 (a tick box's 0, 1 or 2).
    void toInputs(const CaseRecord& rec, In& in) const {
        for (const FieldRow<In>& r : rows_) {
            if (auto m = std::get_if<double In::*>(&r.member))
                in.**m = r.kind == FieldKind::Text ? RecordTypedNumber(rec, r.field) : RecordNumber(rec, r.field);
            if (auto m = std::get_if<int In::*>(&r.member)) in.**m = RecordWhole(rec, r.field);
            if (auto m = std::get_if<bool In::*>(&r.member))
                in.**m = r.kind == FieldKind::Bool ? RecordOn(rec, r.field) : RecordNumber(rec, r.field) == 1;
        }
    }

    // The fields the members give, in a record of the table's size; a
    // number kept as text is written as the file writes numbers.
    void toRecord(const In& in, CaseRecord& rec) const {
        rec.resize(static_cast<size_t>(fields_));
        for (const FieldRow<In>& r : rows_) {
            FieldValue& v = rec[static_cast<size_t>(r.field - 1)];
            if (auto m = std::get_if<double In::*>(&r.member))
                v = r.kind == FieldKind::Text ? FieldValue(FileNumberText(in.**m)) : FieldValue(in.**m);
            if (auto m = std::get_if<int In::*>(&r.member)) v = static_cast<double>(in.**m);
            if (auto m = std::get_if<bool In::*>(&r.member))
                v = r.kind == FieldKind::Bool ? FieldValue(in.**m) : FieldValue(in.**m ? 1.0 : 0.0);
        }
    }

private:
    void sort() {
        std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) { return a.field < b.field; });
    }

    int fields_;
    std::vector<FieldRow<In>> rows_;
};
