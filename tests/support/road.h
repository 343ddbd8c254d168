#pragma once
// Helpers of the end-to-end tests of the items: how much a preview page
// shows, printing through the real printer surface into a PDF file, and
// reading that text back.
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "common/drawing_surface.h"
#include "shell/printer_surface.h"

// What the printer dialog gives: a printer writing the PDF file.
inline std::function<std::unique_ptr<DrawingSurface>()> PdfPrinter(const QString& path) {
    return [path] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return std::unique_ptr<DrawingSurface>(new PrinterSurface(std::move(printer)));
    };
}

// The PDF's text in its page layout (pages end in form feeds); nothing when
// pdftotext is not installed.
inline std::optional<QString> PdfText(const QString& path) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) return std::nullopt;
    QProcess proc;
    proc.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!proc.waitForFinished(20000)) return QString();
    return QString::fromUtf8(proc.readAllStandardOutput());
}

// Dark pixels of a page, counted on every second row and column.
inline int DarkPixels(const QImage& page) {
    int ink = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) ink += page.pixelColor(x, y).lightness() < 128;
    return ink;
}
