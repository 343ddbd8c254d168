#pragma once
// Numbers as text: display masks, the Print number form, the file form, and
// the leading-number rule used to read input boxes.
#include <QString>

// Masks: "0.000", "0", "0.00", "0.0#", "0.0", "0.0000", "0,000", " 000", "000".
// Rounds to 15 significant digits first, then to the mask's last digit,
// halves away from zero; a result of zero carries no minus sign.
QString Format(double value, const QString& mask);

// Print form of a raw number: shortest text with at most 15 significant
// digits, no zero before the point between -1 and 1, a space (or the minus)
// before and a space after.
QString PrintNumberText(double value);

// Form of a number in item files: plain decimal, up to 15 significant digits,
// no exponent, leading zero kept ("0.35").
QString FileNumberText(double value);

// A stored number as its input box shows it: "" for 0.
QString BoxNumberText(double value);

// The leading numeric part of a box's text; 0 when there is none.
double LeadingNumber(const QString& text);

// True when the text (spaces around allowed) is one complete number.
bool IsCompleteNumber(const QString& text);

// Strict parse of a number field of an item file (".35", "-.5", "1e3" allowed).
bool ParseFileNumber(const QString& text, double* out);
