// Side-by-side timings of the program against bare Qt floors.
//
//   vardenel_bench run [rounds]   the whole table (spawns the others)
//
// Everything else is a child the run starts, one fresh process per sample
// where "first" matters: make-job, start-program, start-bare, session,
// print-floor. Children write "key value" lines on stdout.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

#include "common/fonts.h"
#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "common/twips.h"
#include "common/ui_seam.h"
#include "items/framework/item_form.h"
#include "items/item_list.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/printer_surface.h"
#include "shell/program_main.h"
#include "shell/real_ui.h"
#include "shell/start_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// CPU time, which other work on the machine disturbs less than wall time.
double cpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
double threadCpuMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }

const QString kJob = QStringLiteral("全項目");
constexpr int kIdleAfterStartMs = 600;  // the engineer looks at the start screen

// Peak resident memory of this process so far.
long peakKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void out(const QString& key, double value) {
    std::printf("%s %.4f\n", key.toUtf8().constData(), value);
    std::fflush(stdout);
}

// Lets posted events, layouts and paints run.
void drain() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One valid case of each item as the item registers it, in the windows'
// order; the second text is the member's name and is numbered per slot.
struct ItemRow {
    const char* name;
    ItemId id;
    const std::vector<const char*>& options;
    const std::vector<std::pair<const char*, const char*>>& texts;
};
const std::vector<ItemRow>& Items() {
    static const std::vector<ItemRow> rows = [] {
        std::vector<ItemRow> r;
        for (ItemId id : FormOrder()) {
            const ItemDescription& d = RegisteredItem(id);
            r.push_back({d.englishName, id, d.typedCase.options, d.typedCase.texts});
        }
        return r;
    }();
    return rows;
}

// --- What the drawing calls of a print job were, for the raw floor ---------------

struct DrawOp {
    enum Kind { Text, Line, Page } kind;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double size = 11;
    int color = 0, width = 1;
    QString text;
};

class OpRecorder : public DrawingSurface {
public:
    explicit OpRecorder(std::vector<DrawOp>* ops) : ops_(ops) {}
    void Print(const std::vector<PrintItem>& items) override {
        const QString t = PrintStatementText(items);
        if (!t.isEmpty()) ops_->push_back({DrawOp::Text, x_, y_, 0, 0, size_, color_, width_, t});
        x_ = 0;
        y_ += lineAdvanceTwips(size_);
    }
    void SetCurrentX(double v) override { x_ = v; }
    void SetCurrentY(double v) override { y_ = v; }
    void Line(double a, double b, double c, double d) override {
        ops_->push_back({DrawOp::Line, a, b, c, d, size_, color_, width_, {}});
    }
    void SetDrawWidth(int w) override { width_ = w; }
    void SetFontSize(double s) override { size_ = s; }
    void SetForeColor(int c) override { color_ = c; }
    void NewPage() override {
        ops_->push_back({DrawOp::Page, 0, 0, 0, 0, size_, color_, width_, {}});
        x_ = y_ = 0;
    }

private:
    std::vector<DrawOp>* ops_;
    double x_ = 0, y_ = 0, size_ = 11;
    int color_ = 0, width_ = 1;
};

QPageLayout benchPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 15, 10, 15),
                       QPageLayout::Millimeter);
}

// The same pages drawn straight with QPainter, each font made once.
void rawPrint(const std::vector<DrawOp>& ops, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(benchPageLayout());
    QPainter p(&writer);
    const double k = writer.resolution() / 1440.0;
    struct F {
        QFont font;
        double ascent;
    };
    std::map<double, F> fonts;
    for (const DrawOp& op : ops) {
        if (op.kind == DrawOp::Page) {
            writer.newPage();
        } else if (op.kind == DrawOp::Line) {
            QPen pen(Qt::black);
            pen.setWidthF(k * 15.0 * std::max(1, op.width));
            p.setPen(pen);
            p.drawLine(QPointF(op.x1 * k, op.y1 * k), QPointF(op.x2 * k, op.y2 * k));
        } else {
            auto it = fonts.find(op.size);
            if (it == fonts.end()) {
                QFont f = NamedFont(QString::fromUtf8(kMincho), op.size);
                it = fonts.emplace(op.size, F{f, QFontMetricsF(f, &writer).ascent()}).first;
            }
            p.setFont(it->second.font);
            p.setPen(PaletteColor(op.color));
            p.drawText(QPointF(op.x1 * k, op.y1 * k + it->second.ascent), op.text);
        }
    }
}

