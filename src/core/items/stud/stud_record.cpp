/*
 * Binds each stud field to its form control and, for numeric fields, to a StudInputs member, and
 * maps the section properties starting at F_A into the inputs. The record description gives the
 * framework the five-option family group, the list-row check and the input checks a stored case
 * must pass as the form does. StudInputsFromRecord fills the numbers and section values through
 * the table, then derives the family from the five options.
 */
#include "items/stud/stud_record.h"

#include "items/framework/section_record.h"

namespace stud {

// Listed in the same order as the five options from F_OptH, so position n here belongs to option
// n.
const std::vector<SectionFamily> kFamilies = {SectionFamily::h, SectionFamily::k1, SectionFamily::rm,
                                              SectionFamily::rm1, SectionFamily::rm2};

namespace {

using namespace field_kinds;
using In = StudInputs;
using S = SectionProperties;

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

// Checks the stored list rows of cbo1 and cbo2 against the family that is on.
QString ValidateRecord(const CaseRecord& r) {
    // Two families on are refused by the option group.
    return CheckStoredListRows(r, F_OptH, kFamilies, F_Cbo1, F_Cbo2);
}

// A stored case must pass the same boxes as the form, the first failure giving the message.
QString CheckStoredInputs(const CaseRecord& r) { return FirstStoredInputFailure(r, {kChecks}); }

}  // namespace

const FieldTable<StudInputs>& Table() {
    // F_Name has no control and fills the section's name; cbo1 is stored as a row without an
    // input, while the cbo2 row becomes the deflection limit row.
    static const FieldTable<In> table = FieldTable<In>(F_Count, {
        {F_No, Text, "txt_o"},
        {F_Mark, Text, "txt_C"},
        {F_H, Num, "txt_H", &In::StudHeight},
        {F_B, Num, "txt_B", &In::StudTributaryWidth},
        {F_G, Num, "txt_G", &In::StudDeadLoad},
        {F_HG, Num, "txt_J", &In::StudSelfWeight},
        {F_W, Num, "txt_W", &In::StudWindPressure},
        {F_Cbo1, Row, "cbo1"},
        {F_Cbo2, Row, "cbo2", &In::StudDeflectionLimitRow},
        {F_Name, Text, {}, {}, &S::SectionName},
        {F_Lk, Num, "txt_LK", &In::StudBucklingLength},
    })
        .options(F_OptH, {"opt_h", "opt_k1", "opt_rm", "opt_rm1", "opt_rm2"})
        .texts(F_Lbl2, {"lbl2", "lbl3", "lbl5", "lbl6"})
        .section(F_A, {{&In::SectionArea, &S::SectionArea}, {&In::SectionIx, &S::SectionIx},
                       {{}, &S::SectionIy}, {&In::SectionZx, &S::SectionZx}, {{}, &S::SectionZy},
                       {&In::SectionRadiusX, &S::SectionRadiusX}, {&In::SectionRadiusY, &S::SectionRadiusY},
                       {&In::SectionDepth, &S::SectionDepth}, {&In::SectionWidth, &S::SectionWidth},
                       {&In::SectionLip, &S::SectionLip}, {&In::SectionFlangeThickness, &S::SectionFlangeThickness},
                       {&In::SectionWebThickness, &S::SectionWebThickness}, {{}, &S::SectionFlangeArea}});
    return table;
}

const ItemRecord& Record() {
    // The five family options form one group.
    static const ItemRecord record{F_Count,
                                   Table().specs(),
                                   {{{F_OptH, F_OptK1, F_OptRm, F_OptRm1, F_OptRm2}, false}},
                                   ValidateRecord,
                                   CheckStoredInputs,
                                   {kChecks}};
    return record;
}

InputChecks Checks() { return kChecks; }

}  // namespace stud

StudInputs StudInputsFromRecord(const CaseRecord& rec) {
    using namespace stud;
    StudInputs in;
    // The table leaves the family alone; it is derived from the options afterwards, and no option
    // on gives StudFamily::None, which CalculateStud refuses.
    Table().toInputs(rec, in);
    in.family = StudFamilyFromOptions(RecordOn(rec, F_OptH), RecordOn(rec, F_OptK1), RecordOn(rec, F_OptRm),
                                      RecordOn(rec, F_OptRm1), RecordOn(rec, F_OptRm2));
    return in;
}
