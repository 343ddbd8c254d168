// The floor for printing: the page calls the program made for each item's
// print-all, replayed straight with QPainter on QPdfWriter, each font made
// once. Links only Qt.
//   raw_replay OPS_FILE OUT_DIR
// OPS_FILE lines: "J name" starts an item's job; "P" a new page;
// "L x1 y1 x2 y2 width"; "T x y points rgb text" (twips from the top-left of
// the printable area). Prints "raw_ms_<n> <ms>" per item and "raw_ms" in all.
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <map>
#include <vector>

#include "probe.h"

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
                QFont f(QString::fromUtf8("ＭＳ 明朝"));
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
    QGuiApplication app(argc, argv);
    if (argc < 3) return 2;
    probe::substituteFonts();
    const std::vector<Job> jobs = readOps(QString::fromLocal8Bit(argv[1]));
    if (jobs.empty()) return 1;
    double all = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        const long long t0 = probe::monoNs();
        replay(jobs[i], QStringLiteral("%1/raw_%2.pdf").arg(QString::fromLocal8Bit(argv[2])).arg(i));
        const double ms = probe::msBetween(t0, probe::monoNs());
        all += ms;
        probe::out(QStringLiteral("raw_ms_%1").arg(i).toUtf8().constData(), ms);
    }
    probe::out("raw_ms", all);
    return 0;
}
