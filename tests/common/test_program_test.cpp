#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/patience.h"

// The test programs' own main(), as the README runs one alone: whatever it
// makes in the temporary folder is gone when it ends, and a TMPDIR that is
// not there sends nothing to the root folder.
TEST(TestProgram, LeavesNothingInTheTemporaryFolder) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString tmp = scratch.filePath(QStringLiteral("tmp"));
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    const QString missing = scratch.filePath(QStringLiteral("missing"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    // As a session's runtime folder is; Qt takes no other.
    ASSERT_TRUE(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    struct Row {
        const char* what;
        QString tmpdir;
        QString runtimeDir;  // empty: not set
    };
    const Row rows[] = {
        {"no runtime folder of the session", tmp, {}},
        {"a runtime folder of the session", tmp, runtime},
        {"a TMPDIR that does not exist", missing, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT",
                              "XDG_RUNTIME_DIR", "CUPS_SERVER"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("TMPDIR"), r.tmpdir);
        if (!r.runtimeDir.isEmpty()) env.insert(QStringLiteral("XDG_RUNTIME_DIR"), r.runtimeDir);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(scratch.path());
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
        ASSERT_TRUE(p.waitForFinished(kPatienceMs));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        const QString said = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << said.toStdString();
        // Qt says where it made a runtime folder of its own.
        EXPECT_FALSE(said.contains(QStringLiteral("XDG_RUNTIME_DIR"))) << said.toStdString();
        for (const QString& folder : {tmp, runtime})
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                      QStringList{})
                << folder.toStdString();
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}
