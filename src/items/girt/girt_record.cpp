/*
 * Describes how the girt item's case record is stored and checked. A field table links each record
 * field to its kind, its form control name and, where given, a GirtInputs or SectionProperties
 * member. An ItemRecord combines that table with three option groups and two validators. Table()
 * and Record() build their objects once, as function statics, on the first call.
 * GirtInputsFromRecord copies the mapped values through the table and then turns the option groups
 * into type, support and section family.
 */
#include "items/girt/girt_record.h"

#include "items/framework/section_record.h"

namespace girt {

namespace {

using In = GirtInputs;
using S = SectionProperties;
// Short aliases for the field kinds used in the table; Row is the kind of a field holding a list
// row index.
constexpr FieldKind Text = FieldKind::Text, Num = FieldKind::Number, On = FieldKind::Bool, Row = FieldKind::Index;

// Each check names the control, the record field, the rule and the message text for a failure.
const InputCheck kHeadChecks[] = {
    {"txt_S", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_M", F_Place, InputRule::Text, "使用箇所を入力してください。"},
};
const InputCheck kNumberChecks[] = {
    // The span is the vertical girt's buckling length: it must be above 0.
    {"txt_L", F_L, InputRule::Positive, "胴縁スパンを入力してください。"},
    {"txt_B", F_B, InputRule::NotNegative, "胴縁ピッチを入力してください。"},
    // A negative load would lower every ratio.
    {"txt_G", F_G, InputRule::NotNegative, "固定荷重を入力してください。"},
    {"txt_W", F_W, InputRule::NotNegative, "風圧力を入力してください。"},
};

// Hands the six section-family options and the two list fields to CheckStoredListRows; the options
// are listed in the order of the F_Rm to F_K2 fields, and whatever text that call returns is the
// result.
QString ValidateRecord(const CaseRecord& r) {
    return CheckStoredListRows(r, F_Rm,
                               {SectionFamily::rm, SectionFamily::y1, SectionFamily::y2, SectionFamily::m,
                                SectionFamily::k1, SectionFamily::k2},
                               F_Cbo1, F_Cbo2);
}

// The head checks are listed before the number checks.
QString CheckStoredInputs(const CaseRecord& r) { return FirstStoredInputFailure(r, {kHeadChecks, kNumberChecks}); }

}  // namespace

const FieldTable<GirtInputs>& Table() {
    // Entries with an empty control name, from F_Name on, carry a SectionProperties member. All of
    // them except F_Name also carry a GirtInputs member, so the section name stays in the record
    // only.
    static const FieldTable<In> table(F_Count, {
        {F_No, Text, "txt_S"},
        {F_Place, Text, "txt_M"},
        {F_L, Num, "txt_L", &In::GirtSpan},
        {F_B, Num, "txt_B", &In::GirtPitch},
        {F_G, Num, "txt_G", &In::GirtDeadLoad},
        {F_W, Num, "txt_W", &In::GirtWindPressure},
        {F_Dy, On, "opt_dy"},
        {F_Dt, On, "opt_dt"},
        {F_Opt1, On, "opt1"},
        {F_Opt2, On, "opt2"},
        {F_Opt3, On, "opt3"},
        {F_Rm, On, "opt_rm"},
        {F_Y1, On, "opt_y1"},
        {F_Y2, On, "opt_y2"},
        {F_M, On, "opt_m"},
        {F_K1, On, "opt_k1"},
        {F_K2, On, "opt_k2"},
        {F_Cbo1, Row, "cbo1"},
        {F_Cbo2, Row, "cbo2", &In::GirtDeflectionLimitRow},
        {F_L2c, Text, "lbl2"},
        {F_L3c, Text, "lbl3"},
        {F_L5c, Text, "lbl5"},
        {F_L6c, Text, "lbl6"},
        {F_L8c, Text, "lbl8"},
        {F_L9c, Text, "lbl9"},
        {F_Name, Text, {}, {}, &S::SectionName},
        {F_A, Num, {}, &In::SectionArea, &S::SectionArea},
        {F_Ix, Num, {}, &In::SectionIx, &S::SectionIx},
        {F_Iy, Num, {}, &In::SectionIy, &S::SectionIy},
        {F_ix, Num, {}, &In::SectionRadiusX, &S::SectionRadiusX},
        {F_iy, Num, {}, &In::SectionRadiusY, &S::SectionRadiusY},
        {F_Zx, Num, {}, &In::SectionZx, &S::SectionZx},
        {F_Zy, Num, {}, &In::SectionZy, &S::SectionZy},
        {F_H, Num, {}, &In::SectionDepth, &S::SectionDepth},
        {F_Bs, Num, {}, &In::SectionWidth, &S::SectionWidth},
        {F_C, Num, {}, &In::SectionLip, &S::SectionLip},
        {F_T1, Num, {}, &In::SectionWebThickness, &S::SectionWebThickness},
        {F_T2, Num, {}, &In::SectionFlangeThickness, &S::SectionFlangeThickness},
        {F_Awx, Num, {}, &In::SectionShearAreaX, &S::SectionShearAreaX},
        {F_Awy, Num, {}, &In::SectionShearAreaY, &S::SectionShearAreaY},
    });
    return table;
}

const ItemRecord& Record() {
    // The three groups are the two type options, the three support options and the six
    // section-family options, each paired with false.
    static const ItemRecord record{F_Count,
                                   Table().specs(),
                                   {{{F_Dy, F_Dt}, false},
                                    {{F_Opt1, F_Opt2, F_Opt3}, false},
                                    {{F_Rm, F_Y1, F_Y2, F_M, F_K1, F_K2}, false}},
                                   ValidateRecord,
                                   CheckStoredInputs};
    return record;
}

InputChecks HeadChecks() { return kHeadChecks; }
InputChecks NumberChecks() { return kNumberChecks; }

}  // namespace girt

GirtInputs GirtInputsFromRecord(const CaseRecord& rec) {
    using namespace girt;
    GirtInputs in;
    Table().toInputs(rec, in);
    // The option fields have no GirtInputs member in the table, so toInputs leaves type, support
    // and family to these three calls.
    in.type = GirtTypeFromOptions(RecordOn(rec, F_Dy), RecordOn(rec, F_Dt));
    in.support = GirtSupportFromOptions(RecordOn(rec, F_Opt1), RecordOn(rec, F_Opt2), RecordOn(rec, F_Opt3));
    in.family = GirtFamilyFromOptions(RecordOn(rec, F_Rm), RecordOn(rec, F_Y1), RecordOn(rec, F_Y2),
                                      RecordOn(rec, F_M), RecordOn(rec, F_K1), RecordOn(rec, F_K2));
    return in;
}
