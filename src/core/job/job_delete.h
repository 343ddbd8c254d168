#pragma once
// A job's deletion: all of its files or none, whatever the file system
// answers, and a deletion cut short (a kill, a power cut) finished or undone
// by the next command on the job.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Every file of the job is first set aside: renamed to "<name>.<8 hex>.del"
// beside it, its item files first and its job file last. A rename refused
// puts back what was set aside, so nothing is removed. Only then are the
// set-aside files removed, the job file's last. So the job file's set-aside
// name decides a deletion cut short: while it is there the deletion was
// decided and is finished, and set-aside item files without it are put back.
// A set-aside name has a point, so it is never listed as a job.
//
// files: the job's files as JobFilesOf gives them (the job file first). Run
// under the job's lock, after a cut deletion of the job was resolved.
struct JobDeletion {
    bool deleted = false;  // the job file is gone: the job is deleted
    // Not deleted: the files that could not be set aside (file names), and
    // why, each reason once; nothing was removed.
    QStringList kept;
    QStringList why;
    // Files that lie under a set-aside name: not deleted, those that could
    // not take their names back; deleted, those that could not be removed
    // (the next command on the job removes them). Each as (the file's own
    // path, the set-aside path), and why, each reason once.
    std::vector<std::pair<QString, QString>> left;
    QStringList leftWhy;
};
JobDeletion DeleteJobFiles(const QStringList& files);

// Finishes or undoes a deletion of the job's files (files as for
// DeleteJobFiles) that was cut short. Under the job's lock. A set-aside file
// whose name another file took since is never put back over it: that file
// stays, and the set-aside one takes "<file>.削除前" beside it (a number
// added where that is taken), a name no cleanup removes.
struct CutDeletion {
    bool found = false;     // set-aside files of the job were there
    bool finished = false;  // the deletion had been decided, and is done now
    bool undone = false;    // the files were put back: the job is whole
    bool resolved = true;   // false: left says what still lies set aside
    QString why;
    std::vector<std::pair<QString, QString>> left;  // (the file's own path, the set-aside path)
    std::vector<std::pair<QString, QString>> kept;  // undone: (the file's own path, the name its earlier file took)
};
CutDeletion ResolveCutDeletion(const QStringList& files);

// The jobs that have set-aside files in the program folder or DataFile: a
// deletion of theirs was cut short.
QStringList JobsWithCutDeletion();

// Whether fileName is a set-aside name this program gave ("<name>.<8 hex>.del",
// never an engineer's "J.20241216.del"); *target: the name it was set aside from.
bool IsSetAsideName(const QString& fileName, QString* target = nullptr);
