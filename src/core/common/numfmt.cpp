/*
 * Turns doubles into the program's text forms and reads numbers back from box and file text.
 * Masked display goes through roundDecimal, which rounds on decimal digit strings rather than on
 * the double, then pads or groups the integer part. The Print and file forms come from
 * plainDecimal, which expands any exponent that %.15g produces. Box readers map full-width
 * characters to ASCII first, and every reader shares the scanNumber grammar.
 */
#include "common/numfmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A rounded value kept as digit strings, so padding and grouping work on text and never on a
// double.
struct Decimal {
    bool negative = false;
    std::string intDigits = "0";  // no leading zeros except a lone "0"
    std::string fracDigits;       // exactly the requested count
};

// Decimal rounding of |v| to `decimals` fraction digits after first taking the
// value to 15 significant digits, halves away from zero.
Decimal roundDecimal(double v, int decimals) {
    // Zero, NaN and the infinities come out as 0 with zero fraction digits, unsigned.
    Decimal d;
    d.fracDigits.assign(decimals, '0');
    if (!std::isfinite(v) || v == 0.0) return d;
    d.negative = v < 0;
    char buf[64];
    // %.14e gives one digit, a point and 14 more, so the value is already rounded to 15
    // significant digits: 9.995, held just below 9.995, prints as 9.99500000000000e+00.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    std::string s(buf);
    auto epos = s.find('e');
    int exp10 = std::stoi(s.substr(epos + 1));
    std::string digits = s.substr(0, 1) + s.substr(2, epos - 2);  // 15 digits
    int pointPos = exp10 + 1;  // digits before the decimal point
    // Place the digits on a fixed grid: pad left with zeros when pointPos <= 0.
    if (pointPos <= 0) {
        // E.g. 0.00123: exp10 is -3 and pointPos -2, so three zeros go in front (000123...) and
        // pointPos becomes 1.
        digits.insert(0, static_cast<size_t>(1 - pointPos), '0');
        pointPos = 1;
    }
    int keep = pointPos + decimals;
    // Pads so that digits[keep], the digit that decides the rounding, always exists.
    if (static_cast<int>(digits.size()) < keep + 1) digits.append(keep + 1 - digits.size(), '0');
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    // The carry runs through trailing nines and, when every kept digit was 9, adds a digit: 9.995
    // at 2 decimals keeps 999, carries to 000, gains a leading 1 with pointPos 2, and gives 10.00.
    if (up) {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9') digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits.insert(0, 1, '1');
            ++pointPos;
        }
    }
    std::string ip = digits.substr(0, pointPos);
    d.fracDigits = digits.substr(pointPos);
    size_t nz = ip.find_first_not_of('0');
    d.intDigits = nz == std::string::npos ? "0" : ip.substr(nz);
    // A negative value that rounds to zero, such as -0.004 at 2 decimals, loses its sign.
    bool allZero = d.intDigits == "0" && d.fracDigits.find_first_not_of('0') == std::string::npos;
    if (allZero) d.negative = false;
    return d;
}

// A comma goes before each group of three counted from the right: 1234567 gives 1,234,567.
std::string groupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string padLeft(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

// Shortest decimal text with at most 15 significant digits, never an exponent.
std::string plainDecimal(double v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    // %.15g uses exponent form for very small or very large magnitudes; that form is rewritten
    // below.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    auto epos = s.find('e');
    if (epos == std::string::npos) return s;
    // Expand the exponent form.
    bool neg = s[0] == '-';
    std::string mant = s.substr(neg ? 1 : 0, epos - (neg ? 1 : 0));
    int exp10 = std::stoi(s.substr(epos + 1));
    std::string digits;
    int pointPos = 1;
    auto dot = mant.find('.');
    if (dot == std::string::npos) {
        digits = mant;
    } else {
        digits = mant.substr(0, dot) + mant.substr(dot + 1);
        pointPos = static_cast<int>(dot);
    }
    // E.g. 1.5e-07: digits 15 and pointPos 1 - 7 = -6 give 0.00000015; 1e+20 gives 1 followed by
    // 20 zeros.
    pointPos += exp10;
    std::string out;
    if (pointPos <= 0) {
        out = "0." + std::string(-pointPos, '0') + digits;
    } else if (pointPos >= static_cast<int>(digits.size())) {
        out = digits + std::string(pointPos - digits.size(), '0');
    } else {
        out = digits.substr(0, pointPos) + "." + digits.substr(pointPos);
    }
    return (neg ? "-" : "") + out;
}

QChar asciiForm(QChar c) {
    ushort u = c.unicode();
    // Full-width digits and the full-width plus, minus and full stop become ASCII; every other
    // character passes unchanged.
    if (u >= 0xFF10 && u <= 0xFF19) return QChar(u - 0xFF10 + '0');
    if (u == 0xFF0B) return QChar('+');
    if (u == 0xFF0D) return QChar('-');
    if (u == 0xFF0E) return QChar('.');
    return c;
}

// Scans a number from position i of s (already in ASCII form). Returns the
// end position and whether any digit was seen.
int scanNumber(const QString& s, int i, bool* anyDigit) {
    int n = s.size();
    *anyDigit = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    bool point = false;
    while (i < n) {
        // Only ASCII digits count, so other Unicode digits end the number.
        if (s[i].isDigit() && s[i].unicode() < 128) {
            *anyDigit = true;
            ++i;
        } else if (s[i] == '.' && !point) {
            point = true;
            ++i;
        } else {
            break;
        }
    }
    // An exponent is taken only after a digit and only when digits follow its optional sign, so in
    // 12e or 12e+ the number ends before the e.
    if (*anyDigit && i < n && (s[i] == 'e' || s[i] == 'E')) {
        int j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        int k = j;
        while (k < n && s[k].unicode() < 128 && s[k].isDigit()) ++k;
        if (k > j) i = k;
    }
    return i;
}

QString toAscii(const QString& text) {
    QString s;
    s.reserve(text.size());
    for (QChar c : text) s += asciiForm(c);
    return s;
}

// Only space and tab count; a full-width space is not blank here.
bool isBlank(QChar c) { return c == ' ' || c == '\t'; }

}  // namespace

