/*
 * Turns a case record into one item-file line and back, and reads a field value whatever kind it
 * holds. EncodeRecord writes each value in its line form. DecodeRecord first splits the line into
 * typed values with splitLine, then checks their count and kinds against the field kinds. The
 * Field* helpers convert any value to text, a number or a Boolean for callers that do not care
 * which kind it is.
 */
#include "common/record.h"

#include <cmath>

#include "common/numfmt.h"

// An empty value writes nothing between its commas, so {"say \"hi\"", empty, true} becomes "say
// ""hi""" (in its quotes), then ",,", then #TRUE#.
QString EncodeRecord(const CaseRecord& record) {
    QString line;
    for (size_t i = 0; i < record.size(); ++i) {
        if (i) line += ',';
        const FieldValue& v = record[i];
        if (auto s = std::get_if<QString>(&v)) {
            QString t = *s;
            // Doubling each inner quote lets splitLine read it back as one quote, not as the end
            // of the text.
            t.replace('"', QStringLiteral("\"\""));
            line += '"' + t + '"';
        } else if (auto d = std::get_if<double>(&v)) {
            line += FileNumberText(*d);
        } else if (auto b = std::get_if<bool>(&v)) {
            line += *b ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
        }
    }
    return line;
}

namespace {

// Reads one field per pass; after each field, i stands on a comma or at the end. An empty line
// gives one empty field, and a trailing comma gives a last empty field: "1," reads as [1, empty].
bool splitLine(const QString& line, std::vector<FieldValue>* out, QString* error) {
    int i = 0, n = line.size();
    while (true) {
        FieldValue v;
        if (i < n && line[i] == '"') {
            QString t;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == '"') {
                    // Inside quotes, two quotes in a row are one literal quote; a single quote
                    // closes the text.
                    if (i + 1 < n && line[i + 1] == '"') {
                        t += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                t += line[i++];
            }
            if (!closed) {
                *error = QStringLiteral("引用符が閉じていません。");
                return false;
            }
            v = t;
        } else {
            // An unquoted value runs to the next comma and is trimmed, so " 12 " reads as 12 and "
            // " as empty.
            int j = line.indexOf(',', i);
            if (j < 0) j = n;
            QString tok = line.mid(i, j - i).trimmed();
            i = j;
            if (tok.isEmpty()) {
                v = std::monostate{};
            } else if (tok == QLatin1String("#TRUE#")) {
                v = true;
            } else if (tok == QLatin1String("#FALSE#")) {
                v = false;
            } else {
                double d = 0;
                // Any unquoted token that is not empty, #TRUE# or #FALSE# must parse as a number,
                // so unquoted text is refused here.
                if (!ParseFileNumber(tok, &d)) {
                    *error = QStringLiteral("数値が正しくありません（%1）。").arg(tok);
                    return false;
                }
                v = d;
            }
        }
        out->push_back(v);
        if (i >= n) return true;
        // Only reached after a quoted text: a space between its closing quote and the comma, as in
        // "a" ,1, fails here.
        if (line[i] != ',') {
            *error = QStringLiteral("区切りが正しくありません。");
            return false;
        }
        ++i;
    }
}

}  // namespace

RecordDecodeResult DecodeRecord(const QString& line, const std::vector<FieldKind>& kinds) {
    RecordDecodeResult r;
    if (!splitLine(line, &r.fields, &r.error)) return r;
    // The count must match exactly; an empty line has one field, so it passes only where a single
    // kind is given.
    if (r.fields.size() != kinds.size()) {
        r.error = QStringLiteral("項目の数が正しくありません（%1 / %2）。")
                      .arg(r.fields.size())
                      .arg(kinds.size());
        return r;
    }
    for (size_t i = 0; i < kinds.size(); ++i) {
        const FieldValue& v = r.fields[i];
        // An empty value passes whatever the field's kind.
        if (std::holds_alternative<std::monostate>(v)) continue;
        bool good = true;
        switch (kinds[i]) {
            case FieldKind::Text: good = std::holds_alternative<QString>(v); break;
            case FieldKind::Number: good = std::holds_alternative<double>(v); break;
            case FieldKind::Bool: good = std::holds_alternative<bool>(v); break;
            case FieldKind::Index: {
                auto d = std::get_if<double>(&v);
                // Index takes whole numbers under a million either side of zero: 3 and -4 pass;
                // 2.5 and 1e6 fail.
                good = d && std::floor(*d) == *d && std::fabs(*d) < 1e6;
                break;
            }
            case FieldKind::Any: break;
        }
        if (!good) {
            // Fields are numbered from 1 in the message.
            r.error = QStringLiteral("%1番目の項目が正しくありません。").arg(i + 1);
            return r;
        }
    }
    r.ok = true;
    return r;
}

QString FieldText(const FieldValue& v) {
    if (auto s = std::get_if<QString>(&v)) return *s;
    if (auto d = std::get_if<double>(&v)) return FileNumberText(*d);
    // Booleans show as True/False here, not in their #TRUE#/#FALSE# file form; an empty value
    // gives an empty string.
    if (auto b = std::get_if<bool>(&v)) return *b ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}

double FieldNumber(const FieldValue& v) {
    if (auto d = std::get_if<double>(&v)) return *d;
    // True counts as -1 and false as 0; an empty value as 0.
    if (auto b = std::get_if<bool>(&v)) return *b ? -1.0 : 0.0;
    if (auto s = std::get_if<QString>(&v)) return LeadingNumber(*s);
    return 0.0;
}

bool FieldBool(const FieldValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    // Any nonzero number is true; text and empty values are false.
    if (auto d = std::get_if<double>(&v)) return *d != 0.0;
    return false;
}

bool FieldIsEmpty(const FieldValue& v) { return std::holds_alternative<std::monostate>(v); }
