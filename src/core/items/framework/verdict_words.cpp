/*
 * Builds a verdict's words from the spelling: lead, sign, optional limit and conclusion; with the
 * default spelling, an Ok verdict against "1" reads "< 1 ∴O.K".
 */
#include "items/framework/verdict_words.h"

QString VerdictWords(calc::Verdict verdict, const QString& limit, const VerdictSpelling& spelling) {
    if (verdict == calc::Verdict::None) return {};
    const bool ok = verdict == calc::Verdict::Ok;
    QString words = QString::fromUtf8(spelling.lead) + (ok ? u'<' : u'>');
    if (!limit.isEmpty()) words += QString::fromUtf8(spelling.afterSign) + limit;
    const char* conclusion = ok ? spelling.ok : spelling.ng;
    // An empty conclusion, as an ng of "", leaves the sign and limit alone.
    if (*conclusion) words += QString::fromUtf8(spelling.beforeConclusion) + QString::fromUtf8(conclusion);
    return words;
}
