#pragma once
// main() of every test program, over the application its layer allows: the
// tests of the core run without widgets, as the core does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>

#include "common/fonts.h"
#include "support/file_calls.h"
#include "support/hold_job_lock.h"
#include "support/other_program.h"

inline constexpr char kNoPrintersVariable[] = "VARDENEL_TEST_NO_PRINTERS";

// role: another program the test program can be started again as, by the
// tests; its status when the environment asks for it, else nullopt.
template <class Application>
int RunTestProgram(int argc, char** argv, const std::function<std::optional<int>()>& role = {}) {
    // A TMPDIR that is no folder would give Qt an empty temporary path, and
    // its scratch folders would be made at "/": it goes as if unset.
    if (const QString tmp = qEnvironmentVariable("TMPDIR"); !tmp.isEmpty() && !QFileInfo(tmp).isDir()) {
        std::fprintf(stderr, "TMPDIR %s is not a folder: the default temporary folder is used\n",
                     QFile::encodeName(tmp).constData());
        qunsetenv("TMPDIR");
    }
    // Every save syncs its file and folder; on a memory file system that
    // costs nothing, and a test's scratch folders are thrown away anyway.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    // The scratch folders below live as long as the program and go however
    // it ends normally, exit() included, so they are static.
    //
    // Without a runtime folder of the session Qt makes "runtime-<user>" in
    // the temporary folder and leaves it there: this program's own, for
    // itself and the programs it starts.
    static std::optional<QTemporaryDir> runtimeScratch;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeScratch.emplace(QDir::tempPath() + QStringLiteral("/vardenel-runtime-XXXXXX"));
        if (!runtimeScratch->isValid()) {
            std::fputs("no scratch folder for the session's runtime folder\n", stderr);
            return 1;
        }
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeScratch->path()));
    }
    // No test reaches the machine's printers: the printer system is asked
    // at a socket no server listens on, in this program's own scratch
    // folder, so it names no printer and no default, and takes no job,
    // whatever queues the machine has. Set before the application starts,
    // as the printer support reads it once. The program started again by a
    // test (another program of its own, killed at its end) keeps the socket
    // of the one that started it, and leaves no folder behind.
    static std::optional<QTemporaryDir> printerScratch;
    if (const QByteArray inherited = qgetenv(kNoPrintersVariable);
        inherited.isEmpty() || qgetenv("CUPS_SERVER") != inherited) {
        printerScratch.emplace(QDir::tempPath() + QStringLiteral("/vardenel-no-printers-XXXXXX"));
        if (!printerScratch->isValid()) {
            std::fputs("no scratch folder for the printer system's socket\n", stderr);
            return 1;
        }
        const QByteArray socket = QFile::encodeName(printerScratch->filePath(QStringLiteral("no-printers.sock")));
        qputenv("CUPS_SERVER", socket);
        qputenv(kNoPrintersVariable, socket);
    }
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    WriteStandardOutputAsIs();
    // As main() starts the program.
    Application app(argc, argv);
    if (const QString job = qEnvironmentVariable(kHoldLockVariable); !job.isEmpty()) return HoldJobLock(job);
    InstallFontSubstitutions();
    if (role)
        if (const std::optional<int> status = role()) return *status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
