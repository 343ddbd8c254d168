# The tests of the Windows program's packaging, in a build with tests.
if(WIN32)
  if(MAKENSIS)
    # The installer is made first, by a test of its own, so that the suite
    # runs whole in any order.
    add_test(NAME Installer.IsMade
             COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target vardenel_installer)
    set_tests_properties(Installer.IsMade PROPERTIES FIXTURES_SETUP windows_installer)
    add_test(NAME Installer.InstallsAndUninstallsSilentlyForTheUserAndForAllUsersLeavingTheEngineersFiles
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/installed/windows_installer_test.sh
                     ${VARDENEL_INSTALLER} ${VARDENEL_PACKAGE_DIR}/Vardenel ${VARDENEL_RELEASE} ${VARDENEL_PUBLISHER})
    set_tests_properties(Installer.InstallsAndUninstallsSilentlyForTheUserAndForAllUsersLeavingTheEngineersFiles
                         PROPERTIES FIXTURES_REQUIRED windows_installer)
  endif()
else()
  # The Windows program's icon is the one the program draws, as this build
  # draws it (packaging/windows/make_ico.sh makes it again).
  add_test(NAME Packaging.TheWindowsIconIsTheOneTheProgramDraws
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/installed/windows_icon_test.sh
                   ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/vardenel.ico ${CMAKE_BINARY_DIR}/icons)
endif()
