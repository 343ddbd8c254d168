#pragma once
// A path as a message or a window shows it: in the system's own form, with
// backslashes on Windows (Qt keeps "/" inside), as it stands elsewhere.
// Every text that names a file or folder passes its path through here.
#include <QDir>
#include <QString>

inline QString ShownPath(const QString& path) { return QDir::toNativeSeparators(path); }
