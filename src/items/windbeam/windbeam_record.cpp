#include "items/windbeam/windbeam_record.h"

#include "items/framework/section_record.h"

namespace windbeam {

namespace {

using In = WindBeamInputs;
using S = SectionProperties;
constexpr FieldKind Text = FieldKind::Text, Num = FieldKind::Number, On = FieldKind::Bool, Row = FieldKind::Index;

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
    static const FieldTable<In> table(F_Count, {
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
        {F_OptH, On, "opt_h"},
        {F_OptM, On, "opt_m"},
        {F_Cbo1, Row, "cbo1"},
        {F_Cbo2, Row, "cbo2", &In::WindBeamDeflectionLimitRow},
        {F_Term, Text, "lbl1"},
        {F_BendingRatio, Text, "lbl3"},
        {F_BendingVerdict, Text, "lbl4"},
        {F_ShearRatio, Text, "lbl6"},
        {F_ShearVerdict, Text, "lbl7"},
        {F_Deflection, Text, "lbl9"},
        {F_DeflectionVerdict, Text, "lbl10"},
        {F_Name, Text, {}, {}, &S::SectionName},
        {F_Ix, Num, {}, &In::SectionIx, &S::SectionIx},
        {F_Iy, Num, {}, &In::SectionIy, &S::SectionIy},
        {F_Zx, Num, {}, &In::SectionZx, &S::SectionZx},
        {F_Zy, Num, {}, &In::SectionZy, &S::SectionZy},
        {F_H, Num, {}, &In::SectionDepth, &S::SectionDepth},
        {F_B, Num, {}, &In::SectionWidth, &S::SectionWidth},
        {F_C, Num, {}, {}, &S::SectionLip},
        {F_T2, Num, {}, &In::SectionFlangeThickness, &S::SectionFlangeThickness},
        {F_T1, Num, {}, &In::SectionWebThickness, &S::SectionWebThickness},
        {F_Af, Num, {}, &In::SectionFlangeArea, &S::SectionFlangeArea},
        {F_Awx, Num, {}, &In::SectionShearAreaX, &S::SectionShearAreaX},
        {F_Awy, Num, {}, &In::SectionShearAreaY, &S::SectionShearAreaY},
    });
    return table;
}

const ItemRecord& Record() {
    static const ItemRecord record{F_Count, Table().specs(), {{{F_OptH, F_OptM}, false}}, ValidateRecord,
                                   CheckStoredInputs};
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
