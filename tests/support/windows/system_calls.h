#pragma once
// The Linux calls the tests make around the program, as stand-ins on
// Windows: what the C library has here is its own (open, read, write, close,
// stat, chmod, unlink, access, time, utime); the rest (other processes by
// fork, signals, other users, system locks, attributes, named pipes, name
// spaces) fails with ENOSYS, so that the tests compile as one text on both.
// A test that needs them says so and is skipped (SKIP_UNLESS_LINUX).
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/utime.h>
#include <unistd.h>
#include <utime.h>

inline constexpr bool kLinux = false;

namespace windows_stand_in {
inline int none() {
    errno = ENOSYS;
    return -1;
}
}  // namespace windows_stand_in

using uid_t = unsigned;
using gid_t = unsigned;

// Flags the C library here does not know: none of them changes an open.
inline constexpr int O_CLOEXEC = 0;
inline constexpr int O_NOFOLLOW = 0;
inline constexpr int O_NONBLOCK = 0;
inline constexpr int O_NOCTTY = 0;
inline constexpr int O_DIRECTORY = 0;

// Attributes (chattr).
inline constexpr int FS_IMMUTABLE_FL = 0x10;
inline constexpr int FS_APPEND_FL = 0x20;

// Signals and processes.
inline constexpr int SIGKILL = 9;
inline pid_t fork() { return pid_t(windows_stand_in::none()); }
inline int kill(pid_t, int) { return windows_stand_in::none(); }
inline int pause() { return windows_stand_in::none(); }
inline unsigned alarm(unsigned) { return 0; }
inline pid_t waitpid(pid_t, int*, int) { return pid_t(windows_stand_in::none()); }
inline constexpr int WNOHANG = 1;
inline constexpr bool WIFEXITED(int) { return false; }
inline constexpr int WEXITSTATUS(int status) { return status; }
inline constexpr bool WIFSIGNALED(int) { return false; }
inline constexpr int WTERMSIG(int) { return 0; }
inline int pipe(int*) { return windows_stand_in::none(); }
inline int pipe2(int*, int) { return windows_stand_in::none(); }
inline int close_range(unsigned, unsigned, int) { return windows_stand_in::none(); }
inline int execlp(const char*, const char*, ...) { return windows_stand_in::none(); }
inline constexpr int CLONE_NEWPID = 0x20000000;
inline constexpr int CLONE_NEWNS = 0x00020000;
inline int unshare(int) { return windows_stand_in::none(); }

// Users and owners.
struct passwd {
    char* pw_name;
    uid_t pw_uid;
    gid_t pw_gid;
};
struct group {
    char* gr_name;
    gid_t gr_gid;
};
inline uid_t getuid() { return 1000; }
inline uid_t geteuid() { return 1000; }
inline gid_t getgid() { return 1000; }
inline gid_t getegid() { return 1000; }
inline int setuid(uid_t) { return windows_stand_in::none(); }
inline int setgid(gid_t) { return windows_stand_in::none(); }
inline int setgroups(size_t, const gid_t*) { return windows_stand_in::none(); }
inline passwd* getpwuid(uid_t) { return nullptr; }
inline passwd* getpwnam(const char*) { return nullptr; }
inline group* getgrgid(gid_t) { return nullptr; }
inline int chown(const char*, uid_t, gid_t) { return windows_stand_in::none(); }
inline int lchown(const char*, uid_t, gid_t) { return windows_stand_in::none(); }

// System locks.
inline constexpr int LOCK_SH = 1;
inline constexpr int LOCK_EX = 2;
inline constexpr int LOCK_NB = 4;
inline constexpr int LOCK_UN = 8;
inline int flock(int, int) { return windows_stand_in::none(); }
inline constexpr int F_TLOCK = 2;
inline int lockf(int, int, off_t) { return windows_stand_in::none(); }
inline constexpr int F_GETLK = 5;
inline constexpr int F_SETLK = 6;
inline constexpr int F_SETLKW = 7;
inline constexpr int F_OFD_GETLK = 36;
inline constexpr int F_OFD_SETLK = 37;
inline constexpr int F_OFD_SETLKW = 38;
inline constexpr int F_RDLCK = 0;
inline constexpr int F_WRLCK = 1;
inline constexpr int F_UNLCK = 2;
inline constexpr int F_GETFD = 1;
inline constexpr int F_SETFD = 2;
inline constexpr int FD_CLOEXEC = 1;
struct flock {
    short l_type;
    short l_whence;
    off_t l_start;
    off_t l_len;
    pid_t l_pid;
};
inline int fcntl(int, int, ...) { return windows_stand_in::none(); }

// Links, named pipes, times to the nanosecond.
inline constexpr bool S_ISLNK(unsigned) { return false; }
inline int lstat(const char* path, struct stat* st) { return ::stat(path, st); }
inline ssize_t readlink(const char*, char*, size_t) { return windows_stand_in::none(); }
inline int symlink(const char*, const char*) { return windows_stand_in::none(); }
inline int link(const char*, const char*) { return windows_stand_in::none(); }
inline int mkfifo(const char*, mode_t) { return windows_stand_in::none(); }
inline constexpr int AT_FDCWD = -100;
inline int utimensat(int, const char*, const timespec*, int) { return windows_stand_in::none(); }
inline int utimes(const char*, const timeval*) { return windows_stand_in::none(); }

// Waiting on several descriptors.
struct pollfd {
    int fd;
    short events;
    short revents;
};
inline constexpr short POLLIN = 1;
inline int poll(pollfd*, unsigned long, int) { return windows_stand_in::none(); }
