// 終了 while the printer system is still being asked: the program ends at
// once, with status 0, whatever that system does.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "fake_printer_server.h"
#include "shell/page_surface.h"
#include "shell_fixture.h"
#include "support/linux_only.h"
#include "support/program_run.h"

namespace {

// The test program started again to run the program itself: its data folder,
// the file the printer server makes once it is asked, and whether the
// program is left by the window's close rather than 終了.
constexpr char kQuitDataVariable[] = "VARDENEL_QUIT_DATA";
constexpr char kQuitAskedVariable[] = "VARDENEL_QUIT_ASKED";
constexpr char kQuitByCloseVariable[] = "VARDENEL_QUIT_BY_CLOSE";

const QByteArray kEmptyJob = QByteArray(" 0 \r\n").repeated(11);

QWidget* shownChild(MDIForm1& main, const char* name) {
    QWidget* w = main.findChild<QWidget*>(QString::fromLatin1(name));
    return w && w->isVisible() ? w : nullptr;
}

// Drives the program as the engineer does: picks the job "A" for
// recalculation, enters it, and once the printer system has been reached
// (and has not answered) chooses 終了, or closes the window, and answers はい.
class QuitAfterPick : public ProgramDriver {
public:
    QuitAfterPick(MDIForm1& main, QString asked) : ProgramDriver(main), asked_(std::move(asked)) {}

private:
    void tick() override {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                if (step_ != 3) std::printf("@@unexpected message: %s\n", qPrintable(box->text()));
                yes->click();
            } else {
                std::printf("@@message: %s\n", qPrintable(box->text()));
                box->done(0);
            }
            return;
        }
        switch (step_) {
            case 0:
                if (pickFirstJob()) step_ = 1;
                return;
            case 1:
                if (!shownChild(main_, "Form2")) return;
                std::printf("@@entered\n");
                step_ = 2;
                return;
            case 2:
                // The question runs on its worker, in the printer system.
                if (!QFile::exists(asked_) || DefaultPrinterKnown()) return;
                step_ = 3;
                std::printf("@@quit\n");
                std::fflush(stdout);
                QTimer::singleShot(0, this, [this] {
                    if (qEnvironmentVariableIsSet(kQuitByCloseVariable))
                        main_.close();
                    else
                        main_.menuAction(QStringLiteral("Men_FEnd"))->trigger();
                });
                return;
            default: return;
        }
    }

    QString asked_;
    int step_ = 0;
};

}  // namespace

// Run by the test below in a process of its own.
TEST(QuitAfterPickRun, TheProgram) {
    const QString data = qEnvironmentVariable(kQuitDataVariable);
    if (data.isEmpty()) GTEST_SKIP() << "run by the test of 終了 while the printer system is asked";
    const QString asked = qEnvironmentVariable(kQuitAskedVariable);
    RunProgramDriven(data, [asked](MDIForm1& main) { new QuitAfterPick(main, asked); });
}

// A job picked and entered starts the question to the printer system; 終了
// or the window's close right after it, with a server that answers late and
// one that never answers, ends the process at once and cleanly: no crash, no
// hang, status 0.
// The bound only tells a hang from an end: the late server answers well
// after it.
TEST(ProgramEnd, QuitRightAfterAPickEndsWhateverThePrinterSystemDoes) {
    SKIP_UNLESS_LINUX("the printer system asked at a socket (CUPS)");
    using std::chrono::milliseconds;
    struct Server {
        const char* what;
        milliseconds answerAfter;
    };
    const Server servers[] = {{"a server that answers after 30 s", milliseconds(30000)},
                              {"a server that never answers", milliseconds(-1)}};
    constexpr int kRuns = 4;
    constexpr int kBoundMs = 15000;
    for (const Server& server : servers) {
        for (int run = 0; run < kRuns; ++run) {
            const bool byClose = run % 2 == 1;
            SCOPED_TRACE(server.what + std::string(byClose ? ", the window closed" : ", 終了") + ", run " +
                         std::to_string(run + 1));
            QTemporaryDir scratch;
            ASSERT_TRUE(scratch.isValid());
            const QString data = scratch.filePath(QStringLiteral("data"));
            ASSERT_TRUE(QDir().mkpath(data));
            QFile job(data + QStringLiteral("/A"));
            ASSERT_TRUE(job.open(QIODevice::WriteOnly));
            ASSERT_EQ(job.write(kEmptyJob), kEmptyJob.size());
            job.close();
            const QString socket = scratch.filePath(QStringLiteral("printers.sock"));
            const QString asked = scratch.filePath(QStringLiteral("asked"));
            FakePrinterServer printers(socket, server.answerAfter, asked);
            ASSERT_TRUE(printers.listening());

            QProcess program;
            QProcessEnvironment env = ProgramRunEnvironment(socket);
            env.insert(QString::fromLatin1(kQuitDataVariable), data);
            env.insert(QString::fromLatin1(kQuitAskedVariable), asked);
            if (byClose) env.insert(QString::fromLatin1(kQuitByCloseVariable), QStringLiteral("1"));
            StartProgramRun(program, env, "QuitAfterPickRun.TheProgram");
            ASSERT_TRUE(program.waitForStarted(10000));
            QByteArray said;
            while (!said.contains("@@quit") && program.waitForReadyRead(60000)) said += program.readAllStandardOutput();
            if (!said.contains("@@quit")) {
                program.kill();
                program.waitForFinished(10000);
                FAIL() << "the program never came to 終了: " << said.toStdString()
                       << program.readAllStandardError().toStdString();
            }
            QElapsedTimer quit;
            quit.start();
            const bool ended = program.waitForFinished(kBoundMs);
            const qint64 took = quit.elapsed();
            if (!ended) {
                program.kill();
                program.waitForFinished(10000);
            }
            said += program.readAllStandardOutput();
            const QByteArray errors = program.readAllStandardError();
            EXPECT_TRUE(ended) << "still running " << took << " ms after 終了";
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
            EXPECT_EQ(program.exitCode(), 0) << said.toStdString() << errors.toStdString();
            EXPECT_FALSE(said.contains("@@unexpected") || said.contains("@@message")) << said.toStdString();
            EXPECT_FALSE(errors.contains("QMutex")) << errors.toStdString();
            EXPECT_GE(printers.connections(), 1);
        }
    }
}
