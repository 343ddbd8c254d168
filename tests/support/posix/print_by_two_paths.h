#pragma once
// Two prints into one folder, each reaching it by a path of its own: the
// folder itself, and an overlay mount over it, a stacked file system whose
// files are other files to the system (a lock taken through one path is
// not seen through the other), as a bind mount by FUSE (bindfs) is too. The
// test program itself, started again in a mount space of its own with the
// overlay mounted in the test's scratch folder, starts a print through one
// path that goes on writing, prints another through the other path
// meanwhile, then lets the first end, and says how both went and what the
// folder holds. The mount goes with that process; the machine's never change.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>

#include "common/textfile.h"
#include "mount_space.h"
#include "shell/printer_surface.h"
#include "support/print_until_killed.h"

// "<scratch folder> <the first print's path: real or over> <writing or
// renaming>": the first print still writing, or putting its PDF in place
// over an earlier one, while the other prints.
inline constexpr char kTwoPathsVariable[] = "VARDENEL_PRINT_BY_TWO_PATHS";

// The started program's part; nullopt where it was not started for it.
inline std::optional<int> PrintByTwoPaths() {
    const QString asked = qEnvironmentVariable(kTwoPathsVariable);
    if (asked.isEmpty()) return std::nullopt;
    const QDir scratch(asked.section(QLatin1Char(' '), 0, -3));
    const QString firstOn = asked.section(QLatin1Char(' '), -2, -2);
    const bool renaming = asked.section(QLatin1Char(' '), -1) == QLatin1String("renaming");
    const auto entries = [&scratch] {
        return QDir(scratch.filePath(QStringLiteral("real")))
                   .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)
                   .join(' ')
                   .toUtf8() +
               '\n';
    };
    if (renaming) {
        QFile earlier(scratch.filePath(QStringLiteral("real/first.pdf")));
        if (!earlier.open(QIODevice::WriteOnly) || earlier.write(kEarlierPdf) < 0) return 1;
    }
    const QString secondOn = firstOn == QLatin1String("real") ? QStringLiteral("over") : QStringLiteral("real");
    // Both written under a name beside the PDF, as where the folder's file
    // system has no unnamed file (a FUSE mount, a network share).
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QString::fromLatin1(kTwoPathsVariable));
    env.insert(QString::fromLatin1(kPrintUntilKilledVariable), scratch.filePath(firstOn + QStringLiteral("/first.pdf")));
    env.insert(QString::fromLatin1(kPrintUntilKilledNamedVariable), QStringLiteral("1"));
    env.insert(QString::fromLatin1(kPrintUntilToldVariable), QStringLiteral("1"));
    if (renaming) env.insert(QString::fromLatin1(kPrintHeldAtRenameVariable), QStringLiteral("1"));
    first.setProcessEnvironment(env);
    first.start(QCoreApplication::applicationFilePath(), {});
    const auto line = [&first] {
        QByteArray said;
        while (!said.contains('\n') && (first.canReadLine() || first.waitForReadyRead(30000)))
            said += first.readLine();
        return said;
    };
    QByteArray report = "first " + line();
    if (renaming) {
        first.write("end\n");
        report += "first " + line();
    }
    report += "before " + entries();
    SetWriteFaultHook(NoUnnamedFile);
    {
        PrinterSurface s(PdfPrinterFor(scratch.filePath(secondOn + QStringLiteral("/second.pdf"))));
        s.PrintText(QStringLiteral("§1.母屋の設計"));
        if (s.ok()) s.EndDoc();
        report += s.ok() ? QByteArray("second printed yes\n") : "second printed no\n" + s.failure().toUtf8() + '\n';
    }
    report += "while " + entries();
    first.write("end\n");
    first.closeWriteChannel();
    first.waitForFinished(60000);
    report += "first " + first.readAllStandardOutput();
    report += "entries " + entries();
    std::fwrite(report.constData(), 1, size_t(report.size()), stdout);
    std::fflush(stdout);
    return 0;
}

struct TwoPathsPrint {
    QString unmounted;  // why the overlay could not be mounted; empty: it was
    QString said;       // how both prints went, and the folder's entries
};

// The two prints in scratch (its folders real, over, lower and work made
// here), the first through the path named (real or over), at the stage
// named (writing or renaming).
inline TwoPathsPrint PrintByTwoPathsIn(const QString& scratch, const char* firstOn, const char* stage) {
    TwoPathsPrint out;
    const QDir dir(scratch);
    for (const char* f : {"real", "over", "lower", "work"}) dir.mkpath(QString::fromLatin1(f));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kTwoPathsVariable),
               QStringLiteral("%1 %2 %3").arg(scratch, QString::fromLatin1(firstOn), QString::fromLatin1(stage)));
    const auto at = [&dir](const char* f) { return QFile::encodeName(dir.filePath(QString::fromLatin1(f))).toStdString(); };
    const MountSpaceRun run =
        RunInMountSpace(env, "overlay", dir.filePath(QStringLiteral("over")),
                        "lowerdir=" + at("lower") + ",upperdir=" + at("real") + ",workdir=" + at("work"), 120000);
    if (!run.unmounted.isEmpty()) {
        out.unmounted = run.unmounted;
        return out;
    }
    out.said = run.ended ? QString::fromUtf8(run.said) : QStringLiteral("the printing program did not end");
    return out;
}
