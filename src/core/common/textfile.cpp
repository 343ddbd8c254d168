#include "common/textfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <optional>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/cp932.h"
#include "common/durable_write.h"
#include "common/file_owner.h"
#include "common/new_bytes_hook.h"

namespace durable {

static WriteFaultHook g_fault;

bool stepFails(const QString& path, WriteStep step, int index) { return g_fault && !g_fault(path, step, index); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

namespace {

// The four hex a name beside target with that random part carries after it:
// a digest of the target's name, the random part and the ending. An
// engineer's "J.20241216.old" or "J.ABCDEF12.old" is not such a name, so no
// cleanup takes it for a leftover of this program.
QString proofOf(const QString& targetName, QStringView random, const char* ending) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData("Vardenel side name");
    h.addData(QByteArrayView("\0", 1));
    h.addData(targetName.toUtf8());
    h.addData(QByteArrayView("\0", 1));
    h.addData(random.toLatin1());
    h.addData(QByteArrayView("\0", 1));
    h.addData(QByteArrayView(ending));
    return QString::fromLatin1(h.result().left(2).toHex());
}

QString fourHex(quint16 n) { return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')); }

}  // namespace

QString ownSideName(const QString& targetName, quint16 random, const char* ending) {
    const QString r = fourHex(random);
    return QStringLiteral("%1.%2%3.%4").arg(targetName, r, proofOf(targetName, r, ending), QLatin1String(ending));
}

// A name beside the target that is not in use yet.
QString sideName(const QFileInfo& target, const char* ending) {
    const auto random = quint16(QRandomGenerator::global()->generate());
    return target.absoluteDir().filePath(ownSideName(target.fileName(), random, ending));
}

QString sideNameTarget(const QString& name, const char* ending) {
    const QString tail = QLatin1Char('.') + QLatin1String(ending);
    const qsizetype cut = name.size() - 9 - tail.size();
    if (cut <= 0 || !name.endsWith(tail) || name[cut] != QLatin1Char('.')) return {};
    for (qsizetype i = cut + 1; i <= cut + 8; ++i) {
        const QChar c = name[i];
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return {};
    }
    return name.left(cut);
}

QString ownSideNameTarget(const QString& name, const char* ending) {
    const QString target = sideNameTarget(name, ending);
    if (target.isEmpty()) return {};
    const QStringView hex = QStringView(name).mid(target.size() + 1, 8);
    return hex.right(4) == proofOf(target, hex.left(4), ending) ? target : QString();
}

// Makes the folder's entries (a rename) durable.
bool syncFolder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return ok;
}

const QString kCannotWrite = QStringLiteral("ファイルに書き込めません。");
const QString kCannotMake = QStringLiteral("ファイルを作成できません。");

// Why a call on a file failed, in the engineer's words: the one table for
// every write, its undo and the lock. An error it does not name (or none
// told) gets the words of the step.
QString reasonOf(int error, const QString& otherwise) {
    switch (error) {
        case ENOSPC: return QStringLiteral("ディスクに空きがありません。");
        case EDQUOT: return QStringLiteral("ディスクの使用量が上限に達しています。");
        case EROFS: return QStringLiteral("フォルダが読み取り専用です。");
        case EACCES:
        case EPERM: return QStringLiteral("フォルダに書き込む権限がありません。");
        case ENOENT:
        case ENOTDIR: return QStringLiteral("フォルダがありません。");
        case ENAMETOOLONG: return QStringLiteral("ファイルの名前が長すぎます。");
        case EISDIR: return QStringLiteral("同じ名前のフォルダがあります。");
        case EIO: return QStringLiteral("ディスクの読み書きに失敗しました。");
        default: return otherwise;
    }
}

Failure writeFailure(int error) { return {error, reasonOf(error, kCannotWrite)}; }

// Why a call on the file at path failed where the errno alone would mislead:
// another user's file in a folder with the sticky bit, or a file or folder
// an attribute protects (immutable, append-only), which a writable folder
// does not free. Else the errno's words.
Failure fileFailure(const QString& path, int error, const QString& otherwise) {
    QString why = AnotherUsersFileReason(path, error);
    if (why.isEmpty()) why = ProtectedFileReason(path, error);
    return {error, why.isEmpty() ? reasonOf(error, otherwise) : why};
}

Failure replaceFailure(const QString& path, int error) { return fileFailure(path, error, kCannotWrite); }

bool hookFails(const QString& path, WriteStep step, int* error, int index) {
    return stepFailed(path, step, error, [] { return true; }, index);
}

static qint64 sizeOf(const QList<QByteArray>& chunks) {
    qint64 total = 0;
    for (const QByteArray& c : chunks) total += c.size();
    return total;
}

bool keepOwnerAndMode(int fd, const QString& path, int* error) {
    struct stat old {}, made {};
    if (::stat(native(path).constData(), &old) != 0 || ::fstat(fd, &made) != 0) return true;
    // The permissions first: given to another owner, the file is no longer
    // this user's to change (unless privileged).
    if (::fchmod(fd, old.st_mode & 0777) != 0) {
        *error = errno;
        return false;
    }
    if (old.st_uid == made.st_uid && old.st_gid == made.st_gid) return true;
    // Another owner only a privileged user may give (root, CAP_CHOWN); a
    // group, any user that is in it. Where neither is this user's to give,
    // the file stays its own, as any file it makes, and the write goes on.
    if (::fchown(fd, old.st_uid, old.st_gid) == 0 || old.st_gid == made.st_gid) return true;
    const int groupGiven = ::fchown(fd, uid_t(-1), old.st_gid);
    static_cast<void>(groupGiven);
    return true;
}

// Writes all of the bytes; a write that takes none counts as a full disk.
bool writeAll(int fd, const QByteArray& bytes, int* error) {
    const char* from = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, from, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        from += n;
        left -= n;
    }
    return true;
}

