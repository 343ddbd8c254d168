#include "common/journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <map>

#include <cerrno>

#include "common/durable_write.h"
#include "common/file_moves.h"
#include "common/file_owner.h"
#include "common/command_companion.h"
#include "common/text_encoding.h"
#include "platform/file_system.h"

using namespace durable;

namespace {

// Since 2 the journal names the command (a store or a delete) and what it
// wrote at each target; a journal of 1 knows neither.
const char* const kJournalHead = "Vardenel commit 2";
const char* const kFirstJournalHead = "Vardenel commit 1";

// One file of a command as the journal records it, names relative to the
// journal's folder: the target, its new file (none for a removal), the
// second name of the old file (none when there was no old file) and the
// SHA-256 of the new file's bytes in hex (none for a removal).
struct Entry {
    QString target, made, backup;
    QByteArray wrote;
};

QByteArray digestOf(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A second name for the old file: a hard link, else a durable copy (a file
// system without hard links: exFAT, vfat, many network shares). A copy too
// where the link would be another user's in a folder with the sticky bit:
// this user could never remove it again.
// false when neither could be made (*error: why, 0 when not told).
bool keepOld(const QString& path, const QString& backup, int* error) {
    if (!IsAnotherUsersInStickyFolder(path) && !stepFails(path, WriteStep::Link) &&
        platform::Link(path, backup))
        return true;
    return copyAs(path, backup, error);
}

// What a name is, judged by the name itself: a symbolic link is a link,
// whatever it points at.
enum class NameKind { Absent, RegularFile, Other, Unknown };
NameKind kindOfName(const QString& path) {
    platform::FileStatus st;
    if (platform::StatusOf(path, platform::Links::NotFollowed, &st))
        return st.regular() ? NameKind::RegularFile : NameKind::Other;
    return errno == ENOENT || errno == ENOTDIR ? NameKind::Absent : NameKind::Unknown;
}

// Whether two names are one file: a rename between them changes nothing.
bool sameFile(const QString& a, const QString& b) {
    platform::FileStatus sa, sb;
    return platform::StatusOf(a, platform::Links::NotFollowed, &sa) &&
           platform::StatusOf(b, platform::Links::NotFollowed, &sb) && sa.sameFile(sb);
}

// What an undo does at one target. A target changed since the command (by
// hand, by another program) is kept as it is: the undo overwrites only what
// the command wrote, and the old file stays beside it under a name of its own.
enum class Act { Nothing, PutBack, Remove, Keep, Fail };
struct Judged {
    Act act = Act::Nothing;
    int error = 0;  // Fail: the errno (0 when none told)
};

// Whether the target, present, differs from what it should hold: the bytes
// the command wrote (wrote), else (none: a removal, a target the command
// never renamed, or a journal of the first version, which records nothing of
// what the command wrote) its old file. Without the digest a target of other
// bytes may be the command's new file or an edit (a copy put back with its
// old time, say): it is kept, its old file beside it, and neither is lost.
enum class Since { Same, Changed, Unknown };
Since changedSince(const Entry& e, const QByteArray& wrote) {
    const NameKind kind = kindOfName(e.target);
    if (kind == NameKind::Unknown) return Since::Unknown;
    // Nothing this program writes: a link, a folder, a FIFO put there since.
    if (kind == NameKind::Other) return Since::Changed;
    if (!e.backup.isEmpty() && sameFile(e.target, e.backup)) return Since::Same;
    const BytesReadResult now = ReadFileBytes(e.target);
    if (!now.ok) return Since::Unknown;
    if (!wrote.isEmpty()) return digestOf(now.bytes) != wrote ? Since::Changed : Since::Same;
    // No old file: whatever stands there now came since.
    if (e.backup.isEmpty()) return Since::Changed;
    const BytesReadResult old = ReadFileBytes(e.backup);
    if (!old.ok) return Since::Unknown;
    return now.bytes != old.bytes ? Since::Changed : Since::Same;
}

Judged judge(const Entry& e) {
    auto kept = [&](const QByteArray& wrote, Act otherwise) -> Judged {
        errno = 0;
        switch (changedSince(e, wrote)) {
            case Since::Same: return {otherwise};
            case Since::Changed: return {Act::Keep};
            case Since::Unknown: break;
        }
        return {Act::Fail, errno};
    };
    if (!e.made.isEmpty()) {
        const NameKind made = kindOfName(e.made);
        if (made == NameKind::Unknown) return {Act::Fail, errno};
        // A new file still under its own name was never renamed: the target
        // is as before, unless it changed since.
        if (made != NameKind::Absent) {
            const NameKind target = kindOfName(e.target);
            if (target == NameKind::Unknown) return {Act::Fail, errno};
            // Removed since, where the command had not reached it: it stays
            // removed, and its old file is kept beside it.
            if (target == NameKind::Absent) return {e.backup.isEmpty() ? Act::Nothing : Act::Keep};
            return kept({}, Act::Nothing);
        }
    }
    if (!e.backup.isEmpty()) {
        switch (kindOfName(e.backup)) {
            case NameKind::Absent: return {};  // put back already (an undo cut short)
            case NameKind::RegularFile: break;
            // Only a regular file of the folder takes the target's place.
            case NameKind::Other: return {Act::Fail, 0};
            case NameKind::Unknown: return {Act::Fail, errno};
        }
        switch (kindOfName(e.target)) {
            // A removal of the command's own is put back. Where the command
            // put its new file, the target was removed since: it stays so.
            case NameKind::Absent: return {e.made.isEmpty() ? Act::PutBack : Act::Keep};
            case NameKind::Unknown: return {Act::Fail, errno};
            default: return kept(e.wrote, Act::PutBack);
        }
    }
    // The new file took the name of one that was not there.
    if (!e.made.isEmpty()) {
        switch (kindOfName(e.target)) {
            case NameKind::Absent: return {};
            case NameKind::Unknown: return {Act::Fail, errno};
            default: return kept(e.wrote, Act::Remove);
        }
    }
    // (A removal of a file that was not there has nothing to undo.)
    return {};
}

// What the undo decided to keep: each target kept as it was found, and the
// name its old file takes beside it (empty where there was none). Recorded
// in the journal before any name changes, so that an undo cut short and run
// again keeps what the first kept, and says so, though the old files moved.
using Plan = std::map<QString, QString>;

// The journal's line after its entries where the plan begins.
const char* const kPlanHead = "kept";

Failure recordPlan(const QString& journal, const QStringList& entryLines, const Plan& plan) {
    const QDir base = QFileInfo(journal).absoluteDir();
    QStringList lines = entryLines;
    lines << QString::fromLatin1(kPlanHead);
    for (const auto& [target, earlier] : plan)
        lines << base.relativeFilePath(target) + QLatin1Char('\t') + (earlier.isEmpty() ? QString() : base.relativeFilePath(earlier));
    return writeText(journal, lines);
}

// Where each target reads as it was before the command, without changing
// anything: the target itself where the command never changed it, the old
// file is back or it changed since (kept as it is), its second name where
// that holds the old file, nothing where there was no file. Judged as the
// undo judges it. False where a name cannot be judged.
bool readBefore(const std::vector<Entry>& entries, const Plan& plan,
                std::vector<std::pair<QString, QString>>* before) {
    for (const Entry& e : entries) {
        QString from = e.target;
        switch (plan.count(e.target) ? Act::Keep : judge(e).act) {
            case Act::Fail: return false;
            case Act::PutBack: from = e.backup; break;
            case Act::Remove: from.clear(); break;  // the new file took the name of one that was not there
            case Act::Nothing:
            case Act::Keep: break;
        }
        before->emplace_back(e.target, from);
    }
    return true;
}

// A target kept as it was found, and the name its old file has beside it
// (empty where there was none).
using KeptFiles = std::vector<std::pair<QString, QString>>;

// Undoes the entries; no failure when every file reads as before, or is
// kept (*kept) where it changed since the command. A target is put back or
// removed only where the command changed it and nothing else did since: a
// new file still under its own name was never renamed, so its target is as
// before. Every target is judged first, and what is to be kept is recorded
// in the journal (whose entries are entryLines) with the plan it held
// (*plan, the whole plan after) before any name changes: a target once
// kept stays kept. The names left beside the targets are cleared by the
// caller once the journal is gone, so that an undo cut short is judged the
// same way again.
Failure undoEntries(const QString& journal, const QStringList& entryLines, const std::vector<Entry>& entries,
                    bool deleting, Plan* plan, KeptFiles* kept) {
    Failure err;
    std::vector<Judged> acts;
    bool planned = false;
    for (const Entry& e : entries) {
        if (plan->count(e.target)) {
            acts.push_back({Act::Keep});
            continue;
        }
        Judged j = judge(e);
        if (j.act == Act::Keep) {
            QString earlier;
            if (!e.backup.isEmpty() && (earlier = freeKeptName(e.target, deleting, &j.error)).isEmpty()) {
                j.act = Act::Fail;
            } else {
                (*plan)[e.target] = earlier;
                planned = true;
            }
        }
        acts.push_back(j);
    }
    if (planned)
        if (Failure f = recordPlan(journal, entryLines, *plan); f.failed()) {
            // Nothing moved: each old file lies where it was.
            for (const Entry& e : entries) {
                if (!plan->count(e.target)) continue;
                const QString& earlier = plan->at(e.target);
                kept->emplace_back(e.target, !e.backup.isEmpty() && kindOfName(e.backup) == NameKind::RegularFile ? e.backup
                                             : !earlier.isEmpty() && kindOfName(earlier) == NameKind::RegularFile ? earlier
                                                                                                                  : QString());
            }
            return f;
        }
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        int error = 0;
        switch (acts[i].act) {
            case Act::Nothing: break;
            case Act::Fail: err = writeFailure(acts[i].error); break;
            case Act::PutBack:
                if (stepFailed(e.backup, WriteStep::Rename, &error, [&e] {
                        return platform::Rename(e.backup, e.target);
                    })) {
                    err = writeFailure(error);
                } else {
                    // A rename between two names of one file does nothing:
                    // the target was never removed, and the second name is
                    // only left over.
                    platform::Remove(e.backup);
                }
                break;
            case Act::Remove:
                if (stepFailed(e.target, WriteStep::Remove, &error,
                               [&e] { return platform::Remove(e.target) || errno == ENOENT; }))
                    err = writeFailure(error);
                break;
            case Act::Keep: {
                QString earlier = plan->at(e.target);
                // Moved there already by an undo cut short (or no old file).
                if (earlier.isEmpty() || e.backup.isEmpty() || kindOfName(e.backup) == NameKind::Absent) {
                    kept->emplace_back(e.target, earlier);
                    break;
                }
                // A name taken since it was planned: the next free one, planned
                // before the move.
                bool moved = false;
                for (int n = 0; n < kKeptNames && !moved; ++n) {
                    if ((moved = moveNoReplace(e.backup, earlier, &error)) || error != EEXIST) break;
                    if ((earlier = freeKeptName(e.target, deleting, &error)).isEmpty()) break;
                    (*plan)[e.target] = earlier;
                    if (Failure f = recordPlan(journal, entryLines, *plan); f.failed()) {
                        error = f.error;
                        break;
                    }
                }
                if (!moved) err = writeFailure(error);
                // Where the move failed, the old file is still at its second name.
                kept->emplace_back(e.target, moved ? earlier : e.backup);
                break;
            }
        }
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
            return platform::Remove(journal) || errno == ENOENT;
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
    platform::Remove(made);
    return writeFailure(0);
}

// The kind of side name a command's new files take: a delete's say so
// before its journal does.
const char* kindOf(CommitKind kind) { return kind == CommitKind::Delete ? kDeleteKind : nullptr; }

// Whether text is a SHA-256 in the journal's hex.
bool isDigest(const QByteArray& text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Whether name is one a write of this program gives a file beside target.
bool isSideName(const QString& name, const QString& target, const char* ending) {
    return !target.isEmpty() && sideNameTarget(name, ending) == target;
}

// A journal as read, and whether it is followed: only where it names the
// targets alone, beside them only names this program gives, and each second
// name a regular file. why: what stops it (its read's reason, or its content).
struct JournalRead {
    QStringList entryLines;  // its lines before the plan
    std::vector<Entry> entries;
    Plan plan;
    bool deleting = false;  // it names a delete (said where it is spoiled too)
    QString why;
};

// The journal as the text at path reads (its names relative to the
// journal's folder).
JournalRead readJournalAt(const QString& path, const QString& journal, const QStringList& absTargets) {
    const QDir base = QFileInfo(journal).absoluteDir();
    const TextReadResult r = ReadTextFile(path);
    JournalRead out;
    std::vector<Entry>& entries = out.entries;
    bool sound = r.ok && !r.lines.isEmpty();
    // A journal of the first version: no command, no digests.
    bool firstVersion = false;
    int first = 1;
    if (sound && r.lines[0] == QLatin1String(kFirstJournalHead)) {
        firstVersion = true;
    } else if (sound && r.lines[0] == QLatin1String(kJournalHead) && r.lines.size() > 1 &&
               (r.lines[1] == QLatin1String("store") || r.lines[1] == QLatin1String("delete"))) {
        out.deleting = r.lines[1] == QLatin1String("delete");
        first = 2;
    } else {
        sound = false;
    }
    // The entries, then the plan of an undo cut short, where one was made.
    qsizetype planAt = sound ? r.lines.indexOf(QLatin1String(kPlanHead), first) : -1;
    if (planAt < 0) planAt = r.lines.size();
    for (int i = first; sound && i < planAt; ++i) {
        const QStringList f = r.lines[i].split(QLatin1Char('\t'));
        if (f.size() != (firstVersion ? 3 : 4)) {
            sound = false;
            break;
        }
        Entry e{QFileInfo(base.filePath(f[0])).absoluteFilePath(), f[1].isEmpty() ? QString() : base.filePath(f[1]),
                f[2].isEmpty() ? QString() : base.filePath(f[2]), firstVersion ? QByteArray() : f[3].toLatin1()};
        // What a write put there is known by its digest; a removal has none.
        if (!firstVersion && (e.made.isEmpty() ? !e.wrote.isEmpty() : !isDigest(e.wrote))) {
            sound = false;
            break;
        }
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
    Plan& plan = out.plan;
    for (qsizetype i = planAt + 1; sound && i < r.lines.size(); ++i) {
        const QStringList f = r.lines[i].split(QLatin1Char('\t'));
        const QString target = f.size() == 2 ? QFileInfo(base.filePath(f[0])).absoluteFilePath() : QString();
        const QString earlier = f.size() == 2 && !f[1].isEmpty() ? base.filePath(f[1]) : QString();
        // Only a target of the entries, and its old file beside it.
        sound = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.target == target; }) &&
                (earlier.isEmpty() ||
                 (QFileInfo(earlier).absolutePath() == QFileInfo(target).absolutePath() &&
                  isKeptName(QFileInfo(earlier).fileName(), QFileInfo(target).fileName())));
        if (sound) plan[target] = earlier.isEmpty() ? QString() : QFileInfo(earlier).absoluteFilePath();
    }
    if (!sound) {
        out.why = r.ok ? QStringLiteral("記録の内容が正しくありません。") : r.error;
        return out;
    }
    out.entryLines = r.lines.mid(0, planAt);
    return out;
}

// On a disk without hard links the journal takes its name as a whole copy
// renamed onto the empty name it reserved (moveNoReplace): a command cut
// between the two left that empty name, the copy and the journal's first
// name beside it, and had changed no file yet. That is this program's own
// move, half done: the journal is the copy's text. Judged by content, never
// by the names alone: the name is empty, its first name holds a whole
// journal of the job's files, and a copy that reserved the name holds the
// same bytes. Empty where the name is anything else, an empty file another
// put there included: it is read as it lies.
QString reservingCopyOf(const QString& journal, const QStringList& absTargets) {
    platform::FileStatus st;
    if (!platform::StatusOf(journal, platform::Links::NotFollowed, &st) || !st.regular() || st.size != 0) return {};
    const QFileInfo jf(journal);
    const QDir dir = jf.absoluteDir();
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (ownSideNameTarget(n, "tmp") != jf.fileName()) continue;
        const QString first = dir.filePath(n);
        if (!readJournalAt(first, journal, absTargets).why.isEmpty()) continue;
        if (const QString copy = copyThatReserved(first, journal); !copy.isEmpty()) return copy;
    }
    return {};
}

JournalRead readJournal(const QString& journal, const QStringList& absTargets) {
    const QString copy = reservingCopyOf(journal, absTargets);
    return readJournalAt(copy.isEmpty() ? journal : copy, journal, absTargets);
}

// Whether bytes are a journal's text, whole or as far as a copy of it was
// written when it was cut short.
bool beginsAsJournal(const QByteArray& bytes) {
    for (const char* const head : {kJournalHead, kFirstJournalHead})
        if (bytes.startsWith(head) || QByteArray(head).startsWith(bytes)) return true;
    return false;
}

// Writes the journal whole beside its name, then gives it the name by a move
// that never replaces: a file put there since the check is never written
// over (*taken: the name was taken).
Failure placeJournal(const QString& journal, const QStringList& lines, bool* taken) {
    *taken = false;
    const auto chunks = encodeLines(lines);
    if (!chunks) return {0, kUnsavable};
    QString made;
    if (Failure f = writeBeside(journal, *chunks, &made); f.failed()) return f;
    int error = 0;
    if (hookFails(journal, WriteStep::Rename, &error) || !moveNoReplace(made, journal, &error)) {
        platform::Remove(made);
        *taken = error == EEXIST;
        return writeFailure(error);
    }
    if (stepFailed(journal, WriteStep::SyncFolder, &error,
                   [&journal] { return syncFolder(QFileInfo(journal).absolutePath()); })) {
        platform::Remove(journal);
        return writeFailure(error);
    }
    return {};
}

CommitOutcome commitPrepared(const QString& journal, const std::vector<FileChange>& changes,
                             const std::vector<QList<QByteArray>>& chunks, CommitKind kind);

// The command failed at change index, for why: noted in *out, which is given back.
CommitOutcome failedAt(CommitOutcome* out, int index, const Failure& why) {
    out->failed = index;
    out->why = why.why;
    out->error = why.error;
    return *out;
}

}  // namespace

CommitOutcome CommitFiles(const QString& journal, const std::vector<FileChange>& asked, CommitKind kind) {
    CommitOutcome out;
    auto failAt = [&out](int index, const Failure& why) { return failedAt(&out, index, why); };
    std::vector<QList<QByteArray>> chunks(asked.size());
    for (size_t i = 0; i < asked.size(); ++i) {
        if (asked[i].remove) continue;
        auto enc = encodeLines(asked[i].lines);
        if (!enc) return failAt(int(i), {0, kUnsavable});
        // Never CP932 text into a file that is UTF-8 as it lies: its read
        // refuses such a file, and one valid both ways is written only as
        // the read took it (the guard asks that nothing changed since).
        // ASCII alone mixes nothing.
        const QByteArray lying = ReadFileBytes(asked[i].path).bytes;
        if (EncodingOf(lying) == TextEncoding::Utf8 && BeyondAscii(enc->join())) {
            out.fileIsUtf8 = true;
            return failAt(int(i), {0, Utf8FileReason(lying)});
        }
        chunks[i] = *enc;
    }
    // What the job knows of its files changes in the same command.
    std::vector<FileChange> changes = asked;
    std::vector<CommandFile> files;
    for (size_t i = 0; i < asked.size(); ++i) files.push_back({asked[i].path, asked[i].remove, chunks[i].join()});
    std::optional<CompanionChange> companion = CompanionOf(files);
    bool withCompanion = false;
    if (companion) {
        if (const auto enc = encodeLines(companion->lines)) {
            // It takes its name first: a command cut short between the names
            // knows the new files and the old alike.
            changes.insert(changes.begin(), {companion->path, false, companion->lines, companion->modeOf});
            chunks.insert(chunks.begin(), *enc);
            withCompanion = true;
        }
    }
    CommitOutcome done = commitPrepared(journal, changes, chunks, kind);
    // The companion never stops the command: where it failed alone (its
    // attribute, a disk error on it) and all was put back, the command is
    // made again without it. A failure that was not its alone (a full disk,
    // a folder that takes nothing) meets the command's own files then, and
    // is told as theirs.
    QString companionWhy;
    int companionError = 0;
    if (withCompanion && !done.ok() && !done.journal && done.failed == 0 && done.putBack) {
        companionWhy = done.why;
        companionError = done.error;
        changes.erase(changes.begin());
        chunks.erase(chunks.begin());
        withCompanion = false;
        done = commitPrepared(journal, changes, chunks, kind);
    }
    // The command's own files by their places.
    if (withCompanion && !done.ok() && !done.journal)
        done.failed = done.failed == 0 ? int(asked.size()) - 1 : done.failed - 1;
    if (companion && companion->ended) companion->ended(done.ok(), done.ok() && withCompanion, companionWhy, companionError);
    return done;
}

namespace {

CommitOutcome commitPrepared(const QString& journal, const std::vector<FileChange>& changes,
                             const std::vector<QList<QByteArray>>& chunks, CommitKind kind) {
    CommitOutcome out;
    auto failAt = [&out](int index, const Failure& why) { return failedAt(&out, index, why); };
    int error = 0;
    // One file alone needs no journal.
    if (changes.size() == 1) {
        const FileChange& c = changes[0];
        if (!c.remove) {
            const Failure f = commitChunks(c.path, chunks[0], kindOf(kind), c.modeOf);
            return f.failed() ? failAt(0, f) : out;
        }
        if (stepFailed(c.path, WriteStep::Remove, &error,
                       [&c] { return platform::Remove(c.path) || errno == ENOENT; })) {
            return failAt(0, fileFailure(c.path, error, QStringLiteral("ファイルを削除できません。")));
        }
        syncFolder(QFileInfo(c.path).absolutePath());
        return out;
    }
    // A journal left behind must be resolved before another command starts.
    if (QFileInfo::exists(journal) || QFileInfo(journal).isSymLink()) {
        out.journal = true;
        return failAt(0, whyNoJournal(journal));
    }

    std::vector<Entry> entries(changes.size());
    for (size_t i = 0; i < changes.size(); ++i)
        if (!changes[i].remove) entries[i].wrote = digestOf(chunks[i].join());
    auto dropPrepared = [&entries] {
        for (const Entry& e : entries) {
            if (!e.made.isEmpty()) platform::Remove(e.made);
            if (!e.backup.isEmpty()) platform::Remove(e.backup);
        }
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        entries[i].target = QFileInfo(changes[i].path).absoluteFilePath();
        if (changes[i].remove) continue;
        if (Failure f = writeBeside(changes[i].path, chunks[i], &entries[i].made, kindOf(kind), changes[i].modeOf);
            f.failed()) {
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
    QStringList lines{QString::fromLatin1(kJournalHead),
                      kind == CommitKind::Delete ? QStringLiteral("delete") : QStringLiteral("store")};
    for (const Entry& e : entries)
        lines << QStringList{base.relativeFilePath(e.target), e.made.isEmpty() ? QString() : base.relativeFilePath(e.made),
                             e.backup.isEmpty() ? QString() : base.relativeFilePath(e.backup),
                             QString::fromLatin1(e.wrote)}
                     .join(QLatin1Char('\t'));
    bool taken = false;
    if (Failure f = placeJournal(journal, lines, &taken); f.failed()) {
        dropPrepared();
        out.journal = true;
        // Put there since the check: told as a journal found there.
        return failAt(0, taken ? whyNoJournal(journal) : f);
    }
    // From here the journal undoes whatever is cut short.
    Failure cut;
    for (size_t i = 0; i < changes.size() && !cut.failed(); ++i) {
        const Entry& e = entries[i];
        const bool failed =
            changes[i].remove
                ? stepFailed(e.target, WriteStep::Remove, &error,
                             [&e] { return platform::Remove(e.target) || errno == ENOENT; })
                : stepFailed(e.target, WriteStep::Rename, &error,
                             [&e] { return platform::Rename(e.made, e.target); });
        if (failed) {
            out.failed = int(i);
            cut = replaceFailure(e.target, error);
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
                if (!e.backup.isEmpty()) platform::Remove(e.backup);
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
    Plan plan;
    KeptFiles kept;
    if (undoEntries(journal, lines, entries, kind == CommitKind::Delete, &plan, &kept).failed()) {
        out.putBack = false;
    } else if (!removeJournal(journal).failed()) {
        dropPrepared();
    }
    return out;
}

}  // namespace

QString WhyFileCannotBeRemoved(const QString& path) {
    const QString cannot = QStringLiteral("ファイルを削除できません。");
    platform::FileStatus st;
    if (!platform::StatusOf(path, platform::Links::NotFollowed, &st))
        return errno == ENOENT || errno == ENOTDIR ? QString() : reasonOf(errno, cannot);
    if (st.folder()) return reasonOf(EISDIR, cannot);
    if (const QString foreign = AnotherUsersFileReason(path, EPERM); !foreign.isEmpty()) return foreign;
    // An attribute of the file or its folder forbids it, whoever asks.
    if (const QString kept = ProtectedFileReason(path); !kept.isEmpty()) return kept;
    // Another program holds it open without letting it go (Windows).
    if (platform::HeldOpenByAnother(path)) return reasonOf(EBUSY, cannot);
    // A name goes only where this user may change the folder's names.
    const QString folder = QFileInfo(path).absolutePath();
    if (!FilesThisUserCannotChange({}, {folder}).empty()) return reasonOf(EACCES, cannot);
    if (!platform::MayChangeNamesIn(folder)) return reasonOf(errno, cannot);
    return {};
}

QString WhyCutCommitIsNotFollowed(const QString& journal, const QStringList& targets, bool* deleting) {
    const QFileInfo jf(journal);
    if (!jf.exists() && !jf.isSymLink()) return {};
    QStringList absTargets;
    for (const QString& t : targets) absTargets << QFileInfo(t).absoluteFilePath();
    const JournalRead read = readJournal(journal, absTargets);
    if (deleting) *deleting = read.deleting;
    return read.why;
}

CutCommit ResolveCutCommit(const QString& journal, const QStringList& targets,
                           const std::function<void(const CutCommit&)>& tell) {
    CutCommit out;
    const QFileInfo jf(journal);
    QStringList absTargets;
    for (const QString& t : targets) absTargets << QFileInfo(t).absoluteFilePath();
    // The side names an undone journal named: its own, though an earlier
    // version gave them.
    QSet<QString> journalNamed;
    if (jf.exists() || jf.isSymLink()) {
        out.found = true;
        JournalRead read = readJournal(journal, absTargets);
        out.deleting = read.deleting;
        // Undone, it could not go while that program has it: the undo waits
        // until it lets go, rather than be told and then refused. Only a
        // file: anything else at its name is refused as its read says.
        if (kindOfName(journal) == NameKind::RegularFile && platform::OpenByAnother(journal)) {
            out.resolved = false;
            out.journalHeld = true;
            out.why = reasonOf(EBUSY, {});
            return out;
        }
        if (!read.why.isEmpty()) {
            out.resolved = false;
            out.why = read.why;
            return out;
        }
        const std::vector<Entry>& entries = read.entries;
        Plan& plan = read.plan;
        for (const Entry& e : entries) out.touched << e.target;
        Failure err = undoEntries(journal, read.entryLines, entries, out.deleting, &plan, &out.kept);
        // A target kept where it was removed since stays absent; so planned
        // too, where the undo could not go on.
        for (const auto& k : plan)
            if (kindOfName(k.first) == NameKind::Absent) out.removedSince << k.first;
        if (!err.failed()) {
            // A journal naming no file undid nothing.
            out.undone = !entries.empty();
            // Told while the journal stays: an undo cut before it is gone
            // (its removal included) is done again, to the same files, and
            // told at the next.
            if (tell) tell(out);
            err = removeJournal(journal);
        }
        if (err.failed()) {
            out.resolved = false;
            out.cannotWrite = true;
            out.why = err.why;
            out.beforeKnown = readBefore(entries, plan, &out.before);
            if (!out.beforeKnown) out.before.clear();
            // Read as they are: the targets changed since the command.
            for (const Entry& e : entries)
                if (plan.count(e.target)) out.changedSince << e.target;
            return out;
        }
        // Its side files are the program's own, whatever version named them.
        for (const Entry& e : entries)
            for (const QString& side : {e.made, e.backup})
                if (!side.isEmpty()) journalNamed.insert(QFileInfo(side).absoluteFilePath());
    }
    // What cut writes left beside the job's files, each folder read once.
    std::map<QString, QStringList> byFolder;
    for (const QString& t : absTargets + QStringList{jf.absoluteFilePath()}) {
        const QFileInfo ti(t);
        byFolder[ti.absolutePath()] << ti.fileName();
    }
    struct Left {
        QString path, target;
        bool made = false;
        CutCommit::Alone alone = CutCommit::Alone::None;  // a write of the target alone, of this kind
    };
    std::vector<Left> left;
    bool cutBeforeJournal = false;
    for (const auto& [folder, names] : byFolder) {
        const QDir dir(folder);
        for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            // "<name>.<8 hex>.tmp" or ".old": the name of one of the targets.
            const bool named = journalNamed.contains(dir.filePath(n));
            QString madeFor = named ? sideNameTarget(n, "tmp") : ownSideNameTarget(n, "tmp");
            // A delete's new file says so, where no journal does.
            const QString deleteMade = named || !madeFor.isEmpty() ? QString() : ownSideNameTarget(n, "tmp", kDeleteKind);
            if (!deleteMade.isEmpty()) madeFor = deleteMade;
            // A write of one target alone (an answer, a take-back) is no
            // part of a command: cut short, it changed nothing.
            if (!named && madeFor.isEmpty()) {
                bool alone = false;
                for (const auto& [kind, what] : {std::pair{kAnswerKind, CutCommit::Alone::Answer},
                                                 std::pair{kTakeBackKind, CutCommit::Alone::TakeBack}}) {
                    const QString t = ownSideNameTarget(n, "tmp", kind);
                    if (t.isEmpty() || !names.contains(t)) continue;
                    left.push_back({dir.filePath(n), dir.filePath(t), false, what});
                    alone = true;
                }
                if (alone) continue;
            }
            const bool made = !madeFor.isEmpty();
            const QString target = made ? madeFor : named ? sideNameTarget(n, "old") : ownSideNameTarget(n, "old");
            // A copy of the journal that a move of it cut short left (a disk
            // without links), whole or begun: it goes with the journal.
            if (target.isEmpty() && folder == jf.absolutePath() && isCopyOfAMoveTo(n, jf.fileName(), "tmp")) {
                const BytesReadResult copy = ReadFileBytes(dir.filePath(n));
                if (copy.ok && beginsAsJournal(copy.bytes)) left.push_back({dir.filePath(n), jf.absoluteFilePath(), false});
                continue;
            }
            if (!names.contains(target)) continue;
            left.push_back({dir.filePath(n), dir.filePath(target), made});
            // A new file of a target beside no journal: a command cut before
            // its journal, which changed no name.
            if (made && !out.found && absTargets.contains(dir.filePath(target))) {
                cutBeforeJournal = true;
                if (!deleteMade.isEmpty()) out.deleting = true;
            }
        }
    }
    for (const Left& l : left) {
        if (l.alone != CutCommit::Alone::None) {
            if (!stepFails(l.path, WriteStep::Remove) && platform::Remove(l.path)) {
                out.found = true;
                out.cutAlone = l.alone;
            }
            continue;
        }
        // A new file never written whole means a write was cut short; an
        // old file's second name is only what a finished write left.
        if (l.made) out.found = true;
        if (cutBeforeJournal && absTargets.contains(l.target) && !out.touched.contains(l.target))
            out.touched << l.target;
        // Cut before its journal, the command changed no name: a target gone
        // since, or that is no file now (a folder, a link put there), was so
        // made by hand, and stays so, its old file (all that is left of it)
        // kept beside it and named, as an undo by the journal keeps it.
        // (A copy of the journal is none of its files: it only goes.)
        if (cutBeforeJournal && !l.made && absTargets.contains(l.target) &&
            kindOfName(l.path) == NameKind::RegularFile) {
            const NameKind now = kindOfName(l.target);
            if (now == NameKind::Unknown) continue;
            if (now != NameKind::RegularFile) {
                int error = 0;
                const QString kept = moveToKeptName(l.path, l.target, out.deleting, &error);
                if (!kept.isEmpty()) {
                    out.kept.emplace_back(l.target, kept);
                    if (now == NameKind::Absent) out.removedSince << l.target;
                }
                // Else it stays where it is, whole, for the next to keep.
                continue;
            }
        }
        // One that cannot be removed (a folder that takes no change) is
        // not reported as cleared.
        if (!stepFails(l.path, WriteStep::Remove) && platform::Remove(l.path) && l.made)
            out.undone = true;
    }
    return out;
}
