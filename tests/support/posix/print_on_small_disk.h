#pragma once
// A print onto a real small disk: the test program itself, started again in
// a mount space of its own with a small memory file system mounted over a
// folder of the test's scratch folder, puts an earlier PDF there, prints
// twenty pages over it and says what the job and the folder show. The file
// system goes with that process; the machine's mounts never change.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "common/printed_file.h"
#include "common/textfile.h"
#include "mount_space.h"
#include "shell/printer_surface.h"
#include "support/print_until_killed.h"

inline constexpr char kSmallDiskVariable[] = "VARDENEL_PRINT_ON_SMALL_DISK";

// The started program's part; nullopt where it was not started for it.
inline std::optional<int> PrintOnSmallDisk() {
    const QString folder = qEnvironmentVariable(kSmallDiskVariable);
    if (folder.isEmpty()) return std::nullopt;
    const QString pdf = QDir(folder).filePath(QStringLiteral("sheet.pdf"));
    {
        QFile earlier(pdf);
        if (!earlier.open(QIODevice::WriteOnly) || earlier.write(kEarlierPdf) < 0) return 1;
    }
    // The file systems without an unnamed file take the named one beside.
    if (qEnvironmentVariableIsSet(kPrintUntilKilledNamedVariable)) SetWriteFaultHook(NoUnnamedFile);
    bool printed = false;
    QString why;
    {
        PrinterSurface s(PdfPrinterFor(pdf));
        PrintLongJob(s);
        if (s.ok()) s.EndDoc();
        if (!s.ok()) s.Abort();
        printed = s.ok();
        why = s.failure();
    }
    QFile after(pdf);
    const QByteArray bytes = after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray();
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    const QByteArray said = "printed " + QByteArray(printed ? "yes" : "no") + "\nearlier " +
                            QByteArray(bytes == kEarlierPdf ? "kept" : "gone") + "\nwhole " +
                            QByteArray(IsWholePdf(bytes) ? "yes" : "no") + "\nentries " + entries.join(' ').toUtf8() +
                            "\n\n" + why.toUtf8();
    std::fwrite(said.constData(), 1, size_t(said.size()), stdout);
    std::fflush(stdout);
    return 0;
}

struct SmallDiskPrint {
    QString unmounted;  // why no file system could be mounted; empty: it was
    bool printed = false;
    bool earlierKept = false;
    bool whole = false;
    QStringList entries;  // of the small disk, after the job
    QString why;          // the job's failure
};

// Prints onto a memory file system of the options given (tmpfs's: size=,
// nr_inodes=) mounted over folder, for that print alone.
inline SmallDiskPrint PrintOnSmallDiskOf(const QString& folder, const QByteArray& options, bool namedFile) {
    SmallDiskPrint out;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSmallDiskVariable), folder);
    if (namedFile) env.insert(QString::fromLatin1(kPrintUntilKilledNamedVariable), QStringLiteral("1"));
    const MountSpaceRun run = RunInMountSpace(env, "tmpfs", folder, options.toStdString(), 60000);
    if (!run.unmounted.isEmpty()) {
        out.unmounted = run.unmounted;
        return out;
    }
    if (!run.ended) {
        out.why = QStringLiteral("the printing program did not end");
        return out;
    }
    const QString said = QString::fromUtf8(run.said);
    const qsizetype blank = said.indexOf(QStringLiteral("\n\n"));
    const QStringList lines = said.left(blank).split(QLatin1Char('\n'));
    if (blank < 0 || lines.size() != 4) {
        out.why = QStringLiteral("the printing program said: ") + said + QString::fromLocal8Bit(run.errors);
        return out;
    }
    out.printed = lines[0] == QStringLiteral("printed yes");
    out.earlierKept = lines[1] == QStringLiteral("earlier kept");
    out.whole = lines[2] == QStringLiteral("whole yes");
    out.entries = lines[3].mid(8).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    out.why = said.mid(blank + 2);
    return out;
}
