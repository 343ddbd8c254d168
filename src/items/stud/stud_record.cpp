/*
 * Describes the stud record: one table links each field number to its kind, its form control, its
 * StudInputs member and its SectionProperties member. Record() bundles the table specs, the five
 * family options as one group, and two stored-record checks. StudInputsFromRecord fills the inputs
 * from the table, then derives the family from the ticks. The same kChecks rules serve both the
 * form and stored records.
 */
#include "items/stud/stud_record.h"

#include "items/framework/section_record.h"

namespace stud {

// Listed in the same order as the five family options, F_OptH to F_OptRm2.
const std::vector<SectionFamily> kFamilies = {SectionFamily::h, SectionFamily::k1, SectionFamily::rm,
                                              SectionFamily::rm1, SectionFamily::rm2};

namespace {

using In = StudInputs;
using S = SectionProperties;
// Short aliases keep each table row on one line.
constexpr FieldKind Text = FieldKind::Text, Num = FieldKind::Number, On = FieldKind::Bool, Row = FieldKind::Index;

// Lengths, the width and the loads may not be negative (the ratio and the
// deflection would read O.K); Lk divides, so it must be above 0.
const InputCheck kChecks[] = {
    {"txt_o", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_C", F_Mark, InputRule::Text, "間柱の記号を入力してください。"},
    {"txt_H", F_H, InputRule::Positive, "間柱高さを入力してください。"},
    {"txt_B", F_B, InputRule::NotNegative, "負担巾を入力してください。"},
    {"txt_G", F_G, InputRule::NotNegative, "固定荷重を入力してください。"},
    {"txt_J", F_HG, InputRule::NotNegative, "間柱自重を入力してください。"},
    {"txt_W", F_W, InputRule::NotNegative, "風荷重を入力してください。"},
    {"txt_LK", F_Lk, InputRule::Positive, "支点間長さを入力してください。"},
};

// The list rows in cbo1 and cbo2 are checked against the family that is ticked.
QString ValidateRecord(const CaseRecord& r) {
    // Two families on are refused by the option group.
    return CheckStoredListRows(r, F_OptH, kFamilies, F_Cbo1, F_Cbo2);
}

// Applies the form's input rules to the stored fields and returns the first failure.
QString CheckStoredInputs(const CaseRecord& r) { return FirstStoredInputFailure(r, {kChecks}); }

}  // namespace

const FieldTable<StudInputs>& Table() {
    // Built once, on the first call. Rows with no control name come from the chosen section
    // through the S member. Rows with no In member are stored but never reach the analysis; for
    // example, F_Iy fills only SectionIy. Of the two list rows, only F_Cbo2 is fed in, as
    // StudDeflectionLimitRow.
    static const FieldTable<In> table(F_Count, {
        {F_No, Text, "txt_o"},
        {F_Mark, Text, "txt_C"},
        {F_H, Num, "txt_H", &In::StudHeight},
        {F_B, Num, "txt_B", &In::StudTributaryWidth},
        {F_G, Num, "txt_G", &In::StudDeadLoad},
        {F_HG, Num, "txt_J", &In::StudSelfWeight},
        {F_W, Num, "txt_W", &In::StudWindPressure},
        {F_OptH, On, "opt_h"},
        {F_OptK1, On, "opt_k1"},
        {F_OptRm, On, "opt_rm"},
        {F_OptRm1, On, "opt_rm1"},
        {F_OptRm2, On, "opt_rm2"},
        {F_Cbo1, Row, "cbo1"},
        {F_Cbo2, Row, "cbo2", &In::StudDeflectionLimitRow},
        {F_Lbl2, Text, "lbl2"},
        {F_Lbl3, Text, "lbl3"},
        {F_Lbl5, Text, "lbl5"},
        {F_Lbl6, Text, "lbl6"},
        {F_Name, Text, {}, {}, &S::SectionName},
        {F_A, Num, {}, &In::SectionArea, &S::SectionArea},
        {F_Ix, Num, {}, &In::SectionIx, &S::SectionIx},
        {F_Iy, Num, {}, {}, &S::SectionIy},
        {F_Zx, Num, {}, &In::SectionZx, &S::SectionZx},
        {F_Zy, Num, {}, {}, &S::SectionZy},
        {F_ix, Num, {}, &In::SectionRadiusX, &S::SectionRadiusX},
        {F_iy, Num, {}, &In::SectionRadiusY, &S::SectionRadiusY},
        {F_Hs, Num, {}, &In::SectionDepth, &S::SectionDepth},
        {F_Bs, Num, {}, &In::SectionWidth, &S::SectionWidth},
        {F_C, Num, {}, &In::SectionLip, &S::SectionLip},
        {F_T2, Num, {}, &In::SectionFlangeThickness, &S::SectionFlangeThickness},
        {F_T1, Num, {}, &In::SectionWebThickness, &S::SectionWebThickness},
        {F_Af, Num, {}, {}, &S::SectionFlangeArea},
        {F_Lk, Num, "txt_LK", &In::StudBucklingLength},
    });
    return table;
}

const ItemRecord& Record() {
    // The inner braces form one group of the five family ticks, and the two checks are passed as
    // function hooks.
    static const ItemRecord record{F_Count,
                                   Table().specs(),
                                   {{{F_OptH, F_OptK1, F_OptRm, F_OptRm1, F_OptRm2}, false}},
                                   ValidateRecord,
                                   CheckStoredInputs};
    return record;
}

InputChecks Checks() { return kChecks; }

}  // namespace stud

StudInputs StudInputsFromRecord(const CaseRecord& rec) {
    using namespace stud;
    StudInputs in;
    // The table has no member for the family, so it is set afterwards from the five ticks.
    Table().toInputs(rec, in);
    in.family = StudFamilyFromOptions(RecordOn(rec, F_OptH), RecordOn(rec, F_OptK1), RecordOn(rec, F_OptRm),
                                      RecordOn(rec, F_OptRm1), RecordOn(rec, F_OptRm2));
    return in;
}
