#pragma once
// What tests through the real windows share: typing as the engineer types
// (Japanese arrives from the input method as one commit), the ink on a
// preview page, and printers that keep their lines or write a PDF.
#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "common/recording_surface.h"
#include "shell/printer_surface.h"

inline void TypeText(QWidget* box, const QString& text) {
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(box, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// Dark pixels on every other row and column.
inline int InkOf(const QImage& page) {
    int ink = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y).lightness() < 128;
    return ink;
}

using PrinterFactory = std::function<std::unique_ptr<DrawingSurface>()>;

// A recording printer whose transcript lines land in *out when the job ends.
inline PrinterFactory KeepPrintedLines(QStringList* out) {
    return [out] {
        struct Keep : RecordingSurface {
            QStringList* out;
            explicit Keep(QStringList* o) : out(o) {}
            ~Keep() override { *out = lines(); }
        };
        return std::make_unique<Keep>(out);
    };
}

inline PrinterFactory PrintToPdf(const QString& path) {
    return [path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return std::make_unique<PrinterSurface>(std::move(printer));
    };
}

// The text of a PDF by pdftotext; nullopt when the tool is not installed.
inline std::optional<QString> PdfText(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess proc;
    proc.start(tool, {pdf, QStringLiteral("-")});
    if (!proc.waitForFinished(20000)) return QString();
    return QString::fromUtf8(proc.readAllStandardOutput());
}
