#include "common/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <map>
#include <optional>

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
        case EIO: return QStringLiteral("ディスクの読み書きに失敗しました。");
        default: return otherwise;
    }
}

// A failed call: its errno (0 when none was told) and why in words.
struct Failure {
    int error = 0;
    QString why;
    bool failed() const { return !why.isEmpty(); }
};
Failure writeFailure(int error) { return {error, reasonOf(error, kCannotWrite)}; }

// Whether a step failed: the hook's failure (with the errno it gave, 0 when
// none) or the call's (call() false, with the errno it left). *error is it.
template <typename Call>
bool stepFailed(const QString& path, WriteStep step, int* error, Call call, int index = 0) {
    errno = 0;
    if (!stepFails(path, step, index) && call()) return false;
    *error = errno;
    return true;
}
bool hookFails(const QString& path, WriteStep step, int* error, int index = 0) {
    return stepFailed(path, step, error, [] { return true; }, index);
}

qint64 sizeOf(const QList<QByteArray>& chunks) {
    qint64 total = 0;
    for (const QByteArray& c : chunks) total += c.size();
    return total;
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

// Writes the chunks to a new file beside the target and makes it durable.
// Each call is checked on its own: a full disk shows at the write (or the
// sync, or the close) that meets it, never as a short file taking the old
// one's place; the reason is that call's errno.
// No failure when done, with the new file's name in *made.
Failure writeBeside(const QString& path, const QList<QByteArray>& chunks, QString* made) {
    // What is written must read back.
    if (sizeOf(chunks) > kMaxTextFileBytes) return {0, QStringLiteral("保存するデータが大きすぎます。")};
    const QFileInfo target(path);
    int error = 0;
    if (hookFails(path, WriteStep::Open, &error)) return {error, reasonOf(error, kCannotMake)};
    QString name;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        name = sideName(target, "tmp");
        // O_EXCL: a name that happens to exist is never written into.
        fd = ::open(native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errno;
        return {error, reasonOf(error, kCannotMake)};
    }
    auto fail = [&fd, &name](int failed) {
        if (fd >= 0) ::close(fd);
        ::unlink(native(name).constData());
        return writeFailure(failed);
    };
    // The new file keeps the old one's permissions.
    struct stat old {};
    if (::stat(native(path).constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 0777) != 0) return fail(errno);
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

// Writes the chunks beside the target, and only then renames the new file
// over the target and makes the rename durable.
Failure commitChunks(const QString& path, const QList<QByteArray>& chunks) {
    QString made;
    if (Failure f = writeBeside(path, chunks, &made); f.failed()) return f;
    const QFileInfo target(path);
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
    int error = 0;
    if (stepFailed(path, WriteStep::Rename, &error,
                   [&] { return ::rename(native(made).constData(), native(path).constData()) == 0; })) {
        dropBackup();
        ::unlink(native(made).constData());
        return writeFailure(error);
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

// A character CP932 lacks that an engineer types in a UTF-8 editor: Latin,
// Greek, punctuation, super- and subscripts, letterlike signs, arrows and
// mathematical operators ("2m²", "10µm", "Café", "β", "2–3", "≤").
bool isTypedSign(uint c) { return (c >= 0xA0 && c <= 0x3FF) || (c >= 0x2000 && c <= 0x22FF); }

// Of those, the ones typed right beside Japanese too ("約½", "北面·南面",
// "A通り–B通り"): the signs of Latin-1 and the general punctuation.
bool isSignBesideJapanese(uint c) { return (c >= 0xA0 && c <= 0xBF) || (c >= 0x2000 && c <= 0x206F); }

// Whether the UTF-8 reading of a file is text an engineer typed: it holds
// Japanese (a character of three bytes that CP932 holds), and every character
// CP932 lacks is a typed sign; a letter or the like among them has no
// character of three bytes or more within two places of it. The bytes of a
// CP932 caption that line up as UTF-8 read into such a letter mostly right
// beside a kanji or one character from it; a UTF-8 save of an engineer's
// text holds one among ASCII ("Café", "10µm").
bool readsAsTypedText(const QString& text) {
    const QList<uint> chars = text.toUcs4();
    if (CanEncodeCp932(text)) {
        for (uint c : chars)
            if (c >= 0x800) return true;
        return false;
    }
    bool japanese = false;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const uint c = chars[i];
        if (c < 0x80) continue;
        const char32_t one = c;
        if (CanEncodeCp932(QString::fromUcs4(&one, 1))) {
            japanese = japanese || c >= 0x800;
            continue;
        }
        if (!isTypedSign(c)) return false;
        if (isSignBesideJapanese(c)) continue;
        for (qsizetype j = std::max<qsizetype>(0, i - 2); j <= std::min(chars.size() - 1, i + 2); ++j)
            if (j != i && chars[j] >= 0x800) return false;
    }
    return japanese;
}

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF);
// notes whether any byte is above ASCII and whether a three-byte sequence
// occurs.
bool isUtf8(const QByteArray& bytes, bool* nonAscii, bool* threeBytes) {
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
            *threeBytes = true;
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

// --- Commands over several files ----------------------------------------------

const char* const kJournalHead = "Vardenel commit 1";

// One file of a command as the journal records it, names relative to the
// journal's folder: the target, its new file (none for a removal) and the
// second name of the old file (none when there was no old file).
struct Entry {
    QString target, made, backup;
};

// A second name for the old file: a hard link, else a durable copy.
// false when neither could be made (*error: why, 0 when not told).
bool keepOld(const QString& path, const QString& backup, int* error) {
    if (!stepFails(path, WriteStep::Link) && ::link(native(path).constData(), native(backup).constData()) == 0)
        return true;
    *error = 0;
    const BytesReadResult b = ReadFileBytes(path);
    if (!b.ok) return false;
    const int fd = ::open(native(backup).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    bool ok = writeAll(fd, b.bytes, error);
    if (ok && ::fsync(fd) != 0) {
        *error = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    if (!ok) ::unlink(native(backup).constData());
    return ok;
}

// What a name is, judged by the name itself: a symbolic link is a link,
// whatever it points at.
enum class NameKind { Absent, RegularFile, Other, Unknown };
NameKind kindOfName(const QString& path) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) == 0) return S_ISREG(st.st_mode) ? NameKind::RegularFile : NameKind::Other;
    return errno == ENOENT || errno == ENOTDIR ? NameKind::Absent : NameKind::Unknown;
}

// Where each target reads as it was before the command, without changing
// anything: the target itself where the command never changed it or the
// old file is back, its second name where that holds the old file, nothing
// where there was no file. False where a name cannot be judged.
bool readBefore(const std::vector<Entry>& entries, std::vector<std::pair<QString, QString>>* before) {
    for (const Entry& e : entries) {
        QString from = e.target;
        // Judged as the undo judges it: a name still there under the new
        // file's name, whatever it is, means the target was never changed.
        const NameKind made = e.made.isEmpty() ? NameKind::Absent : kindOfName(e.made);
        if (made == NameKind::Unknown) return false;
        if (made == NameKind::Absent) {
            if (!e.backup.isEmpty()) {
                switch (kindOfName(e.backup)) {
                    case NameKind::Absent: break;  // put back already
                    case NameKind::RegularFile: from = e.backup; break;
                    case NameKind::Other:
                    case NameKind::Unknown: return false;
                }
            } else if (!e.made.isEmpty()) {
                from.clear();  // the new file took the name of one that was not there
            }
        }
        before->emplace_back(e.target, from);
    }
    return true;
}

// Undoes the entries; no failure when every file reads as before. A target
// is put back or removed only where the command changed it: a new file still
// under its own name was never renamed, so its target is as before. The names
// left beside the targets are cleared by the caller once the journal is gone,
// so that an undo cut short is judged the same way again.
Failure undoEntries(const std::vector<Entry>& entries) {
    Failure err;
    for (const Entry& e : entries) {
        if (!e.made.isEmpty()) {
            const NameKind made = kindOfName(e.made);
            if (made == NameKind::Unknown) {
                err = writeFailure(errno);
                continue;
            }
            if (made != NameKind::Absent) continue;
        }
        int error = 0;
        if (!e.backup.isEmpty()) {
            switch (kindOfName(e.backup)) {
                case NameKind::Absent: break;  // put back already (an undo cut short)
                case NameKind::RegularFile:
                    if (stepFailed(e.backup, WriteStep::Rename, &error, [&e] {
                            return ::rename(native(e.backup).constData(), native(e.target).constData()) == 0;
                        })) {
                        err = writeFailure(error);
                    } else {
                        // A rename between two names of one file does nothing:
                        // the target was never removed, and the second name is
                        // only left over.
                        ::unlink(native(e.backup).constData());
                    }
                    break;
                // Only a regular file of the folder takes the target's place.
                case NameKind::Other: err = writeFailure(0); break;
                case NameKind::Unknown: err = writeFailure(errno); break;
            }
        } else if (!e.made.isEmpty()) {
            // The new file took the name of one that was not there.
            if (::unlink(native(e.target).constData()) != 0 && errno != ENOENT) err = writeFailure(errno);
        }
        // (A removal of a file that was not there has nothing to undo.)
    }
    QStringList folders;
    for (const Entry& e : entries) {
        const QString folder = QFileInfo(e.target).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    for (const QString& f : folders)
        if (!syncFolder(f)) err = writeFailure(errno);
    return err;
}

// Removes the journal: no failure when it is gone.
Failure removeJournal(const QString& journal) {
    int error = 0;
    if (stepFailed(journal, WriteStep::Finish, &error, [&journal] {
            return ::unlink(native(journal).constData()) == 0 || errno == ENOENT;
        }))
        return writeFailure(error);
    syncFolder(QFileInfo(journal).absolutePath());
    return {};
}

// Why no journal can be written beside the job's files now (one left by a
// command cut short stands in its place): a folder that takes no change
// says so, as a new file of any store there would. The generic reason where
// one could be made.
Failure whyNoJournal(const QString& journal) {
    QString made;
    if (Failure f = writeBeside(journal, {}, &made); f.failed()) return f;
    ::unlink(native(made).constData());
    return writeFailure(0);
}

// Whether name is one a write of this program gives a file beside target.
bool isSideName(const QString& name, const QString& target, const char* ending) {
    const QString head = target + QLatin1Char('.');
    const QString tail = QLatin1Char('.') + QLatin1String(ending);
    if (!name.startsWith(head) || !name.endsWith(tail) || name.size() != head.size() + 8 + tail.size()) return false;
    for (qsizetype i = head.size(); i < head.size() + 8; ++i) {
        const QChar c = name[i];
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return true;
}

}  // namespace

bool ReadsAsUtf8(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return true;
    bool nonAscii = false, threeBytes = false;
    if (!isUtf8(bytes, &nonAscii, &threeBytes) || !nonAscii) return false;
    if (!DecodeCp932(bytes)) return true;
    // Valid both ways: told by what its UTF-8 reading holds.
    return threeBytes && readsAsTypedText(QString::fromUtf8(bytes));
}

QString Utf8FileReason() { return QStringLiteral("文字コードが UTF-8 になっています。"); }

QString Utf8LookalikeHint() {
    return QStringLiteral("Shift_JIS（CP932）で保存したファイルのときは、使用箇所・記号の文字の並びがたまたま UTF-8 と同じ形になっています。"
                          "テキストエディタで Shift_JIS のまま、使用箇所・記号のどれかにかなや漢字を一字加えて保存してから、"
                          "件名を開き直してください。");
}

CommitOutcome CommitFiles(const QString& journal, const std::vector<FileChange>& changes) {
    CommitOutcome out;
    auto failAt = [&out](int index, const Failure& why) {
        out.failed = index;
        out.why = why.why;
        out.error = why.error;
        return out;
    };
    std::vector<QList<QByteArray>> chunks(changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
        if (changes[i].remove) continue;
        auto enc = encodeLines(changes[i].lines);
        if (!enc) return failAt(int(i), {0, kUnsavable});
        // The program never writes a file it would refuse to read.
        if (ReadsAsUtf8(enc->join())) {
            out.readsAsUtf8 = true;
            return failAt(int(i), {0, Utf8FileReason()});
        }
        chunks[i] = *enc;
    }
    int error = 0;
    // One file alone needs no journal.
    if (changes.size() == 1) {
        const FileChange& c = changes[0];
        if (!c.remove) {
            const Failure f = commitChunks(c.path, chunks[0]);
            return f.failed() ? failAt(0, f) : out;
        }
        if (stepFailed(c.path, WriteStep::Remove, &error,
                       [&c] { return ::unlink(native(c.path).constData()) == 0 || errno == ENOENT; }))
            return failAt(0, {error, reasonOf(error, QStringLiteral("ファイルを削除できません。"))});
        syncFolder(QFileInfo(c.path).absolutePath());
        return out;
    }
    // A journal left behind must be resolved before another command starts.
    if (QFileInfo::exists(journal) || QFileInfo(journal).isSymLink()) {
        out.journal = true;
        return failAt(0, whyNoJournal(journal));
    }

    std::vector<Entry> entries(changes.size());
    auto dropPrepared = [&entries] {
        for (const Entry& e : entries) {
            if (!e.made.isEmpty()) ::unlink(native(e.made).constData());
            if (!e.backup.isEmpty()) ::unlink(native(e.backup).constData());
        }
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        entries[i].target = QFileInfo(changes[i].path).absoluteFilePath();
        if (changes[i].remove) continue;
        if (Failure f = writeBeside(changes[i].path, chunks[i], &entries[i].made); f.failed()) {
            dropPrepared();
            return failAt(int(i), f);
        }
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        const QFileInfo target(entries[i].target);
        if (!target.exists()) continue;
        const QString backup = sideName(target, "old");
        if (hookFails(entries[i].target, WriteStep::Backup, &error) || !keepOld(entries[i].target, backup, &error)) {
            dropPrepared();
            return failAt(int(i), writeFailure(error));
        }
        entries[i].backup = backup;
    }
    // The new files and the second names are durable before the journal
    // names them.
    for (size_t i = 0; i < changes.size(); ++i) {
        if (stepFailed(entries[i].target, WriteStep::SyncFolder, &error,
                       [&] { return syncFolder(QFileInfo(entries[i].target).absolutePath()); })) {
            dropPrepared();
            return failAt(int(i), writeFailure(error));
        }
    }
    const QDir base = QFileInfo(journal).absoluteDir();
    QStringList lines{QString::fromLatin1(kJournalHead)};
    for (const Entry& e : entries)
        lines << QStringList{base.relativeFilePath(e.target), e.made.isEmpty() ? QString() : base.relativeFilePath(e.made),
                             e.backup.isEmpty() ? QString() : base.relativeFilePath(e.backup)}
                     .join(QLatin1Char('\t'));
    if (Failure f = writeText(journal, lines); f.failed()) {
        dropPrepared();
        out.journal = true;
        return failAt(0, f);
    }
    // From here the journal undoes whatever is cut short.
    Failure cut;
    for (size_t i = 0; i < changes.size() && !cut.failed(); ++i) {
        const Entry& e = entries[i];
        const bool failed =
            changes[i].remove
                ? stepFailed(e.target, WriteStep::Remove, &error,
                             [&e] { return ::unlink(native(e.target).constData()) == 0 || errno == ENOENT; })
                : stepFailed(e.target, WriteStep::Rename, &error,
                             [&e] { return ::rename(native(e.made).constData(), native(e.target).constData()) == 0; });
        if (failed) {
            out.failed = int(i);
            cut = writeFailure(error);
        }
    }
    for (size_t i = 0; i < changes.size() && !cut.failed(); ++i) {
        if (stepFailed(entries[i].target, WriteStep::SyncFolder, &error,
                       [&] { return syncFolder(QFileInfo(entries[i].target).absolutePath()); })) {
            out.failed = int(i);
            cut = writeFailure(error);
        }
    }
    if (!cut.failed()) {
        cut = removeJournal(journal);
        if (!cut.failed()) {
            for (const Entry& e : entries)
                if (!e.backup.isEmpty()) ::unlink(native(e.backup).constData());
            return out;
        }
        out.failed = 0;
        out.journal = true;
    }
    out.why = cut.why;
    out.error = cut.error;
    // Undone at once; when that fails, the journal stays for the next open
    // of the job to finish the undo. (A journal that stays after a whole
    // undo only undoes nothing again.)
    if (undoEntries(entries).failed()) {
        out.putBack = false;
    } else if (!removeJournal(journal).failed()) {
        dropPrepared();
    }
    return out;
}

CutCommit ResolveCutCommit(const QString& journal, const QStringList& targets) {
    CutCommit out;
    const QFileInfo jf(journal);
    const QDir base = jf.absoluteDir();
    QStringList absTargets;
    for (const QString& t : targets) absTargets << QFileInfo(t).absoluteFilePath();
    if (jf.exists() || jf.isSymLink()) {
        out.found = true;
        const TextReadResult r = ReadTextFile(journal);
        std::vector<Entry> entries;
        bool sound = r.ok && !r.lines.isEmpty() && r.lines[0] == QLatin1String(kJournalHead);
        for (int i = 1; sound && i < r.lines.size(); ++i) {
            const QStringList f = r.lines[i].split(QLatin1Char('\t'));
            if (f.size() != 3) {
                sound = false;
                break;
            }
            Entry e{QFileInfo(base.filePath(f[0])).absoluteFilePath(), f[1].isEmpty() ? QString() : base.filePath(f[1]),
                    f[2].isEmpty() ? QString() : base.filePath(f[2])};
            // Only the job's own files, and names beside them that this
            // program gives: a journal that names anything else is not followed.
            const QFileInfo t(e.target);
            auto beside = [&t](const QString& side, const char* ending) {
                const QFileInfo s(side);
                return side.isEmpty() ||
                       (s.absolutePath() == t.absolutePath() && isSideName(s.fileName(), t.fileName(), ending));
            };
            // A second name takes the target's place: it must be a regular
            // file, never a link (even to a file), a folder or a FIFO.
            if (!absTargets.contains(e.target) || !beside(e.made, "tmp") || !beside(e.backup, "old") ||
                (!e.backup.isEmpty() && kindOfName(e.backup) == NameKind::Other)) {
                sound = false;
                break;
            }
            entries.push_back(e);
        }
        if (!sound) {
            out.resolved = false;
            out.why = r.ok ? QStringLiteral("記録の内容が正しくありません。") : r.error;
            return out;
        }
        Failure err = undoEntries(entries);
        if (!err.failed()) err = removeJournal(journal);
        if (err.failed()) {
            out.resolved = false;
            out.cannotWrite = true;
            out.why = err.why;
            out.beforeKnown = readBefore(entries, &out.before);
            if (!out.beforeKnown) out.before.clear();
            for (const Entry& e : entries) out.touched << e.target;
            return out;
        }
        // A journal naming no file undid nothing.
        out.undone = !entries.empty();
    }
    // What cut writes left beside the job's files, each folder read once.
    std::map<QString, QStringList> byFolder;
    for (const QString& t : absTargets + QStringList{jf.absoluteFilePath()}) {
        const QFileInfo ti(t);
        byFolder[ti.absolutePath()] << ti.fileName();
    }
    for (const auto& [folder, names] : byFolder) {
        const QDir dir(folder);
        for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            // "<name>.<8 hex>.tmp" or ".old": the name of one of the targets.
            const int cut = n.size() - 13;
            if (cut <= 0 || !names.contains(n.left(cut))) continue;
            const QString target = n.left(cut);
            const bool made = isSideName(n, target, "tmp");
            if (!made && !isSideName(n, target, "old")) continue;
            // A new file never written whole means a write was cut short; an
            // old file's second name is only what a finished write left.
            if (made) out.found = true;
            // One that cannot be removed (a folder that takes no change) is
            // not reported as cleared.
            if (!stepFails(dir.filePath(n), WriteStep::Remove) && ::unlink(native(dir.filePath(n)).constData()) == 0 &&
                made)
                out.undone = true;
        }
    }
    return out;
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
