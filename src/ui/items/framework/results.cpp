/*
 * Turns calculation verdicts into what the screen shows: a colour, the words and colours on a
 * check's three labels, a beep for a failure, the deflection-limit rows, and the box to focus for
 * an out-of-range case. ShowTrio is the common path. ShowRatioTrio and ShowDeflectionTrio only
 * supply its value text and its limit.
 */
#include "items/framework/results.h"

#include <cmath>

#include "common/numfmt.h"
#include "common/palette.h"
#include "common/ui_seam.h"

int VerdictColour(calc::Verdict verdict) { return verdict == calc::Verdict::Ng ? kColorNg : kColorOk; }

// The NG forms are tested first. A caption matching neither gives None, which VerdictColour draws
// in the pass colour.
calc::Verdict StoredVerdict(const QString& caption) {
    if (caption.endsWith(QStringLiteral("∴NG")) || caption == QStringLiteral(">")) return calc::Verdict::Ng;
    if (caption.endsWith(QStringLiteral("∴O.K")) || caption == QStringLiteral("<")) return calc::Verdict::Ok;
    return calc::Verdict::None;
}

void ShowTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, calc::Verdict v,
              const QString& valueText, const QString& limit, const VerdictSpelling& spelling) {
    value->setCaption(valueText);
    for (CaptionLabel* l : {name, value, verdict}) l->setForeColor(VerdictColour(v));
    if (v == calc::Verdict::None) return;
    verdict->setCaption(VerdictWords(v, limit, spelling));
    // The beep comes only after the NG words are written.
    if (v == calc::Verdict::Ng) Ui().beep();
}

void ShowRatioTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, double ratio, calc::Verdict v) {
    ShowTrio(name, value, verdict, v, Format(ratio, "0.000"), QStringLiteral("1"));
}

void AddDeflectionLimitRows(ListBox* list) {
    for (int n : calc::kDeflectionLimitDivisors) list->AddItem(QStringLiteral("1/%1").arg(n));
}

void ShowDeflectionTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict,
                        const calc::DeflectionCheck& check) {
    // The value label ends in its number: the unit opens the words.
    ShowTrio(name, value, verdict, check.verdict, value->caption(), QStringLiteral("L/%1").arg(check.divisor),
             {.lead = "cm "});
}

// A box's size is |log10|v||, so 1e300 and 1e-300 both score 300 and 1 scores 0. Boxes reading 0
// are skipped, and the first of equal sizes wins. If every box reads 0, the first box is returned;
// with no boxes, null is returned.
TextBox* OutOfRangeBox(std::span<TextBox* const> boxes) {
    TextBox* worst = nullptr;
    double worstSize = -1;
    for (TextBox* b : boxes) {
        const double v = std::fabs(LeadingNumber(b->text()));
        if (v == 0.0) continue;
        const double size = std::fabs(std::log10(v));
        if (size > worstSize) {
            worst = b;
            worstSize = size;
        }
    }
    return worst ? worst : (boxes.size() ? *boxes.begin() : nullptr);
}
