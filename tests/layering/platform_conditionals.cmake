# Only the platform layer tells the operating systems apart: no file of the
# program outside src/core/platform (nor of the benchmark or the fuzz
# targets) has an #if on the system, the C library or the compiler's target;
# CMake picks the layer's implementation for the system.
# Run as: cmake -DROOT=<source tree> -P platform_conditionals.cmake
set(systems "(_WIN32|_WIN64|[^A-Za-z0-9_]WIN32|__linux|__unix|__APPLE__|__MACH__|__GLIBC__|__MINGW|_MSC_VER|__CYGWIN__|__FreeBSD__|Q_OS_)")
file(GLOB_RECURSE files RELATIVE "${ROOT}"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp"
     "${ROOT}/fuzz/*.h" "${ROOT}/fuzz/*.cpp")
set(faults "")
foreach(f IN LISTS files)
  if(f MATCHES "^src/core/platform/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${f}" conditions REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|elifdef|elifndef)[ \t(]")
  foreach(line IN LISTS conditions)
    if(line MATCHES "${systems}")
      string(APPEND faults "${f}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Conditions on the platform outside src/core/platform:\n${faults}")
endif()
message(STATUS "Only the platform layer tells the systems apart.")
