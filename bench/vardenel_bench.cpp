// The program's side of the bench: children the driver (bench_run) starts,
// one fresh process per sample. They write "key value" lines on stdout.
//
//   vardenel_bench make-job DATA            the full job: every slot of all nine items
//   vardenel_bench record-ops DATA FILE     each item's print-all page calls, for bare_print
//   vardenel_bench start DATA               the program to its first paint and idle, then
//                                           the full job entered, to idle
//   vardenel_bench session DATA ORDER       pick, previews, printer dialogs, print-all
//   vardenel_bench own-files DATA JOBS [RECORD]
//                                           JOBS jobs of four stored versions each, then the
//                                           read and the store of one job's files whose
//                                           bytes read both ways, timed inside; with an
//                                           earlier version's record of RECORD lines, also
//                                           the read of a job only it knows after each store
//
// start and session run the program as main() does, with its real message
// boxes and printer dialog; the bench answers the dialogs once painted.
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "common/cp932.h"
#include "common/fonts.h"
#include "common/journal.h"
#include "common/text_encoding.h"
#include "common/textfile.h"
#include "common/palette.h"
#include "common/recording_surface.h"
#include "common/state.h"
#include "common/twips.h"
#include "common/ui_seam.h"
#include "items/framework/item_form.h"
#include "items/item_list.h"
#include "job/job_file.h"
#include "job/own_files.h"
#include "probe.h"
#include "shell/main_window.h"
#include "shell/navigator.h"
#include "shell/preview_host.h"
#include "shell/preview_window.h"
#include "shell/program_main.h"
#include "shell/start_screen.h"

