#include "items/windbeam/windbeam_record.h"

#include "items/framework/section_record.h"

namespace windbeam {

namespace {

using namespace field_kinds;
using In = WindBeamInputs;
using S = SectionProperties;

// The unbraced length divides fb and must be above 0, and so must the span
// (a beam of no length reads O.K); heights and loads may be 0 (tG and W not
// as the text "0") but never negative: a negative wind or wall load lowers
// the ratios it should raise and would read O.K.
const InputCheck kChecks[] = {
    {"txt_S", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_B", F_Mark, InputRule::Text, "耐風梁の記号を入力してください。"},
    {"txt_L", F_L, InputRule::Positive, "耐風梁の長さを入力してください。"},
    {"txt_LB", F_Lb, InputRule::Positive, "支点間長さを入力してください。"},
    {"txt_H1", F_H1, InputRule::ZeroOrMore, "負担高さを入力してください。"},
    {"txt_H2", F_H2, InputRule::ZeroOrMore, "負担高さを入力してください。"},
    {"txt_G1", F_G1, InputRule::ZeroOrMore, "固定荷重を入力してください。"},
    {"txt_G2", F_G2, InputRule::ZeroOrMore, "固定荷重を入力してください。"},
    {"txt_J", F_TG, InputRule::NotNegative, "耐風梁自重を入力してください。"},
    {"txt_W", F_W, InputRule::NotNegative, "風荷重を入力してください。"},
};

QString ValidateRecord(const CaseRecord& r) {
    return CheckStoredListRows(r, F_OptH, {SectionFamily::h, SectionFamily::m}, F_Cbo1, F_Cbo2);
}

QString CheckStoredInputs(const CaseRecord& r) { return FirstStoredInputFailure(r, {kChecks}); }

}  // namespace

const FieldTable<WindBeamInputs>& Table() {
    // L, Lb, tG and W show a zero as an empty box; the heights and wall
    // loads show it as 0.
    constexpr ZeroShown zeroShown = ZeroShown::Stored;
    static const FieldTable<In> table = FieldTable<In>(F_Count, {
        {F_No, Text, "txt_S"},
        {F_Mark, Text, "txt_B"},
        {F_L, Num, "txt_L", &In::WindBeamLength},
        {F_Lb, Num, "txt_LB", &In::WindBeamUnbracedLength},
        {F_H1, Num, "txt_H1", &In::WindBeamTributaryHeightUpper, {}, zeroShown},
        {F_H2, Num, "txt_H2", &In::WindBeamTributaryHeightLower, {}, zeroShown},
        {F_G1, Num, "txt_G1", &In::WindBeamWallDeadLoadUpper, {}, zeroShown},
        {F_G2, Num, "txt_G2", &In::WindBeamWallDeadLoadLower, {}, zeroShown},
        {F_TG, Num, "txt_J", &In::WindBeamSelfWeight},
        {F_W, Num, "txt_W", &In::WindBeamWindPressure},
        {F_Cbo1, Row, "cbo1"},
        {F_Cbo2, Row, "cbo2", &In::WindBeamDeflectionLimitRow},
        {F_Name, Text, {}, {}, &S::SectionName},
    })
        .options(F_OptH, {"opt_h", "opt_m"})
        .texts(F_Term, {"lbl1", "lbl3", "lbl4", "lbl6", "lbl7", "lbl9", "lbl10"})
        .section(F_Ix, {{&In::SectionIx, &S::SectionIx}, {&In::SectionIy, &S::SectionIy},
                        {&In::SectionZx, &S::SectionZx}, {&In::SectionZy, &S::SectionZy},
                        {&In::SectionDepth, &S::SectionDepth}, {&In::SectionWidth, &S::SectionWidth},
                        {{}, &S::SectionLip}, {&In::SectionFlangeThickness, &S::SectionFlangeThickness},
                        {&In::SectionWebThickness, &S::SectionWebThickness},
                        {&In::SectionFlangeArea, &S::SectionFlangeArea}, {&In::SectionShearAreaX, &S::SectionShearAreaX},
                        {&In::SectionShearAreaY, &S::SectionShearAreaY}});
    return table;
}

const ItemRecord& Record() {
    static const ItemRecord record{F_Count, Table().specs(), {{{F_OptH, F_OptM}, false}}, ValidateRecord,
                                   CheckStoredInputs,
                                   {kChecks}};
    return record;
}

InputChecks Checks() { return kChecks; }

}  // namespace windbeam

WindBeamInputs WindBeamInputsFromRecord(const CaseRecord& rec) {
    using namespace windbeam;
    WindBeamInputs in;
    Table().toInputs(rec, in);
    in.familyChosen = RecordOn(rec, F_OptH) || RecordOn(rec, F_OptM);
    return in;
}
