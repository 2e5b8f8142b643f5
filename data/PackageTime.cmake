# SPDX-License-Identifier: MIT
# Read by CPack before it packs: the times in the package are the release's
# (SOURCE_DATE_EPOCH, which CPack honours), so that packing the same build
# again, at another time, gives the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CPACK_KLIMBO_RELEASE_EPOCH})
endif()
