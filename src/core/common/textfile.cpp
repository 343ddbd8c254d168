#include "common/textfile.h"

#include <cerrno>

#include "common/cp932.h"
#include "common/durable_write.h"
#include "platform/file_system.h"

using namespace durable;

BytesReadResult MissingFileRead() {
    BytesReadResult r;
    r.missing = true;
    r.error = QStringLiteral("ファイルがありません。");
    return r;
}

QString HeldOpenReason() {
    return QStringLiteral("ほかのプログラム（エディタ、ウイルス対策ソフト、バックアップや同期のソフトなど）がファイルを開いています。");
}

BytesReadResult ReadFileBytes(const QString& path) {
    BytesReadResult r;
    // A pipe, a device or a folder is refused before it is opened: opening a
    // pipe, even without blocking, lets through a program blocked writing
    // into it. Non-blocking all the same, and the kind of file is checked
    // again on what was opened: the name may change meanwhile.
    if (platform::FileStatus named; platform::StatusOf(path, platform::Links::Followed, &named) && !named.regular()) {
        r.error = QStringLiteral("通常のファイルではありません。");
        return r;
    }
    const int fd = platform::OpenToRead(path);
    if (fd < 0) {
        if (errno == ENOENT) return MissingFileRead();
        r.errorNumber = errno;
        r.denied = errno == EACCES || errno == EPERM;
        // The file itself is sound: closing the other program is the way out.
        r.heldOpen = errno == EBUSY;
        r.error = r.heldOpen ? HeldOpenReason() : QStringLiteral("ファイルを開けません。");
        return r;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { platform::Close(fd); }
    } closer{fd};
    platform::FileStatus st;
    if (!platform::StatusOfOpen(fd, &st)) {
        r.error = QStringLiteral("ファイルを開けません。");
        return r;
    }
    if (!st.regular()) {
        r.error = QStringLiteral("通常のファイルではありません。");
        return r;
    }
    const QString tooLarge = QStringLiteral("ファイルが大きすぎます。");
    if (st.size > kMaxTextFileBytes) {
        r.error = tooLarge;
        return r;
    }
    // Read in pieces up to one byte past the limit: a file that grew is still
    // refused without being read whole, and no buffer of the limit's size is
    // made for a small file.
    QByteArray bytes;
    char piece[64 * 1024];
    while (bytes.size() <= kMaxTextFileBytes) {
        const qint64 n = platform::Read(fd, piece, sizeof piece);
        if (n < 0) {
            r.errorNumber = errno;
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

bool IsMissingFile(const QString& path) {
    if (platform::FileStatus st; platform::StatusOf(path, platform::Links::Followed, &st)) return false;
    return errno == ENOENT || errno == ENOTDIR;
}

TextReadResult ReadTextFile(const QString& path) {
    BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) {
        TextReadResult r;
        r.missing = b.missing;
        r.error = b.error;
        return r;
    }
    return DecodeTextLines(b.bytes);
}

TextReadResult DecodeTextLines(const QByteArray& bytes) {
    TextReadResult r;
    auto text = DecodeCp932(bytes);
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
    return writeText(path, lines).why;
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
    return commitChunks(path, chunks).why;
}
