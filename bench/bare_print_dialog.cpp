// The floor for the first printer dialog: a bare Qt program that, once its
// small window is idle, opens a QPrintDialog and reports the time from the
// call until the dialog has painted. Links only Qt.
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include "probe.h"

int main(int argc, char** argv) {
    probe::ProbeApplication app(argc, argv);
    probe::substituteFonts();
    QMainWindow w;
    w.resize(10980 / 15, 7710 / 15);
    long long opened = 0;
    QPrintDialog* dialog = nullptr;
    app.onPainted([&](QWidget* window, long long ns) {
        if (!dialog || window != dialog || !opened) return;
        probe::out("dialog_ms", probe::msBetween(opened, ns));
        opened = 0;
        QTimer::singleShot(0, dialog, &QDialog::reject);
    });
    probe::reportFirstPaint(&w, [&] {
        // The engineer looks at the window a moment before asking to print.
        QTimer::singleShot(300, [&] {
            opened = probe::monoNs();
            QPrinter printer(QPrinter::HighResolution);
            QPrintDialog d(&printer, &w);
            dialog = &d;
            d.exec();
            dialog = nullptr;
            QCoreApplication::exit(0);
        });
    });
    w.show();
    return app.exec();
}
