#pragma once
// Another copy of the program holding a job's lock, in a process of its own:
// the test program itself, started again to do only that (see
// RunTestProgram), until it is killed, told to leave or its input ends.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "support/patience.h"

inline constexpr char kHoldLockVariable[] = "VARDENEL_HOLD_LOCK";

class OtherProgram {
public:
    // wait: until it holds the lock or has been refused (else see settle()).
    explicit OtherProgram(const QString& jobFile, bool wait = true) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kHoldLockVariable), jobFile);
        p_.setProcessEnvironment(env);
        p_.start(QCoreApplication::applicationFilePath(), {});
        if (wait) settle();
    }
    ~OtherProgram() { kill(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    // Waits until it holds the lock or has been refused; whether it holds it.
    bool settle() {
        if (!p_.waitForStarted(kPatienceMs)) return false;
        while (!said_.contains("locked") && !said_.contains("refused") && p_.waitForReadyRead(kPatienceMs))
            said_ += p_.readAllStandardOutput();
        locked_ = said_.contains("locked") && p_.state() == QProcess::Running;
        return locked_;
    }
    bool locked() const { return locked_; }
    qint64 pid() const { return p_.processId(); }
    // Leaves the job, as its window would, and lives on.
    bool leave() {
        p_.write("leave\n");
        while (!said_.contains("left") && p_.waitForReadyRead(kPatienceMs)) said_ += p_.readAllStandardOutput();
        return said_.contains("left");
    }
    // Ends at once (SIGKILL), leaving its lock file behind as a crash would.
    void kill() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.kill();
        p_.waitForFinished(kPatienceMs);
    }

private:
    QProcess p_;
    QByteArray said_;
    bool locked_ = false;
};
