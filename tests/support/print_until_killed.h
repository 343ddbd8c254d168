#pragma once
// The other program of a test that kills a print partway: the test program
// itself, started again to print to the PDF it is given, say how much of the
// file is written once its pages are on their way, and go on until killed;
// or to print it whole and end as if killed at a given step of its file.
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QThread>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "common/textfile.h"
#include "shell/printer_surface.h"

inline constexpr char kPrintUntilKilledVariable[] = "VARDENEL_PRINT_UNTIL_KILLED";

// "<k> <named 0 or 1> <pdf>": ends at the k-th step of the file's writing
// (the write seam's steps, from the first), as a kill does: no code of the
// program runs after it. Named: the PDF written under a name beside it.
inline constexpr char kPrintKilledAtStepVariable[] = "VARDENEL_PRINT_KILLED_AT_STEP";
// The status of a print so ended.
inline constexpr int kKilledAtStepStatus = 37;

// What an earlier print left at the PDF's name, for a print over it.
inline constexpr char kEarlierPdf[] = "%PDF-1.4 the sheets printed before\n%%EOF\n";

// A write seam's hook: the file written under a name beside it, as where
// the folder's file system has no unnamed file.
inline bool NoUnnamedFile(const QString&, WriteStep step, int) {
    if (step != WriteStep::Unnamed) return true;
    errno = EOPNOTSUPP;
    return false;
}

// Twenty pages of forty lines: long enough that the file is partly written
// while its pages are on their way.
inline void PrintLongJob(PrinterSurface& s) {
    for (int page = 0; page < 20; ++page) {
        if (page) s.NewPage();
        for (int line = 0; line < 40; ++line)
            s.PrintText(QStringLiteral("§1.母屋の設計 %1-%2").arg(page).arg(line));
    }
}

inline std::unique_ptr<QPrinter> PdfPrinterFor(const QString& pdf) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 15, 10, 15),
                                       QPageLayout::Millimeter));
    return printer;
}

inline std::optional<int> PrintKilledAtStep() {
    const QString asked = qEnvironmentVariable(kPrintKilledAtStepVariable);
    if (asked.isEmpty()) return std::nullopt;
    const int at = asked.section(QLatin1Char(' '), 0, 0).toInt();
    const bool named = asked.section(QLatin1Char(' '), 1, 1) == QLatin1String("1");
    const QString pdf = asked.section(QLatin1Char(' '), 2);
    int steps = 0;
    SetWriteFaultHook([&steps, at, named](const QString& path, WriteStep step, int index) {
        if (++steps == at) {
            std::fflush(stdout);
            std::_Exit(kKilledAtStepStatus);
        }
        return !named || NoUnnamedFile(path, step, index);
    });
    {
        PrinterSurface s(PdfPrinterFor(pdf));
        for (int page = 0; page < 2; ++page) {
            if (page) s.NewPage();
            s.PrintText(QStringLiteral("§1.母屋の設計 %1").arg(page));
        }
        if (s.ok()) s.EndDoc();
        std::printf("%s after %d steps\n", s.ok() ? "printed" : "refused", steps);
    }
    SetWriteFaultHook(nullptr);
    return 0;
}

// Set: the PDF written under a name beside it. Told: the print waits for a
// line on its input instead of a kill, then ends its job and says how it
// went ("printed yes", or "printed no" and why).
inline constexpr char kPrintUntilKilledNamedVariable[] = "VARDENEL_PRINT_UNTIL_KILLED_NAMED";
inline constexpr char kPrintUntilToldVariable[] = "VARDENEL_PRINT_UNTIL_TOLD";
// Set besides told: once told to end, the print waits again as its PDF is
// about to take the earlier one's place (the earlier one has its second
// name then), says "renaming", and goes on when told again.
inline constexpr char kPrintHeldAtRenameVariable[] = "VARDENEL_PRINT_HELD_AT_RENAME";

inline std::optional<int> PrintUntilKilled() {
    const QString pdf = qEnvironmentVariable(kPrintUntilKilledVariable);
    if (pdf.isEmpty()) return std::nullopt;
    const bool named = qEnvironmentVariableIsSet(kPrintUntilKilledNamedVariable);
    const bool heldAtRename = qEnvironmentVariableIsSet(kPrintHeldAtRenameVariable);
    SetWriteFaultHook([named, heldAtRename](const QString& path, WriteStep step, int index) {
        if (heldAtRename && step == WriteStep::Rename) {
            std::puts("renaming");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin)) std::_Exit(1);
        }
        return !named || NoUnnamedFile(path, step, index);
    });
    PrinterSurface s(PdfPrinterFor(pdf));
    if (!s.ok()) {
        std::puts("refused");
        return 1;
    }
    PrintLongJob(s);
    // The pages done so far lie in the file the printer writes.
    const QFileInfo file(s.printer()->outputFileName());
    const long written = file.exists() ? long(file.size()) : -1;
    std::printf("printing %ld\n", written);
    std::fflush(stdout);
    if (!qEnvironmentVariableIsSet(kPrintUntilToldVariable))
        for (;;) QThread::sleep(60);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin)) return 1;
    s.EndDoc();
    const QByteArray said = s.ok() ? QByteArray("printed yes\n") : "printed no\n" + s.failure().toUtf8() + '\n';
    std::fwrite(said.constData(), 1, size_t(said.size()), stdout);
    std::fflush(stdout);
    return 0;
}
