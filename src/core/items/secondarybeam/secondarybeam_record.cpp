/*
 * Maps a stored secondary beam case to BeamInputs and says which of its fields must hold valid
 * entries. Table binds record fields to form controls and input members, and Record bundles it
 * with the option groups and the two stored-case checks. LoadChecksFor picks the load and spacing
 * boxes that apply from the load option and point count. InputsFromRecord fills the numbers
 * through the table, then reads the choices with the same first-wins functions the analysis uses.
 */
#include "items/secondarybeam/secondarybeam_record.h"

#include <algorithm>

#include "items/framework/section_record.h"

namespace kobari {

// Given when every spacing in use is 0, a case that would give no buckling length.
const QString kNoSpacing = QStringLiteral("支点間長さを入力してください。");

// Same order as the h to rm2 options, the order BeamWebFromOptions reads them.
const std::vector<SectionFamily> kFamilies = {SectionFamily::h,  SectionFamily::i,  SectionFamily::m,
                                              SectionFamily::y1, SectionFamily::y2, SectionFamily::rm,
                                              SectionFamily::rm1, SectionFamily::rm2};

namespace {

using namespace field_kinds;
using In = BeamInputs;
using S = SectionProperties;

const InputCheck kHeadChecks[] = {
    {"txt_o", F_No, InputRule::Text, "§番号を入力してください。"},
    {"txt_B", F_Mark, InputRule::Text, "小梁の記号を入力してください。"},
};
// A load may be 0; it must be one number, and not negative: loads are typed
// as magnitudes, and a negative one would lower every ratio. With point loads
// too, an empty uniform-load box means w = 0.
const InputCheck kUniformLoadChecks[] = {{"txt_w12", F_W, InputRule::ZeroOrMore, "荷重を入力してください。"}};
const InputCheck kUniformLoadOrNoneChecks[] = {
    {"txt_w12", F_W, InputRule::OptionalZeroOrMore, "荷重を入力してください。"}};
const InputCheck kPointLoadChecks[] = {
    {"txt_p12", F_P1, InputRule::ZeroOrMore, "荷重を入力してください。"},
    {"txt_p22", F_P2, InputRule::ZeroOrMore, "荷重を入力してください。"},
    {"txt_p32", F_P3, InputRule::ZeroOrMore, "荷重を入力してください。"},
};
const InputCheck kSpanChecks[] = {{"txt_L", F_L, InputRule::Positive, "小梁の長さを入力してください。"}};
// A spacing may be 0 (a load at the end), never negative.
const InputCheck kSpacingChecks[] = {
    {"txt_a1", F_A1, InputRule::ZeroOrMore, "支点間長さを入力してください。"},
    {"txt_a2", F_A2, InputRule::ZeroOrMore, "支点間長さを入力してください。"},
    {"txt_a3", F_A3, InputRule::ZeroOrMore, "支点間長さを入力してください。"},
    {"txt_a4", F_A4, InputRule::ZeroOrMore, "支点間長さを入力してください。"},
};

QString ValidateRecord(const CaseRecord& r) {
    // None on counts as the H-sections, the first family.
    return CheckStoredSectionRow(r, F_OptH, kFamilies, F_Cbo1);
}

// Checks head, load, span and spacing boxes in that order and returns the first message, empty
// when all pass; only then must one spacing be above 0, so spacings 0, 0 for one load give
// kNoSpacing.
QString CheckStoredInputs(const CaseRecord& r) {
    auto on = [&r](int field) { return RecordOn(r, field); };
    const int pointCount = PointCountFromOptions(on(F_OptP1), on(F_OptP2), on(F_OptP3));
    const LoadChecks load = LoadChecksFor(on(F_Opt4), pointCount);
    QString bad = FirstStoredInputFailure(r, {kHeadChecks, load.uniform, load.points, kSpanChecks, load.spacings});
    if (bad.isEmpty() && !load.spacings.empty()) {
        bool any = false;
        for (const InputCheck& c : load.spacings) any = any || RecordNumber(r, c.field) > 0;
        if (!any) bad = kNoSpacing;
    }
    return bad;
}

}  // namespace

const FieldTable<BeamInputs>& Table() {
    // A stored point load of 0 shows "0" (a beam carrying no load); other
    // zeros show an empty box.
    constexpr ZeroShown zeroShown = ZeroShown::Stored;
    // Af has a section value but no input member, since SectionStep forms it from B and t2.
    static const FieldTable<In> table = FieldTable<In>(F_Count, {
        {F_No, Text, "txt_o"},
        {F_Mark, Text, "txt_B"},
        {F_WText, Text, "txt_w11"},
        {F_W, Num, "txt_w12", &In::UniformLoad},
        {F_P1Text, Text, "txt_p11"},
        {F_P1, Num, "txt_p12", &In::PointLoad1, {}, zeroShown},
        {F_P2Text, Text, "txt_p21"},
        {F_P2, Num, "txt_p22", &In::PointLoad2, {}, zeroShown},
        {F_P3Text, Text, "txt_p31"},
        {F_P3, Num, "txt_p32", &In::PointLoad3, {}, zeroShown},
        {F_L, Num, "txt_L", &In::BeamSpan},
        {F_A1, Num, "txt_a1", &In::LoadSpacing1},
        {F_A2, Num, "txt_a2", &In::LoadSpacing2},
        {F_A3, Num, "txt_a3", &In::LoadSpacing3},
        {F_A4, Num, "txt_a4", &In::LoadSpacing4},
        {F_Cbo1, Row, "cbo1"},
        {F_Name, Text, {}, {}, &S::SectionName},
    })
        .options(F_Opt1, {"opt1", "opt2", "opt3", "opt4", "opt5", "opt6", "opt_L", "opt_S", "opt_p1", "opt_p2",
                          "opt_p3", "opt_h", "opt_i", "opt_m", "opt_y1", "opt_y2", "opt_rm", "opt_rm1", "opt_rm2",
                          "opt_p"})
        .texts(F_L2c, {"lbl2", "lbl3", "lbl5", "lbl6", "lbl8", "lbl9"})
        .section(F_Ix, {{&In::SectionIx, &S::SectionIx}, {&In::SectionZx, &S::SectionZx},
                        {&In::SectionDepth, &S::SectionDepth}, {&In::SectionWidth, &S::SectionWidth},
                        {&In::SectionLip, &S::SectionLip}, {&In::SectionFlangeThickness, &S::SectionFlangeThickness},
                        {&In::SectionWebThickness, &S::SectionWebThickness}, {{}, &S::SectionFlangeArea},
                        {&In::SectionShearArea, &S::SectionShearArea}});
    return table;
}

// Option groups in order: beam type, load type, term, point count, section family; the flag is
// true only for the point count.
const ItemRecord& Record() {
    static const ItemRecord record{
        F_Count,
        Table().specs(),
        {{{F_Opt1, F_Opt2, F_Opt3}, false},
         {{F_Opt4, F_Opt5, F_Opt6}, false},
         {{F_OptL, F_OptS}, false},
         {{F_OptP1, F_OptP2, F_OptP3}, true},
         {{F_OptH, F_OptI, F_OptM, F_OptY1, F_OptY2, F_OptRm, F_OptRm1, F_OptRm2, F_OptFlat}, false}},
        ValidateRecord,
        CheckStoredInputs,
                                   {kHeadChecks, kUniformLoadChecks, kUniformLoadOrNoneChecks, kPointLoadChecks, kSpanChecks, kSpacingChecks}};
    return record;
}

InputChecks HeadChecks() { return kHeadChecks; }
InputChecks SpanChecks() { return kSpanChecks; }

// A uniform load alone needs its w box; otherwise w may be empty and the point-load boxes apply,
// at least one even with no count chosen. Spacings follow the count alone, one more than the
// loads: pointCount = 2 checks a1 to a3, and a count of 0 checks none.
LoadChecks LoadChecksFor(bool uniformOnly, int pointCount) {
    LoadChecks c;
    c.uniform = uniformOnly ? InputChecks(kUniformLoadChecks) : InputChecks(kUniformLoadOrNoneChecks);
    if (!uniformOnly) c.points = InputChecks(kPointLoadChecks).first(static_cast<size_t>(std::max(pointCount, 1)));
    if (pointCount > 0) c.spacings = InputChecks(kSpacingChecks).first(static_cast<size_t>(pointCount + 1));
    return c;
}

// The flat option is not passed, so with only it on, web stays None and the stored shear area is
// kept.
BeamInputs InputsFromRecord(const CaseRecord& rec) {
    auto on = [&rec](int f) { return RecordOn(rec, f); };
    BeamInputs in;
    Table().toInputs(rec, in);
    in.type = BeamTypeFromOptions(on(F_Opt1), on(F_Opt2), on(F_Opt3));
    in.load = BeamLoadFromOptions(on(F_Opt4), on(F_Opt5), on(F_Opt6));
    in.term = BeamTermFromOptions(on(F_OptL), on(F_OptS));
    in.pointCount = PointCountFromOptions(on(F_OptP1), on(F_OptP2), on(F_OptP3));
    in.web = BeamWebFromOptions(on(F_OptH), on(F_OptI), on(F_OptM), on(F_OptY1), on(F_OptY2), on(F_OptRm),
                                on(F_OptRm1), on(F_OptRm2));
    return in;
}

}  // namespace kobari
