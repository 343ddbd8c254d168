#pragma once
// One case record as a line of an item file: comma-separated, texts in double
// quotes (inner quotes doubled), Booleans #TRUE#/#FALSE#, numbers plain,
// empty values as nothing.
#include <QString>
#include <variant>
#include <vector>

using FieldValue = std::variant<std::monostate, QString, double, bool>;
using CaseRecord = std::vector<FieldValue>;  // index 0 is field 1

enum class FieldKind { Text, Number, Bool, Index, Any };

QString EncodeRecord(const CaseRecord& record);

struct RecordDecodeResult {
    bool ok = false;
    CaseRecord fields;
    QString error;
};

// Splits and checks one line against the field kinds: the count must match,
// each value must be empty or of its field's kind, an Index a whole number.
RecordDecodeResult DecodeRecord(const QString& line, const std::vector<FieldKind>& kinds);

// Helpers for reading a field whatever it holds.
QString FieldText(const FieldValue& v);
double FieldNumber(const FieldValue& v);
bool FieldBool(const FieldValue& v);
bool FieldIsEmpty(const FieldValue& v);