// --- The dialogs, answered at once --------------------------------------------------

class BenchUi : public UiSeam {
public:
    enum class Printer { Pdf, Record } printer = Printer::Pdf;
    QString pdfPath;
    std::vector<DrawOp>* ops = nullptr;
    int messages = 0;

    BenchUi() { SetUi(this); }
    ~BenchUi() override { SetUi(nullptr); }
    MsgAnswer message(const MessageRequest& r) override {
        ++messages;
        std::fprintf(stderr, "message: %s\n", r.text.toUtf8().constData());
        return r.defaultButton;
    }
    void beep() override {}
    std::unique_ptr<DrawingSurface> openPrinter(const QString&) override {
        if (printer == Printer::Record) return std::make_unique<OpRecorder>(ops);
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdfPath);
        p->setPageLayout(benchPageLayout());
        return std::make_unique<PrinterSurface>(std::move(p));
    }
};

// --- Driving the program ---------------------------------------------------------------

ItemForm* choose(MDIForm1& main, ItemId id) {
    main.form2()->option(id)->button()->click();
    return main.itemForm(id);
}

int storedCases(ItemForm* f) {
    int n = 0;
    for (int s = 1; s <= f->slotCount(); ++s) n += f->IsStoredCase(s) ? 1 : 0;
    return n;
}

// The job picked in the list in re-calculation mode.
void pickJob(Form19* start) {
    start->opt2()->setValue(true);
    const auto found = start->File1()->findItems(kJob, Qt::MatchExactly);
    if (found.isEmpty()) {
        std::fprintf(stderr, "the job is not listed\n");
        std::exit(1);
    }
    start->File1()->setCurrentItem(found.first());
}

void enterJob(Form19* start) { static_cast<QPushButton*>(start->control("cmd1"))->click(); }

int makeJob() {
    BenchUi ui;
    MDIForm1 main;
    main.endProgram = [] {};
    main.Load();
    Form19* s = main.form19();
    s->opt1()->setValue(true);
    s->txt_Kenmei()->setText(kJob);
    s->Calculate();
    int total = 0;
    for (const ItemRow& row : Items()) {
        ItemForm* f = choose(main, row.id);
        for (int n = 1; n <= f->slotCount(); ++n) {
            for (const char* o : row.options) dynamic_cast<OptionBase*>(f->ctl().widget(o))->setValue(true);
            for (const auto& [box, text] : row.texts) f->ctl().get<TextBox>(box)->setText(QString::fromUtf8(text));
            f->ctl().get<TextBox>(row.texts[1].first)->setText(QString::fromUtf8(row.texts[1].second) + QString::number(n));
            f->cmd("cmd1")->click();
            if (!f->hasResult()) {
                std::fprintf(stderr, "%s: case %d not calculated\n", row.name, n);
                return 1;
            }
            f->cmd("cmd_H")->click();
        }
        const int stored = storedCases(f);
        if (stored != f->slotCount()) {
            std::fprintf(stderr, "%s: %d of %d slots stored\n", row.name, stored, f->slotCount());
            return 1;
        }
        total += stored;
    }
    main.closeWorkWindows();
    out(QStringLiteral("cases"), total);
    return 0;
}

// Runs then once the window has painted for the first time.
void afterFirstPaint(QWidget* w, std::function<void()> then) {
    struct Watch : QObject {
        std::function<void()> then;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && then) {
                auto t = std::move(then);
                then = nullptr;
                o->removeEventFilter(this);
                QTimer::singleShot(0, this, [this, t] {
                    t();
                    deleteLater();
                });
            }
            return false;
        }
    };
    auto* watch = new Watch;
    watch->then = std::move(then);
    w->installEventFilter(watch);
}

void ready() {
    std::printf("ready\n");
    std::fflush(stdout);
}

int startProgram(QApplication& app) {
    BenchUi ui;
    return ProgramMain(app, [](MDIForm1& main) {
        main.endProgram = [] {};
        afterFirstPaint(&main, [] {
            ready();
            out(QStringLiteral("cpu_ms"), cpuMs(CLOCK_PROCESS_CPUTIME_ID));
            out(QStringLiteral("peak_kib"), peakKiB());
            QCoreApplication::exit(0);
        });
    });
}

