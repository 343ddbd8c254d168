#pragma once
// Showing a check as its three labels, the deflection-limit list, and the
// box an out-of-range case focuses. The texts behind them (BoxNumberText,
// OutOfRangeMessage) need no widgets and live in the core headers included
// here. Every verdict shown comes from the calculation's results; the
// screen only gives it its text and its colour.
#include <QString>
#include <initializer_list>
#include <span>
#include <vector>

#include "common/numfmt.h"
#include "items/framework/calc_kit.h"
#include "items/framework/controls.h"
#include "items/framework/input_checks.h"
#include "items/framework/verdict_words.h"

// The screen's one colour rule: a check that failed in colour 13; a pass, a
// result without a verdict and no result in colour 0.
int VerdictColour(calc::Verdict verdict);

// The verdict a stored case's verdict caption states, for a case shown as
// stored without being calculated again: NG for "… ∴NG" (a weld's ">"),
// O.K for "… ∴O.K" (a weld's "<"), none for anything else.
calc::Verdict StoredVerdict(const QString& caption);

// The labels of one check on a form: the one whose caption states the
// verdict, and every label drawn in the verdict's colour (itself included).
struct VerdictLabels {
    const char* verdict;
    std::vector<const char*> labels;
};

// The one way the screen shows a check's verdict: name, value and verdict
// as the calculation decided it, the verdict's words against the limit in
// the verdict label; O.K in colour 0, NG in colour 13 with a beep. Without a
// verdict there are no words: the verdict caption is not written, and the
// three are in colour 0.
void ShowTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, calc::Verdict v,
              const QString& valueText, const QString& limit, const VerdictSpelling& spelling = {});
// A ratio against 1: "< 1 ∴O.K" or "> 1 ∴NG", the ratio in "0.000".
void ShowRatioTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, double ratio, calc::Verdict v);

// The deflection-limit list (cbo2): rows "1/300", "1/250", "1/200", "1/150".
void AddDeflectionLimitRows(ListBox* list);
// δ (cm) against L/n as the calculation checked it. The value label already
// shows δ; without a limit (no row chosen) the verdict caption stays as it is.
void ShowDeflectionTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict,
                        const calc::DeflectionCheck& check);

// A case whose results would not be finite numbers: the box to focus, the
// one whose value lies furthest from 1 in size (a span typed as 1e300, a
// divisor as 1e-300). The message is OutOfRangeMessage().
TextBox* OutOfRangeBox(std::span<TextBox* const> boxes);
inline TextBox* OutOfRangeBox(std::initializer_list<TextBox*> boxes) {
    return OutOfRangeBox(std::span<TextBox* const>(boxes.begin(), boxes.size()));
}
