#include "job/job_delete.h"

#include <QDir>
#include <QFileInfo>
#include <map>

#include <cerrno>

#include "common/design_item.h"
#include "common/durable_write.h"
#include "common/file_moves.h"
#include "common/file_owner.h"
#include "common/journal.h"
#include "common/state.h"
#include "job/job_file.h"
#include "platform/file_system.h"

using namespace durable;

namespace {

using Aside = std::pair<QString, QString>;  // (the file's own path, its set-aside path)

const QString kCannotRemove = QStringLiteral("ファイルを削除できません。");

void addOnce(QStringList* list, const QString& s) {
    if (!list->contains(s)) *list << s;
}

// A set-aside name beside path that is not in use.
QString freeAsideName(const QString& path) {
    const QFileInfo fi(path);
    QString name;
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = sideName(fi, "del");
        platform::FileStatus st;
        if (!platform::StatusOf(name, platform::Links::NotFollowed, &st) && errno == ENOENT) break;
    }
    return name;
}

// Why the file could not be set aside, from the error the system gave.
QString moveRefusal(const QString& path, int error) {
    if (const QString foreign = AnotherUsersFileReason(path, error); !foreign.isEmpty()) return foreign;
    if (const QString kept = ProtectedFileReason(path, error); !kept.isEmpty()) return kept;
    return reasonOf(error, kCannotRemove);
}

// Puts a set-aside file back under its own name, never over a file that
// has taken that name meanwhile (*error EEXIST then).
bool putBack(const Aside& a, QString* why, int* taken = nullptr) {
    int error = 0;
    const bool failed = !moveNoReplace(a.second, a.first, &error);
    if (failed)
        *why = error == EEXIST ? QStringLiteral("同じ名前のファイルがあります。") : moveRefusal(a.second, error);
    if (taken) *taken = failed ? error : 0;
    return !failed;
}

// A set-aside file whose name another file has taken meanwhile keeps a name
// of its own beside it, as an undo keeps an earlier version: the first
// "<file>.削除前" that is free, never over a file that is there. Its name, or
// empty (why).
QString keepBeside(const Aside& a, QString* why) {
    int error = 0;
    const QString name = moveToKeptName(a.second, a.first, true, &error);
    if (name.isEmpty())
        *why = error == EEXIST ? QStringLiteral("同じ名前のファイルがあります。") : moveRefusal(a.second, error);
    return name;
}

bool removeAside(const Aside& a, QString* why) {
    int error = 0;
    const bool failed = stepFailed(a.second, WriteStep::Remove, &error, [&a] {
        return platform::Remove(a.second) || errno == ENOENT;
    });
    if (failed) *why = moveRefusal(a.second, error);
    return !failed;
}

// Makes the renames and removals in the files' folders durable; false with
// why when a folder could not be.
bool syncFoldersOf(const std::vector<Aside>& files, QString* why) {
    QStringList folders;
    for (const Aside& a : files) addOnce(&folders, QFileInfo(a.first).absolutePath());
    for (const QString& f : folders) {
        int error = 0;
        if (stepFailed(f, WriteStep::SyncFolder, &error, [&f] { return syncFolder(f); })) {
            *why = reasonOf(error, kCannotRemove);
            return false;
        }
    }
    return true;
}

// Removes the set-aside files of a decided deletion: the item files', made
// durable, before the job file's, whose name decides a deletion cut short.
// The names that stay go to left, with why.
void removeAll(const std::vector<Aside>& items, const std::vector<Aside>& job, std::vector<Aside>* left,
               QStringList* why) {
    QString w;
    for (const Aside& a : items)
        if (!removeAside(a, &w)) {
            left->push_back(a);
            addOnce(why, w);
        }
    if (!items.empty() && !syncFoldersOf(items, &w)) addOnce(why, w);
    if (!why->isEmpty()) {
        left->insert(left->end(), job.begin(), job.end());
        return;
    }
    for (const Aside& a : job)
        if (!removeAside(a, &w)) {
            left->push_back(a);
            addOnce(why, w);
        }
    syncFoldersOf(job, &w);
}

}  // namespace

bool IsSetAsideName(const QString& fileName, QString* target) {
    const QString of = ownSideNameTarget(fileName, "del");
    if (target) *target = of;
    return !of.isEmpty();
}

