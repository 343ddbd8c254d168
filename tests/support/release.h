#pragma once
// The release the top entry of the package's change log names
// (packaging/changelog), read from the source as dpkg reads it, so that what
// the program says of itself is checked against the one place the release
// is kept. Empty where that entry names none.
#include <QFile>
#include <QRegularExpression>
#include <QString>

inline QString ChangeLogRelease() {
    QFile f(QStringLiteral(VARDENEL_TEST_CHANGELOG));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^vardenel \\(([^()\\s]+)\\) ")).match(QString::fromUtf8(f.readLine()));
    return m.hasMatch() ? m.captured(1) : QString();
}
