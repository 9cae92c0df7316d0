# Installing Ostavel as a desktop program, and its Debian package.
#
#   cmake --install build/default --prefix /some/where
#   cd build/default && cpack -G DEB

set(OSTAVEL_DESKTOP_ENTRY "${PROJECT_SOURCE_DIR}/packaging/ostavel.desktop")

# The application icon: the window's own .ico, written as the PNG that the
# desktop's icon theme wants.
set(OSTAVEL_ICON_SOURCE "${PROJECT_SOURCE_DIR}/ui/assets/MAINICON.ico")
set(OSTAVEL_ICON_PNG "${CMAKE_BINARY_DIR}/packaging/ostavel.png")
if(OSTAVEL_GUI AND EXISTS "${OSTAVEL_ICON_SOURCE}")
  add_executable(ostavel-icon-png packaging/IconToPng.cpp)
  target_link_libraries(ostavel-icon-png PRIVATE Qt6::Gui ostavel_warnings)
  add_custom_command(OUTPUT "${OSTAVEL_ICON_PNG}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:ostavel-icon-png> "${OSTAVEL_ICON_SOURCE}" "${OSTAVEL_ICON_PNG}"
    DEPENDS ostavel-icon-png "${OSTAVEL_ICON_SOURCE}"
    COMMENT "Writing the application icon as PNG")
  add_custom_target(ostavel-icon ALL DEPENDS "${OSTAVEL_ICON_PNG}")
  install(FILES "${OSTAVEL_ICON_PNG}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
else()
  message(WARNING "No application icon; the desktop entry will show a generic one")
endif()

# The programs themselves are installed by their own folders (app/, cli/).
install(FILES "${OSTAVEL_DESKTOP_ENTRY}"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The desktop entry must satisfy the freedesktop.org rules.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(OSTAVEL_TESTS AND DESKTOP_FILE_VALIDATE)
  add_test(NAME packaging.desktop_entry
    COMMAND ${DESKTOP_FILE_VALIDATE} "${OSTAVEL_DESKTOP_ENTRY}")
  set_tests_properties(packaging.desktop_entry PROPERTIES LABELS "packaging")
endif()

set(CPACK_PACKAGE_NAME "ostavel")
set(CPACK_PACKAGE_VENDOR "Ostavel")
set(CPACK_PACKAGE_CONTACT "Ostavel <ostavel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Zinsrechner für Spareinlagen")
set(CPACK_PACKAGE_DESCRIPTION
  "Ostavel berechnet Zinsertrag und Rendite von Tagesgeld, Festgeld und\n\
Termineinlagen: Anlagebetrag, Anlagedauer in Tagen, Zinssatz und\n\
Zinsverrechnung eingeben, Berechnen drücken.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The shared libraries it links (Qt, the C and C++ runtimes) are found by
# dpkg-shlibdeps; the Arial-compatible fonts the window is laid out for are not
# a library, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")

include(CPack)
