#pragma once
// A test that needs what only Linux gives here (other uids, chattr, flock,
// fork, /proc, exFAT through FUSE, faketime) runs on Linux, and on another
// system says why it was skipped.
#include <gtest/gtest.h>

#include "system_calls.h"

#define SKIP_UNLESS_LINUX(why) \
    if (!kLinux) GTEST_SKIP() << "needs " << why << ", which only the Linux build has here"
