# SPDX-FileCopyrightText: The Ostavel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Undoes `cmake --install`: removes every file the install manifest lists,
# then every folder below the prefix that the install left and that is now
# empty, deepest first. The prefix and its standard folders bin, share and
# share/man stay, as they are the system's (Debian keeps them in /usr/local).
#
#   cmake -D MANIFEST=build/release/install_manifest.txt -P packaging/Uninstall.cmake
cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED MANIFEST OR NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "No install manifest '${MANIFEST}'; give it with -D MANIFEST=...")
endif()
file(STRINGS "${MANIFEST}" files)

# The prefix: the folder above the one that holds bin/ostavel-calc.
set(prefix "")
foreach(file IN LISTS files)
  if(file MATCHES "^(.*)/bin/ostavel-calc(\\.exe)?$")
    set(prefix "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(prefix STREQUAL "")
  message(FATAL_ERROR "${MANIFEST} lists no bin/ostavel-calc: not an install of Ostavel")
endif()
set(kept "${prefix}" "${prefix}/bin" "${prefix}/share" "${prefix}/share/man")

# file(REMOVE) says nothing when it may not remove a file (a prefix owned by
# root, uninstalled without root): whether each file is gone is checked.
set(folders "")
set(kept_files "")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}" OR EXISTS "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
    if(IS_SYMLINK "${file}" OR EXISTS "${file}")
      message("Could not remove ${file}")
      list(APPEND kept_files "${file}")
    endif()
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  while(NOT folder IN_LIST kept)
    string(FIND "${folder}" "${prefix}/" at)
    if(NOT at EQUAL 0)
      break()
    endif()
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES folders)

# Deepest first: a folder's children go before it.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}")
    file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(left STREQUAL "")
      message(STATUS "Removing ${folder}/")
      file(REMOVE_RECURSE "${folder}")
      if(IS_DIRECTORY "${folder}")
        message("Could not remove ${folder}/")
        list(APPEND kept_files "${folder}/")
      endif()
    endif()
  endif()
endforeach()

list(LENGTH kept_files kept_count)
if(kept_count GREATER 0)
  message(FATAL_ERROR "${kept_count} file(s) or folder(s) could not be removed (see above); "
    "uninstall with the rights the install had, e.g. with sudo for a system prefix")
endif()
