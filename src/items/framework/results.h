#pragma once
// Showing a check as its three labels, the deflection-limit list, and the
// out-of-range message every form shares.
#include <QString>
#include <initializer_list>

#include "items/framework/controls.h"
#include "items/framework/input_checks.h"

// Name, value and verdict of one check. A ratio of 1 or less is O.K in
// colour 0; above 1 is NG in colour 13 with a beep. The comparison uses the
// unrounded ratio.
void ShowRatioTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, double ratio);
void ShowTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, bool ok, const QString& valueText,
              const QString& okText, const QString& ngText);

// The deflection-limit list (cbo2): rows "1/300", "1/250", "1/200", "1/150".
void AddDeflectionLimitRows(ListBox* list);
// δ (cm) against L/n, n as the calculation took it from that list, L in m:
// O.K in colour 0 when δ ≤ 100·L/n, else NG in colour 13 with a beep. The
// value label already shows δ; n 0 (no row chosen) shows nothing more.
void ShowDeflectionTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, double delta,
                        double spanMetres, int n);

// A stored number as its input box shows it: "" for 0.
QString BoxNumberText(double value);

// A case whose results would not be finite numbers: the box to focus (the
// message is OutOfRangeMessage), the one whose value lies furthest from 1 in
// size (a span typed as 1e300, a divisor as 1e-300).
TextBox* OutOfRangeBox(std::initializer_list<TextBox*> boxes);