namespace {

using probe::monoNs;
using probe::msBetween;
using probe::out;

const QString kJob = QStringLiteral("全項目");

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

// --- The dialogs of the scripted set-up -------------------------------------------

// Messages go to stderr; printing records the page calls in the ops file.
class RecordingUi : public UiSeam {
public:
    QFile* ops = nullptr;
    explicit RecordingUi() { SetUi(this); }
    ~RecordingUi() override { SetUi(nullptr); }
    MsgAnswer message(const MessageRequest& r) override {
        std::fprintf(stderr, "message: %s\n", r.text.toUtf8().constData());
        return r.defaultButton;
    }
    void beep() override {}
    std::unique_ptr<DrawingSurface> openPrinter(const QString& name) override;
};

// The page calls as bare_print reads them.
class OpRecorder : public DrawingSurface {
public:
    OpRecorder(QFile* f, const QString& job) : f_(f) { write(QStringLiteral("J ") + job); }
    void Print(const std::vector<PrintItem>& items) override {
        const QString t = PrintStatementText(items);
        if (!t.isEmpty())
            write(QStringLiteral("T %1 %2 %3 %4 %5").arg(x_).arg(y_).arg(size_).arg(PaletteColor(color_).rgb()).arg(t));
        x_ = 0;
        y_ += lineAdvanceTwips(size_);
    }
    void SetCurrentX(double v) override { x_ = v; }
    void SetCurrentY(double v) override { y_ = v; }
    void Line(double a, double b, double c, double d) override {
        write(QStringLiteral("L %1 %2 %3 %4 %5").arg(a).arg(b).arg(c).arg(d).arg(width_));
    }
    void SetDrawWidth(int w) override { width_ = w; }
    void SetFontSize(double s) override { size_ = s > 0 ? s : 11; }
    void SetForeColor(int c) override { color_ = c; }
    void NewPage() override {
        write(QStringLiteral("P"));
        x_ = y_ = 0;
    }

private:
    void write(const QString& line) { f_->write((line + QLatin1Char('\n')).toUtf8()); }
    QFile* f_;
    double x_ = 0, y_ = 0, size_ = 11;
    int color_ = 0, width_ = 1;
};

std::unique_ptr<DrawingSurface> RecordingUi::openPrinter(const QString& name) {
    return std::make_unique<OpRecorder>(ops, name);
}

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

// Captions whose CP932 bytes read as UTF-8 too: what the program keeps
// knowledge of.
const char* const kBothWays[] = {"茗荷谷", "槇山", "凜冽", "凜々"};

std::vector<FileChange> storeOf(const QString& job, int n) {
    const QStringList files = JobFilesOf(job);
    const QString caption = QString::fromUtf8(kBothWays[n % 4]) + QString(n / 4, QLatin1Char('X'));
    return {{files[0], false, {QStringLiteral(" 1 "), caption}}, {files[1], false, {caption, QStringLiteral("0.5")}}};
}

// A folder-wide record an earlier version left, of that many lines: four
// versions of each of the jobs "R<n>", whose job files only it knows.
int writeEarlierRecord(int lines) {
    QByteArray record = "Vardenel own files 2\n";
    for (int n = 0; n * 4 < lines; ++n) {
        const QString job = QStringLiteral("R%1").arg(n);
        QByteArray bytes = " 1 \r\n" + EncodeCp932(QString::fromUtf8(kBothWays[n % 4]) + QString::number(n)).value() + "\r\n";
        QFile f(JobFilePathFor(job));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
        for (int v = 0; v < 4; ++v) {
            const QByteArray digest = v == 3 ? bytes : bytes + QByteArray::number(v);
            record += QByteArray::number(1700000000000000000LL + n * 4 + v) + "\twritten\t" +
                      QCryptographicHash::hash(digest, QCryptographicHash::Sha256).toHex() + '\t' + job.toUtf8() + '\n';
        }
    }
    QFile r(QDir(State().ProgramFolder).filePath(QStringLiteral(".vardenel-own-files")));
    return r.open(QIODevice::WriteOnly) && r.write(record) == record.size() ? 0 : 1;
}

// The read of a job's file whose bytes read both ways (its bytes, then what
// the program knows of them) and the store of a case, each the median of
// many, in a data folder of that many jobs of four versions each. With an
// earlier version's record of recordLines lines, also the read of a job only
// it knows, right after each store (the folder changed).
int ownFiles(int jobs, int recordLines) {
    QDir().mkpath(DataFileFolder());
    if (recordLines > 0 && writeEarlierRecord(recordLines) != 0) return 1;
    for (int j = 0; j < jobs; ++j) {
        const QString job = QStringLiteral("J%1").arg(j);
        for (int v = 0; v < 4; ++v)
            if (!CommitFiles(CommitJournalPath(JobFilePathFor(job)), storeOf(job, v)).ok()) return 1;
    }
    const QString path = JobFilePathFor(QStringLiteral("J0"));
    auto median = [](std::vector<long long> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<long long> reads, stores, recordReads;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer t;
        t.start();
        const BytesReadResult b = ReadFileBytes(path);
        const bool known = b.ok && EncodingOf(b.bytes) == TextEncoding::Either &&
                           IsOwnVersion(path, QCryptographicHash::hash(b.bytes, QCryptographicHash::Sha256));
        reads.push_back(t.nsecsElapsed());
        if (!known) return 1;
        t.restart();
        if (!CommitFiles(CommitJournalPath(path), storeOf(QStringLiteral("J0"), 4 + i)).ok()) return 1;
        stores.push_back(t.nsecsElapsed());
        if (recordLines <= 0) continue;
        const QString older = JobFilePathFor(QStringLiteral("R%1").arg(i % std::max(1, recordLines / 4)));
        t.restart();
        const BytesReadResult r = ReadFileBytes(older);
        const bool knownThere = r.ok && IsOwnVersion(older, QCryptographicHash::hash(r.bytes, QCryptographicHash::Sha256));
        recordReads.push_back(t.nsecsElapsed());
        if (!knownThere) return 1;
    }
    std::printf("own_read_us %.1f\nown_store_us %.1f\n", median(reads) / 1000.0, median(stores) / 1000.0);
    if (recordLines > 0) std::printf("own_read_record_us %.1f\n", median(recordReads) / 1000.0);
    return 0;
}

int makeJob() {
    RecordingUi ui;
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
    out("cases", total);
    return 0;
}

int recordOps(const QString& path) {
    RecordingUi ui;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    ui.ops = &f;
    MDIForm1 main;
    main.endProgram = [] {};
    main.Load();
    pickJob(main.form19());
    enterJob(main.form19());
    for (const ItemRow& row : Items()) choose(main, row.id)->cmd("cmd2")->click();
    return 0;
}

// To the first paint and idle; then the full job picked and entered, and the
// peak memory once idle again.
int start(probe::ProbeApplication& app) {
    std::unique_ptr<probe::IdleWatch> idle;
    return ProgramMain(app, [&idle](MDIForm1& main) {
        main.endProgram = [] {};
        probe::reportFirstPaint(&main, [&idle, &main] {
            idle = std::make_unique<probe::IdleWatch>();
            idle->report([&idle, &main] {
                pickJob(main.form19());
                enterJob(main.form19());
                idle->wait();
                out("open_peak_kib", probe::peakKiB());
                out("open_rss_kib", probe::residentKiB());
                QCoreApplication::exit(0);
            });
        });
    });
}

// --- A session with the real dialogs ------------------------------------------------

// The engineer's clicks come the moment the window they need has painted;
// each step ends when the program is idle again.
struct Session {
    MDIForm1* main = nullptr;
    std::unique_ptr<probe::IdleWatch> idle;
    enum class Answer { Reject, PrintToFile } answer = Answer::Reject;
    long long dialogPainted = 0;  // the printer dialog's first paint since it opened
    long long dialogAnswered = 0;
    int messages = 0;
    long long paintSince = 0, painted = 0;  // waitPaint's
    QEventLoop* paintLoop = nullptr;

