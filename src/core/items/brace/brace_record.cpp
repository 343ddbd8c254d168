/*
 * Binds each field of a stored brace case to its form control, to BraceInputs and to the section
 * slot through one static field table, and builds the item record from that table. The record also
 * holds two option groups, a record check and the stored-input checks. ValidateRecord picks the
 * section family from the material options and bounds the two stored list rows. CheckStoredInputs
 * runs the head and member checks, plus the weld checks for a round bar only.
 * BraceInputsFromRecord fills the numbers from the table and then sets material and bolt from the
 * options.
 */
#include "items/brace/brace_record.h"

#include "catalogue/catalogue.h"

namespace brace_record {

namespace {

using namespace field_kinds;
using In = BraceInputs;
using S = SectionProperties;

// Count and short side must be above 0, while force and long side need only be at least 0.
const InputCheck kChecks[] = {
    {"txt_o", No, InputRule::Text, "§番号を入力してください。"},
    {"txt_M", Place, InputRule::Text, "使用箇所を入力してください。"},
    {"txt_P", Force, InputRule::NotNegative, "水平力を入力してください。"},
    {"txt_N", Count, InputRule::Positive, "ブレースの本数を入力してください。"},
    {"txt_L1", LongSide, InputRule::NotNegative, "ブレースの長辺長さを入力してください。"},
    {"txt_L2", ShortSide, InputRule::Positive, "ブレースの短辺長さを入力してください。"},
};
// A round bar is welded.
const InputCheck kWeldChecks[] = {
    {"txt_T", WeldSize, InputRule::Positive, "溶接の厚さを入力してください。"},
    {"txt_L", WeldLength, InputRule::Positive, "溶接の長さを入力してください。"},
};

// Returns an empty string when the record is good, otherwise the first message. The family stays s
// when the round bar is on and also when no material option is on; otherwise flat bar (t) is
// tested before angle (y).
QString ValidateRecord(const CaseRecord& r) {
    SectionFamily family = SectionFamily::s;
    if (!RecordOn(r, RoundBar)) {
        if (RecordOn(r, FlatBar))
            family = SectionFamily::t;
        else if (RecordOn(r, Angle))
            family = SectionFamily::y;
    }
    const double section = RecordNumber(r, SectionRow);
    const double bolt = RecordNumber(r, BoltRow);
    // A row passes from -1 up to one below the family's row count: with 5 rows, -1..4 pass and 5
    // fails.
    if (section < -1 || section >= static_cast<double>(FamilyRows(family).size()))
        return QStringLiteral("使用材料の番号が正しくありません。");
    // Bolt rows are bounded by the bo family whatever the material.
    if (bolt < -1 || bolt >= static_cast<double>(FamilyRows(SectionFamily::bo).size()))
        return QStringLiteral("取付ボルトの番号が正しくありません。");
    return {};
}

// WeldChecks adds nothing unless the round bar is on, so flat bar and angle cases skip the weld
// boxes.
QString CheckStoredInputs(const CaseRecord& r) {
    return FirstStoredInputFailure(r, {kChecks, WeldChecks(RecordOn(r, RoundBar))});
}

}  // namespace

// Built once on first call. Num entries carry an input member; plain Text and Row entries are only
// stored. The two name fields have no control and come from the section slot. The option and
// caption lists follow the enum order: RoundBar, FlatBar and Angle are consecutive, then
// HighStrength and Ordinary, and the 13 captions run from FirstCaption to LastCaption.
const FieldTable<BraceInputs>& Table() {
    static const FieldTable<In> table = FieldTable<In>(FieldCount, {
        {No, Text, "txt_o"},
        {Place, Text, "txt_M"},
        {Force, Num, "txt_P", &In::BraceHorizontalForce},
        {Count, Num, "txt_N", &In::BraceCount},
        {LongSide, Num, "txt_L1", &In::BraceLongSide},
        {ShortSide, Num, "txt_L2", &In::BraceShortSide},
        {WeldSize, Num, "txt_T", &In::BraceWeldSize},
        {WeldLength, Num, "txt_L", &In::BraceWeldLength},
        {SectionRow, Row, "cbo1"},
        {BoltRow, Row, "cbo2"},
        {SectionName, Text, {}, {}, &S::SectionName},
        {BoltName, Text, {}, {}, &S::BoltName},
    })
        .options(RoundBar, {"opt_s", "opt_t", "opt_y"})
        .options(HighStrength, {"opt_b1", "opt_b2"})
        .texts(FirstCaption, {"lbl2", "lbl3", "lbl5", "lbl6", "lbl7", "lbl8", "lbl9", "lbl10", "lbl11", "lbl12",
                              "lbl13", "lbl14", "lbl15"})
        .section(SectionArea, {{&In::SectionArea, &S::SectionArea}, {&In::BoltArea, &S::BoltArea}});
    return table;
}

const ItemRecord& Record() {
    // Uses the same specs as Table, so the stored fields and the bound fields cannot drift apart.
    static const ItemRecord record{FieldCount,
                                   Table().specs(),
                                   {{{RoundBar, FlatBar, Angle}, false}, {{HighStrength, Ordinary}, true}},
                                   ValidateRecord,
                                   CheckStoredInputs,
                                   {kChecks, kWeldChecks}};
    return record;
}

InputChecks Checks() { return kChecks; }
// Shared by the form and CheckStoredInputs, so both apply one rule for when the weld boxes count.
InputChecks WeldChecks(bool roundBar) { return roundBar ? InputChecks(kWeldChecks) : InputChecks(); }

}  // namespace brace_record

BraceInputs BraceInputsFromRecord(const CaseRecord& rec) {
    using namespace brace_record;
    BraceInputs in;
    Table().toInputs(rec, in);
    // Material and bolt are not table entries, so they are set after toInputs from the raw option
    // fields.
    in.material = BraceMaterialFromOptions(RecordOn(rec, RoundBar), RecordOn(rec, FlatBar), RecordOn(rec, Angle));
    in.bolt = BraceBoltFromOptions(RecordOn(rec, HighStrength), RecordOn(rec, Ordinary));
    return in;
}
