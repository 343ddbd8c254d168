#pragma once
// Sheet tests: fixture records, reading a recording transcript, and comparing
// it with its reviewed file under tests/data. With
// VARDENEL_UPDATE_TRANSCRIPTS=1 the file is rewritten from the transcript
// first; review the diff before keeping it.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

#include "common/record.h"
#include "common/recording_surface.h"

// A stored record of `fields` fields, empty unless given (field number, value).
CaseRecord FixtureRecord(int fields, std::initializer_list<std::pair<int, FieldValue>> given);
void SetField(CaseRecord& rec, int field, FieldValue value);

// The transcript against tests/data/<relativePath>, line by line; a failure
// names the first line that differs.
::testing::AssertionResult MatchesTranscriptFile(const QString& transcript, const QString& relativePath);

// The text of a transcript "T" line, or "" for other lines.
QString TextOf(const QString& line);
// Colour field of a "T" line.
int ColourOf(const QString& line);
// The texts of the "T" lines, in order.
QStringList Texts(const RecordingSurface& s);
// First transcript line whose text contains `part`; "" when none.
QString FindLine(const RecordingSurface& s, const QString& part);
