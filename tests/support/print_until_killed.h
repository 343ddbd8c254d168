#pragma once
// The other program of a test that kills a print partway: the test program
// itself, started again to print to the PDF it is given, say how much of the
// file is written once its pages are on their way, and go on until killed.
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QThread>
#include <QtGlobal>

#include <cstdio>
#include <memory>
#include <optional>

#include "shell/printer_surface.h"

inline constexpr char kPrintUntilKilledVariable[] = "VARDENEL_PRINT_UNTIL_KILLED";

inline std::optional<int> PrintUntilKilled() {
    const QString pdf = qEnvironmentVariable(kPrintUntilKilledVariable);
    if (pdf.isEmpty()) return std::nullopt;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 15, 10, 15),
                                       QPageLayout::Millimeter));
    PrinterSurface s(std::move(printer));
    if (!s.ok()) {
        std::puts("refused");
        return 1;
    }
    for (int page = 0; page < 20; ++page) {
        if (page) s.NewPage();
        for (int line = 0; line < 40; ++line)
            s.PrintText(QStringLiteral("§1.母屋の設計 %1-%2").arg(page).arg(line));
    }
    // The pages done so far lie in the file the printer writes.
    const QFileInfo file(s.printer()->outputFileName());
    const long written = file.exists() ? long(file.size()) : -1;
    std::printf("printing %ld\n", written);
    std::fflush(stdout);
    for (;;) QThread::sleep(60);
}
