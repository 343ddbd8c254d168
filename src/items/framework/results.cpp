/*
 * Shows a check on its name, value and verdict labels, colouring all three and beeping on failure.
 * The ratio and deflection helpers only build the texts and the pass test for ShowTrio. The other
 * helpers serve the input boxes.
 */
#include "items/framework/results.h"

#include <cmath>

#include "common/numfmt.h"
#include "common/palette.h"
#include "common/ui_seam.h"
#include "items/framework/calc_kit.h"

void ShowTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, bool ok, const QString& valueText,
              const QString& okText, const QString& ngText) {
    value->setCaption(valueText);
    const int colour = ok ? kColorOk : kColorNg;
    for (CaptionLabel* l : {name, value, verdict}) l->setForeColor(colour);
    verdict->setCaption(ok ? okText : ngText);
    if (!ok) Ui().beep();
}

void ShowRatioTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, double ratio) {
    ShowTrio(name, value, verdict, ratio <= 1.0, Format(ratio, "0.000"), QStringLiteral("< 1 ∴O.K"),
             QStringLiteral("> 1 ∴NG"));
}

void AddDeflectionLimitRows(ListBox* list) {
    for (int n : calc::kDeflectionLimitDivisors) list->AddItem(QStringLiteral("1/%1").arg(n));
}

void ShowDeflectionTrio(CaptionLabel* name, CaptionLabel* value, CaptionLabel* verdict, double delta,
                        double spanMetres, int n) {
    if (n <= 0) return;
    // L is in metres and δ in centimetres, hence the factor 100. For example, L 6 and n 300 give a
    // limit of 2 cm. The value label keeps the caption it already has.
    ShowTrio(name, value, verdict, delta <= 100.0 * spanMetres / n, value->caption(),
             QStringLiteral("cm < L/%1 ∴O.K").arg(n), QStringLiteral("cm > L/%1 ∴NG").arg(n));
}

QString BoxNumberText(double value) { return value == 0.0 ? QString() : FileNumberText(value); }

TextBox* OutOfRangeBox(std::initializer_list<TextBox*> boxes) {
    TextBox* worst = nullptr;
    double worstSize = -1;
    for (TextBox* b : boxes) {
        // A box is sized by how far its number lies from 1 in either direction: 1e300 and 1e-300
        // both score 300, while 5 scores about 0.7. Zero cannot take a logarithm and is skipped.
        const double v = std::fabs(LeadingNumber(b->text()));
        if (v == 0.0) continue;
        const double size = std::fabs(std::log10(v));
        if (size > worstSize) {
            worst = b;
            worstSize = size;
        }
    }
    // If every box reads zero, the first box is returned; an empty list gives null.
    return worst ? worst : (boxes.size() ? *boxes.begin() : nullptr);
}
