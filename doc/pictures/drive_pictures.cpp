// Loaded into the program (LD_PRELOAD) by scripts/guide_pictures.sh on a
// virtual X server: walks through the guide's first calculation as an
// engineer does, through the program's own windows, shows each item's window,
// and last picks the job again once an editor saved its job file as UTF-8
// (VARDENEL_PICTURES_DATA is the data folder), to show the encoding question.
// It saves a picture at each step that the guide shows into
// VARDENEL_PICTURES (PNG, cropped to the program's window and any menu over
// it, to a dialog, or to an item's window). Any message box it does
// not expect, or a step whose window does not come within 20 s, ends the
// program with status 3.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPrintDialog>
#include <QScreen>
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

QMainWindow* Main() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMainWindow*>(top); m && m->isVisible()) return m;
    return nullptr;
}

// A click whose command opens a dialog: made from the event loop, so that
// the step ends and the dialog's own loop runs the next one.
bool ClickLater(QWidget* form, const char* name) {
    auto* b = Control<QAbstractButton>(form, name);
    if (!b || !b->isEnabled()) return false;
    QTimer::singleShot(0, b, [b] { b->click(); });
    return true;
}

bool Trigger(const char* name) {
    QMainWindow* m = Main();
    auto* a = m ? m->findChild<QAction*>(QLatin1String(name)) : nullptr;
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

bool Choose(QWidget* form, const char* name, int row) {
    auto* list = Control<QComboBox>(form, name);
    if (!list || !list->isEnabled() || row >= list->count()) return false;
    list->setFocus();
    list->setCurrentIndex(row);
    return true;
}

// A girt case as the guide types it: horizontal, simply supported, a lipped
// channel from the list, every box typed.
bool TypeGirt(const char* mark, const char* height, const char* span) {
    QWidget* form = Shown("Form4");
    if (!form || !Click(form, "opt_dy") || !Click(form, "opt1") || !Click(form, "opt_rm") ||
        !Choose(form, "cbo1", 13) || !Choose(form, "cbo2", 2))
        return false;
    const std::pair<const char*, const char*> texts[] = {
        {"txt_S", "5.1"}, {"txt_M", mark}, {"txt_L", span}, {"txt_B", "1"}, {"txt_G", height}, {"txt_W", "1000"}};
    for (const auto& [box, text] : texts)
        if (!Type(form, box, QString::fromUtf8(text))) return false;
    return true;
}

// The printer dialog widened until its file-name field shows the proposed
// PDF's whole path, its folder first: the guide's picture shows where the
// file goes.
bool ShowWholeFileName(QPrintDialog* dialog) {
    for (QLineEdit* field : dialog->findChildren<QLineEdit*>()) {
        if (!field->isVisible() || !field->text().endsWith(QLatin1String(".pdf"))) continue;
        const int need = field->fontMetrics().horizontalAdvance(field->text()) + 24;
        if (field->width() < need) dialog->resize(dialog->width() + need - field->width(), dialog->height());
        field->setCursorPosition(0);
        return true;
    }
    return false;
}

// The job picked in the start screen's list, from the event loop: a pick that
// asks opens its box in its own loop.
bool PickLater(const QString& job) {
    auto* list = Control<QListWidget>(Shown("Form19"), "File1");
    if (!list) return false;
    const auto found = list->findItems(job, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    QListWidgetItem* item = found.first();
    QTimer::singleShot(0, list, [list, item] { list->setCurrentItem(item); });
    return true;
}

// The message box now shown, where it has that button.
QMessageBox* ShownBox(QMessageBox::StandardButton button) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->button(button) ? box : nullptr;
}

bool Answer(QMessageBox::StandardButton button) {
    QMessageBox* box = ShownBox(button);
    if (!box) return false;
    box->button(button)->click();
    return true;
}

// The job file of JOB as an editor leaves it that saved it in UTF-8, the
// second girt's place typed anew as "B通り" (every other byte is ASCII).
bool EditAsUtf8(const QString& job) {
    QFile file(QDir(qEnvironmentVariable("VARDENEL_PICTURES_DATA")).filePath(job));
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = file.readAll();
    file.close();
    if (bytes.count("\nW2\r\n") != 1) return false;
    bytes.replace("\nW2\r\n", "\n" + QStringLiteral("B通り").toUtf8() + "\r\n");
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(bytes) == bytes.size();
}

enum class Crop { Window, Form, Dialog };

struct Step {
    const char* what;
    std::function<bool()> act;
    const char* picture = nullptr;  // saved after the step, when set
    Crop crop = Crop::Window;
    const char* form = nullptr;  // Crop::Form: the child window alone
    bool inDialog = false;       // acts while a dialog's loop runs
};

class Driver : public QObject {
public:
    Driver() : out_(qEnvironmentVariable("VARDENEL_PICTURES")) {
        const QString job = QStringLiteral("倉庫棟");
        names_.reserve(16);  // the pictures' names stay where they are
        steps_ = {
            {"the start screen, the job's name typed",
             [job] { return Click(Shown("Form19"), "opt1") && Type(Shown("Form19"), "txt_Kenmei", job); }, "start"},
            {"the job entered", [] { return Click(Shown("Form19"), "cmd1"); }, "navigator"},
            {"the girt chosen", [] { return Click(Shown("Form2"), "opt_d"); }},
            {"the first case typed", [] { return TypeGirt("W1", "200", "3.5"); }, "girt-input"},
            {"the first case calculated", [] { return Click(Shown("Form4"), "cmd1"); }, "girt-result"},
            {"the first case stored", [] { return Click(Shown("Form4"), "cmd_H"); }, "girt-stored"},
            {"slot 2 chosen", [] { return Click(Shown("Form4"), "opt_h2"); }},
            {"the second case typed and calculated",
             [] { return TypeGirt("W2", "300", "6") && Click(Shown("Form4"), "cmd1"); }},
            {"the second case stored", [] { return Click(Shown("Form4"), "cmd_H"); }, "girt-second"},
            {"slot 1 opened again", [] { return Click(Shown("Form4"), "opt_h1"); }, "girt-reopened"},
            {"its sheet shown", [] { return Click(Shown("Form4"), "cmd_I"); }, "preview"},
            {"the preview closed", [] { return Trigger("Men_Cls"); }},
            {"every sheet to print", [] { return ClickLater(Shown("Form4"), "cmd2"); }},
            {"the printer dialog",
             [] {
                 auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                 return d && ShowWholeFileName(d);
             },
             "print-dialog", Crop::Dialog, nullptr, true},
            {"the printer dialog accepted",
             [] {
                 auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                 if (d) d->accept();
                 return d != nullptr;
             },
             nullptr, Crop::Window, nullptr, true},
            {"the help menu",
             [] {
                 QMainWindow* m = Main();
                 auto* help = m ? m->findChild<QAction*>(QStringLiteral("Men_H")) : nullptr;
                 if (!help || !help->menu()) return false;
                 m->menuBar()->setActiveAction(help);
                 return true;
             },
             "help-menu"},
            {"the help menu closed",
             [] {
                 QMainWindow* m = Main();
                 auto* help = m->findChild<QAction*>(QStringLiteral("Men_H"));
                 help->menu()->hide();
                 return true;
             }},
            {"a fresh start screen", [] { return Trigger("Men_FNew"); }},
            {"the recalculation mode", [] { return Click(Shown("Form19"), "opt2"); }},
            {"the job picked",
             [job] {
                 auto* list = Control<QListWidget>(Shown("Form19"), "File1");
                 if (!list) return false;
                 const auto found = list->findItems(job, Qt::MatchExactly);
                 if (found.isEmpty()) return false;
                 list->setCurrentItem(found.first());
                 return true;
             },
             "recalc"},
            {"the job entered again", [] { return Click(Shown("Form19"), "cmd1"); }},
        };
        const std::pair<const char*, const char*> items[] = {
            {"opt_y", "Form10"}, {"opt_m", "Form3"}, {"opt_d", "Form4"},  {"opt_h", "Form5"}, {"opt_t", "Form6"},
            {"opt_p", "Form7"},  {"opt_k", "Form11"}, {"opt_b", "Form8"}, {"opt_s", "Form9"}};
        for (const auto& [option, form] : items) {
            const char* opt = option;
            steps_.push_back({"an item chosen", [opt] { return Click(Shown("Form2"), opt); },
                              pictureName(form), Crop::Form, form});
        }
        steps_.push_back({"the navigator's way back", [] { return Click(Shown("Form2"), "cmd1"); }});
        steps_.push_back({"the deletion mode", [] { return Click(Shown("Form19"), "opt3"); }, "delete"});
        // The job closed, an editor saves its job file in UTF-8 with a place
        // typed in Japanese: bytes that read both ways, so the next pick
        // asks.
        steps_.push_back({"the job closed", [] { return Trigger("Men_FNew"); }});
        steps_.push_back({"the job file saved as UTF-8 by an editor", [job] { return EditAsUtf8(job); }});
        steps_.push_back({"the recalculation mode again", [] { return Click(Shown("Form19"), "opt2"); }});
        steps_.push_back({"the job picked again", [job] { return PickLater(job); }});
        steps_.push_back({"the encoding question", [] { return ShownBox(QMessageBox::Yes); }, "encoding-question",
                          Crop::Dialog, nullptr, true});
        steps_.push_back({"answered いいえ", [] { return Answer(QMessageBox::No); }, nullptr, Crop::Window, nullptr, true});
        // "計　算" says why the job did not open.
        steps_.push_back({"the job refused at 計　算",
                          [] {
                              if (ShownBox(QMessageBox::Ok)) return true;
                              if (!QApplication::activeModalWidget()) ClickLater(Shown("Form19"), "cmd1");
                              return false;
                          },
                          "encoding-refused", Crop::Dialog, nullptr, true});
        steps_.push_back({"the refusal read", [] { return Answer(QMessageBox::Ok); }, nullptr, Crop::Window, nullptr, true});
        connect(&poll_, &QTimer::timeout, this, &Driver::tick);
        poll_.start(50);
    }

private:
    // item-Form10 and so on, kept for the run.
    const char* pictureName(const char* form) {
        names_.push_back(QByteArray("item-") + form);
        return names_.back().constData();
    }

    // What a box says: a box the walk does not expect ends the run with it.
    static QString said(QWidget* modal) {
        QStringList words{QString::fromUtf8(modal->metaObject()->className()), modal->windowTitle()};
        for (QLabel* label : modal->findChildren<QLabel*>())
            if (!label->text().isEmpty()) words << label->text();
        return words.join(QStringLiteral(" | "));
    }

    static void fail(const QString& why) {
        std::fprintf(stderr, "pictures: %s\n", qPrintable(why));
        QCoreApplication::exit(3);
    }

    void tick() {
        if (next_ == steps_.size()) {
            if (busy_) return;
            std::fputs("pictures: done\n", stderr);
            poll_.stop();
            QCoreApplication::exit(0);
            return;
        }
        // Runs in the dialogs' own loops too, also while a step's click waits
        // in one.
        const Step& step = steps_[next_];
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !step.inDialog) {
            poll_.stop();
            fail(QStringLiteral("a box during \"%1\": %2").arg(QString::fromUtf8(step.what), said(modal)));
            return;
        }
        if (busy_) return;
        if (++tries_ > 400) {
            poll_.stop();
            QWidget* modal = QApplication::activeModalWidget();
            fail(QStringLiteral("no window for: ") + QString::fromUtf8(step.what) +
                 (modal ? QStringLiteral(" (a box: %1)").arg(said(modal)) : QString()));
            return;
        }
        busy_ = true;
        QTimer::singleShot(0, this, [this] {
            const Step& s = steps_[next_];
            if (!s.act()) {
                busy_ = false;
                return;
            }
            std::fprintf(stderr, "pictures: %s\n", s.what);
            tries_ = 0;
            // Done: a dialog it opened belongs to the next step.
            const Step* done = &s;
            ++next_;
            // Painted on the X server before the picture is taken.
            QTimer::singleShot(s.picture ? 700 : 150, this, [this, done] {
                if (done->picture) save(*done);
                busy_ = false;
            });
        });
    }

    void save(const Step& s) {
        QMainWindow* m = Main();
        QPixmap picture;
        if (s.crop == Crop::Form) {
            QWidget* form = Shown(s.form);
            if (!form) return fail(QStringLiteral("no window to picture: ") + QString::fromUtf8(s.form));
            picture = form->grab();
        } else {
            QRect r = m->frameGeometry();
            if (s.crop == Crop::Dialog) {
                if (QWidget* d = QApplication::activeModalWidget()) r = d->frameGeometry();
            }
            for (QWidget* top : QApplication::topLevelWidgets())
                if (qobject_cast<QMenu*>(top) && top->isVisible()) r = r.united(top->frameGeometry());
            QScreen* screen = m->screen();
            r = r.intersected(screen->geometry());
            picture = screen->grabWindow(0, r.x(), r.y(), r.width(), r.height());
        }
        const QString file = QDir(out_).filePath(QString::fromUtf8(s.picture) + QStringLiteral(".png"));
        if (!picture.save(file, "PNG", 9)) return fail(QStringLiteral("cannot write ") + file);
        std::fprintf(stderr, "pictures: saved %s\n", qPrintable(file));
    }

    QString out_;
    QTimer poll_;
    std::vector<Step> steps_;
    std::vector<QByteArray> names_;
    size_t next_ = 0;
    int tries_ = 0;
    bool busy_ = false;
};

}  // namespace

DRIVE_THE_PROGRAM_WITH(Driver)
