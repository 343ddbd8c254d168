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

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include "common/textfile.h"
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
        if (!earlier.open(QIODevice::WriteOnly) || earlier.write("%PDF-1.4 the sheets printed before\n%%EOF\n") < 0)
            return 1;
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
    SetWriteFaultHook([](const QString&, WriteStep step, int) {
        if (step != WriteStep::Unnamed) return true;
        errno = EOPNOTSUPP;
        return false;
    });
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
    constexpr int kNotMounted = 77;
    TwoPathsPrint out;
    const QDir dir(scratch);
    for (const char* f : {"real", "over", "lower", "work"}) dir.mkpath(QString::fromLatin1(f));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kTwoPathsVariable),
               QStringLiteral("%1 %2 %3").arg(scratch, QString::fromLatin1(firstOn), QString::fromLatin1(stage)));
    p.setProcessEnvironment(env);
    const auto at = [&dir](const char* f) { return QFile::encodeName(dir.filePath(QString::fromLatin1(f))).toStdString(); };
    p.setChildProcessModifier([over = at("over"), options = "lowerdir=" + at("lower") + ",upperdir=" + at("real") +
                                                             ",workdir=" + at("work")] {
        const char* step = "unshare";
        bool done = ::unshare(CLONE_NEWNS) == 0;
        if (done) {
            step = "mount --make-rprivate /";
            done = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }
        if (done) {
            step = "mount -t overlay";
            done = ::mount("overlay", over.c_str(), "overlay", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        }
        if (done) return;
        const std::string why = std::string(step) + ": " + std::strerror(errno);
        if (::write(STDERR_FILENO, why.data(), why.size()) < 0) {
        }
        ::_exit(kNotMounted);
    });
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(10000);
        out.said = QStringLiteral("the printing program did not end");
        return out;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == kNotMounted) {
        out.unmounted = QString::fromLocal8Bit(p.readAllStandardError());
        return out;
    }
    out.said = QString::fromUtf8(p.readAllStandardOutput());
    return out;
}
