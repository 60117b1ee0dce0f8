# The version is set once, in project(); the changelog's latest entry must be that version's, so that a
# release cannot go out with the notes of the one before. Gives KWIRP_RELEASE_DATE (YYYY-MM-DD), the date of
# that entry, for the AppStream release list.
if(NOT KWIRP_CHANGELOG)
    set(KWIRP_CHANGELOG "${PROJECT_SOURCE_DIR}/package/changelog")
endif()
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY
                 CMAKE_CONFIGURE_DEPENDS "${KWIRP_CHANGELOG}")
endif()
file(STRINGS "${KWIRP_CHANGELOG}" latest_entry LIMIT_COUNT 1 REGEX "^kwirp \\(")
file(STRINGS "${KWIRP_CHANGELOG}" latest_signature LIMIT_COUNT 1 REGEX "^ -- ")
if(NOT latest_entry MATCHES "^kwirp \\(([^)]+)\\)")
    message(FATAL_ERROR "${KWIRP_CHANGELOG} does not begin with an entry such as "
                        "\"kwirp (${PROJECT_VERSION}) unstable; urgency=medium\".")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "The project's version is ${PROJECT_VERSION}, but the latest entry of "
                        "${KWIRP_CHANGELOG} is for ${CMAKE_MATCH_1}: add an entry for ${PROJECT_VERSION} at "
                        "its top.")
endif()
# The signature's date is in RFC 5322 form: " -- Name <address>  Wed, 16 Dec 2026 12:00:00 +0000".
if(NOT latest_signature MATCHES ">  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "The latest entry of ${KWIRP_CHANGELOG} has no signature line with a date, such as "
                        "\" -- KWIRP developers <kwirp@kwirp.example>  Wed, 16 Dec 2026 12:00:00 +0000\".")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
    message(FATAL_ERROR "The latest entry of ${KWIRP_CHANGELOG} is dated in an unknown month, "
                        "${CMAKE_MATCH_2}.")
endif()
math(EXPR month "${month} + 1")
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
    set(day 0${day})
endif()
if(month LESS 10)
    set(month 0${month})
endif()
set(KWIRP_RELEASE_DATE "${year}-${month}-${day}")