int startBare(QApplication& app) {
    InstallFontSubstitutions();
    QMainWindow w;
    for (const char* title : {"ﾌｧｲﾙ(&F)", "ﾍﾙﾌﾟ(&H)"}) w.menuBar()->addMenu(QString::fromUtf8(title));
    w.menuBar()->setFont(NamedFont(QString::fromUtf8(kPGothic), 9));
    auto* label = new QLabel(QStringLiteral("件名を入力してください。"));
    label->setFont(NamedFont(QString::fromUtf8(kGothic), 9));
    w.setCentralWidget(label);
    w.resize(Twips(10980), Twips(7710));
    w.show();
    afterFirstPaint(&w, [] {
        ready();
        out(QStringLiteral("cpu_ms"), cpuMs(CLOCK_PROCESS_CPUTIME_ID));
        out(QStringLiteral("peak_kib"), peakKiB());
        QCoreApplication::exit(0);
    });
    return app.exec();
}

// Rejects the printer dialog once it has painted.
void rejectDialogWhenShown() {
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            d->repaint();
            d->reject();
        } else {
            rejectDialogWhenShown();
        }
    });
}

void timeDialog() {
    rejectDialogWhenShown();
    RealUi real;
    const auto t0 = Clock::now();
    const double c0 = threadCpuMs();
    std::unique_ptr<DrawingSurface> none = real.openPrinter(QStringLiteral("bench"));
    out(QStringLiteral("dialog_first_ms"), msSince(t0));
    out(QStringLiteral("dialog_first_cpu_ms"), threadCpuMs() - c0);
}

void timeShows(MDIForm1& main, ItemForm* f) {
    for (int i = 0; i < 6; ++i) {
        main.closePreviews();
        drain();
        const auto t0 = Clock::now();
        const double c0 = threadCpuMs();
        f->cmd("cmd_I")->click();
        drain();
        out(i == 0 ? QStringLiteral("show_first_ms") : QStringLiteral("show_later_ms"), msSince(t0));
        if (i == 0) out(QStringLiteral("show_first_cpu_ms"), threadCpuMs() - c0);
        if (!main.previews().previews().ExistingForm24()) std::fprintf(stderr, "no preview shown\n");
    }
    main.closePreviews();
    drain();
}

// One engineer's session on the full job: pick, enter, the first item, the
// preview, the printer dialog, print-all of every item, each item's
// recalculation. dialogFirst: the dialog before the preview.
int session(QApplication& app, const QString& dir, bool dialogFirst) {
    BenchUi ui;
    ui.pdfPath = QDir(dir).filePath(QStringLiteral("../session.pdf"));
    return ProgramMain(app, [&ui, dialogFirst](MDIForm1& main) {
        main.endProgram = [] {};
        afterFirstPaint(&main, [&main, &ui, dialogFirst] {
            QTimer::singleShot(kIdleAfterStartMs, [&main, &ui, dialogFirst] {
                Form19* s = main.form19();
                auto t0 = Clock::now();
                double c0 = threadCpuMs();
                pickJob(s);
                drain();
                out(QStringLiteral("pick_ms"), msSince(t0));
                out(QStringLiteral("pick_cpu_ms"), threadCpuMs() - c0);
                t0 = Clock::now();
                enterJob(s);
                drain();
                out(QStringLiteral("enter_ms"), msSince(t0));
                out(QStringLiteral("open_peak_kib"), peakKiB());
                t0 = Clock::now();
                ItemForm* purlin = choose(main, ItemId::Moya);
                drain();
                out(QStringLiteral("choose_first_ms"), msSince(t0));
                if (dialogFirst) {
                    timeDialog();
                    timeShows(main, purlin);
                } else {
                    timeShows(main, purlin);
                    timeDialog();
                }
                double printing = 0;
                for (const ItemRow& row : Items()) {
                    ItemForm* f = choose(main, row.id);
                    drain();
                    t0 = Clock::now();
                    f->cmd("cmd2")->click();
                    printing += msSince(t0);
                    const int cases = storedCases(f);
                    constexpr int kRepeats = 20;
                    t0 = Clock::now();
                    for (int i = 0; i < kRepeats; ++i) f->Keisan_P1();
                    if (cases) out(QStringLiteral("calc_%1_us").arg(QString::fromUtf8(row.name)),
                                   msSince(t0) * 1000.0 / kRepeats / cases);
                }
                out(QStringLiteral("print_all_ms"), printing);
                out(QStringLiteral("print_peak_kib"), peakKiB());
                if (ui.messages) std::fprintf(stderr, "%d messages in the session\n", ui.messages);
                QCoreApplication::exit(0);
            });
        });
    });
}

