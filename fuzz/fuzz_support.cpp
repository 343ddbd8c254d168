/*
 * Sets up the process that the fuzz targets share, and supplies the helpers they call. FuzzInit
 * must run first. It starts an offscreen application, installs the silent UI, and points the data
 * root at a temporary folder recorded in g_root. FuzzPath and FuzzWrite then resolve paths against
 * that folder. Every failure goes through FuzzFail, which prints and aborts.
 */
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/fonts.h"
#include "common/state.h"
#include "common/ui_seam.h"

namespace {

// Answers every message with its default button, does nothing on beep and offers no printer, so no
// run waits on a dialog.
class SilentUi : public UiSeam {
public:
    MsgAnswer message(const MessageRequest& r) override { return r.defaultButton; }
    void beep() override {}
    std::unique_ptr<DrawingSurface> openPrinter(const QString&) override { return nullptr; }
};

QTemporaryDir* g_root = nullptr;

}  // namespace

void FuzzInit(int* argc, char*** argv) {
    // Must be set before the application is constructed, because QGuiApplication picks its
    // platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    InstallFontSubstitutions();
    static SilentUi ui;
    SetUi(&ui);
    // A static: the folder goes when the fuzzer exits after its runs.
    static QTemporaryDir root;
    g_root = &root;
    QString error;
    if (!g_root->isValid() || !UseDataRoot(g_root->path(), &error)) FuzzFail("scratch data root", error);
    QDir(g_root->path()).mkdir(QStringLiteral("DataFile"));
}

// Valid only after FuzzInit has set g_root.
QString FuzzPath(const QString& rel) { return QDir(g_root->path()).filePath(rel); }

void FuzzWrite(const QString& path, const QByteArray& bytes) {
    QFile f(FuzzPath(path));  // an absolute path stays as it is
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        FuzzFail("scratch write", path);
}

void FuzzFail(const char* what, const QString& detail) {
    std::fprintf(stderr, "property failed: %s\n%s\n", what, detail.toUtf8().constData());
    // abort rather than exit, so the fuzzer records the input as a crash.
    std::abort();
}