    void watch(probe::ProbeApplication& app) {
        app.onPainted([this](QWidget* w, long long ns) {
            if (w == main && paintLoop && ns > paintSince && !painted) {
                painted = ns;
                paintLoop->quit();
            }
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                ++messages;
                std::fprintf(stderr, "message: %s\n", box->text().toUtf8().constData());
                QTimer::singleShot(0, box, [box] { box->done(0); });
            } else if (auto* d = qobject_cast<QPrintDialog*>(w); d && !dialogPainted) {
                dialogPainted = ns;
                if (answer == Answer::PrintToFile) chooseFilePrinter(d);
                QTimer::singleShot(0, d, [this, d] {
                    dialogAnswered = monoNs();
                    if (answer == Answer::Reject) d->reject();
                    else d->accept();
                });
            }
        });
    }

    // With printers installed, the file (PDF) entry of the dialog's list;
    // without, the dialog offers nothing else and the program proposes the file.
    bool printers = false;  // asked before anything is timed
    void chooseFilePrinter(QPrintDialog* d) const {
        if (!printers) return;
        for (QComboBox* c : d->findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i)
                if (c->itemText(i).contains(QLatin1String("PDF"))) c->setCurrentIndex(i);
    }

    long long paintAfter(long long since, int timeoutMs) {
        QEventLoop loop;
        paintSince = since;
        painted = 0;
        paintLoop = &loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        paintLoop = nullptr;
        return painted;
    }

    // Until idle; what the main loop deletes between the engineer's clicks
    // (this runs inside a call from the main loop, which would not).
    long long settle() {
        const long long at = idle->wait();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return at;
    }

    void show(ItemForm* f, const char* key) {
        const long long t0 = monoNs();
        const double c0 = probe::threadCpuMs();
        f->cmd("cmd_I")->click();
        const double cpu = probe::threadCpuMs() - c0;
        const long long shown = paintAfter(t0, 2000);
        if (!shown || !main->previews().previews().ExistingForm24()) {
            std::fprintf(stderr, "no preview shown\n");
        } else {
            out(key, msBetween(t0, shown));
            if (QByteArray(key) == "show_first_ms") out("show_first_cpu_ms", cpu);
        }
        settle();
    }

    void laterShows(ItemForm* f) {
        for (int i = 0; i < 5; ++i) {
            main->closePreviews();
            settle();
            show(f, "show_later_ms");
        }
        main->closePreviews();
        settle();
    }

    // "表示頁印刷", the dialog cancelled once painted.
    void dialog(ItemForm* f, const char* key) {
        answer = Answer::Reject;
        dialogPainted = 0;
        const long long t0 = monoNs();
        f->cmd("cmd3")->click();
        if (dialogPainted) out(key, msBetween(t0, dialogPainted));
        else std::fprintf(stderr, "no printer dialog painted\n");
        settle();
    }