// Print-all of the full job against the raw floor, interleaved in one process.
int printFloor(const QString& dir, int rounds) {
    BenchUi ui;
    MDIForm1 main;
    main.endProgram = [] {};
    main.Load();
    pickJob(main.form19());
    enterJob(main.form19());
    std::vector<std::vector<DrawOp>> pages(std::size(Items()));
    for (size_t i = 0; i < std::size(Items()); ++i) {
        ItemForm* f = choose(main, Items()[i].id);
        ui.printer = BenchUi::Printer::Record;
        ui.ops = &pages[i];
        f->cmd("cmd2")->click();
    }
    ui.printer = BenchUi::Printer::Pdf;
    const QString progPdf = QDir(dir).filePath(QStringLiteral("../program.pdf"));
    const QString rawPdf = QDir(dir).filePath(QStringLiteral("../raw.pdf"));
    ui.pdfPath = progPdf;
    for (int r = 0; r < rounds; ++r) {
        double programCpu = 0, rawCpu = 0;
        auto program = [&] {
            double ms = 0;
            programCpu = 0;
            for (const ItemRow& row : Items()) {
                ItemForm* f = choose(main, row.id);
                drain();
                const auto t0 = Clock::now();
                const double c0 = threadCpuMs();
                f->cmd("cmd2")->click();
                ms += msSince(t0);
                programCpu += threadCpuMs() - c0;
            }
            return ms;
        };
        auto raw = [&] {
            const double c0 = threadCpuMs();
            double ms = 0;
            for (const auto& ops : pages) {
                const auto t0 = Clock::now();
                rawPrint(ops, rawPdf);
                ms += msSince(t0);
            }
            rawCpu = threadCpuMs() - c0;
            return ms;
        };
        double p, q;
        if (r % 2) {
            q = raw();
            p = program();
        } else {
            p = program();
            q = raw();
        }
        out(QStringLiteral("print_program_ms"), p);
        out(QStringLiteral("print_raw_ms"), q);
        out(QStringLiteral("print_cpu_ratio"), programCpu / rawCpu);
    }
    return 0;
}

// --- The driver ----------------------------------------------------------------------------

using Samples = std::map<QString, std::vector<double>>;

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * (v.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double f = pos - i;
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

struct Child {
    QStringList lines;
    double readyMs = -1;
    bool ok = false;
};

Child runChild(const QStringList& args, const QString& platform) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    Child c;
    QByteArray buffer;
    const auto t0 = Clock::now();
    p.start(QCoreApplication::applicationFilePath(), args);
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        if (!p.waitForReadyRead(50) && p.state() == QProcess::NotRunning && !p.bytesAvailable()) break;
        buffer += p.readAllStandardOutput();
        if (c.readyMs < 0 && buffer.contains("ready\n")) c.readyMs = msSince(t0);
        if (msSince(t0) > 120000) {
            p.kill();
            break;
        }
    }
    p.waitForFinished(120000);
    buffer += p.readAllStandardOutput();
    const QByteArray err = p.readAllStandardError();
    c.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!c.ok) std::fprintf(stderr, "child %s failed:\n%s\n", args.join(' ').toUtf8().constData(), err.constData());
    for (const QByteArray& l : buffer.split('\n'))
        if (!l.isEmpty()) c.lines << QString::fromUtf8(l);
    return c;
}

void collect(const Child& c, const QString& prefix, Samples* s) {
    for (const QString& l : c.lines) {
        const QStringList kv = l.split(' ');
        if (kv.size() == 2) (*s)[prefix + kv[0]].push_back(kv[1].toDouble());
    }
}

QString loadNow() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).section(' ', 0, 2) : QStringLiteral("?");
}

