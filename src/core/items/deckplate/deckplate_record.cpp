/*
 * Binds each stored deck plate field to its control, to DeckPlateInputs and to the section slot
 * through one static table, and builds the item record with three option groups. ValidateRecord
 * bounds the list row and the heavy snow flag. CheckStoredInputs runs the head checks, the snow
 * check only with snow, and the typed section checks only for a typed section.
 * DeckPlateInputsFromRecord adds the options and reads Ix and Zx from the listed or the typed
 * fields.
 */
#include "items/deckplate/deckplate_record.h"

#include "catalogue/catalogue.h"

namespace deckplate {

namespace {

using namespace field_kinds;
using In = DeckPlateInputs;
using S = SectionProperties;

// The span must be above 0; the place is text only.
const InputCheck kHeadChecks[] = {
    {"txt_o", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_N", F_Place, InputRule::Text, "使用箇所を入力してください。"},
    {"txt_L", F_Span, InputRule::Positive, "スパンを入力してください。"},
    // A floor or snow load below 0 would read O.K with a negative ratio.
    {"txt_G", F_Floor, InputRule::NotNegative, "床荷重(固定＋積載)を入力してください。"},
};
const InputCheck kSnowChecks[] = {{"txt_S", F_Snow, InputRule::NotNegative, "積雪荷重を入力してください。"}};
// Ix and Zx must be above 0, the same rule that makes CalculateDeckPlate refuse a case.
const InputCheck kTypedSectionChecks[] = {
    {"txt1", F_TypedName, InputRule::Text, "使用材料を入力してください。"},
    {"txt2", F_TypedIx, InputRule::Positive, "Ｉxを入力してください。"},
    {"txt3", F_TypedZx, InputRule::Positive, "Ｚxを入力してください。"},
};

QString ValidateRecord(const CaseRecord& r) {
    const double row = RecordNumber(r, F_Row);
    // A row passes from -1 up to one below the dp family's row count.
    if (row < -1 || row >= static_cast<double>(FamilyRows(SectionFamily::dp).size()))
        return QStringLiteral("使用材料の番号が正しくありません。");
    const double heavy = RecordNumber(r, F_HeavySnow);
    // The flag is stored as a number, so anything other than exactly 0 or 1 fails.
    if (heavy != 0 && heavy != 1) return QStringLiteral("多雪区域の値が正しくありません。");
    return {};
}

QString CheckStoredInputs(const CaseRecord& r) {
    // The snow and typed lists are empty when their option is off, so the first failure comes from
    // the lists that apply.
    return FirstStoredInputFailure(r, {kHeadChecks, SnowChecks(RecordOn(r, F_WithSnow)),
                                       TypedSectionChecks(RecordOn(r, F_Typed))});
}

}  // namespace

const FieldTable<DeckPlateInputs>& Table() {
    // Ix and Zx come from the listed or the typed fields by the section
    // option (DeckPlateInputsFromRecord).
    static const FieldTable<In> table = FieldTable<In>(F_Count, {
        {F_No, Text, "txt_o"},
        {F_Place, Text, "txt_N"},
        {F_Span, Num, "txt_L", &In::DeckSpan},
        {F_Floor, Num, "txt_G", &In::DeckFloorAreaLoad},
        {F_Snow, Num, "txt_S", &In::DeckSnowAreaLoad},
        {F_Row, Row, "cbo1"},
        {F_TypedName, Text, "txt1"},
        {F_TypedIx, Num, "txt2"},
        {F_TypedZx, Num, "txt3"},
        {F_ListedName, Text, {}, {}, &S::SectionName},
        {F_HeavySnow, Row, "chk_yuki", &In::heavySnow},
    })
        .options(F_Simple, {"opt1", "opt2", "opt3", "opt_S1", "opt_S2", "opt_Z1", "opt_Z2"})
        .texts(F_Lbl2, {"lbl2", "lbl3", "lbl5", "lbl6"})
        .section(F_ListedIx, {{{}, &S::SectionIx}, {{}, &S::SectionZx}});
    return table;
}

const ItemRecord& Record() {
    // Support, snow and section are three separate option groups.
    static const ItemRecord record{F_Count,
                                   Table().specs(),
                                   {{{F_Simple, F_TwoSpans, F_ThreeSpans}, false},
                                    {{F_NoSnow, F_WithSnow}, false},
                                    {{F_Listed, F_Typed}, false}},
                                   ValidateRecord,
                                   CheckStoredInputs,
                                   {kHeadChecks, kSnowChecks, kTypedSectionChecks}};
    return record;
}

InputChecks HeadChecks() { return kHeadChecks; }
// Shared by the form and CheckStoredInputs so both skip the snow box without snow.
InputChecks SnowChecks(bool snow) { return snow ? InputChecks(kSnowChecks) : InputChecks(); }
InputChecks TypedSectionChecks(bool typed) { return typed ? InputChecks(kTypedSectionChecks) : InputChecks(); }

}  // namespace deckplate

DeckPlateInputs DeckPlateInputsFromRecord(const CaseRecord& rec) {
    using namespace deckplate;
    DeckPlateInputs in;
    Table().toInputs(rec, in);
    in.snow = DeckSnowFromOptions(RecordOn(rec, F_NoSnow), RecordOn(rec, F_WithSnow));
    in.support = SupportFromOptions(RecordOn(rec, F_Simple), RecordOn(rec, F_TwoSpans), RecordOn(rec, F_ThreeSpans));
    in.section = DeckSectionFromOptions(RecordOn(rec, F_Listed), RecordOn(rec, F_Typed));
    const bool listed = in.section == DeckSection::Listed;
    in.SectionIx = RecordNumber(rec, listed ? F_ListedIx : F_TypedIx);
    in.SectionZx = RecordNumber(rec, listed ? F_ListedZx : F_TypedZx);
    return in;
}
