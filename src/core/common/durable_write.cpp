// The durable write: a file written beside its target, made durable, put in
// place by a rename, its folder synced; the names it writes under, why a
// step failed in the engineer's words, and the test seam of every step.
#include "common/durable_write.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <optional>

#include <cerrno>

#include "common/cp932.h"
#include "common/file_owner.h"
#include "common/textfile.h"
#include "platform/file_system.h"

namespace durable {

static WriteFaultHook g_fault;

bool stepFails(const QString& path, WriteStep step, int index) { return g_fault && !g_fault(path, step, index); }

namespace {

// The four hex a name beside target with that random part carries after it:
// a digest of the target's name, the random part and the ending. An
// engineer's "J.20241216.old" or "J.ABCDEF12.old" is not such a name, so no
// cleanup takes it for a leftover of this program.
// A kind (a delete's new file, a copy that reserved its name) is proved too,
// so that the name alone says it; without one, the name is the one earlier
// versions gave.
QString proofOf(const QString& targetName, QStringView random, const char* ending, const char* kind) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData("Vardenel side name");
    h.addData(QByteArrayView("\0", 1));
    h.addData(targetName.toUtf8());
    h.addData(QByteArrayView("\0", 1));
    h.addData(random.toLatin1());
    h.addData(QByteArrayView("\0", 1));
    h.addData(QByteArrayView(ending));
    if (kind) {
        h.addData(QByteArrayView("\0", 1));
        h.addData(QByteArrayView(kind));
    }
    return QString::fromLatin1(h.result().left(2).toHex());
}

QString fourHex(quint16 n) { return QStringLiteral("%1").arg(n, 4, 16, QLatin1Char('0')); }

}  // namespace

QString ownSideName(const QString& targetName, quint16 random, const char* ending, const char* kind) {
    const QString r = fourHex(random);
    return QStringLiteral("%1.%2%3.%4").arg(targetName, r, proofOf(targetName, r, ending, kind), QLatin1String(ending));
}