int driver(int rounds) {
    QTemporaryDir tmp;
    const QString data = tmp.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
    QTextStream o(stdout);
    o << "machine: " << QSysInfo::prettyProductName() << ", " << QThread::idealThreadCount()
      << " logical CPUs; load average (1, 5, 15 min) at the start: " << loadNow() << "\n";
    o.flush();

    Child job = runChild({QStringLiteral("make-job"), data}, QStringLiteral("offscreen"));
    if (!job.ok) return 1;
    o << "full job: " << job.lines.value(0).section(' ', 1).toDouble() << " stored cases in nine items\n";
    o.flush();

    Samples s;
    std::vector<QString> platforms{QStringLiteral("offscreen")};
    if (x) platforms.push_back(QStringLiteral("xcb"));
    for (int r = 0; r < rounds; ++r) {
        for (const QString& pf : platforms) {
            const QString tag = pf == QLatin1String("xcb") ? QStringLiteral("x.") : QStringLiteral("off.");
            // Side by side: the two starts in alternating order, then a session.
            Child a, b;
            if (r % 2) {
                b = runChild({QStringLiteral("start-bare")}, pf);
                a = runChild({QStringLiteral("start-program"), data}, pf);
            } else {
                a = runChild({QStringLiteral("start-program"), data}, pf);
                b = runChild({QStringLiteral("start-bare")}, pf);
            }
            if (a.ok && b.ok && a.readyMs > 0 && b.readyMs > 0) {
                s[tag + "start_program_ms"].push_back(a.readyMs);
                s[tag + "start_bare_ms"].push_back(b.readyMs);
                s[tag + "start_ratio"].push_back(a.readyMs / b.readyMs);
                collect(a, tag + "program.", &s);
                collect(b, tag + "bare.", &s);
                const auto& pc = s[tag + "program.cpu_ms"];
                const auto& bc = s[tag + "bare.cpu_ms"];
                if (!pc.empty() && pc.size() == bc.size()) s[tag + "start_cpu_ratio"].push_back(pc.back() / bc.back());
            }
            Child c = runChild({QStringLiteral("session"), data, r % 2 ? QStringLiteral("dialog-first")
                                                                      : QStringLiteral("show-first")},
                               pf);
            if (c.ok) collect(c, tag, &s);
        }
        std::fprintf(stderr, "round %d of %d done\n", r + 1, rounds);
    }
    Child pf = runChild({QStringLiteral("print-floor"), data, QString::number(rounds)}, QStringLiteral("offscreen"));
    if (pf.ok) collect(pf, QString(), &s);
    for (size_t i = 0; i < s["print_program_ms"].size() && i < s["print_raw_ms"].size(); ++i)
        s["print_ratio"].push_back(s["print_program_ms"][i] / s["print_raw_ms"][i]);

    auto cell = [&](const QString& key, double scale = 1.0, int digits = 1) {
        const auto& v = s[key];
        if (v.empty()) return QStringLiteral("–");
        return QStringLiteral("%1 (%2–%3)")
            .arg(quantile(v, 0.5) * scale, 0, 'f', digits)
            .arg(quantile(v, 0.25) * scale, 0, 'f', digits)
            .arg(quantile(v, 0.75) * scale, 0, 'f', digits);
    };
    auto row = [&](const QString& what, const QString& value, const QString& goal = {}) {
        o << "| " << what << " | " << value << " | " << goal << " |\n";
    };
    o << "\nmedian (25th–75th percentile) of " << rounds << " interleaved rounds; one fresh process per sample\n"
      << "where a first time counts; sessions idle " << kIdleAfterStartMs << " ms on the start screen first;\n"
      << "the first printer dialog and the first \"表示\" each come first in every other session\n\n";
    o << "| measurement | value | goal |\n|---|---|---|\n";
    for (const QString& pf : platforms) {
        const QString tag = pf == QLatin1String("xcb") ? QStringLiteral("x.") : QStringLiteral("off.");
        const QString on = pf == QLatin1String("xcb") ? QStringLiteral(" (X)") : QStringLiteral(" (offscreen)");
        row("start: program / bare window, ratio" + on, cell(tag + "start_ratio", 1, 2), "≤ 1.10");
        row("start: program / bare window, ratio of process CPU time" + on, cell(tag + "start_cpu_ratio", 1, 2),
            "≤ 1.10");
        row("start: program, ms" + on, cell(tag + "start_program_ms"));
        row("start: bare window, ms" + on, cell(tag + "start_bare_ms"));
        row("pick of the full job, ms" + on, cell(tag + "pick_ms"), "≤ 50 on X");
        row("pick of the full job, CPU ms" + on, cell(tag + "pick_cpu_ms"));
        row("\"計　算\" into the picked job, ms" + on, cell(tag + "enter_ms"));
        row("first choice of an item (purlin), ms" + on, cell(tag + "choose_first_ms"));
        row("first \"表示\", ms" + on, cell(tag + "show_first_ms"), "≤ 50");
        row("first \"表示\", CPU ms" + on, cell(tag + "show_first_cpu_ms"));
        row("later \"表示\", ms" + on, cell(tag + "show_later_ms"));
        row("first printer dialog, ms" + on, cell(tag + "dialog_first_ms"), "≤ 50");
        row("first printer dialog, CPU ms" + on, cell(tag + "dialog_first_cpu_ms"));
        row("print-all of the full job to PDF, ms" + on, cell(tag + "print_all_ms"));
    }
    row("print-all of the full job: program / raw QPainter on QPdfWriter, ratio", cell("print_ratio", 1, 2), "≤ 1.10");
    row("print-all: program / raw QPainter, ratio of CPU time",
        cell("print_cpu_ratio", 1, 2));
    row("print-all: program, ms", cell("print_program_ms"));
    row("print-all: raw QPainter, ms", cell("print_raw_ms"));
    const double bare = quantile(s["off.bare.peak_kib"], 0.5);
    auto mem = [&](const QString& what, const QString& key, const QString& goal = {}) {
        const double v = quantile(s[key], 0.5);
        row(what, QStringLiteral("%1 MiB (+%2 over the bare window)").arg(v / 1024, 0, 'f', 1).arg((v - bare) / 1024, 0, 'f', 1),
            goal);
    };
    row("peak memory: bare window (offscreen), MiB", QString::number(bare / 1024, 'f', 1));
    mem("peak memory: program started (offscreen)", "off.program.peak_kib");
    mem("peak memory: full job open (offscreen)", "off.open_peak_kib", "≤ +15");
    mem("peak memory: after print-all (offscreen)", "off.print_peak_kib");
    for (const ItemRow& it : Items())
        row(QStringLiteral("recalculation per stored case: %1, µs").arg(QString::fromUtf8(it.name)),
            cell(QStringLiteral("off.calc_%1_us").arg(QString::fromUtf8(it.name)), 1, 1));
    o << "\nload average (1, 5, 15 min) at the end: " << loadNow() << "\n";
    return 0;
}

