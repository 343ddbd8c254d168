#include "common/watched_calls.h"

// The Windows build calls no fsync, rename or write of the C library to put
// a file in place: nothing here watches or cuts them.
QStringList g_synced;
bool g_watchSyncs = false;
QStringList g_calls;
std::function<bool(const QString&)> g_cutWriteInto;
DiskFault g_full;
const bool kCallsWatched = false;
