#pragma once
// The test program itself started again in a mount space of its own, with a
// file system mounted over a folder of the test's scratch folder for that
// process alone: the mount goes with it; the machine's mounts never change.
// Linux's alone, for the headers of this folder that print onto such a
// mount; Windows mounts none for a test.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <cerrno>
#include <cstring>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

struct MountSpaceRun {
    QString unmounted;   // why the file system could not be mounted; empty: it was
    bool ended = false;  // within the time given, where it was mounted
    QByteArray said;     // its standard output
    QByteArray errors;   // its standard error
};

// Runs the test program with env, a file system of the type given (overlay,
// tmpfs: the type names its source too) mounted over folder with the
// options given, and waits until it ends, at most waitMs.
inline MountSpaceRun RunInMountSpace(const QProcessEnvironment& env, const char* type, const QString& folder,
                                     const std::string& options, int waitMs) {
    constexpr int kNotMounted = 77;
    MountSpaceRun out;
    QProcess p;
    p.setProcessEnvironment(env);
    // In the started process alone, before it runs the program.
    p.setChildProcessModifier([type = std::string(type), mountStep = "mount -t " + std::string(type),
                               at = QFile::encodeName(folder).toStdString(), options] {
        const char* step = "unshare";
        bool done = ::unshare(CLONE_NEWNS) == 0;
        if (done) {
            step = "mount --make-rprivate /";
            done = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }
        if (done) {
            step = mountStep.c_str();
            done = ::mount(type.c_str(), at.c_str(), type.c_str(), MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        }
        if (done) return;
        const std::string why = std::string(step) + ": " + std::strerror(errno);
        if (::write(STDERR_FILENO, why.data(), why.size()) < 0) {
        }
        ::_exit(kNotMounted);
    });
    p.start(QCoreApplication::applicationFilePath(), {});
    if (!p.waitForStarted(10000) || !p.waitForFinished(waitMs)) {
        p.kill();
        p.waitForFinished(10000);
        return out;
    }
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == kNotMounted) {
        out.unmounted = QString::fromLocal8Bit(p.readAllStandardError());
        return out;
    }
    out.ended = true;
    out.said = p.readAllStandardOutput();
    out.errors = p.readAllStandardError();
    return out;
}
