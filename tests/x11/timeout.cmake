# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The ctest bound of a test in a real X server: the bound for one machine,
# scaled by OSTAVEL_TEST_TIMEOUT_SCALE as every wait inside the tests is
# (tests/x11/harness.sh). The factor is read when the build is configured:
# configure again after changing it.
#   ostavel_x11_timeout(OUT SECONDS)   OUT = SECONDS times the factor, rounded up
function(ostavel_x11_timeout out seconds)
  set(scale "$ENV{OSTAVEL_TEST_TIMEOUT_SCALE}")
  if(scale STREQUAL "")
    set(scale 1)
  endif()
  if(scale MATCHES "^[0.]*$" OR NOT scale MATCHES "^([0-9]*)\\.?([0-9]*)$")
    message(FATAL_ERROR "OSTAVEL_TEST_TIMEOUT_SCALE must be a positive number, not '${scale}'")
  endif()
  # In thousandths, as CMake counts in whole numbers only.
  set(whole "${CMAKE_MATCH_1}")
  set(fraction "${CMAKE_MATCH_2}000")
  string(SUBSTRING "${fraction}" 0 3 fraction)
  if(whole STREQUAL "")
    set(whole 0)
  endif()
  math(EXPR permille "${whole} * 1000 + 1${fraction} - 1000")
  if(permille EQUAL 0) # below a thousandth: still a bound, never none
    set(permille 1)
  endif()
  math(EXPR scaled "(${seconds} * ${permille} + 999) / 1000")
  set(${out} ${scaled} PARENT_SCOPE)
endfunction()
