/*
 * Binds the purlin case record to the form, the calculation inputs and the section slot, and sets
 * out how a stored case is checked. Table maps each field number to its control and, where there
 * is one, to a PurlinInputs or SectionProperties member. Record wraps that table with the option
 * groups, ValidateRecord, CheckStoredInputs and the input check lists. PurlinInputsFromRecord
 * fills the inputs through the table and then turns the option fields into slope mode, support and
 * family, which the table leaves unset.
 */
#include "items/purlin/purlin_record.h"

#include "items/framework/section_record.h"

namespace purlin {

namespace {

using namespace field_kinds;
using In = PurlinInputs;
using S = SectionProperties;

// Checked in this order; each entry pairs a box with its field, the rule its text must meet and
// the message for a failure.
const InputCheck kHeadChecks[] = {
    {"txt_o", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_N", F_Place, InputRule::Text, "使用箇所を入力してください。"},
    {"txt_L1", F_L1, InputRule::Positive, "母屋スパンを入力してください。"},
    {"txt_B", F_B, InputRule::NotNegative, "母屋ピッチを入力してください。"},
    // Loads are typed as magnitudes (suction too): a negative one would lower
    // every ratio.
    {"txt_G", F_G, InputRule::NotNegative, "屋根荷重(固定＋積載)を入力してください。"},
    {"txt_S", F_S, InputRule::NotNegative, "積雪荷重を入力してください。"},
    {"txt_W1", F_W1, InputRule::NotNegative, "風圧力を入力してください。"},
    {"txt_W2", F_W2, InputRule::NotNegative, "風圧力を入力してください。"},
};
// A slope of 0 is a flat roof.
const InputCheck kSlopeChecks[] = {{"txt_A", F_A, InputRule::Number, "屋根勾配を入力してください。"}};
// Only part of the checks while the eaves option is on; see EavesChecks below.
const InputCheck kEavesChecks[] = {
    {"txt_L2", F_L2, InputRule::Positive, "母屋軒先長さを入力してください。"},
    {"txt_Wh", F_W3, InputRule::NotNegative, "軒先部の風圧力を入力してください。"},
};

// Returns the first message from CheckStoredListRows (family options from F_Rm on, lists F_Cbo1
// and F_Cbo2), else one for a bad heavy-snow value; an empty string means the record passes.
QString ValidateRecord(const CaseRecord& r) {
    QString bad = CheckStoredListRows(r, F_Rm, SixFamilies(), F_Cbo1, F_Cbo2);
    if (!bad.isEmpty()) return bad;
    // The heavy-snow field is read as a number, so a value such as 2 or 0.5 is refused rather than
    // taken as on or off.
    const double yuki = RecordNumber(r, F_Yuki);
    if (yuki != 0 && yuki != 1) return QStringLiteral("多雪区域の値が正しくありません。");
    return {};
}

QString CheckStoredInputs(const CaseRecord& r) {
    return FirstStoredInputFailure(r, {kHeadChecks, kSlopeChecks, EavesChecks(RecordOn(r, F_Ny))});
}

}  // namespace

const FieldTable<PurlinInputs>& Table() {
    // Entries without a member pointer bind only the control name; options binds the radio groups
    // from F_Nn and F_Rm by name, texts the label fields, and section the eleven fields F_Ix to
    // F_Awy to both the inputs and the section slot.
    static const FieldTable<In> table = FieldTable<In>(F_Count, {
        {F_No, Text, "txt_o"},
        {F_Place, Text, "txt_N"},
        {F_L1, Num, "txt_L1", &In::PurlinSpan},
        {F_B, Num, "txt_B", &In::PurlinPitch},
        {F_G, Num, "txt_G", &In::PurlinRoofLoad},
        {F_S, Num, "txt_S", &In::PurlinSnowLoad},
        {F_W1, Num, "txt_W1", &In::PurlinWindPressure},
        {F_W2, Num, "txt_W2", &In::PurlinWindSuction},
        {F_L2, Num, "txt_L2", &In::PurlinEavesLength},
        {F_W3, Num, "txt_Wh", &In::PurlinEavesWindSuction},
        {F_A, Num, "txt_A", &In::PurlinSlopeValue},
        {F_Ny, On, "opt_ny", &In::eaves},
        {F_Cbo1, Row, "cbo1"},
        {F_Cbo2, Row, "cbo2", &In::PurlinDeflectionLimitRow},
        {F_Yuki, Num, "chk_yuki", &In::heavySnow},
        {F_Name, Text, {}, {}, &S::SectionName},
    })
        .options(F_Nn, {"opt_nn", "opt_A", "opt_B", "opt1", "opt2", "opt3"})
        .options(F_Rm, kSixFamilyOptions)
        .texts(F_A1, {"lbl_A1", "lbl_A2"})
        .texts(F_L2c, {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"})
        .section(F_Ix, {{&In::SectionIx, &S::SectionIx}, {&In::SectionIy, &S::SectionIy},
                        {&In::SectionZx, &S::SectionZx}, {&In::SectionZy, &S::SectionZy},
                        {&In::SectionDepth, &S::SectionDepth}, {&In::SectionWidth, &S::SectionWidth},
                        {&In::SectionLip, &S::SectionLip}, {&In::SectionWebThickness, &S::SectionWebThickness},
                        {&In::SectionFlangeThickness, &S::SectionFlangeThickness},
                        {&In::SectionShearAreaX, &S::SectionShearAreaX}, {&In::SectionShearAreaY, &S::SectionShearAreaY}});
    return table;
}

// Each option group lists fields that form one radio group; the last argument holds every check
// list, eaves included, whatever the eaves option.
const ItemRecord& Record() {
    static const ItemRecord record{F_Count,
                                   Table().specs(),
                                   {{{F_Ny, F_Nn}, true},
                                    {{F_OptA, F_OptB}, false},
                                    {{F_Opt1, F_Opt2, F_Opt3}, false},
                                    {{F_Rm, F_Y1, F_Y2, F_M, F_K1, F_K2}, false}},
                                   ValidateRecord,
                                   CheckStoredInputs,
                                   {kHeadChecks, kSlopeChecks, kEavesChecks}};
    return record;
}

InputChecks HeadChecks() { return kHeadChecks; }
InputChecks SlopeChecks() { return kSlopeChecks; }
// Empty while the eaves are off, so L2 and W3 are left unchecked then.
InputChecks EavesChecks(bool eaves) { return eaves ? InputChecks(kEavesChecks) : InputChecks(); }

}  // namespace purlin

// The table fills numbers and flags; slope mode, support and family come afterwards from the
// option fields, each by its helper's first-on priority.
PurlinInputs PurlinInputsFromRecord(const CaseRecord& rec) {
    using namespace purlin;
    PurlinInputs in;
    Table().toInputs(rec, in);
    in.slopeMode = PurlinSlopeModeFromOptions(RecordOn(rec, F_OptA), RecordOn(rec, F_OptB));
    in.support = PurlinSupportFromOptions(RecordOn(rec, F_Opt1), RecordOn(rec, F_Opt2), RecordOn(rec, F_Opt3));
    in.family = PurlinFamilyFromOptions(RecordOn(rec, F_Rm), RecordOn(rec, F_Y1), RecordOn(rec, F_Y2),
                                        RecordOn(rec, F_M), RecordOn(rec, F_K1), RecordOn(rec, F_K2));
    return in;
}
