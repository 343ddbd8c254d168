#pragma once
// The program itself, run by the test program started again in a process of
// its own (see RunTestProgram), its window stepped by a driver as the
// engineer would, and its printer system a server at a socket of the test's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "common/command_line.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "shell/start_screen.h"
#include "support/test_main.h"

// Steps the program's window every 10 ms, from tick().
class ProgramDriver : public QObject {
public:
    explicit ProgramDriver(MDIForm1& main) : QObject(&main), main_(main) {
        connect(&poll_, &QTimer::timeout, this, [this] { tick(); });
        poll_.start(10);
    }

protected:
    virtual void tick() = 0;
    // Picks the job listed first for recalculation and enters it, once the
    // start screen lists it; whether it did.
    bool pickFirstJob() {
        Form19* start = main_.form19();
        if (!start || !start->isVisible() || start->File1()->count() == 0) return false;
        start->opt2()->setValue(true);
        QListWidget* list = start->File1();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(start->control(QStringLiteral("cmd1")), Qt::LeftButton);
        return true;
    }

    MDIForm1& main_;

private:
    QTimer poll_;
};

// The started program's part: the program over the data folder, driven by
// what drive makes on its window; says "@@returned <status>".
inline void RunProgramDriven(const QString& data, const std::function<void(MDIForm1&)>& drive) {
    const CommandLineAnswer line = ReadCommandLine({QStringLiteral("vardenel"), QStringLiteral("--data"), data}, true);
    const int rc = ProgramMain(*qobject_cast<QApplication*>(QCoreApplication::instance()), line, drive);
    std::printf("@@returned %d\n", rc);
    std::fflush(stdout);
    EXPECT_EQ(rc, 0);
}

// The environment of the started program, to run no test but the one named
// at start and to ask the printer server at socket.
inline QProcessEnvironment ProgramRunEnvironment(const QString& socket) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* gtest :
         {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE", "GTEST_OUTPUT", "GTEST_FILTER"})
        env.remove(QString::fromLatin1(gtest));
    // The program asks this server, and keeps it (see RunTestProgram).
    env.insert(QStringLiteral("CUPS_SERVER"), socket);
    env.insert(QString::fromLatin1(kNoPrintersVariable), socket);
    return env;
}

// Starts the test program again with env to run the test named ("Suite.Name").
inline void StartProgramRun(QProcess& program, const QProcessEnvironment& env, const char* test) {
    program.setProcessEnvironment(env);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=") + QString::fromLatin1(test)});
}
