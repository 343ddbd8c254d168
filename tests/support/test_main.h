#pragma once
// main() of every test program, over the application its layer allows: the
// tests of the core run without widgets, as the core does.
#include <gtest/gtest.h>

#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>

#include "common/fonts.h"
#include "job/job_lock.h"
#include "support/other_program.h"

// The other program of OtherProgram: holds the job's lock until its input
// ends or it is killed, or says it was refused.
inline int HoldJobLock(const QString& jobFile) {
    JobLock lock;
    if (lock.acquire(jobFile).result != JobLock::Result::Locked) {
        std::cout << "refused" << std::endl;
        return 1;
    }
    std::cout << "locked" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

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