// A name beside the target that is not in use yet.
QString sideName(const QFileInfo& target, const char* ending, const char* kind) {
    const auto random = quint16(QRandomGenerator::global()->generate());
    return target.absoluteDir().filePath(ownSideName(target.fileName(), random, ending, kind));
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

QString ownSideNameTarget(const QString& name, const char* ending, const char* kind) {
    const QString target = sideNameTarget(name, ending);
    if (target.isEmpty()) return {};
    const QStringView hex = QStringView(name).mid(target.size() + 1, 8);
    return hex.right(4) == proofOf(target, hex.left(4), ending, kind) ? target : QString();
}

NameClaim::NameClaim(const QString& path) {
    // The name alone, never its folder: the same file by any path.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData("Vardenel name claim");
    h.addData(QByteArrayView("\0", 1));
    h.addData(QFileInfo(path).fileName().toUtf8());
    errno = 0;
    claim_ = platform::ClaimName(QString::fromLatin1(h.result().left(16).toHex()));
    error_ = claim_ == -1 ? errno : 0;
}

NameClaim& NameClaim::operator=(NameClaim&& o) noexcept {
    if (this != &o) {
        release();
        claim_ = std::exchange(o.claim_, -1);
        error_ = o.error_;
    }
    return *this;
}

void NameClaim::release() { platform::ReleaseName(std::exchange(claim_, -1)); }

bool stillNamed(int fd, const QString& name) {
    platform::FileStatus opened, named;
    return platform::StatusOfOpen(fd, &opened) && platform::StatusOf(name, platform::Links::NotFollowed, &named) &&
           opened.sameFile(named);
}

// Makes the folder's entries (a rename) durable.
bool syncFolder(const QString& folder) { return platform::SyncFolder(folder); }

const QString kCannotWrite = QStringLiteral("ファイルに書き込めません。");
const QString kCannotMake = QStringLiteral("ファイルを作成できません。");

// Why a call on a file failed, in the engineer's words: the one table for
// every write, its undo and the lock. An error it does not name (or none
// told) gets the words of the step.
QString reasonOf(int error, const QString& otherwise) {
    if (error == platform::kQuotaErrno) return QStringLiteral("ディスクの使用量が上限に達しています。");
    switch (error) {
        case ENOSPC: return QStringLiteral("ディスクに空きがありません。");
        case EROFS: return QStringLiteral("フォルダが読み取り専用です。");
        case EACCES:
        case EPERM: return QStringLiteral("フォルダに書き込む権限がありません。");
        case ENOENT:
        case ENOTDIR: return QStringLiteral("フォルダがありません。");
        case ENAMETOOLONG: return QStringLiteral("ファイルの名前が長すぎます。");
        case EISDIR: return QStringLiteral("同じ名前のフォルダがあります。");
        case EIO: return QStringLiteral("ディスクの読み書きに失敗しました。");
        // A sharing violation on Windows, a file a Windows client holds open
        // on a network share: the other program is never waited on.
        case EBUSY:
            return HeldOpenReason() + QStringLiteral("そのプログラムでファイルを閉じてから、やり直してください。");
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

bool keepOwnerAndMode(int fd, const QString& path, int* error) { return platform::KeepOwnerAndMode(fd, path, error); }

// Writes all of the bytes; a write that takes none counts as a full disk.
bool writeAll(int fd, const QByteArray& bytes, int* error) {
    const char* from = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const qint64 n = platform::Write(fd, from, left);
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
int createBeside(const QString& path, QString* name, int* error, const char* kind) {
    if (hookFails(path, WriteStep::Open, error)) return -1;
    const QFileInfo target(path);
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        *name = sideName(target, "tmp", kind);
        // O_EXCL: a name that happens to exist is never written into.
        fd = platform::CreateNew(*name);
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
Failure writeBeside(const QString& path, const QList<QByteArray>& chunks, QString* made, const char* kind,
                    const QString& modeOf) {
    // What is written must read back.
    if (sizeOf(chunks) > kMaxTextFileBytes) return {0, QStringLiteral("保存するデータが大きすぎます。")};
    int error = 0;
    QString name;
    int fd = createBeside(path, &name, &error, kind);
    if (fd < 0) {
        // A new name is refused by the folder, never by another user's file.
        const QString kept = ProtectedFileReason(path, error);
        return {error, kept.isEmpty() ? reasonOf(error, kCannotMake) : kept};
    }
    const ClosedAtEnd closer{fd};
    auto fail = [&fd, &name](int failed) {
        if (fd >= 0) platform::Close(std::exchange(fd, -1));
        platform::Remove(name);
        return writeFailure(failed);
    };
    // The new file keeps the old one's owner and permissions (or those of
    // the file it speaks for).
    if (!keepOwnerAndMode(fd, modeOf.isEmpty() ? path : modeOf, &error)) return fail(error);
    for (int i = 0; i < chunks.size(); ++i)
        if (hookFails(path, WriteStep::Write, &error, i) || !writeAll(fd, chunks[i], &error)) return fail(error);
    if (hookFails(path, WriteStep::Flush, &error)) return fail(error);
    if (stepFailed(path, WriteStep::SyncFile, &error, [fd] { return platform::SyncFile(fd); })) return fail(error);
    const bool closed = platform::Close(std::exchange(fd, -1));
    if (!closed) return fail(errno);
    *made = name;
    return {};
}

Failure putInPlace(const QString& made, const QString& path, const char* backupKind);

// Writes the chunks beside the target, and only then renames the new file
// over the target and makes the rename durable.
Failure commitChunks(const QString& path, const QList<QByteArray>& chunks, const char* kind, const QString& modeOf) {
    QString made;
    if (Failure f = writeBeside(path, chunks, &made, kind, modeOf); f.failed()) return f;
    return putInPlace(made, path);
}

namespace {

// The old file's second name while the new one takes its place; one of a
// kind held while it stands.
struct Backup {
    QString name;
    NameClaim claim;
    int inUse = -1;
    Backup() = default;
    Backup(const Backup&) = delete;
    Backup& operator=(const Backup&) = delete;
    ~Backup() { letGo(); }
    void letGo() {
        if (inUse >= 0) platform::Close(std::exchange(inUse, -1));
        claim.release();
    }
};

// Gives the file at path a second name beside it, of that kind where one is
// given: claimed before it is made, so that no removal of leftovers on this
// machine takes it by any path, and marked in use once made (where the
// system marks without keeping the rename out), proved still that file, for
// one elsewhere. False where it has none (no hard links).
bool makeBackup(const QFileInfo& target, const char* kind, Backup* backup) {
    const QString path = target.filePath();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = sideName(target, "old", kind);
        NameClaim claim;
        if (kind) {
            claim = NameClaim(name);
            if (claim.taken()) continue;
        }
        if (!platform::Link(path, name)) {
            if (errno == EEXIST) continue;
            return false;
        }
        if (kind) {
            const int fd = platform::OpenToMarkInUse(name);
            if (fd < 0 && errno == EBUSY) continue;  // a removal elsewhere has it: gone
            if (fd >= 0) {
                if (!stillNamed(fd, name)) {
                    platform::Close(fd);
                    continue;
                }
                backup->inUse = fd;
            }
        }
        backup->name = name;
        backup->claim = std::move(claim);
        return true;
    }
    return false;
}

}  // namespace

// Renames the durable new file made beside the target over it, and makes the
// rename durable; on failure the target is as it was and the new file gone.
Failure putInPlace(const QString& made, const QString& path, const char* backupKind) {
    const QFileInfo target(path);
    // The old file keeps a second name until the rename is durable, so that
    // a failure there can still put it back. Never a link this user could
    // not remove again (another user's file in a folder with the sticky bit).
    Backup backup;
    const bool existed = target.exists();
    if (existed && !IsAnotherUsersInStickyFolder(path)) makeBackup(target, backupKind, &backup);
    auto dropBackup = [&backup] {
        if (!backup.name.isEmpty()) platform::Remove(backup.name);
        backup.letGo();
    };
    int error = 0;
    if (stepFailed(path, WriteStep::Rename, &error,
                   [&] { return platform::Rename(made, path); })) {
        dropBackup();
        platform::Remove(made);
        return replaceFailure(path, error);
    }
    if (stepFailed(path, WriteStep::SyncFolder, &error, [&] { return syncFolder(target.absolutePath()); })) {
        if (!backup.name.isEmpty()) {
            platform::Rename(backup.name, path);
        } else if (!existed) {
            platform::Remove(path);
        }
        syncFolder(target.absolutePath());
        return writeFailure(error);
    }
    dropBackup();
    return {};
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

QString FileMakingReason(int error) { return reasonOf(error, kCannotMake); }

bool DiskIsFull(int error) { return error == ENOSPC || error == platform::kQuotaErrno; }

void SetWriteFaultHook(WriteFaultHook hook) { g_fault = std::move(hook); }

bool WriteStepFails(const QString& path, WriteStep step, int index) { return stepFails(path, step, index); }
