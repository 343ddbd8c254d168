/*
 * Gives one test a scratch folder with a DataFile folder inside, and makes it the program's folder
 * and current folder through State(). When VARDENEL_KEEP_DATA is set, the destructor copies the
 * files the test wrote to that folder before dir_ removes the whole tree.
 */
#include "temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/state.h"

TempRoot::TempRoot() {
    QDir(dir_.path()).mkdir(QStringLiteral("DataFile"));
    State().ProgramFolder = dir_.path();
    State().CurrentFolder = dir_.path();
}

// VARDENEL_KEEP_DATA=DIR keeps the files a test wrote (job files and item
// files, prefixed with the folder's name), e.g. to seed the fuzz targets.
TempRoot::~TempRoot() {
    const QString keep = qEnvironmentVariable("VARDENEL_KEEP_DATA");
    if (keep.isEmpty()) return;
    QDir().mkpath(keep);
    const QString tag = QFileInfo(dir_.path()).fileName();
    // Only the root and DataFile are copied, not deeper folders. QFile::copy does not overwrite,
    // so of two files with the same name, the root's is kept.
    for (const QString& sub : {QStringLiteral("."), QStringLiteral("DataFile")}) {
        QDir d(QDir(dir_.path()).filePath(sub));
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files))
            QFile::copy(fi.filePath(), QDir(keep).filePath(tag + QLatin1Char('-') + fi.fileName()));
    }
}

QString TempRoot::dataFile() const { return QDir(dir_.path()).filePath(QStringLiteral("DataFile")); }

QString TempRoot::file(const QString& rel) const { return QDir(dir_.path()).filePath(rel); }

QByteArray TempRoot::bytes(const QString& rel) const {
    QFile f(file(rel));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void TempRoot::write(const QString& rel, const QByteArray& b) const {
    QFile f(file(rel));
    if (f.open(QIODevice::WriteOnly)) f.write(b);
}

bool TempRoot::exists(const QString& rel) const { return QFile::exists(file(rel)); }
