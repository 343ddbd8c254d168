#pragma once
// What the fuzz targets share: a headless application without widgets over a
// scratch data folder, dialogs that answer with their default, and a check
// that stops the run with a message when a property fails.
#include <QByteArray>
#include <QString>

// Once per process: the application, fonts and the scratch data root.
void FuzzInit(int* argc, char*** argv);
// Writes bytes to a file: a path relative to the data root, or an absolute
// one below it.
void FuzzWrite(const QString& path, const QByteArray& bytes);
QString FuzzPath(const QString& relativePath);

[[noreturn]] void FuzzFail(const char* what, const QString& detail);
#define FUZZ_CHECK(cond, detail) \
    do {                         \
        if (!(cond)) FuzzFail(#cond, (detail)); \
    } while (0)
