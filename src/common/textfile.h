#pragma once
// Whole-file reads and writes of CP932 text with CR LF line ends.
#include <QString>
#include <QStringList>
#include <functional>

struct TextReadResult {
    bool ok = false;
    bool missing = false;  // the file does not exist
    QStringList lines;
    QString error;  // why it could not be read, for the message
};

// Reads and decodes the whole file; accepts LF alone as a line end. A final
// line end does not start another line.
TextReadResult ReadTextFile(const QString& path);

// Encodes every line first (refusing text CP932 cannot hold), then writes
// through a temporary file renamed over the target. Returns an empty string
// on success, else the reason. The old file stays as it was on any failure.
QString WriteTextFile(const QString& path, const QStringList& lines);

// Test seam: called with the bytes about to be written; returning false makes
// the write fail at that point.
void SetWriteFaultHook(std::function<bool(const QString& path)> hook);
