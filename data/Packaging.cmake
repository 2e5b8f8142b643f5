# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` in the build folder packs whatever
# `cmake --install` puts under /usr. Included last, once every install rule
# of the game is known.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME klimbo)
set(CPACK_PACKAGE_VERSION ${KLIMBO_VERSION})
set(CPACK_PACKAGE_VENDOR "The Klimbo! developers")
set(CPACK_PACKAGE_CONTACT "${KLIMBO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL https://klimbo.example.org/)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-minute higher-or-lower number guessing game")
set(CPACK_PACKAGE_DESCRIPTION
"Klimbo! shows a number from 0 to 9 and the player guesses whether the
hidden next one is higher or lower. Right guesses in a row climb a points
ladder from 100 to 800; a wrong one loses the points not yet banked. A game
lasts one minute and ends with a report on how the guesses went.

It is played with the mouse or the keyboard and needs no network.")
# A package for players, not for debugging: the symbols stay in the build.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The control files with Debian's modes, not the packer's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The libraries the program links come from dpkg-shlibdeps. What it loads
# only at run time cannot be seen there: the fonts the windows are laid out
# for, the sound of the last seconds' beeps and the Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The face the windows are laid out for, and the sound library, loaded on the
# first beep rather than linked, so that dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libcanberra0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libcanberra-pulse, sound-theme-freedesktop, qt6-wayland")

# The game moves to /usr/games once staged, its binary loses the notes
# Debian strips, and the documentation becomes Debian's: data/PackageLayout.cmake.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageLayout.cmake)
set(CPACK_KLIMBO_STRIP ${CMAKE_STRIP})
set(CPACK_KLIMBO_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_KLIMBO_DEBIAN_DOCS ${KLIMBO_DEBIAN_DOCS})
# Every time the package records is the release's, whenever it is packed.
set(CPACK_KLIMBO_RELEASE_EPOCH ${KLIMBO_RELEASE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake)

# The source release, klimbo-<version>.tar.gz, is made from the committed
# tree by scripts/source-tarball; `cpack --config CPackSourceConfig.cmake`
# packs the working tree the same way, less what is not the project's.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME klimbo-${KLIMBO_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/\\.git$" "/build[^/]*/" "/obj-[^/]*/" "/__pycache__/" "\\.pyc$")

include(CPack)