// Creates a new file beside the target, under a name of its own: its
// descriptor, or -1 with the errno in *error.
int createBeside(const QString& path, QString* name, int* error) {
    if (hookFails(path, WriteStep::Open, error)) return -1;
    const QFileInfo target(path);
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        *name = sideName(target, "tmp");
        // O_EXCL: a name that happens to exist is never written into.
        fd = ::open(native(*name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) *error = errno;
    return fd;
}

// Writes the chunks to a new file beside the target and makes it durable.
// Each call is checked on its own: a full disk shows at the write (or the
// sync, or the close) that meets it, never as a short file taking the old
// one's place; the reason is that call's errno.
// No failure when done, with the new file's name in *made.
Failure writeBeside(const QString& path, const QList<QByteArray>& chunks, QString* made) {
    // What is written must read back.
    if (sizeOf(chunks) > kMaxTextFileBytes) return {0, QStringLiteral("保存するデータが大きすぎます。")};
    int error = 0;
    QString name;
    int fd = createBeside(path, &name, &error);
    if (fd < 0) {
        // A new name is refused by the folder, never by another user's file.
        const QString kept = ProtectedFileReason(path, error);
        return {error, kept.isEmpty() ? reasonOf(error, kCannotMake) : kept};
    }
    auto fail = [&fd, &name](int failed) {
        if (fd >= 0) ::close(fd);
        ::unlink(native(name).constData());
        return writeFailure(failed);
    };
    // The new file keeps the old one's owner and permissions.
    if (!keepOwnerAndMode(fd, path, &error)) return fail(error);
    for (int i = 0; i < chunks.size(); ++i)
        if (hookFails(path, WriteStep::Write, &error, i) || !writeAll(fd, chunks[i], &error)) return fail(error);
    if (hookFails(path, WriteStep::Flush, &error)) return fail(error);
    if (stepFailed(path, WriteStep::SyncFile, &error, [fd] { return ::fsync(fd) == 0; })) return fail(error);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(errno);
    *made = name;
    return {};
}

Failure putInPlace(const QString& made, const QString& path);

// Writes the chunks beside the target, and only then renames the new file
// over the target and makes the rename durable.
Failure commitChunks(const QString& path, const QList<QByteArray>& chunks) {
    QString made;
    if (Failure f = writeBeside(path, chunks, &made); f.failed()) return f;
    BeforeNewBytesTakeName(path, chunks.join());
    return putInPlace(made, path);
}

// Renames the durable new file made beside the target over it, and makes the
// rename durable; on failure the target is as it was and the new file gone.
Failure putInPlace(const QString& made, const QString& path) {
    const QFileInfo target(path);
    // The old file keeps a second name until the rename is durable, so that
    // a failure there can still put it back. Never a link this user could
    // not remove again (another user's file in a folder with the sticky bit).
    QString backup;
    const bool existed = target.exists();
    if (existed && !IsAnotherUsersInStickyFolder(path)) {
        backup = sideName(target, "old");
        if (::link(native(path).constData(), native(backup).constData()) != 0) backup.clear();
    }
    auto dropBackup = [&backup] {
        if (!backup.isEmpty()) ::unlink(native(backup).constData());
    };
    int error = 0;
    if (stepFailed(path, WriteStep::Rename, &error,
                   [&] { return ::rename(native(made).constData(), native(path).constData()) == 0; })) {
        dropBackup();
        ::unlink(native(made).constData());
        return replaceFailure(path, error);
    }
    if (stepFailed(path, WriteStep::SyncFolder, &error, [&] { return syncFolder(target.absolutePath()); })) {
        if (!backup.isEmpty()) {
            ::rename(native(backup).constData(), native(path).constData());
        } else if (!existed) {
            ::unlink(native(path).constData());
        }
        syncFolder(target.absolutePath());
        return writeFailure(error);
    }
    dropBackup();
    return {};
}

bool copyAs(const QString& path, const QString& name, int* error) {
    *error = 0;
    const BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) return false;
    const int fd = ::open(native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    bool ok = keepOwnerAndMode(fd, path, error) && writeAll(fd, b.bytes, error);
    if (ok && ::fsync(fd) != 0) {
        *error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    if (!ok) ::unlink(native(name).constData());
    return ok;
}

QString keptName(const QString& target, bool deleting, int n) {
    const QString stem = target + (deleting ? QStringLiteral(".削除前") : QStringLiteral(".保存前"));
    return n == 1 ? stem : stem + QString::number(n);
}

bool isKeptName(const QString& name, const QString& target) {
    for (const QString& stem : {target + QStringLiteral(".保存前"), target + QStringLiteral(".削除前")}) {
        if (!name.startsWith(stem)) continue;
        const QString n = name.mid(stem.size());
        bool number = false;
        const int v = n.toInt(&number);
        if (n.isEmpty() || (number && v >= 2 && v <= kKeptNames && n == QString::number(v))) return true;
    }
    return false;
}

QString freeKeptName(const QString& target, bool deleting, int* error) {
    for (int n = 1; n <= kKeptNames; ++n) {
        const QString name = keptName(target, deleting, n);
        struct stat st {};
        if (::lstat(native(name).constData(), &st) == 0) continue;
        if (errno == ENOENT || errno == ENOTDIR) return name;
        *error = errno;
        return {};
    }
    *error = EEXIST;
    return {};
}

namespace {

// Whether the file at path is a regular file holding exactly bytes.
bool holds(const QString& path, const QByteArray& bytes) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != bytes.size()) return false;
    const BytesReadResult now = ReadFileBytes(path);
    return now.ok && now.bytes == bytes;
}

// The copies of the file at path a move began beside it
// ("<file>.<8 hex>.cpy"): only ever a second copy, while the file stays.
QStringList copiesBegunOf(const QString& path) {
    const QFileInfo fi(path);
    const QDir dir = fi.absoluteDir();
    QStringList found;
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (ownSideNameTarget(n, "cpy") == fi.fileName()) found << dir.filePath(n);
    return found;
}

// Whether two names are one file (a second name made by link()).
bool oneFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    return ::lstat(native(a).constData(), &sa) == 0 && ::lstat(native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The file has its new name: the first name goes, and any copy begun. One
// that cannot go now only repeats the file, and goes at the next move.
bool dropFirstName(const QString& path) {
    for (const QString& c : copiesBegunOf(path)) ::unlink(native(c).constData());
    int error = 0;
    if (!stepFailed(path, WriteStep::Remove, &error,
                    [&] { return ::unlink(native(path).constData()) == 0 || errno == ENOENT; }))
        syncFolder(QFileInfo(path).absolutePath());
    return true;
}

// A whole copy of the file at path (bytes), durable under a side name of its
// own beside it; empty where it could not be made (*error), nothing left.
QString copyBeside(const QString& path, const QByteArray& bytes, int* error) {
    QString copy;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        copy = sideName(QFileInfo(path), "cpy");
        // O_EXCL: a file that has the name is never written into.
        if (stepFailed(copy, WriteStep::Open, error, [&] {
                return (fd = ::open(native(copy).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) >= 0;
            }) &&
            *error != EEXIST)
            return {};
    }
    if (fd < 0) return {};
    bool ok = keepOwnerAndMode(fd, path, error) && !hookFails(copy, WriteStep::Write, error) &&
              writeAll(fd, bytes, error) &&
              !stepFailed(copy, WriteStep::SyncFile, error, [fd] { return ::fsync(fd) == 0; });
    if (::close(fd) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    // In the folder for good before it takes the name.
    if (ok && stepFailed(copy, WriteStep::SyncFolder, error, [&] { return syncFolder(QFileInfo(copy).absolutePath()); }))
        ok = false;
    if (ok) return copy;
    ::unlink(native(copy).constData());
    return {};
}

// Gives the whole copy its name, never over a file there: the name is
// reserved first (O_EXCL; an empty file of this move), then the copy takes
// it, and the first name goes only once that is durable. False with *error
// (EEXIST where the name is taken); the file at path as it was.
bool copyTakesName(const QString& path, const QString& copy, const QString& name, bool reserved, int* error) {
    const QByteArray to = native(name);
    int fd = -1;
    if (!reserved && stepFailed(name, WriteStep::Open, error, [&] {
            return (fd = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) >= 0;
        })) {
        ::unlink(native(copy).constData());
        return false;
    }
    if (fd >= 0) ::close(fd);
    if (stepFailed(copy, WriteStep::Rename, error,
                   [&] { return ::rename(native(copy).constData(), to.constData()) == 0; }) ||
        stepFailed(name, WriteStep::SyncFolder, error, [&] { return syncFolder(QFileInfo(name).absolutePath()); })) {
        // Only this move's own file at the name, empty or the copy.
        ::unlink(to.constData());
        ::unlink(native(copy).constData());
        return false;
    }
    return dropFirstName(path);
}

// A move of the file at path to name that was cut short, finished: name
// holds its second name, or its whole copy, or is the empty name a copy of
// it beside it had reserved. Anything else at name stays (EEXIST).
bool finishCutMove(const QString& path, const QString& name, int* error) {
    if (oneFile(path, name)) return dropFirstName(path);
    const BytesReadResult b = ReadFileBytes(path);
    if (b.ok) {
        // The copy took the name already: cut before the first name went.
        if (holds(name, b.bytes)) return dropFirstName(path);
        // Cut between reserving the name and giving it to the whole copy.
        if (holds(name, {}))
            for (const QString& c : copiesBegunOf(path))
                if (holds(c, b.bytes)) return copyTakesName(path, c, name, true, error);
    }
    *error = EEXIST;
    return false;
}

}  // namespace

bool moveNoReplace(const QString& path, const QString& name, int* error) {
    const QByteArray from = native(path), to = native(name);
    if (!stepFailed(path, WriteStep::Rename, error, [&] {
            return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
        }))
        return true;
    // The system answers a taken name so before it asks the file system,
    // also where that has no such rename (exFAT): a move cut short there
    // may have left it.
    if (*error == EEXIST) return finishCutMove(path, name, error);
    if (*error != EINVAL && *error != ENOSYS) return false;
    // A file system that cannot refuse to replace: a second name never
    // replaces one, and the first goes once it is made.
    if (!stepFailed(path, WriteStep::Link, error, [&] { return ::link(from.constData(), to.constData()) == 0; }))
        return dropFirstName(path);
    if (*error == EEXIST) return finishCutMove(path, name, error);
    const BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) {
        *error = 0;
        return false;
    }
    // Nor hard links (exFAT, vfat, many network shares): a copy. A name
    // taken is known before the copy is made; where a move cut short left
    // it, that move is finished. Any other copy begun goes.
    if (struct stat st {}; ::lstat(to.constData(), &st) == 0) return finishCutMove(path, name, error);
    for (const QString& c : copiesBegunOf(path)) ::unlink(native(c).constData());
    const QString copy = copyBeside(path, b.bytes, error);
    return !copy.isEmpty() && copyTakesName(path, copy, name, false, error);
}

std::optional<QList<QByteArray>> encodeLines(const QStringList& lines) {
    QList<QByteArray> chunks;
    for (const QString& line : lines) {
        auto enc = EncodeCp932(line);
        if (!enc) return std::nullopt;
        chunks << *enc + "\r\n";
    }
    return chunks;
}

const QString kUnsavable = QStringLiteral("保存できない文字が含まれています。");

Failure writeText(const QString& path, const QStringList& lines) {
    auto chunks = encodeLines(lines);
    return chunks ? commitChunks(path, *chunks) : Failure{0, kUnsavable};
}

}  // namespace durable

