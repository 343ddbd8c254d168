#pragma once
// A print onto a real small disk: the test program itself, started again in
// a mount space of its own with a small memory file system mounted over a
// folder of the test's scratch folder, puts an earlier PDF there, prints
// twenty pages over it and says what the job and the folder show. The file
// system goes with that process; the machine's mounts never change.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "common/printed_file.h"
#include "common/textfile.h"
#include "shell/printer_surface.h"

inline constexpr char kSmallDiskVariable[] = "VARDENEL_PRINT_ON_SMALL_DISK";
inline constexpr char kSmallDiskNamedVariable[] = "VARDENEL_SMALL_DISK_NAMED_FILE";
inline constexpr char kSmallDiskEarlier[] = "%PDF-1.4 the sheets printed before\n%%EOF\n";

// The started program's part; nullopt where it was not started for it.
inline std::optional<int> PrintOnSmallDisk() {
    const QString folder = qEnvironmentVariable(kSmallDiskVariable);
    if (folder.isEmpty()) return std::nullopt;
    const QString pdf = QDir(folder).filePath(QStringLiteral("sheet.pdf"));
    {
        QFile earlier(pdf);
        if (!earlier.open(QIODevice::WriteOnly) || earlier.write(kSmallDiskEarlier) < 0) return 1;
    }
    // The file systems without an unnamed file take the named one beside.
    if (qEnvironmentVariableIsSet(kSmallDiskNamedVariable))
        SetWriteFaultHook([](const QString&, WriteStep step, int) {
            if (step != WriteStep::Unnamed) return true;
            errno = EOPNOTSUPP;
            return false;
        });
    bool printed = false;
    QString why;
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(10, 15, 10, 15), QPageLayout::Millimeter));
        PrinterSurface s(std::move(printer));
        for (int page = 0; page < 20; ++page) {
            if (page) s.NewPage();
            for (int line = 0; line < 40; ++line) s.PrintText(QStringLiteral("§1.母屋の設計 %1-%2").arg(page).arg(line));
        }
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
                            QByteArray(bytes == kSmallDiskEarlier ? "kept" : "gone") + "\nwhole " +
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
    constexpr int kNotMounted = 77;
    SmallDiskPrint out;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSmallDiskVariable), folder);
    if (namedFile) env.insert(QString::fromLatin1(kSmallDiskNamedVariable), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    // In the started process alone, before it runs the program.
    p.setChildProcessModifier([at = QFile::encodeName(folder).toStdString(), options = options.toStdString()] {
        const char* step = "unshare";
        bool done = ::unshare(CLONE_NEWNS) == 0;
        if (done) {
            step = "mount --make-rprivate /";
            done = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }
        if (done) {
            step = "mount -t tmpfs";
            done = ::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        }
        if (done) return;
        const std::string why = std::string(step) + ": " + std::strerror(errno);
        if (::write(STDERR_FILENO, why.data(), why.size()) < 0) {
        }
        ::_exit(kNotMounted);
    });
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForStarted(10000) || !p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished(10000);
        out.why = QStringLiteral("the printing program did not end");
        return out;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == kNotMounted) {
        out.unmounted = QString::fromLocal8Bit(p.readAllStandardError());
        return out;
    }
    const QString said = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype blank = said.indexOf(QStringLiteral("\n\n"));
    const QStringList lines = said.left(blank).split(QLatin1Char('\n'));
    if (blank < 0 || lines.size() != 4) {
        out.why = QStringLiteral("the printing program said: ") + said + QString::fromLocal8Bit(p.readAllStandardError());
        return out;
    }
    out.printed = lines[0] == QStringLiteral("printed yes");
    out.earlierKept = lines[1] == QStringLiteral("earlier kept");
    out.whole = lines[2] == QStringLiteral("whole yes");
    out.entries = lines[3].mid(8).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    out.why = said.mid(blank + 2);
    return out;
}
