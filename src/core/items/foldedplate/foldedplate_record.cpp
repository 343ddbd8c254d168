/*
 * Binds each stored field of a folded-plate case to its form control and, where the field has one,
 * to a member of FoldedPlateInputs. The record description is built from that table, the two
 * option groups, the record check and the three input-check lists. The table and the record are
 * function statics built on first use and shared by the form, the sheet and the recalculation. The
 * eaves checks apply to a stored case only while its eaves option is on; the head and section
 * checks always apply.
 */
#include "items/foldedplate/foldedplate_record.h"

namespace foldedplate {

namespace {

using namespace field_kinds;
using In = FoldedPlateInputs;

// Each entry pairs a control and its field with a rule and the message that goes with it.
const InputCheck kHeadChecks[] = {
    {"txt_o", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_N", F_Place, InputRule::Text, "使用箇所を入力してください。"},
    {"txt_L1", F_L1, InputRule::Positive, "折板スパンを入力してください。"},
    // Loads are typed as magnitudes (suction too): a negative one would
    // lower every ratio.
    {"txt_G", F_G, InputRule::NotNegative, "屋根荷重(固定＋積載)を入力してください。"},
    {"txt_S", F_S, InputRule::NotNegative, "積雪荷重を入力してください。"},
    {"txt_W1", F_W1, InputRule::ZeroOrMore, "風圧力を入力してください。"},
    {"txt_W2", F_W2, InputRule::ZeroOrMore, "風圧力を入力してください。"},
};
const InputCheck kEavesChecks[] = {
    {"txt_L2", F_L2, InputRule::Positive, "折板軒先長さを入力してください。"},
    {"txt_Wh", F_W3, InputRule::NotNegative, "軒先部の風圧力を入力してください。"},
};
// The typed section values are divisors: 0 or less is refused.
const InputCheck kSectionChecks[] = {
    {"txt1", F_Name, InputRule::Text, "使用材料の名称を入力してください。"},
    {"txt2", F_IxPos, InputRule::Positive, "Ｉxを入力してください。"},
    {"txt3", F_ZxPos, InputRule::Positive, "Ｚxを入力してください。"},
    {"txt4", F_IxNeg, InputRule::Positive, "Ｉxを入力してください。"},
    {"txt5", F_ZxNeg, InputRule::Positive, "Ｚxを入力してください。"},
};

// Only the heavy-snow field is checked here: any value other than exactly 0 or 1 is rejected,
// including 2, 0.5 and NaN. An empty string means the record passes.
QString ValidateRecord(const CaseRecord& r) {
    const double yuki = RecordNumber(r, F_Yuki);
    if (yuki != 0 && yuki != 1) return QStringLiteral("多雪区域の値が正しくありません。");
    // Two options of one group on are refused by the option groups.
    return {};
}

QString CheckStoredInputs(const CaseRecord& r) {
    // Runs the head checks, then the eaves checks (an empty list while F_Ny is off), then the
    // section checks, and returns what FirstStoredInputFailure gives for them.
    return FirstStoredInputFailure(r, {kHeadChecks, EavesChecks(RecordOn(r, F_Ny)), kSectionChecks});
}

}  // namespace

// F_Yuki is stored as a number but bound to the bool heavySnow. The eaves pair option, the support
// options and the result texts from F_Ratio onward have no input member.
const FieldTable<FoldedPlateInputs>& Table() {
    // The section values are kept as typed (texts) and read by the
    // leading-number rule.
    static const FieldTable<In> table = FieldTable<In>(F_Count, {
        {F_No, Text, "txt_o"},
        {F_Place, Text, "txt_N"},
        {F_L1, Num, "txt_L1", &In::FoldedPlateSpan},
        {F_G, Num, "txt_G", &In::FoldedPlateRoofLoad},
        {F_S, Num, "txt_S", &In::FoldedPlateSnowLoad},
        {F_W1, Num, "txt_W1", &In::FoldedPlateWindPressure},
        {F_W2, Num, "txt_W2", &In::FoldedPlateWindSuction},
        {F_L2, Num, "txt_L2", &In::FoldedPlateEavesLength},
        {F_W3, Num, "txt_Wh", &In::FoldedPlateEavesWind},
        {F_Ny, On, "opt_ny", &In::eaves},
        {F_Name, Text, "txt1"},
        {F_IxPos, Text, "txt2", &In::FoldedPlateIxPositive},
        {F_ZxPos, Text, "txt3", &In::FoldedPlateZxPositive},
        {F_IxNeg, Text, "txt4", &In::FoldedPlateIxNegative},
        {F_ZxNeg, Text, "txt5", &In::FoldedPlateZxNegative},
        {F_Yuki, Num, "chk_yuki", &In::heavySnow},
    })
        .options(F_Nn, {"opt_nn", "opt1", "opt2", "opt3"})
        .texts(F_Ratio, {"lbl2", "lbl3", "lbl8", "lbl9"});
    return table;
}

const ItemRecord& Record() {
    // The two option groups are the eaves pair F_Ny/F_Nn and the three supports F_Opt1 to F_Opt3.
    static const ItemRecord record{F_Count,
                                   Table().specs(),
                                   {{{F_Ny, F_Nn}, false}, {{F_Opt1, F_Opt2, F_Opt3}, false}},
                                   ValidateRecord,
                                   CheckStoredInputs,
                                   {kHeadChecks, kEavesChecks, kSectionChecks}};
    return record;
}

InputChecks HeadChecks() { return kHeadChecks; }
// While the eaves check is off, neither L2 nor W3 is required.
InputChecks EavesChecks(bool eaves) { return eaves ? InputChecks(kEavesChecks) : InputChecks(); }
InputChecks SectionChecks() { return kSectionChecks; }

// The support is not in the table; it is derived from the three support options after the bound
// fields are read.
FoldedPlateInputs FoldedPlateInputsFromRecord(const CaseRecord& rec) {
    FoldedPlateInputs in;
    Table().toInputs(rec, in);
    in.support = SupportFromOptions(RecordOn(rec, F_Opt1), RecordOn(rec, F_Opt2), RecordOn(rec, F_Opt3));
    return in;
}

}  // namespace foldedplate
