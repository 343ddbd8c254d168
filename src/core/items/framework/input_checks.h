#pragma once
// The input checks of "計　算", one row per box: the box, the record field
// that keeps its value, the rule and the box's own message. A form runs the
// rows against its boxes; a stored case runs the same rows against its
// record before it is recomputed, so that a case the form would refuse never
// gets a verdict on screen or sheet.
#include <QString>
#include <initializer_list>
#include <span>

#include "common/record.h"

enum class InputRule {
    Text,            // missing when empty (a § number, a place)
    Number,          // missing when empty or "0"; "0.0" passes (a slope of 0 is a flat roof)
    AnyNumber,       // missing when empty; 0 passes (a wind pressure of 0)
    OptionalZeroOrMore,  // may stay empty (read as 0); a typed one is 0 or more (a stair's height)
    Positive,        // above 0: a span, a length the calculation divides by, a typed section value
    NotNegative,     // the text "0" and a negative value are missing (a pitch, a load)
    ZeroOrMore,      // missing when empty or below 0; 0 passes (a landing, a spacing)
};

struct InputCheck {
    const char* control;
    int field;  // 1-based record field that keeps the value; 0 when the record keeps none
    InputRule rule;
    const char* message;
};
using InputChecks = std::span<const InputCheck>;

// A box's text as the rule reads it. A text that is not one complete number
// is always missing where a number is asked for: the leading-number rule
// would silently read another value.
bool MissingInput(const QString& text, InputRule rule);
// A stored value as the rule reads it. A number field cannot tell "0" from
// "0.0", so only its sign counts; a number kept as text is read as typed.
bool MissingStoredInput(const FieldValue& value, InputRule rule);

// Why a case whose results would not be finite numbers is refused.
QString OutOfRangeMessage();

// A non-zero size below 1e-100 or above 1e100 (or no finite number): no
// calculation can mean it, and a subnormal one would turn NG cases into O.K.
bool SizeOutOfRange(double value);

// For a stored record: the message of the first row it fails (missing values
// first, then sizes out of range, as "計　算" checks them), "" when sound.
QString FirstStoredInputFailure(const CaseRecord& record, std::initializer_list<InputChecks> tables);