QString Format(double value, const QString& mask) {
    std::string out;
    if (mask == "0,000") {
        Decimal d = roundDecimal(value, 0);
        // Padded to four digits before grouping, so 5 shows as 0,005, with any minus put in front
        // of the padding.
        out = groupThousands(padLeft(d.intDigits, 4));
        if (d.negative) out = "-" + out;
    } else if (mask == " 000" || mask == "000") {
        Decimal d = roundDecimal(value, 0);
        out = padLeft(d.intDigits, 3);
        if (d.negative) out = "-" + out;
        // The leading space goes before any minus: -7 under " 000" gives " -007".
        if (mask[0] == ' ') out = " " + out;
    } else if (mask == "0.0#") {
        Decimal d = roundDecimal(value, 2);
        std::string frac = d.fracDigits;
        // The second decimal is dropped only when it is zero: 1.50 shows as 1.5 and 1.25 stays
        // 1.25; the first decimal always stays.
        if (frac[1] == '0') frac.resize(1);
        out = (d.negative ? "-" : "") + d.intDigits + "." + frac;
    } else {
        int dot = mask.indexOf('.');
        // The decimals are the characters after the point: "0.000" gives 3, and a mask with no
        // point gives 0.
        int decimals = dot < 0 ? 0 : mask.size() - dot - 1;
        Decimal d = roundDecimal(value, decimals);
        out = (d.negative ? "-" : "") + d.intDigits;
        if (decimals > 0) out += "." + d.fracDigits;
    }
    return QString::fromStdString(out);
}

QString PrintNumberText(double value) {
    std::string s = plainDecimal(value);
    // %.15g writes negative zero as -0.
    if (s == "-0") s = "0";
    bool neg = !s.empty() && s[0] == '-';
    if (neg) s.erase(0, 1);
    // Runs after the minus is taken off, so 0.5 gives " .5 " and -0.5 gives "-.5 ".
    if (s.size() > 1 && s[0] == '0' && s[1] == '.') s.erase(0, 1);
    return QString::fromStdString((neg ? "-" : " ") + s + " ");
}

QString FileNumberText(double value) {
    std::string s = plainDecimal(value);
    if (s == "-0") s = "0";
    QString text = QString::fromStdString(s);
    double back = 0;
    if (std::isfinite(value) && !ParseFileNumber(text, &back)) {
        // Within half a unit of the 15th digit of the largest double, rounding
        // goes past it and the text would read as an overflow: step the last
        // digit towards zero instead.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", value);
        std::string m(buf);
        const auto epos = m.find('e');
        const long first = m[0] == '-' ? 1 : 0;
        // Walks the mantissa from its last digit, borrowing through zeros: the largest double's
        // 15-digit form 1.79769313486232e+308 lies above it and becomes 1.79769313486231e+308.
        for (long i = static_cast<long>(epos) - 1; i >= first; --i) {
            if (m[i] == '.') continue;
            if (m[i] > '0') {
                --m[i];
                break;
            }
            m[i] = '9';
        }
        text = QString::fromStdString(plainDecimal(std::strtod(m.c_str(), nullptr)));
    }
    return text;
}

// Negative zero also compares equal to 0.0 and shows empty.
QString BoxNumberText(double value) { return value == 0.0 ? QString() : FileNumberText(value); }

double LeadingNumber(const QString& text) {
    QString s = toAscii(text);
    int i = 0;
    while (i < s.size() && isBlank(s[i])) ++i;
    bool any = false;
    int end = scanNumber(s, i, &any);
    if (!any) return 0.0;
    QString num = s.mid(i, end - i);
    if (num.endsWith('.')) num.chop(1);
    bool ok = false;
    double v = num.toDouble(&ok);
    // A number that fails to convert or is not finite reads as 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

bool IsCompleteNumber(const QString& text) {
    QString s = toAscii(text);
    while (!s.isEmpty() && isBlank(s.front())) s.remove(0, 1);
    while (!s.isEmpty() && isBlank(s.back())) s.chop(1);
    if (s.isEmpty()) return false;
    bool any = false;
    int end = scanNumber(s, 0, &any);
    // The whole trimmed text must be one number: 12kg fails, while 12 with spaces around it
    // passes.
    if (!any || end != s.size()) return false;
    // "1e999" is no number the program can hold (the leading-number rule
    // would read it as 0).
    if (s.endsWith('.')) s.chop(1);
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && std::isfinite(v);
}

bool ParseFileNumber(const QString& text, double* out) {
    bool any = false;
    int end = scanNumber(text, 0, &any);
    // Unlike the box readers, there is no full-width mapping or blank trimming, so a leading space
    // fails; *out is left untouched on any failure.
    if (!any || end != text.size()) return false;
    QString num = text;
    if (num.endsWith('.')) num.chop(1);
    bool ok = false;
    double v = num.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    *out = v;
    return true;
}
