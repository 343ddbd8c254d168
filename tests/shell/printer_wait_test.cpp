// 表示 and 全頁印刷 never wait on the printer system: with a server that
// answers late, one that closes each connection unanswered after a while,
// and one that never answers, the preview shows at once and the print asks
// for the PDF's file within the print command's few seconds, while the
// server still holds the program's question.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "fake_printer_server.h"
#include "items/framework/item_form.h"
#include "shell/navigator.h"
#include "shell/page_surface.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell_fixture.h"
#include "support/linux_only.h"
#include "support/program_run.h"

namespace {

// The test program started again to run the program itself: its data
// folder, and the PDF it prints to.
constexpr char kWaitDataVariable[] = "VARDENEL_PRINTER_WAIT_DATA";
constexpr char kWaitPdfVariable[] = "VARDENEL_PRINTER_WAIT_PDF";

QByteArray crlf(std::initializer_list<const char*> lines) {
    QByteArray b;
    for (const char* l : lines) b += QByteArray(l) + "\r\n";
    return b;
}

// The job "A": its purlins hold two stored cases, "P2" in slot 2 and "P5"
// in slot 5 (the item file of tests/data/extremes).
const QByteArray kJobWithPurlins =
    crlf({" 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", "", "P2", "", "", "P5", "", "",
          "", " 0 ", " 1 ", " 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 "});

// Drives the program as the engineer does: picks the job "A", enters it,
// chooses 母屋, clicks 表示, then 全頁印刷, answers what the print asks, and
// chooses 終了. Each step is told on standard output as it is done.
class PrintRightAfterPick : public ProgramDriver {
public:
    PrintRightAfterPick(MDIForm1& main, QString pdf) : ProgramDriver(main), pdf_(std::move(pdf)) {}

private:
    static void say(const QByteArray& what) {
        std::printf("@@%s\n", what.constData());
        std::fflush(stdout);
    }
    void tick() override {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            answer(modal);
            return;
        }
        switch (step_) {
            case 0:
                if (pickFirstJob()) step_ = 1;
                return;
            case 1:
                if (!main_.form2() || !main_.form2()->isVisible()) return;
                say("entered");
                main_.form2()->option(ItemId::Moya)->button()->click();
                step_ = 2;
                return;
            case 2: {
                ItemForm* form = main_.itemForm(ItemId::Moya);
                if (!form || !form->isVisible()) return;
                step_ = 3;
                QTimer::singleShot(0, this, [this, form] {
                    QTest::mouseClick(form->cmd("cmd_I"), Qt::LeftButton);
                    PreviewWindow* preview = main_.previews().previews().ExistingForm24();
                    if (!preview || !preview->isVisible()) {
                        say("no preview");
                    } else {
                        const PageMetrics& m = preview->page()->metrics();
                        say("preview " + QByteArray::number(m.paperWidth) + "x" + QByteArray::number(m.paperHeight));
                        preview->closeAction()->trigger();
                    }
                    QTest::mouseClick(form->cmd("cmd2"), Qt::LeftButton);
                    say(QFile::exists(pdf_) ? "printed" : "not printed");
                    step_ = 4;
                    main_.menuAction(QStringLiteral("Men_FEnd"))->trigger();
                });
                return;
            }
            default: return;
        }
    }
    void answer(QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes); yes && step_ == 4) {
                yes->click();
                return;
            }
            say("message: " + box->text().toUtf8());
            box->done(0);
            return;
        }
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            say("pdf question " + files->objectName().toUtf8());
            files->selectFile(pdf_);
            QMetaObject::invokeMethod(files, "accept");
            return;
        }
        if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
            say("printer dialog");
            dialog->reject();
            return;
        }
        say(QByteArray("unexpected window ") + modal->metaObject()->className() + " " + modal->objectName().toUtf8());
        modal->close();
    }

    QString pdf_;
    int step_ = 0;
};

}  // namespace

// Run by the test below in a process of its own.
TEST(PrintRightAfterPickRun, TheProgram) {
    const QString data = qEnvironmentVariable(kWaitDataVariable);
    if (data.isEmpty()) GTEST_SKIP() << "run by the test of the printer system that does not answer";
    const QString pdf = qEnvironmentVariable(kWaitPdfVariable);
    RunProgramDriven(data, [pdf](MDIForm1& main) { new PrintRightAfterPick(main, pdf); });
}

