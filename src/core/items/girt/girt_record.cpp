/*
 * Maps a stored girt case onto GirtInputs. A field table binds the record's text, number,
 * list-row, option and section fields to form controls and to input or section members. Record
 * bundles that table with the option groups, the stored-record checks and the input checks.
 * GirtInputsFromRecord fills the numbers through the table, then decodes the option fields into
 * type, support and family, which the table does not set.
 */
#include "items/girt/girt_record.h"

#include "items/framework/section_record.h"

namespace girt {

namespace {

using namespace field_kinds;
using In = GirtInputs;
using S = SectionProperties;

const InputCheck kHeadChecks[] = {
    {"txt_S", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_M", F_Place, InputRule::Text, "使用箇所を入力してください。"},
};
// Each entry names a control, the record field behind it, the rule its value must pass and the
// message used when it fails.
const InputCheck kNumberChecks[] = {
    // The span is the vertical girt's buckling length: it must be above 0.
    {"txt_L", F_L, InputRule::Positive, "胴縁スパンを入力してください。"},
    {"txt_B", F_B, InputRule::NotNegative, "胴縁ピッチを入力してください。"},
    // A negative load would lower every ratio.
    {"txt_G", F_G, InputRule::NotNegative, "固定荷重を入力してください。"},
    {"txt_W", F_W, InputRule::NotNegative, "風圧力を入力してください。"},
};

// Hands the six-family option group from F_Rm and the two list-row fields F_Cbo1 and F_Cbo2 to the
// shared stored-row check; the returned string is that check's result.
QString ValidateRecord(const CaseRecord& r) {
    return CheckStoredListRows(r, F_Rm, SixFamilies(), F_Cbo1, F_Cbo2);
}

QString CheckStoredInputs(const CaseRecord& r) { return FirstStoredInputFailure(r, {kHeadChecks, kNumberChecks}); }

}  // namespace

const FieldTable<GirtInputs>& Table() {
    // Built on first use and shared by Record and GirtInputsFromRecord. F_Cbo1 has no input
    // member, so it is stored but never reaches the calculation; F_Name fills only the section's
    // name.
    static const FieldTable<In> table = FieldTable<In>(F_Count, {
        {F_No, Text, "txt_S"},
        {F_Place, Text, "txt_M"},
        {F_L, Num, "txt_L", &In::GirtSpan},
        {F_B, Num, "txt_B", &In::GirtPitch},
        {F_G, Num, "txt_G", &In::GirtDeadLoad},
        {F_W, Num, "txt_W", &In::GirtWindPressure},
        {F_Cbo1, Row, "cbo1"},
        {F_Cbo2, Row, "cbo2", &In::GirtDeflectionLimitRow},
        {F_Name, Text, {}, {}, &S::SectionName},
    })
        .options(F_Dy, {"opt_dy", "opt_dt", "opt1", "opt2", "opt3"})
        .options(F_Rm, kSixFamilyOptions)
        .texts(F_L2c, {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"})
        .section(F_A, {{&In::SectionArea, &S::SectionArea}, {&In::SectionIx, &S::SectionIx},
                       {&In::SectionIy, &S::SectionIy}, {&In::SectionRadiusX, &S::SectionRadiusX},
                       {&In::SectionRadiusY, &S::SectionRadiusY}, {&In::SectionZx, &S::SectionZx},
                       {&In::SectionZy, &S::SectionZy}, {&In::SectionDepth, &S::SectionDepth},
                       {&In::SectionWidth, &S::SectionWidth}, {&In::SectionLip, &S::SectionLip},
                       {&In::SectionWebThickness, &S::SectionWebThickness},
                       {&In::SectionFlangeThickness, &S::SectionFlangeThickness},
                       {&In::SectionShearAreaX, &S::SectionShearAreaX}, {&In::SectionShearAreaY, &S::SectionShearAreaY}});
    return table;
}

// The option groups are the same fields GirtInputsFromRecord decodes: the type pair, the support
// triple and the six families.
const ItemRecord& Record() {
    static const ItemRecord record{F_Count,
                                   Table().specs(),
                                   {{{F_Dy, F_Dt}, false},
                                    {{F_Opt1, F_Opt2, F_Opt3}, false},
                                    {{F_Rm, F_Y1, F_Y2, F_M, F_K1, F_K2}, false}},
                                   ValidateRecord,
                                   CheckStoredInputs,
                                   {kHeadChecks, kNumberChecks}};
    return record;
}

InputChecks HeadChecks() { return kHeadChecks; }
InputChecks NumberChecks() { return kNumberChecks; }

}  // namespace girt

// The table cannot set the enums, so they are decoded after toInputs; the family arguments must
// follow the parameter order rm, y1, y2, m, k1, k2.
GirtInputs GirtInputsFromRecord(const CaseRecord& rec) {
    using namespace girt;
    GirtInputs in;
    Table().toInputs(rec, in);
    in.type = GirtTypeFromOptions(RecordOn(rec, F_Dy), RecordOn(rec, F_Dt));
    in.support = GirtSupportFromOptions(RecordOn(rec, F_Opt1), RecordOn(rec, F_Opt2), RecordOn(rec, F_Opt3));
    in.family = GirtFamilyFromOptions(RecordOn(rec, F_Rm), RecordOn(rec, F_Y1), RecordOn(rec, F_Y2),
                                      RecordOn(rec, F_M), RecordOn(rec, F_K1), RecordOn(rec, F_K2));
    return in;
}
