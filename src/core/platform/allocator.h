#pragma once
// How the C library's allocator keeps the program's memory.

namespace platform {

// First thing in main(), before any thread starts.
void TuneAllocator();

}  // namespace platform
