#pragma once
// Reading and writing a test's own scratch files as they are on disk.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "common/journal.h"
#include "common/textfile.h"
#include "support/scratch_bytes.h"


// A job's folder one down in the test's own scratch folder, so that names
// outside it are still the test's: the job file, its purlin item file and
// the journal of a command over both.
struct ScratchJobFolder {
    // The files of the folder and of DataFile below it, by those names.
    QStringList files(QDir::Filters filters = QDir::Files | QDir::Hidden) const {
        QStringList all;
        for (const QString& sub : {QStringLiteral("."), QStringLiteral("DataFile")})
            for (const QString& n : QDir(QDir(folder).filePath(sub)).entryList(filters))
                all << sub + QLatin1Char('/') + n;
        return all;
    }
    QTemporaryDir root;
    QString folder = QDir(root.path()).filePath(QStringLiteral("data"));
    QString job = QDir(folder).filePath(QStringLiteral("J"));
    QString item = QDir(folder).filePath(QStringLiteral("DataFile/J_Moya.text"));
    QString journal = job + QStringLiteral(".commit");
    QStringList targets{job, item};
    // A store (or delete) of both files cut as a crash would cut it once
    // both took their names, before the journal went: nothing undone yet.
    void cutStoreOnceBothFilesTookTheirNames(CommitKind kind = CommitKind::Store) const {
        SetWriteFaultHook([this](const QString& path, WriteStep step, int) {
            if (path == journal && step == WriteStep::Finish) throw 1;
            return true;
        });
        EXPECT_THROW(CommitFiles(journal, {{item, false, {"new"}}, {job, false, {"job2"}}}, kind), int);
        SetWriteFaultHook(nullptr);
    }
};
