#pragma once
// The words that state a check's verdict, on the screen and on the sheets:
// the sign against the limit, the limit, and the conclusion ("< 1 ∴O.K",
// "> L/300=600.0/300=2.000cm ∴NG"). The places that show them differ only in
// their spacing and in a few spellings the sheets have always printed; each
// passes its own.
#include <QString>

#include "items/framework/calc_kit.h"

struct VerdictSpelling {
    const char* lead = "";               // before the sign
    const char* afterSign = " ";         // between the sign and the limit
    const char* beforeConclusion = " ";  // between the limit and the conclusion
    const char* ok = "∴O.K";
    const char* ng = "∴NG";              // "" where a failure shows its sign alone
};

// The words of a verdict against its limit written as text ("1", "L/300";
// empty for the sign alone). No verdict has no words: wherever a check has
// none, its value shows alone, in the colour of a pass, and no failure is
// reported.
QString VerdictWords(calc::Verdict verdict, const QString& limit, const VerdictSpelling& spelling = {});
