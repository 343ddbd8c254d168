#include "support/file_seams.h"

#include <optional>

#include "common/file_owner.h"
#include "common/textfile.h"
#include "job/file_guard.h"
#include "job/lock_holder.h"

void ResetFileSeams() {
    SetWriteFaultHook(nullptr);
    SetJobLockFileNumbers(nullptr);
    SetJobLockProcessSpace({});
    SetJobLockProcessStarts(nullptr);
    SetJobLockProcFolderOfAnotherSpace(std::nullopt);
    SetJobLockSystemLocks(true);
    SetFileUserForTests(std::nullopt);
    SetCoarseFileTimesForTests(false);
}
