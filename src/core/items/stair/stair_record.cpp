#include "items/stair/stair_record.h"

namespace stair {

namespace {

using namespace field_kinds;
using In = StairInputs;

// One message shared by the three length boxes L1, L2 and L3.
const char kLength[] = "階段長さを入力してください。";

const InputCheck kHeadChecks[] = {
    {"txt_o", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_N", F_Place, InputRule::Text, "使用箇所を入力してください。"},
    {"txt_G", F_FloorLoad, InputRule::NotNegative, "荷重(固定＋積載)を入力してください。"},
};
const InputCheck kSnowChecks[] = {{"txt_S", F_SnowLoad, InputRule::NotNegative, "積雪荷重を入力してください。"}};
// A landing may be 0 (no landing); the flight and the width may not, or the
// stringer would have no length or no load and read O.K. The height may stay
// empty (a level flight). The plate sizes divide the stresses and the
// deflection.
const InputCheck kSizeChecks[] = {
    {"txt_L1", F_L1, InputRule::ZeroOrMore, kLength},
    {"txt_L2", F_L2, InputRule::Positive, kLength},
    {"txt_L3", F_L3, InputRule::ZeroOrMore, kLength},
    {"txt_B", F_Width, InputRule::Positive, "階段巾を入力してください。"},
    {"txt_H", F_Height, InputRule::OptionalZeroOrMore, "階段高さを入力してください。"},
    {"txt_PT", F_Thickness, InputRule::Positive, "プレートの厚さを入力してください。"},
    {"txt_PH", F_Depth, InputRule::Positive, "プレートの高さを入力してください。"},
};

// StairSnowFromOptions reads the heavy-snow tick only as 0 or 1, so any other stored value refuses
// the whole record rather than being silently read as one of them.
QString ValidateRecord(const CaseRecord& rec) {
    const double heavy = RecordNumber(rec, F_HeavySnow);
    if (heavy != 0 && heavy != 1) return QStringLiteral("多雪区域の値が正しくありません。");
    return {};
}

// Same order as the form: head, then the snow load only when F_Snow is on, then the sizes; the
// first failing box's message is returned.
QString CheckStoredInputs(const CaseRecord& r) {
    return FirstStoredInputFailure(r, {kHeadChecks, SnowChecks(RecordOn(r, F_Snow)), kSizeChecks});
}

}  // namespace

const FieldTable<StairInputs>& Table() {
    // Empty boxes for zeros, but the lengths show "0": it means no landing.
    constexpr ZeroShown zeroShown = ZeroShown::Stored;
    // Only the three lengths get ZeroShown::Stored; every other numeric field leaves its box empty
    // for a zero.
    static const FieldTable<In> table = FieldTable<In>(F_Count, {
        {F_No, Text, "txt_o"},
        {F_Place, Text, "txt_N"},
        {F_FloorLoad, Num, "txt_G", &In::StairFloorLoad},
        {F_SnowLoad, Num, "txt_S", &In::StairSnowLoad},
        {F_HeavySnow, Row, "chk_yuki"},
        {F_L1, Num, "txt_L1", &In::StairLengthL1, {}, zeroShown},
        {F_L2, Num, "txt_L2", &In::StairLengthL2, {}, zeroShown},
        {F_L3, Num, "txt_L3", &In::StairLengthL3, {}, zeroShown},
        {F_Width, Num, "txt_B", &In::StairWidth},
        {F_Height, Num, "txt_H", &In::StairHeight},
        {F_Thickness, Num, "txt_PT", &In::StairPlateThickness},
        {F_Depth, Num, "txt_PH", &In::StairPlateDepth},
    })
        .options(F_NoSnow, {"opt_S1", "opt_S2"})
        .texts(F_RatioText, {"lbl2", "lbl3", "lbl5", "lbl6"});
    return table;
}

const ItemRecord& Record() {
    // The option pair F_NoSnow/F_Snow forms one group; the three check tables are given in full
    // here, while CheckStoredInputs drops the snow table when there is no snow.
    static const ItemRecord record{F_Count, Table().specs(), {{{F_NoSnow, F_Snow}, false}}, ValidateRecord,
                                   CheckStoredInputs,
                                   {kHeadChecks, kSnowChecks, kSizeChecks}};
    return record;
}

InputChecks HeadChecks() { return kHeadChecks; }
// With snow off this returns an empty list, so an empty or stale snow-load box is never checked.
InputChecks SnowChecks(bool snow) { return snow ? InputChecks(kSnowChecks) : InputChecks(); }
InputChecks SizeChecks() { return kSizeChecks; }

StairInputs InputsFromRecord(const CaseRecord& rec) {
    StairInputs in;
    Table().toInputs(rec, in);
    // The table only copies numbers; the snow choice is derived afterwards from the two option
    // fields and the tick, so a record with neither option on gives StairSnow::NoChoice.
    in.snow = StairSnowFromOptions(RecordOn(rec, F_NoSnow), RecordOn(rec, F_Snow), RecordNumber(rec, F_HeavySnow));
    return in;
}

}  // namespace stair
