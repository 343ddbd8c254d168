/*
 * Decides whether a typed or stored input is missing under its rule, and whether a number's size
 * is out of range. FirstStoredInputFailure runs both over the check tables of a stored record.
 */
#include "items/framework/input_checks.h"

#include <cmath>

#include "common/numfmt.h"

bool MissingInput(const QString& text, InputRule rule) {
    if (rule == InputRule::Text) return text.isEmpty();
    if (rule == InputRule::OptionalZeroOrMore && text.isEmpty()) return false;
    // Past this point the text is a complete number.
    if (text.isEmpty() || !IsCompleteNumber(text)) return true;
    const double v = LeadingNumber(text);
    // Only the exact text "0" counts here, so "0.0" is not zero text.
    const bool zeroText = text == QStringLiteral("0");
    switch (rule) {
    case InputRule::Number: return zeroText;
    case InputRule::AnyNumber: return false;
    case InputRule::Positive: return !(v > 0.0);
    // Refuses negatives and the exact text "0".
    case InputRule::NotNegative: return zeroText || v < 0.0;
    case InputRule::OptionalZeroOrMore:
    case InputRule::ZeroOrMore: return v < 0.0;
    case InputRule::Text: break;
    }
    return false;
}

bool MissingStoredInput(const FieldValue& value, InputRule rule) {
    if (rule == InputRule::Text) return FieldText(value).isEmpty();
    // A number kept as text (a typed section value) is kept as typed.
    if (const QString* text = std::get_if<QString>(&value)) return MissingInput(*text, rule);
    // A stored number has no typed text, so Number and AnyNumber never fail, and NotNegative
    // accepts 0, unlike a typed box.
    const double v = FieldNumber(value);
    switch (rule) {
    case InputRule::Number:
    case InputRule::AnyNumber: return false;
    case InputRule::Positive: return !(v > 0.0);
    case InputRule::NotNegative:
    case InputRule::OptionalZeroOrMore:
    case InputRule::ZeroOrMore: return v < 0.0;
    case InputRule::Text: break;
    }
    return false;
}

QString OutOfRangeMessage() {
    return QStringLiteral("入力値が大きすぎるか小さすぎるため、計算できません。");
}

bool SizeOutOfRange(double value) {
    if (!std::isfinite(value)) return true;
    const double size = std::fabs(value);
    // Zero is in range. A nonzero magnitude below 1e-100 or above 1e100 is out, e.g. 1e-120 or
    // -3e101.
    return size != 0.0 && (size < 1e-100 || size > 1e100);
}

QString FirstStoredInputFailure(const CaseRecord& record, std::initializer_list<InputChecks> tables) {
    auto stored = [&record](const InputCheck& c) -> const FieldValue* {
        // A check whose field lies beyond the record is skipped rather than failing.
        if (c.field < 1 || c.field > static_cast<int>(record.size())) return nullptr;
        return &record[static_cast<size_t>(c.field - 1)];
    };
    // Every missing-input check in all tables runs before any range check, so a missing value in a
    // later table is reported ahead of an out-of-range one in an earlier table.
    for (InputChecks rows : tables)
        for (const InputCheck& c : rows)
            if (const FieldValue* v = stored(c); v && MissingStoredInput(*v, c.rule))
                return QString::fromUtf8(c.message);
    // Text-rule fields are left out of the size check, since their content is not a number to be
    // sized.
    for (InputChecks rows : tables)
        for (const InputCheck& c : rows)
            if (const FieldValue* v = stored(c); v && c.rule != InputRule::Text && SizeOutOfRange(FieldNumber(*v)))
                return OutOfRangeMessage();
    return {};
}
