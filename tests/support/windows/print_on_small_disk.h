#pragma once
// A print onto a real small disk is, on Linux, a memory file system mounted
// in a mount space of the test's own (posix/print_on_small_disk.h). Windows
// mounts none for a test: the print is not made, and the test is skipped.
#include <QString>
#include <QStringList>

#include <optional>

#include "common/printed_file.h"
#include "common/textfile.h"
#include "shell/printer_surface.h"

inline std::optional<int> PrintOnSmallDisk() { return std::nullopt; }

struct SmallDiskPrint {
    QString unmounted;  // why no file system could be mounted; empty: it was
    bool printed = false;
    bool earlierKept = false;
    bool whole = false;
    QStringList entries;
    QString why;
};

inline SmallDiskPrint PrintOnSmallDiskOf(const QString&, const QByteArray&, bool) {
    SmallDiskPrint out;
    out.unmounted = QStringLiteral("a memory file system mounted for one process is Linux's own");
    return out;
}
