// The floor for the first printer dialog and print-all: once the window is
// idle, a bare printer dialog made at the click and cancelled once painted;
// then for each item the same dialog shown again and accepted once painted,
// then the page calls the program made for that item replayed
// straight with QPainter on QPdfWriter, each font made once, until the
// process is idle again. It runs with the program's memory settings, in a
// window of the program's size under the same window manager. Links only Qt.
//   bare_print OPS_FILE OUT_DIR
// OPS_FILE lines: "J name" starts an item's job; "P" a new page;
// "L x1 y1 x2 y2 width"; "T x y points rgb text" (twips from the top-left of
// the printable area). Prints per item n: "dialog_ms_<n>" (from the click to
// the dialog painted), "pages_ms_<n>" (from the dialog accepted to the file
// written) and "print_ms_<n>" (from the click until idle again); "print_ms"
// in all, "dialog_first_ms" (the first dialog, from the click to painted) and
// the peak memory once idle after all.
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <map>
#include <vector>

#include "probe.h"
#include "shell/process_settings.h"

namespace {
struct Op {
    char kind;
    double a = 0, b = 0, c = 0, d = 0;
    QRgb rgb = 0;  // text
    int width = 1;  // line, in screen pixels
    QString text;
};
struct Job {
    QString name;
    std::vector<Op> ops;
};

std::vector<Job> readOps(const QString& path) {
    std::vector<Job> jobs;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return jobs;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (line.isEmpty()) continue;
        const QStringList w = line.split(' ');
        if (w[0] == QLatin1String("J")) {
            jobs.push_back({line.mid(2), {}});
        } else if (jobs.empty()) {
            continue;
        } else if (w[0] == QLatin1String("P")) {
            jobs.back().ops.push_back({'P', 0, 0, 0, 0, 0, 1, QString()});
        } else if (w[0] == QLatin1String("L") && w.size() >= 6) {
            jobs.back().ops.push_back({'L', w[1].toDouble(), w[2].toDouble(), w[3].toDouble(), w[4].toDouble(),
                                       0, w[5].toInt(), QString()});
        } else if (w[0] == QLatin1String("T") && w.size() >= 5) {
            jobs.back().ops.push_back({'T', w[1].toDouble(), w[2].toDouble(), w[3].toDouble(), 0,
                                       static_cast<QRgb>(w[4].toUInt()), 1, line.section(' ', 5)});
        }
    }
    return jobs;
}

void replay(const Job& job, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    QPainter p(&writer);
    const double k = writer.resolution() / 1440.0;
    struct F {
        QFont font;
        double ascent;
    };
    std::map<double, F> fonts;
    for (const Op& op : job.ops) {
        if (op.kind == 'P') {
            writer.newPage();
        } else if (op.kind == 'L') {
            QPen pen(Qt::black);
            pen.setWidthF(k * 15.0 * std::max(1, op.width));
            p.setPen(pen);
            p.drawLine(QPointF(op.a * k, op.b * k), QPointF(op.c * k, op.d * k));
        } else {
            auto it = fonts.find(op.c);
            if (it == fonts.end()) {
                QFont f(QStringLiteral("IPAMincho"));
                f.setPointSizeF(op.c);
                it = fonts.emplace(op.c, F{f, QFontMetricsF(f, &writer).ascent()}).first;
            }
            p.setFont(it->second.font);
            p.setPen(QColor::fromRgb(op.rgb));
            p.drawText(QPointF(op.a * k, op.b * k + it->second.ascent), op.text);
        }
    }
}
}  // namespace

int main(int argc, char** argv) {
    TuneMemory();
    probe::ProbeApplication app(argc, argv);
    if (argc < 3) return 2;
    const std::vector<Job> jobs = readOps(QString::fromLocal8Bit(argv[1]));
    if (jobs.empty()) return 1;
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QMainWindow w;
    w.resize(10980 / 15, 7710 / 15);
    std::unique_ptr<QPrinter> printer;
    QPrintDialog* dialog = nullptr;
    long long painted = 0, answered = 0;
    bool accept = false;
    app.onPainted([&](QWidget* window, long long ns) {
        if (!dialog || window != dialog || painted) return;
        painted = ns;
        QTimer::singleShot(0, dialog, [&] {
            answered = probe::monoNs();
            if (accept) dialog->accept();
            else dialog->reject();
        });
    });
    std::unique_ptr<probe::IdleWatch> idle;
    probe::reportFirstPaint(&w, [&] {
        idle = std::make_unique<probe::IdleWatch>();
        idle->wait();
        // The first dialog, made at the click and cancelled once painted.
        long long t0 = probe::monoNs();
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        dialog = new QPrintDialog(printer.get(), &w);
        dialog->exec();
        probe::out("dialog_first_ms", probe::msBetween(t0, painted));
        idle->wait();
        accept = true;
        double all = 0;
        for (size_t i = 0; i < jobs.size(); ++i) {
            const std::string n = std::to_string(i);
            const QString pdf = QStringLiteral("%1/raw_%2.pdf").arg(dir).arg(i);
            painted = answered = 0;
            t0 = probe::monoNs();
            printer->setOutputFileName(pdf);
            if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"))) file->setText(pdf);
            if (dialog->exec() != QDialog::Accepted) QCoreApplication::exit(1);
            replay(jobs[i], pdf);
            const long long written = probe::monoNs();
            const long long quiet = std::max(written, idle->wait());
            probe::out(("dialog_ms_" + n).c_str(), probe::msBetween(t0, painted));
            probe::out(("pages_ms_" + n).c_str(), probe::msBetween(answered, written));
            probe::out(("print_ms_" + n).c_str(), probe::msBetween(t0, quiet));
            all += probe::msBetween(t0, quiet);
        }
        probe::out("print_ms", all);
        probe::out("print_peak_kib", probe::peakKiB());
        probe::out("print_rss_kib", probe::residentKiB());
        QCoreApplication::exit(0);
    });
    w.show();
    return app.exec();
}
