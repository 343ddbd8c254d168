// The floor for the program's start: a bare Qt window with a Japanese label
// and menu in the program's fonts, at the program's window size. Links only
// Qt. Reports its first paint, then its idle moment, and ends.
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "probe.h"

int main(int argc, char** argv) {
    probe::ProbeApplication app(argc, argv);
    probe::substituteFonts();
    QMainWindow w;
    QFont menuFont(QString::fromUtf8("ＭＳ Ｐゴシック"));
    menuFont.setPointSizeF(9);
    for (const char* title : {"ﾌｧｲﾙ(&F)", "ﾍﾙﾌﾟ(&H)"}) w.menuBar()->addMenu(QString::fromUtf8(title))->setFont(menuFont);
    w.menuBar()->setFont(menuFont);
    auto* label = new QLabel(QString::fromUtf8("件名を入力してください。"));
    QFont labelFont(QString::fromUtf8("ＭＳ ゴシック"));
    labelFont.setPointSizeF(9);
    label->setFont(labelFont);
    w.setCentralWidget(label);
    w.resize(10980 / 15, 7710 / 15);  // the program's main window, in pixels
    probe::IdleWatch idle;
    probe::reportFirstPaint(&w, [&idle] { idle.start(); });
    w.show();
    return app.exec();
}
