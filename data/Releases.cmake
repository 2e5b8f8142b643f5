# SPDX-License-Identifier: MIT
# The game's releases, read from CHANGES, the one place the version lives:
# each entry opens with a line "Klimbo! <version>, <YYYY-MM-DD>" followed by
# its changes as "  * " items, continued on lines indented by four spaces.
# The newest entry comes first. Included before project(), which takes the
# version from here; the manual page, the software-centre description and
# the Debian package take it and the dates from the variables set below.
#
#   KLIMBO_VERSION        the newest release's version, as players see it
#   KLIMBO_RELEASE_DATE   its date, YYYY-MM-DD
#   KLIMBO_RELEASE_EPOCH  its midnight UTC in seconds since 1970 (the time
#                         recorded in packages, so that builds reproduce)
#   KLIMBO_RELEASES_XML   the <release> elements of the metainfo
#   KLIMBO_RELEASES_DEBIAN  the entries as a Debian changelog (needs
#                         KLIMBO_DEBIAN_MAINTAINER set before)
set(changes_file ${CMAKE_CURRENT_LIST_DIR}/../CHANGES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changes_file})
file(STRINGS ${changes_file} change_lines)

# Days since 1970-01-01 of a civil date (Howard Hinnant's days_from_civil).
function(klimbo_days_since_1970 date out)
    string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" _ ${date})
    math(EXPR y "${CMAKE_MATCH_1}")
    math(EXPR m "1${CMAKE_MATCH_2} - 100")
    math(EXPR d "1${CMAKE_MATCH_3} - 100")
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    if(m GREATER 2)
        math(EXPR mp "${m} - 3")
    else()
        math(EXPR mp "${m} + 9")
    endif()
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR days "${era} * 146097 + ${doe} - 719468")
    set(${out} ${days} PARENT_SCOPE)
endfunction()

# The date as a Debian changelog writes it: "Tue, 22 Dec 2026 00:00:00 +0000"
# (1970-01-01 was a Thursday).
function(klimbo_rfc2822_date date out)
    klimbo_days_since_1970(${date} days)
    set(day_names Thu Fri Sat Sun Mon Tue Wed)
    math(EXPR weekday "${days} % 7")
    list(GET day_names ${weekday} day_name)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ ${date})
    math(EXPR month "1${CMAKE_MATCH_2} - 101")
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET month_names ${month} month_name)
    set(${out} "${day_name}, ${CMAKE_MATCH_3} ${month_name} ${CMAKE_MATCH_1} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# One pass over the file: the entries, each with its items joined to lines.
set(versions)
set(entry -1)
foreach(line IN LISTS change_lines)
    if(line MATCHES "^Klimbo! ([0-9]+\\.[0-9]+), ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
        math(EXPR entry "${entry} + 1")
        list(APPEND versions ${CMAKE_MATCH_1})
        set(release_${entry}_version ${CMAKE_MATCH_1})
        set(release_${entry}_date ${CMAKE_MATCH_2})
        set(release_${entry}_items)
        set(item -1)
    elseif(line MATCHES "^  \\* (.*)$" AND entry GREATER_EQUAL 0)
        math(EXPR item "${item} + 1")
        list(APPEND release_${entry}_items ${item})
        set(release_${entry}_item_${item} "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    (.*)$" AND entry GREATER_EQUAL 0 AND item GREATER_EQUAL 0)
        string(APPEND release_${entry}_item_${item} " ${CMAKE_MATCH_1}")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "CHANGES: not an entry's heading nor one of its items: \"${line}\"")
    endif()
endforeach()
if(entry LESS 0)
    message(FATAL_ERROR "CHANGES holds no entry \"Klimbo! <version>, <YYYY-MM-DD>\"")
endif()

set(KLIMBO_VERSION ${release_0_version})
set(KLIMBO_RELEASE_DATE ${release_0_date})
klimbo_days_since_1970(${KLIMBO_RELEASE_DATE} days)
math(EXPR KLIMBO_RELEASE_EPOCH "${days} * 86400")

# The metainfo's releases and the Debian changelog, newest first.
function(klimbo_release_notes)
    set(xml "")
    set(debian "")
    foreach(index RANGE ${entry})
        set(version ${release_${index}_version})
        set(date ${release_${index}_date})
        string(APPEND xml "    <release version=\"${version}\" date=\"${date}\">\n"
                          "      <description>\n")
        string(APPEND debian "klimbo (${version}) unstable; urgency=medium\n\n")
        foreach(item IN LISTS release_${index}_items)
            set(text "${release_${index}_item_${item}}")
            string(REPLACE "&" "&amp;" escaped "${text}")
            string(REPLACE "<" "&lt;" escaped "${escaped}")
            string(REPLACE ">" "&gt;" escaped "${escaped}")
            # One paragraph an item: the strictest validators want a
            # release's notes to open with a paragraph, not a list.
            string(APPEND xml "        <p>${escaped}</p>\n")
            # Debian's layout again, wrapped as CHANGES wraps it.
            string(APPEND debian "  * ")
            set(column 4)
            string(REPLACE " " ";" words "${text}")
            set(first TRUE)
            foreach(word IN LISTS words)
                string(LENGTH "${word}" length)
                math(EXPR end "${column} + ${length} + 1")
                if(NOT first AND end GREATER 76)
                    string(APPEND debian "\n    ")
                    set(column 4)
                elseif(NOT first)
                    string(APPEND debian " ")
                    math(EXPR column "${column} + 1")
                endif()
                string(APPEND debian "${word}")
                math(EXPR column "${column} + ${length}")
                set(first FALSE)
            endforeach()
            string(APPEND debian "\n")
        endforeach()
        string(APPEND xml "      </description>\n    </release>\n")
        klimbo_rfc2822_date(${date} stamp)
        string(APPEND debian "\n -- ${KLIMBO_DEBIAN_MAINTAINER}  ${stamp}\n")
        if(index LESS entry)
            string(APPEND debian "\n")
        endif()
    endforeach()
    set(KLIMBO_RELEASES_XML "${xml}" PARENT_SCOPE)
    set(KLIMBO_RELEASES_DEBIAN "${debian}" PARENT_SCOPE)
endfunction()

# `cmake -P data/Releases.cmake` prints the version, for scripts.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${KLIMBO_VERSION})
endif()