// QApplication sees only the options the program understands.
struct Args {
    std::vector<QByteArray> store;
    std::vector<char*> ptrs;
    int argc = 0;
    Args(const char* argv0, const QStringList& extra) {
        store.emplace_back(argv0);
        for (const QString& a : extra) store.push_back(a.toLocal8Bit());
        for (auto& b : store) ptrs.push_back(b.data());
        ptrs.push_back(nullptr);
        argc = static_cast<int>(store.size());
    }
};

}  // namespace

int main(int argc, char** argv) {
    const QString cmd = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("run");
    const QString arg2 = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString arg3 = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (cmd == QLatin1String("run")) {
        QCoreApplication app(argc, argv);
        const int rounds = arg2.isEmpty() ? 15 : std::max(1, arg2.toInt());
        return driver(rounds);
    }
    if (cmd == QLatin1String("start-bare")) {
        Args a(argv[0], {});
        QApplication app(a.argc, a.ptrs.data());
        return startBare(app);
    }
    Args a(argv[0], {QStringLiteral("--data"), arg2});
    if (cmd == QLatin1String("start-program")) {
        QApplication app(a.argc, a.ptrs.data());
        return startProgram(app);
    }
    if (cmd == QLatin1String("session")) {
        QApplication app(a.argc, a.ptrs.data());
        return session(app, arg2, arg3 == QLatin1String("dialog-first"));
    }
    // make-job and print-floor drive the program's windows without its event loop.
    QApplication app(a.argc, a.ptrs.data());
    InstallFontSubstitutions();
    QString error;
    if (!UseDataRoot(arg2, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    if (cmd == QLatin1String("make-job")) return makeJob();
    if (cmd == QLatin1String("print-floor")) return printFloor(arg2, std::max(1, arg3.toInt()));
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