using namespace durable;

namespace {

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF);
// notes whether any byte is above ASCII.
bool isUtf8(const QByteArray& bytes, bool* nonAscii) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        *nonAscii = true;
        int more;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (n - i - 1 < more) return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char c = p[i + k];
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
        }
        i += 1 + more;
    }
    return true;
}

}  // namespace

bool BeyondAscii(const QByteArray& bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

TextEncoding EncodingOf(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return TextEncoding::Utf8;
    bool nonAscii = false;
    if (!isUtf8(bytes, &nonAscii) || !nonAscii) return TextEncoding::Cp932;
    return DecodeCp932(bytes) ? TextEncoding::Either : TextEncoding::Utf8;
}

std::vector<TwoReadings> DifferingTexts(const QByteArray& bytes) {
    std::vector<TwoReadings> out;
    auto add = [&out](const QByteArray& b) {
        // Each piece of a file valid both ways is valid both ways: a line
        // end or a quote is never part of a character in either.
        const TwoReadings r{DecodeCp932(b).value_or(QString()), QString::fromUtf8(b)};
        for (const TwoReadings& o : out)
            if (o.cp932 == r.cp932) return;
        out.push_back(r);
    };
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r')) line.chop(1);
        if (!BeyondAscii(line)) continue;
        // A record's quoted texts; a caption, or anything beyond ASCII
        // outside quotes, as the whole line.
        const QList<QByteArray> parts = line.split('"');
        bool quoted = false;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!BeyondAscii(parts[i])) continue;
            if (i % 2 == 0) {
                quoted = false;
                break;
            }
            quoted = true;
        }
        if (!quoted) {
            add(line);
            continue;
        }
        for (qsizetype i = 1; i < parts.size(); i += 2)
            if (BeyondAscii(parts[i])) add(parts[i]);
    }
    return out;
}

