#pragma once
// How the program's memory is kept: the allocator's settings of the platform
// layer. The benchmark's bare Qt floors include this too, linking the platform
// layer alone, so that they run with exactly the program's settings.
#include "platform/allocator.h"

// First thing in main(), before any thread starts.
inline void TuneMemory() { platform::TuneAllocator(); }
