# SPDX-License-Identifier: MIT
# Run by `cmake --install` twice: with KLIMBO_RECORD_STEP "start" before any
# file is installed, and "end" after the last. It keeps, in the install
# itself (share/klimbo/installed.txt), every file the install put there and
# every folder it had to create, so that
#     cmake -P <prefix>/share/klimbo/uninstall.cmake
# takes away exactly those, whatever became of the build folder. A staged
# install (DESTDIR, as packagers use) records nothing: the package manager
# keeps its own list.
#
# Set by the install rule: KLIMBO_RECORD_STEP, KLIMBO_RECORD_FOLDERS (the
# folders, relative to the prefix, the install puts files in),
# KLIMBO_RECORD_HOME (share/klimbo, relative too).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(home "${prefix}/${KLIMBO_RECORD_HOME}")
set(record "${home}/installed.txt")

if(KLIMBO_RECORD_STEP STREQUAL "start")
    # Every folder the install could create, from the deepest up to the
    # prefix itself; those not there yet are the install's.
    set(candidates "${prefix}")
    foreach(folder IN LISTS KLIMBO_RECORD_FOLDERS ITEMS "${KLIMBO_RECORD_HOME}")
        set(path "${prefix}/${folder}")
        while(NOT path STREQUAL prefix)
            list(APPEND candidates "${path}")
            get_filename_component(path "${path}" DIRECTORY)
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES candidates)
    set(KLIMBO_CREATED_FOLDERS)
    foreach(path IN LISTS candidates)
        if(NOT IS_DIRECTORY "${path}")
            list(APPEND KLIMBO_CREATED_FOLDERS "${path}")
        endif()
    endforeach()
    # Installed again over an earlier install: its folders are still its own.
    if(EXISTS "${record}")
        file(STRINGS "${record}" earlier REGEX "^folder ")
        foreach(line IN LISTS earlier)
            string(REGEX REPLACE "^folder " "" folder "${line}")
            list(APPEND KLIMBO_CREATED_FOLDERS "${prefix}/${folder}")
        endforeach()
    endif()
    return()
endif()

# The end: the files of this install, the record and its remover among them.
file(MAKE_DIRECTORY "${home}")
configure_file("${KLIMBO_RECORD_UNINSTALLER}" "${home}/uninstall.cmake" COPYONLY)
file(CHMOD "${home}/uninstall.cmake" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(lines "prefix ${prefix}")
set(files ${CMAKE_INSTALL_MANIFEST_FILES} "${home}/uninstall.cmake" "${record}")
list(REMOVE_DUPLICATES files)
foreach(path IN LISTS files)
    file(RELATIVE_PATH relative "${prefix}" "${path}")
    list(APPEND lines "file ${relative}")
endforeach()
# Deepest first, so that a folder is emptied before its parent is tried.
list(REMOVE_DUPLICATES KLIMBO_CREATED_FOLDERS)
list(SORT KLIMBO_CREATED_FOLDERS ORDER DESCENDING)
foreach(path IN LISTS KLIMBO_CREATED_FOLDERS)
    if(path STREQUAL prefix)
        set(relative ".")
    else()
        file(RELATIVE_PATH relative "${prefix}" "${path}")
    endif()
    list(APPEND lines "folder ${relative}")
endforeach()
list(JOIN lines "\n" text)
file(WRITE "${record}" "${text}\n")
message(STATUS "Recorded in ${record}; to uninstall: cmake -P ${home}/uninstall.cmake")
