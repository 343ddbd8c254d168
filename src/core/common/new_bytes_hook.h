#pragma once
// Where every write of this program passes with the new bytes of a file,
// once they are durable beside it and before they take its name (a single
// file's write, and each file of a command under a journal). The job layer
// notes there the bytes of its own files (own_files.cpp): a write cut short
// after the name was taken is then known as the program's own at the next
// start, as a journal is written before what it guards. Bytes noted that
// never took their name are harmless: they are the program's own all the same.
#include <QByteArray>
#include <QString>
#include <functional>

using NewBytesHook = std::function<void(const QString& path, const QByteArray& bytes)>;
// One hook for the run; empty: nothing is told.
void SetBeforeNewBytesTakeName(NewBytesHook hook);
void BeforeNewBytesTakeName(const QString& path, const QByteArray& bytes);
