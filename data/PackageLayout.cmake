# SPDX-License-Identifier: MIT
# Run by CPack on the staged files, before they are packed. A Debian game
# lives in /usr/games, while `cmake --install` keeps the usual bin folder,
# which is on the player's PATH for a prefix such as ~/.local. The compiler's
# notes in .comment and .note go too, as from Debian's own packages.
set(usr ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(EXISTS ${usr}/bin/klimbo)
    file(MAKE_DIRECTORY ${usr}/games)
    file(RENAME ${usr}/bin/klimbo ${usr}/games/klimbo)
    file(GLOB left ${usr}/bin/*)
    if(NOT left)
        file(REMOVE_RECURSE ${usr}/bin)
    endif()
endif()
execute_process(COMMAND ${CPACK_KLIMBO_STRIP} --remove-section=.comment --remove-section=.note ${usr}/games/klimbo
                COMMAND_ERROR_IS_FATAL ANY)
