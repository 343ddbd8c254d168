#pragma once
// A fresh program folder (with DataFile below it) for one test, made the
// program's data root; removed afterwards.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    QString path() const { return dir_.path(); }
    QString dataFile() const;
    QString file(const QString& rel) const;
    QByteArray bytes(const QString& rel) const;
    void write(const QString& rel, const QByteArray& bytes) const;
    bool exists(const QString& rel) const;

private:
    QTemporaryDir dir_;
};
