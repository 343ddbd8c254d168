#pragma once
// The C library's calls of this program that the commit's tests watch
// (fsync, rename, unlink, write), and the faults put into them: on Linux the
// calls themselves, taken over by this test program (posix/watched_calls.cpp);
// the Windows build makes other calls, so there nothing is watched
// (kCallsWatched is false) and the tests that watch are skipped.
#include <QString>
#include <QStringList>

#include <functional>

// Every fsync this program makes, by the name of what was synced.
extern QStringList g_synced;
extern bool g_watchSyncs;
// The syncs, renames and removals in one record, in their order.
extern QStringList g_calls;
// A write cut halfway, as a crash cuts it, into a file so named.
extern std::function<bool(const QString&)> g_cutWriteInto;
// A disk that fills: a write to a file whose name begins so takes part of its
// bytes and then fails, or its sync fails.
struct DiskFault {
    QString prefix;  // none when empty
    bool atSync = false;
    int error = 0;
    bool cut = false;  // a write was cut short already
};
extern DiskFault g_full;

extern const bool kCallsWatched;
