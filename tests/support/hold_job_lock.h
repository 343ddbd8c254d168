#pragma once
// The other program of OtherProgram: holds the job's lock until its input
// ends, it is told to leave the job, or it is killed; or says it was refused. Its own header, so that the
// lock's header is no part of every test program's main().
#include <QString>

int HoldJobLock(const QString& jobFile);