JobDeletion DeleteJobFiles(const QStringList& files) {
    JobDeletion out;
    if (files.isEmpty()) return out;
    const QString jobFile = files.first();
    const QStringList order = files.mid(1) << jobFile;
    auto keep = [&out](const QString& path, const QString& why) {
        out.kept << QFileInfo(path).fileName();
        addOnce(&out.why, why);
    };
    // What is known to refuse is said before anything is touched.
    for (const QString& f : order)
        if (const QString cannot = WhyFileCannotBeRemoved(f); !cannot.isEmpty()) keep(f, cannot);
    if (!out.kept.isEmpty()) return out;

    std::vector<Aside> items, job;
    // A set-aside refused: the item files set aside go back, latest first.
    // (The job file is the last to be set aside: once it is, nothing goes back.)
    auto undo = [&out, &items](const QString& path, const QString& why) {
        out.kept << QFileInfo(path).fileName();
        addOnce(&out.why, why);
        QString w;
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (!putBack(*it, &w)) {
                out.left.insert(out.left.begin(), *it);
                addOnce(&out.leftWhy, w);
            }
        syncFoldersOf(items, &w);
        return out;
    };
    for (const QString& f : order) {
        platform::FileStatus st;
        if (!platform::StatusOf(f, platform::Links::NotFollowed, &st)) {
            if (errno == ENOENT || errno == ENOTDIR) continue;
            return undo(f, moveRefusal(f, errno));
        }
        QString why;
        // The item files lie durably under their set-aside names before the
        // job file's name decides the deletion.
        if (f == jobFile && !syncFoldersOf(items, &why)) return undo(f, why);
        const Aside a{f, freeAsideName(f)};
        int error = 0;
        if (stepFailed(f, WriteStep::Rename, &error,
                       [&a] { return platform::Rename(a.first, a.second); }))
            return undo(f, moveRefusal(f, error));
        (f == jobFile ? job : items).push_back(a);
    }
    out.deleted = true;
    // Decided: removed only once that is durable, else all of it stays set
    // aside for the next command on the job to finish.
    if (QString why; !syncFoldersOf(job, &why)) {
        out.left = items;
        out.left.insert(out.left.end(), job.begin(), job.end());
        out.leftWhy << why;
        return out;
    }
    removeAll(items, job, &out.left, &out.leftWhy);
    return out;
}

CutDeletion ResolveCutDeletion(const QStringList& files) {
    CutDeletion out;
    if (files.isEmpty()) return out;
    const QString jobFile = QFileInfo(files.first()).absoluteFilePath();
    std::map<QString, QStringList> byFolder;
    for (const QString& f : files) {
        const QFileInfo fi(f);
        byFolder[fi.absolutePath()] << fi.fileName();
    }
    std::vector<Aside> items, job;
    for (const auto& [folder, names] : byFolder) {
        const QDir dir(folder);
        for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QString target;
            if (!IsSetAsideName(n, &target) || !names.contains(target)) continue;
            // Only what a deletion set aside: a regular file, never a link.
            platform::FileStatus st;
            if (!platform::StatusOf(dir.filePath(n), platform::Links::NotFollowed, &st) || !st.regular()) continue;
            const Aside a{dir.filePath(target), dir.filePath(n)};
            (a.first == jobFile ? job : items).push_back(a);
        }
    }
    if (items.empty() && job.empty()) return out;
    out.found = true;
    QStringList why;
    if (!job.empty()) {
        // The job file had been set aside: the deletion was decided.
        removeAll(items, job, &out.left, &why);
        out.finished = out.left.empty();
    } else {
        QString w;
        for (const Aside& a : items) {
            int taken = 0;
            if (putBack(a, &w, &taken)) continue;
            // Another file took the name since (put back from a copy, say):
            // both stay, that one at the name.
            if (taken == EEXIST) {
                if (const QString kept = keepBeside(a, &w); !kept.isEmpty()) {
                    out.kept.emplace_back(a.first, kept);
                    continue;
                }
            }
            out.left.push_back(a);
            addOnce(&why, w);
        }
        if (!syncFoldersOf(items, &w)) addOnce(&why, w);
        out.undone = why.isEmpty();
    }
    out.resolved = why.isEmpty();
    out.why = why.join(QLatin1Char('\n'));
    return out;
}

QStringList JobsWithCutDeletion() {
    QStringList jobs;
    auto add = [&jobs](const QString& job) {
        if (IsValidJobName(job)) addOnce(&jobs, job);
    };
    const QDir::Filters filter = QDir::Files | QDir::Hidden | QDir::System;
    QString target;
    for (const QString& n : QDir(State().ProgramFolder).entryList(filter))
        if (IsSetAsideName(n, &target)) add(target);
    for (const QString& n : QDir(DataFileFolder()).entryList(filter)) {
        if (!IsSetAsideName(n, &target)) continue;
        for (const DesignItem& it : DesignItems()) {
            const QString suffix = QString::fromUtf8(it.fileSuffix);
            if (target.endsWith(suffix)) add(target.chopped(suffix.size()));
        }
    }
    return jobs;
}
