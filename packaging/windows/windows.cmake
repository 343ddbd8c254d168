# Installed like a Windows program: included by CMakeLists.txt in a build for
# Windows, in place of the desktop program's install rules and Debian package.
#
# Everything the program needs lies beside vardenel.exe: the Qt and MinGW
# runtime DLLs, Qt's platform and style plugins, qt.conf (Qt's Japanese
# translations in "translations"), the IPA fonts in "fonts" (loaded as the
# program's own: Windows has none) and the guide's Windows edition in "guide". The target
# vardenel_installer installs that into package/Vardenel in the build folder
# and makes package/vardenel-<version>-setup.exe of it with makensis
# (packaging/windows/vardenel.nsi).

enable_language(RC)
# The name the AppStream file and the licence give the program's makers.
set(VARDENEL_PUBLISHER "Vardenel maintainers" CACHE STRING "Who publishes the Windows program (its version resource, its uninstall entry)")
set(VARDENEL_WINDOWS_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows)

# The executable's icon, version and manifest. Windows' version numbers are
# four integers, which cannot keep 1.08's leading zero: release 1.08.N is
# 1.8.N.0, beside the version strings "1.08.N" that Explorer and 「アプリ」 show.
math(EXPR major "${PROJECT_VERSION_MAJOR}")
math(EXPR minor "${PROJECT_VERSION_MINOR}")
set(VARDENEL_VERSION_COMMAS "${major},${minor},${VARDENEL_RELEASE_NUMBER},0")
set(VARDENEL_VERSION_QUAD "${major}.${minor}.${VARDENEL_RELEASE_NUMBER}.0")
set(VARDENEL_ICO ${VARDENEL_WINDOWS_DIR}/vardenel.ico)
set(VARDENEL_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/windows/vardenel.manifest)
configure_file(${VARDENEL_WINDOWS_DIR}/vardenel.manifest ${VARDENEL_MANIFEST} @ONLY)
configure_file(${VARDENEL_WINDOWS_DIR}/vardenel.rc ${CMAKE_CURRENT_BINARY_DIR}/windows/vardenel.rc @ONLY)
target_sources(vardenel PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/windows/vardenel.rc)
set_property(SOURCE ${CMAKE_CURRENT_BINARY_DIR}/windows/vardenel.rc APPEND PROPERTY
             OBJECT_DEPENDS ${VARDENEL_ICO} ${VARDENEL_MANIFEST})
# A window program: no console window opens beside it.
set_target_properties(vardenel PROPERTIES WIN32_EXECUTABLE ON)

# The guide's Windows edition lies in "guide" beside the executable; a build
# run from its folder opens the one it made (the source tree's reads as the
# Linux edition).
set(VARDENEL_INSTALLED_GUIDE guide/index.html)
set_source_files_properties(src/ui/shell/guide.cpp PROPERTIES COMPILE_DEFINITIONS
  "VARDENEL_BUILD_DIR=\"${CMAKE_CURRENT_BINARY_DIR}\";VARDENEL_SOURCE_GUIDE=\"${VARDENEL_GUIDE_EDITIONS}/windows/index.html\";VARDENEL_INSTALLED_GUIDE=\"${VARDENEL_INSTALLED_GUIDE}\"")

# --- What is installed beside vardenel.exe ---------------------------------------
install(TARGETS vardenel RUNTIME DESTINATION .)
foreach(module Core Gui Widgets PrintSupport)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
# Qt looks for its plugins beside the executable.
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES ${VARDENEL_WINDOWS_DIR}/qt.conf DESTINATION .)

# The MinGW runtime the compiler links against.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(found "${found}" REALPATH)
  if(NOT IS_ABSOLUTE "${found}" OR NOT EXISTS "${found}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not find ${dll}")
  endif()
  install(FILES ${found} DESTINATION . RENAME ${dll})
endforeach()

# Qt's Japanese texts for its own dialogs, of the Qt version the Linux build
# uses (Debian's qt6-translations-l10n), and the IPA fonts the forms and
# sheets are drawn in (fonts-ipafont-mincho, fonts-ipafont-gothic), with their
# licence. They come from the build machine, as on Linux from the system.
set(VARDENEL_QTBASE_JA /usr/share/qt6/translations/qtbase_ja.qm)
set(VARDENEL_IPA_FONTS /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf
    /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf)
set(VARDENEL_IPA_LICENCE /usr/share/doc/fonts-ipafont-mincho/copyright)
foreach(file ${VARDENEL_QTBASE_JA} ${VARDENEL_IPA_FONTS} ${VARDENEL_IPA_LICENCE})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} not found: install qt6-translations-l10n, fonts-ipafont-mincho and fonts-ipafont-gothic")
  endif()
endforeach()
install(FILES ${VARDENEL_QTBASE_JA} DESTINATION translations)
# Qt for Windows is built without its translations: the program run from the
# build folder, and the test programs, find them beside themselves too.
foreach(folder ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/tests)
  file(COPY ${VARDENEL_QTBASE_JA} DESTINATION ${folder}/translations)
endforeach()
install(FILES ${VARDENEL_IPA_FONTS} DESTINATION fonts)
install(FILES ${VARDENEL_IPA_LICENCE} DESTINATION fonts RENAME IPA_Font_License.txt)
install(FILES ${VARDENEL_GUIDE_EDITIONS}/windows/index.html DESTINATION guide)
install(DIRECTORY doc/guide/images DESTINATION guide)
install(FILES COPYING DESTINATION . RENAME COPYING.txt)

# --- The installer ------------------------------------------------------------------
find_program(MAKENSIS makensis)
set(VARDENEL_PACKAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/package)
set(VARDENEL_INSTALLER ${VARDENEL_PACKAGE_DIR}/vardenel-${VARDENEL_RELEASE}-setup.exe CACHE INTERNAL "The Windows installer (scripts/windows.sh prints it)")
find_program(VARDENEL_OBJDUMP NAMES ${VARDENEL_MINGW_TRIPLE}-objdump x86_64-w64-mingw32-objdump)
if(MAKENSIS)
  add_custom_target(vardenel_installer
    COMMAND ${CMAKE_COMMAND}
            -DBUILD=${CMAKE_CURRENT_BINARY_DIR} -DPACKAGE=${VARDENEL_PACKAGE_DIR}
            -DOBJDUMP=${VARDENEL_OBJDUMP} -DSTRIP=${CMAKE_STRIP} -DMAKENSIS=${MAKENSIS}
            -DSCRIPT=${VARDENEL_WINDOWS_DIR}/vardenel.nsi -DICON=${VARDENEL_ICO}
            -DVERSION=${VARDENEL_RELEASE} -DVERSION_QUAD=${VARDENEL_VERSION_QUAD}
            -DPUBLISHER=${VARDENEL_PUBLISHER}
            -DOUTFILE=${VARDENEL_INSTALLER}
            -P ${VARDENEL_WINDOWS_DIR}/make_installer.cmake
    DEPENDS vardenel
    COMMENT "Making ${VARDENEL_INSTALLER}"
    VERBATIM)
endif()
