// The floor for the program's start: a minimal Qt window, at the program's
// window size and with its memory settings, with a menu bar and the start
// screen's Japanese texts drawn in the same font files (IPA Gothic and IPA P
// Gothic, named as installed: the program's font substitution is the
// program's own cost). Links only Qt. Reports its first paint, then its idle
// moment, and ends.
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>

#include "probe.h"
#include "shell/process_settings.h"

namespace {
class Texts : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont title(QStringLiteral("IPAGothic"));
        title.setPointSizeF(24);
        p.setFont(title);
        p.drawText(QPointF(204, 120), QStringLiteral("Vardenel"));
        QFont f(QStringLiteral("IPAGothic"));
        f.setPointSizeF(9);
        f.setHintingPreference(QFont::PreferFullHinting);
        p.setFont(f);
        const char* const lines[] = {"新規建物の計算", "既計算建物の再計算", "件名(ﾌｧｲﾙ名)", "件名の選択", "全項目",
                                     "計　算", "件名（計算データ）の削除", "終　了"};
        double y = 180;
        for (const char* t : lines) p.drawText(QPointF(136, y += 24), QString::fromUtf8(t));
    }
};
}  // namespace

int main(int argc, char** argv) {
    TuneMemory();
    probe::ProbeApplication app(argc, argv);
    QMainWindow w;
    QFont menuFont(QStringLiteral("IPAPGothic"));
    menuFont.setPointSizeF(9);
    menuFont.setHintingPreference(QFont::PreferFullHinting);
    w.menuBar()->setFont(menuFont);
    for (const char* title : {"ﾌｧｲﾙ(&F)", "ﾍﾙﾌﾟ(&H)"}) w.menuBar()->addMenu(QString::fromUtf8(title))->setFont(menuFont);
    w.setCentralWidget(new Texts);
    w.resize(10980 / 15, 7710 / 15);  // the program's main window, in pixels
    std::unique_ptr<probe::IdleWatch> idle;
    probe::reportFirstPaint(&w, [&idle] {
        idle = std::make_unique<probe::IdleWatch>();
        idle->report();
    });
    w.show();
    return app.exec();
}
