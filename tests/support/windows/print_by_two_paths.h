#pragma once
// Two prints into one folder by two paths, one of them a stacked file
// system mounted over the other, are Linux's (posix/print_by_two_paths.h):
// Windows mounts none for a test, and the test is skipped. There a file's
// sharing is the file's whatever path opened it.
#include <QString>

#include <optional>

inline std::optional<int> PrintByTwoPaths() { return std::nullopt; }

struct TwoPathsPrint {
    QString unmounted;
    QString said;
};

inline TwoPathsPrint PrintByTwoPathsIn(const QString&, const char*, const char*) {
    TwoPathsPrint out;
    out.unmounted = QStringLiteral("a file system mounted for one process is Linux's own");
    return out;
}