    // "全頁印刷" of every item, each through the dialog answered with printing
    // to a file, clicked once the item's window has painted: from the click
    // until the program is idle again.
    void printAll() {
        answer = Answer::PrintToFile;
        double all = 0;
        int n = 0;
        for (const ItemRow& row : Items()) {
            const long long c = monoNs();
            ItemForm* f = choose(*main, row.id);
            paintAfter(c, 500);
            dialogPainted = dialogAnswered = 0;
            const long long t0 = monoNs();
            f->cmd("cmd2")->click();
            const long long back = monoNs();
            const long long quiet = std::max(back, settle());
            const std::string k = std::to_string(n++);
            out(("dialog_ms_" + k).c_str(), msBetween(t0, dialogPainted));
            out(("pages_ms_" + k).c_str(), msBetween(dialogAnswered, back));
            out(("print_ms_" + k).c_str(), msBetween(t0, quiet));
            all += msBetween(t0, quiet);
        }
        out("print_ms", all);
    }

    // Each item's recalculation of its stored cases, per case.
    void recalculations() {
        for (const ItemRow& row : Items()) {
            ItemForm* f = main->itemForm(row.id);
            constexpr int kRepeats = 20;
            const int cases = storedCases(f);
            const long long c0 = monoNs();
            for (int i = 0; i < kRepeats; ++i) f->Keisan_P1();
            if (cases)
                out(QStringLiteral("calc_%1_us").arg(QString::fromUtf8(row.name)).toUtf8().constData(),
                    msBetween(c0, monoNs()) * 1000.0 / kRepeats / cases);
        }
    }

    void run(bool dialogFirst) {
        printers = !QPrinterInfo::availablePrinterNames().isEmpty();
        idle = std::make_unique<probe::IdleWatch>();
        settle();  // the engineer reads the start screen
        Form19* s = main->form19();
        long long t0 = monoNs();
        double c0 = probe::threadCpuMs();
        pickJob(s);
        const long long picked = paintAfter(t0, 500);
        out("pick_cpu_ms", probe::threadCpuMs() - c0);
        out("pick_ms", msBetween(t0, picked));
        out("pick_idle_ms", msBetween(t0, std::max(picked, settle())));
        t0 = monoNs();
        enterJob(s);
        out("enter_ms", msBetween(t0, monoNs()));
        paintAfter(t0, 500);
        t0 = monoNs();
        ItemForm* purlin = choose(*main, ItemId::Moya);
        paintAfter(t0, 500);
        // The first command as soon as the item's window is there.
        if (dialogFirst) {
            dialog(purlin, "dialog_first_ms");
            show(purlin, "show_after_dialog_ms");
        } else {
            show(purlin, "show_first_ms");
            main->closePreviews();
            settle();
            dialog(purlin, "dialog_later_ms");
        }
        laterShows(purlin);
        printAll();
        out("print_peak_kib", probe::peakKiB());
        out("print_rss_kib", probe::residentKiB());
        recalculations();
        if (messages) std::fprintf(stderr, "%d messages in the session\n", messages);
        QCoreApplication::exit(messages ? 3 : 0);
    }
};

int session(probe::ProbeApplication& app, bool dialogFirst) {
    Session s;
    s.watch(app);
    return ProgramMain(app, [&s, dialogFirst](MDIForm1& main) {
        main.endProgram = [] {};
        s.main = &main;
        probe::reportFirstPaint(&main, [&s, dialogFirst] { s.run(dialogFirst); });
    });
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: vardenel_bench make-job|record-ops|start|session|own-files DATA ...\n");
        return 2;
    }
    const QString cmd = QString::fromLocal8Bit(argv[1]);
    const QString data = QString::fromLocal8Bit(argv[2]);
    const QString arg3 = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    Args a(argv[0], {QStringLiteral("--data"), data});
    TuneMemory();      // as main() does
    probe::ProbeApplication app(a.argc, a.ptrs.data());
    if (cmd == QLatin1String("start")) return start(app);
    if (cmd == QLatin1String("session")) return session(app, arg3 == QLatin1String("dialog-first"));
    // make-job and record-ops drive the windows without the event loop.
    InstallFontSubstitutions();
    QString error;
    if (!UseDataRoot(data, &error)) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    if (cmd == QLatin1String("make-job")) return makeJob();
    if (cmd == QLatin1String("record-ops")) return recordOps(arg3);
    if (cmd == QLatin1String("own-files")) return ownFiles(arg3.toInt(), argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 0);
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
