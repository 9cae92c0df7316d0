# Installing Ostavel as a desktop program, and its Debian package.
#
#   cmake --install build/default --prefix /some/where
#   cd build/default && cpack -G DEB

set(OSTAVEL_DESKTOP_ENTRY "${PROJECT_SOURCE_DIR}/packaging/ostavel.desktop")

# The application icon as a PNG, for the desktop's icon theme.
set(_ostavel_icon_candidates
  "${PROJECT_SOURCE_DIR}/packaging/ostavel.png"
  "${PROJECT_SOURCE_DIR}/ui/ostavel.png"
)
set(_ostavel_icon_default "")
foreach(candidate IN LISTS _ostavel_icon_candidates)
  if(EXISTS "${candidate}")
    set(_ostavel_icon_default "${candidate}")
    break()
  endif()
endforeach()
set(OSTAVEL_ICON_FILE "${_ostavel_icon_default}" CACHE FILEPATH
  "32x32 PNG installed as the desktop icon of ostavel")

if(TARGET ostavel)
  install(TARGETS ostavel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES "${OSTAVEL_DESKTOP_ENTRY}"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(OSTAVEL_ICON_FILE)
  install(FILES "${OSTAVEL_ICON_FILE}"
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
    RENAME ostavel.png)
else()
  message(WARNING "No application icon found; the desktop entry will show a generic one")
endif()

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
