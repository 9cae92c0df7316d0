# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's code generators (moc, uic, rcc) run only where Qt code lives: calc/ and
# cli/ and their tests never need them.
function(add_qt_subdirectory dir)
  set(CMAKE_AUTOMOC ON)
  set(CMAKE_AUTOUIC ON)
  set(CMAKE_AUTORCC ON)
  add_subdirectory(${dir})
endfunction()
