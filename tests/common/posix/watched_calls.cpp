#include "common/watched_calls.h"

#include <QFile>

#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

// Every fsync this program makes, by the name of what was synced: the test
// sees the calls themselves, not what the code says it does. A disk that
// fills is the real calls failing as a full disk makes them: a write to a
// file whose name begins so takes part of its bytes and then fails, or its
// sync fails.
QStringList g_synced;
bool g_watchSyncs = false;
QStringList g_calls;
std::function<bool(const QString&)> g_cutWriteInto;
DiskFault g_full;
const bool kCallsWatched = true;

namespace {

QString nameOf(int fd) {
    char buf[4096];
    const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), buf, sizeof buf);
    return n > 0 ? QFile::decodeName(QByteArray(buf, int(n))) : QString();
}
}  // namespace

extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    if (g_watchSyncs) {
        g_synced << nameOf(fd);
        g_calls << QStringLiteral("fsync ") + g_synced.last();
    }
    if (!g_full.prefix.isEmpty() && g_full.atSync && nameOf(fd).startsWith(g_full.prefix)) {
        errno = g_full.error;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Real = int (*)(const char*, const char*);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
    if (g_watchSyncs) g_calls << QStringLiteral("rename ") + QFile::decodeName(from) + QLatin1Char(' ') + QFile::decodeName(to);
    return real(from, to);
}
extern "C" int unlink(const char* path) {
    using Real = int (*)(const char*);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "unlink"));
    if (g_watchSyncs) g_calls << QStringLiteral("unlink ") + QFile::decodeName(path);
    return real(path);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    using Real = ssize_t (*)(int, const void*, size_t);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "write"));
    if (g_cutWriteInto && count > 1 && g_cutWriteInto(nameOf(fd))) {
        g_cutWriteInto = nullptr;
        real(fd, bytes, count / 2);
        throw 1;
    }
    if (!g_full.prefix.isEmpty() && !g_full.atSync && count > 1 && nameOf(fd).startsWith(g_full.prefix)) {
        if (!g_full.cut) {
            g_full.cut = true;
            return real(fd, bytes, count / 2);
        }
        errno = g_full.error;
        return -1;
    }
    return real(fd, bytes, count);
}

