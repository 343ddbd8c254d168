/*
 * Maps the three font names the sheets use to IPA fonts through Qt's substitution table, and
 * builds fonts from a family and a point size.
 */
#include "common/fonts.h"

#include <QStringList>

void InstallFontSubstitutions() {
    QFont::insertSubstitutions(QString::fromUtf8(kMincho), QStringList() << "IPAMincho");
    QFont::insertSubstitutions(QString::fromUtf8(kGothic), QStringList() << "IPAGothic");
    QFont::insertSubstitutions(QString::fromUtf8(kPGothic), QStringList() << "IPAPGothic");
}

QFont NamedFont(const QString& family, double points) {
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}
