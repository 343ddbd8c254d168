/*
 * Describes the stored stair case: the kind of each field, a check on the heavy-snow value, and
 * the conversion to StairInputs. Values are read through sheet::Num and sheet::On.
 */
#include "items/stair/stair_record.h"

#include "items/framework/sheet_kit.h"

namespace stair {

std::vector<FieldKind> FieldKinds() {
    std::vector<FieldKind> k(F_Count, FieldKind::Number);
    for (int f : {F_No, F_Place, F_RatioText, F_RatioVerdict, F_DeflectionText, F_DeflectionVerdict})
        k[f - 1] = FieldKind::Text;
    // The two snow ticks are stored as Bool, while heavy snow is a list index.
    k[F_NoSnow - 1] = k[F_Snow - 1] = FieldKind::Bool;
    k[F_HeavySnow - 1] = FieldKind::Index;
    return k;
}

QString ValidateRecord(const CaseRecord& rec) {
    const double heavy = sheet::Num(rec, F_HeavySnow);
    // The index is stored as a number, so a value such as 0.5 or 2 reaches this check and is
    // refused with a message. An empty result means the record passed.
    if (heavy != 0 && heavy != 1) return QStringLiteral("多雪区域の値が正しくありません。");
    return {};
}

StairInputs InputsFromRecord(const CaseRecord& rec) {
    using sheet::Num;
    StairInputs in;
    // The heavy-snow index is passed as the double read from the record, not as a tick.
    in.snow = StairSnowFromOptions(sheet::On(rec, F_NoSnow), sheet::On(rec, F_Snow), Num(rec, F_HeavySnow));
    in.StairFloorLoad = Num(rec, F_FloorLoad);
    in.StairSnowLoad = Num(rec, F_SnowLoad);
    in.StairLengthL1 = Num(rec, F_L1);
    in.StairLengthL2 = Num(rec, F_L2);
    in.StairLengthL3 = Num(rec, F_L3);
    in.StairWidth = Num(rec, F_Width);
    in.StairHeight = Num(rec, F_Height);
    in.StairPlateThickness = Num(rec, F_Thickness);
    in.StairPlateDepth = Num(rec, F_Depth);
    return in;
}

}  // namespace stair
