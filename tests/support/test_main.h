#pragma once
// main() of every test program, over the application its layer allows: the
// tests of the core run without widgets, as the core does.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "common/fonts.h"
#include "support/hold_job_lock.h"
#include "support/other_program.h"

template <class Application>
int RunTestProgram(int argc, char** argv) {
    // Every save syncs its file and folder; on a memory file system that
    // costs nothing, and a test's scratch folders are thrown away anyway.
    if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // As main() starts the program.
    Application app(argc, argv);
    if (const QString job = qEnvironmentVariable(kHoldLockVariable); !job.isEmpty()) return HoldJobLock(job);
    InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
