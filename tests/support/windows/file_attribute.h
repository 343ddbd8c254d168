#pragma once
// Linux's attributes (chattr: immutable, append-only) have no like on
// Windows, whose read-only attribute does not close a folder: no attribute
// is taken, and the tests that need one are skipped.
#include <QString>

#include "system_calls.h"

inline bool SetFileAttribute(const QString&, int, bool) { return false; }
