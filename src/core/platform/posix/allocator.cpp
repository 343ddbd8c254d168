#include "platform/allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void TuneAllocator() {
#if defined(__GLIBC__)
    // A print job allocates and frees a page's worth of buffers per page; by
    // default glibc hands the top of the heap back to the system after each
    // free, or maps and unmaps each large buffer, and the next page faults
    // the same memory in again. Freed memory is kept for reuse instead.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // The few worker threads (the printer question, the printer dialog's
    // file list) allocate little; an arena each would keep pages of its own
    // for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace platform
