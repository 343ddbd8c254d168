#include "common/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include "common/cp932.h"

namespace {

WriteFaultHook g_fault;

bool stepFails(const QString& path, WriteStep step, int index = 0) { return g_fault && !g_fault(path, step, index); }

std::filesystem::path fsPath(const QString& p) { return std::filesystem::path(p.toStdU16String()); }

// Writes the chunks to a new file beside the target, makes it durable, and
// only then renames it over the target. Each write is checked on its own: a
// full disk shows at the write (or the flush) that meets it, never as a
// short file taking the old one's place.
QString commitChunks(const QString& path, const QList<QByteArray>& chunks) {
    const QString cannotCreate = QStringLiteral("ファイルを作成できません。");
    const QString cannotWrite = QStringLiteral("ファイルに書き込めません。");
    const QFileInfo target(path);
    QFile tmp;
    if (stepFails(path, WriteStep::Open)) return cannotCreate;
    for (int attempt = 0; attempt < 8 && !tmp.isOpen(); ++attempt) {
        tmp.setFileName(target.absoluteDir().filePath(
            QStringLiteral("%1.%2.tmp").arg(target.fileName()).arg(QRandomGenerator::global()->generate(), 8, 16,
                                                                     QLatin1Char('0'))));
        // NewOnly: a name that happens to exist is never written into.
        tmp.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    }
    if (!tmp.isOpen()) return cannotCreate;
    if (target.exists()) tmp.setPermissions(target.permissions());
    auto fail = [&tmp](const QString& why) {
        tmp.close();
        tmp.remove();
        return why;
    };
    for (int i = 0; i < chunks.size(); ++i) {
        const QByteArray& c = chunks[i];
        if (stepFails(path, WriteStep::Write, i) || tmp.write(c) != c.size()) return fail(cannotWrite);
    }
    if (stepFails(path, WriteStep::Flush) || !tmp.flush()) return fail(cannotWrite);
#ifdef Q_OS_WIN
    const bool synced = _commit(tmp.handle()) == 0;
#else
    const bool synced = ::fsync(tmp.handle()) == 0;
#endif
    if (stepFails(path, WriteStep::Commit) || !synced) return fail(cannotWrite);
    tmp.close();
    if (tmp.error() != QFileDevice::NoError) return fail(cannotWrite);
    std::error_code ec;
    if (stepFails(path, WriteStep::Rename)) ec = std::make_error_code(std::errc::io_error);
    if (!ec) std::filesystem::rename(fsPath(tmp.fileName()), fsPath(path), ec);
    if (ec) return fail(cannotWrite);
    return {};
}

}  // namespace

void SetWriteFaultHook(WriteFaultHook hook) { g_fault = std::move(hook); }

TextReadResult ReadTextFile(const QString& path) {
    TextReadResult r;
    QFile f(path);
    if (!f.exists()) {
        r.missing = true;
        r.error = QStringLiteral("ファイルがありません。");
        return r;
    }
    const QString tooLarge = QStringLiteral("ファイルが大きすぎます。");
    if (f.size() > kMaxTextFileBytes) {
        r.error = tooLarge;
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("ファイルを開けません。");
        return r;
    }
    // Read in pieces up to one byte past the limit: a file that grew, or one
    // whose size the system does not tell, is still refused without being
    // read whole, and no buffer of the limit's size is made for a small file.
    QByteArray bytes;
    char piece[64 * 1024];
    while (bytes.size() <= kMaxTextFileBytes) {
        const qint64 n = f.read(piece, sizeof piece);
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
