#include "common/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/cp932.h"

namespace {

WriteFaultHook g_fault;

bool stepFails(const QString& path, WriteStep step, int index = 0) { return g_fault && !g_fault(path, step, index); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// A name beside the target that is not in use yet.
QString sideName(const QFileInfo& target, const char* ending) {
    return target.absoluteDir().filePath(QStringLiteral("%1.%2.%3")
                                             .arg(target.fileName())
                                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                             .arg(QLatin1String(ending)));
}

// Makes the folder's entries (a rename) durable.
bool syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes the chunks to a new file beside the target, makes it durable, and
// only then renames it over the target and makes the rename durable. Each
// write is checked on its own: a full disk shows at the write (or the flush)
// that meets it, never as a short file taking the old one's place.
QString commitChunks(const QString& path, const QList<QByteArray>& chunks) {
    const QString cannotCreate = QStringLiteral("ファイルを作成できません。");
    const QString cannotWrite = QStringLiteral("ファイルに書き込めません。");
    qint64 total = 0;
    for (const QByteArray& c : chunks) total += c.size();
    // What is written must read back.
    if (total > kMaxTextFileBytes) return QStringLiteral("保存するデータが大きすぎます。");
    const QFileInfo target(path);
    QFile tmp;
    if (stepFails(path, WriteStep::Open)) return cannotCreate;
    for (int attempt = 0; attempt < 8 && !tmp.isOpen(); ++attempt) {
        tmp.setFileName(sideName(target, "tmp"));
        // NewOnly: a name that happens to exist is never written into.
        tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    }
    if (!tmp.isOpen()) return cannotCreate;
    auto fail = [&tmp](const QString& why) {
        tmp.close();
        tmp.remove();
        return why;
    };
    if (target.exists() && !tmp.setPermissions(target.permissions())) return fail(cannotWrite);
    for (int i = 0; i < chunks.size(); ++i) {
        const QByteArray& c = chunks[i];
        if (stepFails(path, WriteStep::Write, i) || tmp.write(c) != c.size()) return fail(cannotWrite);
    }
    if (stepFails(path, WriteStep::Flush) || !tmp.flush()) return fail(cannotWrite);
    if (stepFails(path, WriteStep::SyncFile) || ::fsync(tmp.handle()) != 0) return fail(cannotWrite);
    tmp.close();
    if (tmp.error() != QFileDevice::NoError) return fail(cannotWrite);

    // The old file keeps a second name until the rename is durable, so that
    // a failure there can still put it back.
    QString backup;
    const bool existed = target.exists();
    if (existed) {
        backup = sideName(target, "old");
        if (::link(native(path).constData(), native(backup).constData()) != 0) backup.clear();
    }
    auto dropBackup = [&backup] {
        if (!backup.isEmpty()) ::unlink(native(backup).constData());
    };
    if (stepFails(path, WriteStep::Rename) ||
        ::rename(native(tmp.fileName()).constData(), native(path).constData()) != 0) {
        dropBackup();
        return fail(cannotWrite);
    }
    if (stepFails(path, WriteStep::SyncFolder) || !syncFolder(target.absolutePath())) {
        if (!backup.isEmpty()) {
            ::rename(native(backup).constData(), native(path).constData());
        } else if (!existed) {
            ::unlink(native(path).constData());
        }
        syncFolder(target.absolutePath());
        return cannotWrite;
    }
    dropBackup();
    return {};
}

}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) { g_fault = std::move(hook); }

BytesReadResult ReadFileBytes(const QString& path) {
    BytesReadResult r;
    // Non-blocking, so that opening a FIFO cannot hang the window; the kind
    // of file is checked on what was opened, not on the name.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            r.missing = true;
            r.error = QStringLiteral("ファイルがありません。");
        } else {
            r.error = QStringLiteral("ファイルを開けません。");
        }
        return r;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = QStringLiteral("ファイルを開けません。");
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = QStringLiteral("通常のファイルではありません。");
        return r;
    }
    const QString tooLarge = QStringLiteral("ファイルが大きすぎます。");
    if (st.st_size > kMaxTextFileBytes) {
        r.error = tooLarge;
        return r;
    }
    // Read in pieces up to one byte past the limit: a file that grew is still
    // refused without being read whole, and no buffer of the limit's size is
    // made for a small file.
    QByteArray bytes;
    char piece[64 * 1024];
    while (bytes.size() <= kMaxTextFileBytes) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = QStringLiteral("ファイルを読み込めません。");
            return r;
        }
        if (n == 0) break;
        bytes.append(piece, n);
    }
    if (bytes.size() > kMaxTextFileBytes) {
        r.error = tooLarge;
        return r;
    }
    r.bytes = std::move(bytes);
    r.ok = true;
    return r;
}

TextReadResult ReadTextFile(const QString& path) {
    TextReadResult r;
    BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) {
        r.missing = b.missing;
        r.error = b.error;
        return r;
    }
    auto text = DecodeCp932(b.bytes);
    if (!text) {
        r.error = QStringLiteral("文字コードが正しくありません。");
        return r;
    }
    QString t = *text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.contains('\r')) {
        r.error = QStringLiteral("行の区切りが正しくありません。");
        return r;
    }
    if (!t.isEmpty()) {
        if (t.endsWith('\n')) t.chop(1);
        r.lines = t.split('\n');
    }
    r.ok = true;
    return r;
}

QString WriteTextFile(const QString& path, const QStringList& lines) {
    QList<QByteArray> chunks;
    for (const QString& line : lines) {
        auto enc = EncodeCp932(line);
        if (!enc) return QStringLiteral("保存できない文字が含まれています。");
        chunks << *enc + "\r\n";
    }
    return commitChunks(path, chunks);
}

QString WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QList<QByteArray> chunks;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        chunks << bytes.mid(from, end - from);
        from = end;
    }
    return commitChunks(path, chunks);
}