// A job picked and entered starts the question to the printer system; 表示
// and 全頁印刷 right after it. The preview shows, on A4, and the print asks
// for the PDF's file and writes it, each while the server has answered
// nothing: neither waited on the server. A server that answers at once is
// asked instead, and the print shows Qt's printer dialog. The program then
// ends at 終了 with status 0. The bounds only tell a hang from an end.
TEST(PrinterSystem, ThePreviewAndThePrintNeverWaitOnAServerThatDoesNotAnswer) {
    SKIP_UNLESS_LINUX("the printer system asked at a socket (CUPS)");
    using std::chrono::milliseconds;
    struct Server {
        const char* what;
        milliseconds after;
        bool closes;
        bool answered;  // within the print command's wait
    };
    const Server servers[] = {
        {"a server that answers at once", milliseconds(0), false, true},
        {"a server that answers after 60 s", milliseconds(60000), false, false},
        {"a server that closes each connection unanswered after 10 s", milliseconds(10000), true, false},
        {"a server that never answers", milliseconds(-1), false, false},
    };
    constexpr int kRuns = 2;
    for (const Server& server : servers) {
        for (int run = 0; run < kRuns; ++run) {
            SCOPED_TRACE(server.what + std::string(", run ") + std::to_string(run + 1));
            QTemporaryDir scratch;
            ASSERT_TRUE(scratch.isValid());
            const QString data = scratch.filePath(QStringLiteral("data"));
            ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/DataFile")));
            QFile job(data + QStringLiteral("/A"));
            ASSERT_TRUE(job.open(QIODevice::WriteOnly));
            ASSERT_EQ(job.write(kJobWithPurlins), kJobWithPurlins.size());
            job.close();
            ASSERT_TRUE(QFile::copy(QStringLiteral(VARDENEL_TEST_DATA "/extremes/Moya.text"),
                                    data + QStringLiteral("/DataFile/A_Moya.text")));
            const QString pdf = scratch.filePath(QStringLiteral("A_Moya.pdf"));
            const QString socket = scratch.filePath(QStringLiteral("printers.sock"));
            FakePrinterServer printers(socket, server.after, scratch.filePath(QStringLiteral("asked")), server.closes);
            ASSERT_TRUE(printers.listening());

            QProcess program;
            QProcessEnvironment env = ProgramRunEnvironment(socket);
            env.insert(QString::fromLatin1(kWaitDataVariable), data);
            env.insert(QString::fromLatin1(kWaitPdfVariable), pdf);
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            StartProgramRun(program, env, "PrintRightAfterPickRun.TheProgram");
            ASSERT_TRUE(program.waitForStarted(10000));
            // What the program said, each line with how many connections
            // the server had answered or closed when the line was read.
            QByteArray said;
            QList<QPair<QByteArray, int>> lines;
            auto take = [&] {
                said += program.readAllStandardOutput();
                const int replies = printers.replies();
                for (int end = said.indexOf('\n'); end >= 0; end = said.indexOf('\n')) {
                    const QByteArray line = said.left(end);
                    said.remove(0, end + 1);
                    if (line.startsWith("@@")) lines.append({line.mid(2), replies});
                }
            };
            while (program.state() != QProcess::NotRunning && program.waitForReadyRead(60000)) take();
            const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(60000);
            if (!ended) {
                program.kill();
                program.waitForFinished(10000);
            }
            take();
            QByteArrayList told;
            for (const auto& [line, replies] : lines) told << line;
            const std::string story = told.join(" | ").toStdString();
            EXPECT_TRUE(ended) << story;
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << story;
            EXPECT_EQ(program.exitCode(), 0) << story;
            EXPECT_GE(printers.connections(), 1) << story;

            const QByteArray asked = server.answered ? "printer dialog" : "pdf question pdfFile";
            // Where the printer system's question is left unanswered, the
            // program ends at once without returning (see ProgramMain).
            QByteArrayList expected{"entered", "preview 11906x16838", asked, server.answered ? "not printed" : "printed"};
            if (server.answered) expected << "returned 0";
            EXPECT_EQ(told, expected) << story;
            if (!server.answered) {
                for (const auto& [line, replies] : lines) {
                    if (line.startsWith("preview") || line.startsWith("pdf question") || line == "printed") {
                        EXPECT_EQ(replies, 0) << line.toStdString() << " came after the server's reply";
                    }
                }
                EXPECT_TRUE(QFile::exists(pdf));
            }
        }
    }
}
