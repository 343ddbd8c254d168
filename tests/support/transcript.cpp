/*
 * Builds fixture records by 1-based field number and compares a recording's transcript with its
 * reviewed file line by line. It also picks the text out of "T" lines so tests can look for
 * printed words.
 */
#include "support/transcript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

CaseRecord FixtureRecord(int fields, std::initializer_list<std::pair<int, FieldValue>> given) {
    CaseRecord rec(fields);
    // Field numbers count from 1, so FixtureRecord(3, {{2, v}}) stores v at index 1.
    for (const auto& [n, v] : given) rec[n - 1] = v;
    return rec;
}

void SetField(CaseRecord& rec, int field, FieldValue value) { rec[field - 1] = std::move(value); }

::testing::AssertionResult MatchesTranscriptFile(const QString& transcript, const QString& relativePath) {
    const QString path = QStringLiteral(VARDENEL_TEST_DATA "/") + relativePath;
    // The file is written first and then read back below, so in update mode the comparison passes
    // unless the write failed.
    if (qEnvironmentVariable("VARDENEL_UPDATE_TRANSCRIPTS") == "1") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        out.write(transcript.toUtf8());
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return ::testing::AssertionFailure() << "missing " << path.toStdString();
    const QStringList expected = QString::fromUtf8(in.readAll()).split('\n');
    const QStringList got = transcript.split('\n');
    // Past the end of a list, value() gives an empty string. A file ending in a newline, whose
    // last split part is empty, therefore still matches a transcript without that newline.
    for (int i = 0; i < std::max(expected.size(), got.size()); ++i) {
        if (got.value(i) != expected.value(i))
            return ::testing::AssertionFailure()
                   << relativePath.toStdString() << ": transcript line " << i + 1 << "\n  got:      "
                   << got.value(i).toStdString() << "\n  expected: " << expected.value(i).toStdString();
    }
    return ::testing::AssertionSuccess();
}

QString TextOf(const QString& line) {
    int a = line.indexOf('|');
    // Takes from after the first '|' up to the last character: "T 1 2 0 0|Hello|" gives "Hello".
    return line.startsWith("T ") && a >= 0 ? line.mid(a + 1, line.size() - a - 2) : QString();
}

int ColourOf(const QString& line) { return line.split(' ').value(4).toInt(); }

QStringList Texts(const RecordingSurface& s) {
    QStringList out;
    for (const auto& l : s.lines())
        if (l.startsWith("T ")) out << TextOf(l);
    return out;
}

QString FindLine(const RecordingSurface& s, const QString& part) {
    for (const auto& l : s.lines())
        if (TextOf(l).contains(part)) return l;
    return {};
}
