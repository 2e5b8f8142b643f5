# SPDX-License-Identifier: MIT
# Run by CPack on the staged files of the Debian package, before they are
# packed (not for the source package, which stages no install). A Debian game
# lives in /usr/games, while `cmake --install` keeps the usual bin folder,
# which is on the player's PATH for a prefix such as ~/.local. The compiler's
# notes in .comment and .note go too, as from Debian's own packages.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
if(EXISTS ${usr}/bin/klimbo)
    file(MAKE_DIRECTORY ${usr}/games)
    # Whatever the umask of the packer.
    file(CHMOD ${usr}/games PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                        WORLD_READ WORLD_EXECUTE)
    file(RENAME ${usr}/bin/klimbo ${usr}/games/klimbo)
    file(GLOB left ${usr}/bin/*)
    if(NOT left)
        file(REMOVE_RECURSE ${usr}/bin)
    endif()
endif()
execute_process(COMMAND ${CPACK_KLIMBO_STRIP} --remove-section=.comment --remove-section=.note ${usr}/games/klimbo
                COMMAND_ERROR_IS_FATAL ANY)
# Debian's documentation in place of every install's: the licence in
# Debian's machine-readable form and the changes as a Debian changelog.
set(docs ${usr}/${CPACK_KLIMBO_DOCDIR})
file(REMOVE ${docs}/LICENSE ${docs}/CHANGES)
file(COPY ${CPACK_KLIMBO_DEBIAN_DOCS} DESTINATION ${docs}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The record `cmake --install` keeps for its uninstaller: dpkg keeps its own.
file(REMOVE_RECURSE ${usr}/share/klimbo)
