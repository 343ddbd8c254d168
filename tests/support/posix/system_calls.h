#pragma once
// The system's own calls the tests make around the program, here Linux's:
// other processes (fork, signals), other users, system locks, attributes,
// named pipes, name spaces. CMake picks this folder or windows/.
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

// Whether what only Linux has (other uids, chattr, flock, fork, /proc, name
// spaces, exFAT through FUSE, faketime) is here.
inline constexpr bool kLinux = true;
