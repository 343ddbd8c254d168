// Loaded into the installed program (LD_PRELOAD) by scripts/check_install.sh:
// drives the program as an engineer does, through its own windows, with
// nothing of the program linked in. It enters a new job named by
// VARDENEL_DRIVE_JOB, types a girt case, calculates and stores it, prints all
// of the item's sheets through the printer dialog, asks for the guide from
// ﾍﾙﾌﾟ → 使い方 (the desktop's opener the program starts is a stand-in of
// scripts/check_install.sh, which writes the page on stderr and makes the
// file VARDENEL_DRIVE_OPENED; no browser is started) and ends the program.
// Each step is written on stderr; any message box, or a step that does not
// come within 20 s, ends the program with status 3.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

#include "window_driving.h"

namespace {

using driving::Click;
using driving::Control;
using driving::Shown;
using driving::Type;

void Fail(const QString& why) {
    std::fprintf(stderr, "drive: %s\n", qPrintable(why));
    QCoreApplication::exit(3);
}

// A step waits for its window and acts; it returns false to be tried again.
struct Step {
    const char* what;
    std::function<bool()> act;
};

class Driver : public QObject {
public:
    Driver() {
        const QString job = qEnvironmentVariable("VARDENEL_DRIVE_JOB", QStringLiteral("据付確認"));
        steps_ = {
            {"the start screen, a new job", [] { return Click(Shown("Form19"), "opt1"); }},
            {"the job's name typed and entered",
             [job] {
                 QWidget* start = Shown("Form19");
                 return Type(start, "txt_Kenmei", job) && Click(start, "cmd1");
             }},
            {"the girt chosen on the navigator", [] { return Click(Shown("Form2"), "opt_d"); }},
            {"a case typed and calculated",
             [] {
                 QWidget* form = Shown("Form4");
                 if (!form || !Click(form, "opt_dy")) return false;
                 const std::pair<const char*, const char*> texts[] = {
                     {"txt_S", "5.1"}, {"txt_M", "W"},  {"txt_L", "5"},
                     {"txt_B", "1"},   {"txt_G", "200"}, {"txt_W", "1000"}};
                 for (const auto& [box, text] : texts)
                     if (!Type(form, box, QString::fromUtf8(text))) return false;
                 return Click(form, "cmd1");
             }},
            {"the case stored", [] { return Click(Shown("Form4"), "cmd_H"); }},
            {"every sheet printed", [] { return Click(Shown("Form4"), "cmd2"); }},
            {"the guide asked for",
             [] {
                 QAction* use = nullptr;
                 for (QWidget* top : QApplication::topLevelWidgets())
                     if (!use) use = top->findChild<QAction*>(QStringLiteral("Men_HUse"));
                 if (!use) return false;
                 use->trigger();
                 return true;
             }},
            // The program judges the opener's end meanwhile: a failure would
            // show its message.
            {"the guide opened", [] { return QFile::exists(qEnvironmentVariable("VARDENEL_DRIVE_OPENED")); }},
        };
        connect(&poll_, &QTimer::timeout, this, &Driver::tick);
        poll_.start(50);
    }

private:
    void tick() {
        // Runs in the dialogs' own loops too.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                std::fputs("drive: the printer dialog accepted\n", stderr);
                dialog->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->done(0);
                Fail(QStringLiteral("message: ") + box->text());
            }
            return;
        }
        if (busy_) return;
        if (next_ == steps_.size()) {
            std::fputs("drive: done\n", stderr);
            poll_.stop();
            QCoreApplication::exit(0);
            return;
        }
        if (++tries_ > 400) {
            poll_.stop();
            Fail(QStringLiteral("no window for: ") + QString::fromUtf8(steps_[next_].what));
            return;
        }
        // Acted on outside the poll's own call: a timer does not fire again
        // while its call runs, and a click may open a dialog's loop.
        busy_ = true;
        QTimer::singleShot(0, this, [this] {
            const Step& step = steps_[next_];
            if (step.act()) {
                std::fprintf(stderr, "drive: %s\n", step.what);
                ++next_;
                tries_ = 0;
            }
            busy_ = false;
        });
    }

    QTimer poll_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int tries_ = 0;
    bool busy_ = false;
};

}  // namespace

DRIVE_THE_PROGRAM_WITH(Driver)