namespace {
std::function<bool(char32_t)>& drawableCharacter() {
    static std::function<bool(char32_t)> drawable;
    return drawable;
}
}  // namespace

void SetCharacterDrawable(std::function<bool(char32_t)> drawable) { drawableCharacter() = std::move(drawable); }

QString ShownCharacter(char32_t c) {
    switch (QChar::category(c)) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
            break;
        default:
            if (!drawableCharacter() || drawableCharacter()(c)) return QString::fromUcs4(&c, 1);
            break;
    }
    // In brackets of its own: "U+A80E" before "1" or "R" would read as
    // another code.
    return QStringLiteral("［U+%1］").arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

bool ShownByCode(char32_t c) { return ShownCharacter(c) != QString::fromUcs4(&c, 1); }

QString ShownText(const QString& text) {
    QString shown;
    // A caption's spaces, half- or full-width, are seen as gaps.
    for (const char32_t c : text.toUcs4()) shown += c == U' ' || c == U'\u3000' ? QString::fromUcs4(&c, 1) : ShownCharacter(c);
    // Left to right isolated, so that a right-to-left letter of a misreading
    // reorders nothing around it.
    return QChar(0x2066) + shown + QChar(0x2069);
}

QString Utf8FileReason() { return QStringLiteral("文字コードが UTF-8 になっています。"); }

