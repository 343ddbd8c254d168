# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (gcc, POSIX
# threads: g++-mingw-w64-x86-64-posix). Used to build Qt for Windows and the
# program against it (scripts/windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VARDENEL_MINGW_TRIPLE x86_64-w64-mingw32)

# The -posix compilers: std::thread and std::mutex need the POSIX thread
# model (libwinpthread); the -win32 ones lack them.
set(CMAKE_C_COMPILER ${VARDENEL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARDENEL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VARDENEL_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VARDENEL_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VARDENEL_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")

# Headers and libraries come from the MinGW sysroot, programs from the build
# machine: no Linux library or header may slip into a Windows build. Packages
# are found beneath the sysroot and where CMAKE_PREFIX_PATH says (Qt for
# Windows), as given.
set(CMAKE_FIND_ROOT_PATH /usr/${VARDENEL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
