# The tests of the Windows program's packaging, in a build with tests.
if(WIN32)
  if(MAKENSIS)
    # The installer is made first, by a test of its own, so that the suite
    # runs whole in any order.
    add_test(NAME Installer.IsMade
             COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target vardenel_installer)
    set_tests_properties(Installer.IsMade PROPERTIES FIXTURES_SETUP windows_installer)
    set(installer_test bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/installed/windows_installer_test.sh)
    set(installer_args ${VARDENEL_INSTALLER} ${VARDENEL_PACKAGE_DIR}/Vardenel ${VARDENEL_CHANGELOG} ${VARDENEL_PUBLISHER})
    add_test(NAME Installer.InstallsAndUninstallsSilentlyForTheUserAndForAllUsersLeavingTheEngineersFiles
             COMMAND ${installer_test} fresh ${installer_args})
    # What answers the installer's windows as the engineer would.
    add_executable(vardenel_answer_box tests/installed/windows/answer_box.cpp)
    target_link_options(vardenel_answer_box PRIVATE -municode -static)
    add_test(NAME Installer.ChangesNothingWhileTheProgramRunsAndAnUpgradeLeavesOnlyThisReleasesFiles
             COMMAND ${installer_test} upgrade ${installer_args} ${MAKENSIS}
                     ${CMAKE_CURRENT_SOURCE_DIR}/tests/installed/windows/vardenel-1.08.nsi ${VARDENEL_ICO}
                     $<TARGET_FILE:vardenel_answer_box>)
    set_tests_properties(Installer.InstallsAndUninstallsSilentlyForTheUserAndForAllUsersLeavingTheEngineersFiles
                         Installer.ChangesNothingWhileTheProgramRunsAndAnUpgradeLeavesOnlyThisReleasesFiles
                         PROPERTIES FIXTURES_REQUIRED windows_installer)
  endif()
else()
  # The Windows program's icon is the one the program draws, as this build
  # draws it (packaging/windows/make_ico.sh makes it again).
  add_test(NAME Packaging.TheWindowsIconIsTheOneTheProgramDraws
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/installed/windows_icon_test.sh
                   ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/vardenel.ico ${CMAKE_BINARY_DIR}/icons)
endif()
