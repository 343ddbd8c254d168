/*
 * POSIX forms of the tests' file calls: rename over an existing file, and read or set access and
 * modification times to the nanosecond; the Windows-only ones (hidden attribute, network paths,
 * raw output) do nothing here.
 */
#include "support/file_calls.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool RenameOver(const QString& from, const QString& to) {
    // rename replaces an existing file at to in one step; true only when it returns 0.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

std::optional<FileTimes> TimesOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileTimes{st.st_atim.tv_sec, st.st_atim.tv_nsec, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

bool SetTimes(const QString& path, const FileTimes& t) {
    const timespec times[2] = {{time_t(t.accessedSeconds), long(t.accessedNanoseconds)},
                               {time_t(t.modifiedSeconds), long(t.modifiedNanoseconds)}};
    // Flags 0 follows a symbolic link and sets its target's times.
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

void WriteStandardOutputAsIs() {}

void EndAtOnce(int code) { ::_exit(code); }

bool ListedAsHidden(const QString& path) { return QFileInfo(path).fileName().startsWith(QLatin1Char('.')); }

bool SetHiddenAttribute(const QString&, bool) { return false; }

// Network paths of the form \\server\share are Windows'.
QString NetworkPathTo(const QString&) { return {}; }