QString Utf8FileReason(const QByteArray& bytes) {
    // The first few of each kind, in the order they stand: those a message
    // shows as they are, and those it shows by their codes, which nobody can
    // see or type, so no editor replaces them.
    constexpr int kNamed = 5;
    struct Named {
        QStringList chars;
        bool more = false;
        QString list() const { return chars.join(QString()) + (more ? QStringLiteral("など") : QString()); }
    } seen, unseen;
    QSet<uint> met;
    for (uint c : QString::fromUtf8(bytes).toUcs4()) {
        if (c < 0x80 || met.contains(c)) continue;
        met.insert(c);
        const char32_t one = c;
        if (CanEncodeCp932(QString::fromUcs4(&one, 1))) continue;
        Named& named = ShownByCode(one) ? unseen : seen;
        if (named.chars.size() < kNamed)
            named.chars << QStringLiteral("「%1」").arg(ShownCharacter(one));
        else
            named.more = true;
        if (seen.more && unseen.more) break;
    }
    QString reason = Utf8FileReason();
    if (!seen.chars.isEmpty())
        reason += QLatin1Char('\n') + seen.list() +
                  QStringLiteral("は Shift_JIS（CP932）にない文字です。Shift_JIS で保存し直すときは、先にほかの文字に置き換えてください。");
    if (!unseen.chars.isEmpty())
        reason += QLatin1Char('\n') + unseen.list() +
                  QStringLiteral("は Shift_JIS（CP932）にない文字で、表示も入力もできないため、ほかの文字に置き換えられません。") +
                  // Read both ways, such characters are what a Shift_JIS file
                  // read as UTF-8 makes: the reading taken was most likely wrong.
                  (EncodingOf(bytes) == TextEncoding::Either
                       ? QStringLiteral("このような文字が現れるのは、ほとんどの場合、Shift_JIS（CP932）で保存したファイルを UTF-8 として読んだときです。")
                       : QStringLiteral("このファイルは、元のファイル（バックアップやコピー）に戻してください。"));
    return reason;
}

QString FileMakingReason(int error) { return reasonOf(error, kCannotMake); }

bool DiskIsFull(int error) { return error == ENOSPC || error == EDQUOT; }

void SetWriteFaultHook(WriteFaultHook hook) { g_fault = std::move(hook); }

bool WriteStepFails(const QString& path, WriteStep step, int index) { return stepFails(path, step, index); }

BytesReadResult MissingFileRead() {
    BytesReadResult r;
    r.missing = true;
    r.error = QStringLiteral("ファイルがありません。");
    return r;
}

BytesReadResult ReadFileBytes(const QString& path) {
    BytesReadResult r;
    // Non-blocking, so that opening a FIFO cannot hang the window; the kind
    // of file is checked on what was opened, not on the name.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return MissingFileRead();
        r.error = QStringLiteral("ファイルを開けません。");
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
