/*
 * Describes the 52 fields of a stored secondary beam case and turns a record into beam analysis
 * inputs. FieldKinds marks every field as a number, then overrides the text fields, the run of
 * option ticks and the one list index. InputsFromRecord reads ticks and numbers through two
 * bounds-checked readers, so a short record still gives inputs.
 */
#include "items/secondarybeam/secondarybeam_record.h"

namespace kobari {

std::vector<FieldKind> FieldKinds() {
    // Field numbers start at 1, so field f is held at k[f - 1]; for example, F_No = 1 is held at
    // k[0].
    std::vector<FieldKind> k(F_Count, FieldKind::Number);
    for (int f : {F_No, F_Mark, F_WText, F_P1Text, F_P2Text, F_P3Text, F_L2c, F_L3c, F_L5c, F_L6c, F_L8c, F_L9c,
                  F_Name})
        k[f - 1] = FieldKind::Text;
    // F_Opt1 (16) through F_OptFlat (35) are contiguous in the enum, so this loop marks 20 fields
    // as Bool.
    for (int f = F_Opt1; f <= F_OptFlat; ++f) k[f - 1] = FieldKind::Bool;
    k[F_Cbo1 - 1] = FieldKind::Index;
    return k;
}

BeamInputs InputsFromRecord(const CaseRecord& rec) {
    // A field past the end of the record reads as 0.0; for example, a 10-entry record gives
    // num(F_L = 11) = 0.0.
    auto num = [&rec](int f) { return f <= static_cast<int>(rec.size()) ? FieldNumber(rec[f - 1]) : 0.0; };
    auto on = [&rec](int f) { return f <= static_cast<int>(rec.size()) && FieldBool(rec[f - 1]); };
    BeamInputs in;
    // Each option group passes all of its ticks to its helper, which picks one choice from them.
    in.type = BeamTypeFromOptions(on(F_Opt1), on(F_Opt2), on(F_Opt3));
    in.load = BeamLoadFromOptions(on(F_Opt4), on(F_Opt5), on(F_Opt6));
    in.term = BeamTermFromOptions(on(F_OptL), on(F_OptS));
    in.pointCount = PointCountFromOptions(on(F_OptP1), on(F_OptP2), on(F_OptP3));
    in.web = BeamWebFromOptions(on(F_OptH), on(F_OptI), on(F_OptM), on(F_OptY1), on(F_OptY2), on(F_OptRm),
                                on(F_OptRm1), on(F_OptRm2));
    in.UniformLoad = num(F_W);
    in.PointLoad1 = num(F_P1);
    in.PointLoad2 = num(F_P2);
    in.PointLoad3 = num(F_P3);
    in.BeamSpan = num(F_L);
    in.LoadSpacing1 = num(F_A1);
    in.LoadSpacing2 = num(F_A2);
    in.LoadSpacing3 = num(F_A3);
    in.LoadSpacing4 = num(F_A4);
    in.SectionIx = num(F_Ix);
    in.SectionZx = num(F_Zx);
    in.SectionDepth = num(F_H);
    in.SectionWidth = num(F_B);
    in.SectionLip = num(F_C);
    in.SectionFlangeThickness = num(F_T2);
    in.SectionWebThickness = num(F_T1);
    in.SectionShearArea = num(F_Aw);
    return in;
}

}  // namespace kobari
