#include "items/stud/stud_record.h"

#include "items/framework/sheet_kit.h"

namespace stud {

const std::initializer_list<SectionValue> kSectionFields = {
    &SectionProperties::SectionArea,     &SectionProperties::SectionIx,
    &SectionProperties::SectionIy,       &SectionProperties::SectionZx,
    &SectionProperties::SectionZy,       &SectionProperties::SectionRadiusX,
    &SectionProperties::SectionRadiusY,  &SectionProperties::SectionDepth,
    &SectionProperties::SectionWidth,    &SectionProperties::SectionLip,
    &SectionProperties::SectionFlangeThickness, &SectionProperties::SectionWebThickness,
    &SectionProperties::SectionFlangeArea};

const std::vector<SectionFamily> kFamilies = {SectionFamily::h, SectionFamily::k1, SectionFamily::rm,
                                              SectionFamily::rm1, SectionFamily::rm2};

std::vector<FieldKind> FieldKinds() {
    std::vector<FieldKind> k(F_Count, FieldKind::Number);
    for (int f : {F_No, F_Mark, F_Lbl2, F_Lbl3, F_Lbl5, F_Lbl6, F_Name}) k[f - 1] = FieldKind::Text;
    for (int f = F_OptH; f <= F_OptRm2; ++f) k[f - 1] = FieldKind::Bool;
    k[F_Cbo1 - 1] = k[F_Cbo2 - 1] = FieldKind::Index;
    return k;
}

}  // namespace stud

StudInputs StudInputsFromRecord(const CaseRecord& rec) {
    using namespace stud;
    using sheet::Num;
    using sheet::On;
    StudInputs in;
    in.family = StudFamilyFromOptions(On(rec, F_OptH), On(rec, F_OptK1), On(rec, F_OptRm), On(rec, F_OptRm1),
                                      On(rec, F_OptRm2));
    in.StudHeight = Num(rec, F_H);
    in.StudBucklingLength = Num(rec, F_Lk);
    in.StudTributaryWidth = Num(rec, F_B);
    in.StudDeadLoad = Num(rec, F_G);
    in.StudSelfWeight = Num(rec, F_HG);
    in.StudWindPressure = Num(rec, F_W);
    in.StudDeflectionLimitRow = Num(rec, F_Cbo2);
    in.SectionArea = Num(rec, F_A);
    in.SectionIx = Num(rec, F_Ix);
    in.SectionRadiusX = Num(rec, F_ix);
    in.SectionRadiusY = Num(rec, F_iy);
    in.SectionZx = Num(rec, F_Zx);
    in.SectionDepth = Num(rec, F_Hs);
    in.SectionWidth = Num(rec, F_Bs);
    in.SectionLip = Num(rec, F_C);
    in.SectionWebThickness = Num(rec, F_T1);
    in.SectionFlangeThickness = Num(rec, F_T2);
    return in;
}
