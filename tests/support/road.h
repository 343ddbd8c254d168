#pragma once
// What the end-to-end tests through the real windows share: typing as a user
// does, the ink on a preview page, a printer that writes a PDF, and the text
// of that PDF.
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "common/recording_surface.h"
#include "items/framework/controls.h"
#include "shell/printer_surface.h"

namespace road {

// Types into the focused box; Japanese text arrives from the input method as
// one commit.
inline void TypeText(QWidget* box, const QString& text) {
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(box, text);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    }
}

// Clicks into the box, then types.
inline void TypeInto(TextBox* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    TypeText(box, text);
}

// Dark pixels of a page, every second row and column.
inline int Ink(const QImage& page) {
    int ink = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y).lightness() < 128;
    return ink;
}

// How far down a page the ink reaches, as a fraction of its height.
inline double InkDepth(const QImage& page) {
    for (int y = page.height() - 1; y >= 0; --y)
        for (int x = 0; x < page.width(); x += 2)
            if (page.pixelColor(x, y).lightness() < 128) return double(y) / page.height();
    return 0;
}

// The printer dialog's answer: a print job into a PDF file.
inline std::function<std::unique_ptr<DrawingSurface>()> PdfPrinter(const QString& pdf) {
    return [pdf]() -> std::unique_ptr<DrawingSurface> {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return std::make_unique<PrinterSurface>(std::move(printer));
    };
}

// The printer dialog's answer: a recording print job whose transcript lines
// land in *out when the job is released.
inline std::function<std::unique_ptr<DrawingSurface>()> RecordingPrinter(QStringList* out) {
    return [out]() -> std::unique_ptr<DrawingSurface> {
        struct Keep : RecordingSurface {
            QStringList* out;
            explicit Keep(QStringList* o) : out(o) {}
            ~Keep() override { *out = lines(); }
        };
        return std::make_unique<Keep>(out);
    };
}

// The text of a PDF (pages separated by form feeds), in its page layout when
// asked; nothing without pdftotext.
inline std::optional<QString> PdfText(const QString& pdf, bool layout = false) {
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    if (pdftotext.isEmpty()) return std::nullopt;
    QProcess proc;
    QStringList args{pdf, "-"};
    if (layout) args.prepend("-layout");
    proc.start(pdftotext, args);
    if (!proc.waitForFinished(20000)) return QString();
    return QString::fromUtf8(proc.readAllStandardOutput());
}

}  // namespace road
