#pragma once
// Linux's attributes (chattr: immutable, append-only) have no like on
// Windows, whose read-only attribute does not close a folder: no attribute
// is taken, and the tests that need one are skipped.
#include <QString>

#include "system_calls.h"

inline bool SetFileAttribute(const QString&, int, bool) { return false; }

// Gives the file, or takes away, the attribute that refuses its removal
// whoever asks: here the read-only one (attrib +r), as Linux's immutable one
// does there. False where it cannot be set.
bool SetRemovalRefused(const QString& path, bool on);
