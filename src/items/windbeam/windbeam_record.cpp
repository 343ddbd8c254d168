#include "items/windbeam/windbeam_record.h"

#include "items/framework/sheet_kit.h"

namespace windbeam {

std::vector<FieldKind> FieldKinds() {
    std::vector<FieldKind> k(F_Count, FieldKind::Number);
    for (int f : {F_No, F_Mark, F_Term, F_BendingRatio, F_BendingVerdict, F_ShearRatio, F_ShearVerdict, F_Deflection,
                  F_DeflectionVerdict, F_Name})
        k[f - 1] = FieldKind::Text;
    k[F_OptH - 1] = k[F_OptM - 1] = FieldKind::Bool;
    k[F_Cbo1 - 1] = k[F_Cbo2 - 1] = FieldKind::Index;
    return k;
}

}  // namespace windbeam

WindBeamInputs WindBeamInputsFromRecord(const CaseRecord& rec) {
    using namespace windbeam;
    using sheet::Num;
    WindBeamInputs in;
    in.familyChosen = sheet::On(rec, F_OptH) || sheet::On(rec, F_OptM);
    in.WindBeamLength = Num(rec, F_L);
    in.WindBeamUnbracedLength = Num(rec, F_Lb);
    in.WindBeamTributaryHeightUpper = Num(rec, F_H1);
    in.WindBeamTributaryHeightLower = Num(rec, F_H2);
    in.WindBeamWallDeadLoadUpper = Num(rec, F_G1);
    in.WindBeamWallDeadLoadLower = Num(rec, F_G2);
    in.WindBeamSelfWeight = Num(rec, F_TG);
    in.WindBeamWindPressure = Num(rec, F_W);
    in.WindBeamDeflectionLimitRow = Num(rec, F_Cbo2);
    in.SectionIx = Num(rec, F_Ix);
    in.SectionIy = Num(rec, F_Iy);
    in.SectionZx = Num(rec, F_Zx);
    in.SectionZy = Num(rec, F_Zy);
    in.SectionDepth = Num(rec, F_H);
    in.SectionWidth = Num(rec, F_B);
    in.SectionWebThickness = Num(rec, F_T1);
    in.SectionFlangeThickness = Num(rec, F_T2);
    in.SectionFlangeArea = Num(rec, F_Af);
    in.SectionShearAreaX = Num(rec, F_Awx);
    in.SectionShearAreaY = Num(rec, F_Awy);
    return in;
}
