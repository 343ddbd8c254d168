#pragma once
// Shared by the catalogue tests: reading a row and turning a list text into
// the name the sheets print, as the section lists lay them out.
#include <QString>
#include <QStringList>

#include "catalogue/catalogue.h"

inline QString Text(const char16_t* s) { return QString::fromUtf16(s); }

inline double Value(SectionFamily family, const SectionRow& row, SectionField field) {
    return RowValue(family, row, field).value();
}

inline bool IsStructural(SectionFamily family) {
    return static_cast<int>(family) <= static_cast<int>(SectionFamily::k2);
}

// List text -> stored name: H-sections drop their series character; filler
// spaces (ASCII and U+3000) go; digits become full-width; "." stays.
inline QString StoredNameOf(SectionFamily family, const QString& listText) {
    if (!IsStructural(family)) return listText;
    QString out;
    for (int n = (family == SectionFamily::h ? 1 : 0); n < listText.size(); ++n) {
        const QChar c = listText[n];
        if (c == u' ' || c == QChar(0x3000)) continue;
        if (c >= u'0' && c <= u'9')
            out += QChar(0xFF10 + (c.unicode() - u'0'));
        else
            out += c;
    }
    return out;
}

// The millimetre figures of a structural designation: what follows "－",
// split at "×", fillers trimmed.
inline QList<double> DesignationOf(const QString& listText) {
    QList<double> out;
    const QString dims = listText.mid(listText.indexOf(QChar(0xFF0D)) + 1);
    for (QString part : dims.split(QChar(0x00D7))) {
        part.remove(u' ').remove(QChar(0x3000));
        bool ok = false;
        out << part.toDouble(&ok);
        if (!ok) out.back() = -1;
    }
    return out;
}
