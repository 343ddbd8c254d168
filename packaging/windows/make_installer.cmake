# Makes the Windows installer (the vardenel_installer target): installs the
# build into PACKAGE/Vardenel, checks that every DLL the program loads is
# there or Windows' own, lists the files for the installer and the
# uninstaller, and runs makensis on vardenel.nsi.
# Run as: cmake -DBUILD=... -DPACKAGE=... -DOBJDUMP=... -DSTRIP=... -DMAKENSIS=... -DSCRIPT=...
#         -DICON=... -DVERSION=... -DVERSION_QUAD=... -DPUBLISHER=... -DOUTFILE=... -P make_installer.cmake
cmake_minimum_required(VERSION 3.22)
set(stage ${PACKAGE}/Vardenel)
file(REMOVE_RECURSE ${stage})
file(REMOVE ${OUTFILE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${stage} --strip
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "Installing ${BUILD} into ${stage} failed")
endif()

# The DLLs as they come (the MinGW runtime's carry its debugging
# information) are stripped as the program is.
file(GLOB_RECURSE dlls ${stage}/*.dll)
foreach(dll ${dlls})
  execute_process(COMMAND ${STRIP} --strip-unneeded ${dll} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${STRIP} cannot strip ${dll}")
  endif()
endforeach()

# Every DLL a staged program or DLL imports is staged beside vardenel.exe,
# unless Windows has it: a DLL of the MinGW runtime or of Qt left out would
# stop the installed program at its start, on a machine without them.
file(GLOB_RECURSE binaries RELATIVE ${stage} ${stage}/*.exe ${stage}/*.dll)
file(GLOB staged_dlls RELATIVE ${stage} ${stage}/*.dll)
string(TOLOWER "${staged_dlls}" staged_dlls)
set(missing "")
foreach(binary ${binaries})
  execute_process(COMMAND ${OBJDUMP} -p ${stage}/${binary} OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import ${imports})
    string(REGEX REPLACE "^DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    # Only Qt's and the compiler's runtime are not Windows' own.
    if(dll MATCHES "^(qt6|lib)" AND NOT dll IN_LIST staged_dlls)
      list(APPEND missing "${binary} needs ${dll}")
    endif()
  endforeach()
endforeach()
if(missing)
  list(JOIN missing "\n" missing)
  message(FATAL_ERROR "Not staged beside vardenel.exe:\n${missing}")
endif()

# The installer's File lines and the uninstaller's Delete and RMDir lines, for
# exactly the staged files: the uninstaller removes what was installed and
# nothing else, deepest folders last to first; and the same files checked for
# a running program before either changes anything.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
list(SORT files)
set(install_lines "")
set(uninstall_lines "")
set(in_use_lines "")
set(folders "")
set(size 0)
foreach(f ${files})
  get_filename_component(folder "${f}" DIRECTORY)
  string(REPLACE "/" "\\" wfolder "${folder}")
  string(REPLACE "/" "\\" wfile "${f}")
  set(out "$INSTDIR")
  if(folder)
    set(out "$INSTDIR\\${wfolder}")
    # Every folder on the way, so that each is removed when empty.
    set(sub "${folder}")
    while(sub)
      list(APPEND folders "${sub}")
      get_filename_component(sub "${sub}" DIRECTORY)
    endwhile()
  endif()
  string(APPEND install_lines "SetOutPath \"${out}\"\nFile \"${stage}/${f}\"\n")
  string(APPEND uninstall_lines "Delete \"$INSTDIR\\${wfile}\"\n")
  # The program itself first: the one a message then names.
  if(f STREQUAL "vardenel.exe")
    string(PREPEND in_use_lines "!insertmacro VARDENEL_IN_USE \"${wfile}\"\n")
  else()
    string(APPEND in_use_lines "!insertmacro VARDENEL_IN_USE \"${wfile}\"\n")
  endif()
  file(SIZE ${stage}/${f} bytes)
  math(EXPR size "${size} + ${bytes}")
endforeach()
string(APPEND install_lines "SetOutPath \"$INSTDIR\"\n")
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder ${folders})
  string(REPLACE "/" "\\" wfolder "${folder}")
  string(APPEND uninstall_lines "RMDir \"$INSTDIR\\${wfolder}\"\n")
endforeach()
file(WRITE ${PACKAGE}/files.nsh "${install_lines}")
file(WRITE ${PACKAGE}/unfiles.nsh "${uninstall_lines}")
file(WRITE ${PACKAGE}/inuse.nsh "${in_use_lines}")
math(EXPR size_kb "(${size} + 1023) / 1024")

execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
                        -DVERSION=${VERSION} -DVERSION_QUAD=${VERSION_QUAD} -DPUBLISHER=${PUBLISHER} -DICON=${ICON}
                        -DFILES=${PACKAGE}/files.nsh -DUNFILES=${PACKAGE}/unfiles.nsh -DINUSE=${PACKAGE}/inuse.nsh
                        -DSIZE_KB=${size_kb} -DOUTFILE=${OUTFILE} ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUTFILE})
  message(FATAL_ERROR "makensis could not make ${OUTFILE}")
endif()
message(STATUS "Installer: ${OUTFILE}")
