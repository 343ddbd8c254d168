#pragma once
// What the fuzz targets share: a headless application over a scratch data
// folder, dialogs that answer with their default, and a check that stops
// the run with a message when a property fails.
#include <QByteArray>
#include <QString>

class MDIForm1;

// Once per process: the application, fonts and the scratch data root.
void FuzzInit(int* argc, char*** argv);
// The program's main window, made on first use, with job "F" entered; only
// in the widget targets' support.
MDIForm1& FuzzMainWindow();
// Writes bytes to a file below the data root.
void FuzzWrite(const QString& relativePath, const QByteArray& bytes);
QString FuzzPath(const QString& relativePath);

[[noreturn]] void FuzzFail(const char* what, const QString& detail);
#define FUZZ_CHECK(cond, detail) \
    do {                         \
        if (!(cond)) FuzzFail(#cond, (detail)); \
    } while (0)
