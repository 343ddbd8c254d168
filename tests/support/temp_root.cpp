#include "temp_root.h"

#include <QDir>
#include <QFile>

#include "common/state.h"

TempRoot::TempRoot() {
    QDir(dir_.path()).mkdir(QStringLiteral("DataFile"));
    State().ProgramFolder = dir_.path();
    State().CurrentFolder = dir_.path();
}

TempRoot::~TempRoot() = default;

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
