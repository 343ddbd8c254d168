#include "platform/allocator.h"

namespace platform {

// The Windows heap has no settings of this kind (when it hands memory back,
// arenas per thread): nothing to set.
void TuneAllocator() {}

}  // namespace platform
