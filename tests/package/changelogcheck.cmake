# The release date that the changelog gives, and what the build says when the changelog and the project's
# version disagree. Each case runs this script again in a cmake of its own, since a refusal ends it.
# Run with -DMODULE=.../Changelog.cmake -DSCRATCH=folder.
if(DEFINED CASE_VERSION)
    set(PROJECT_VERSION ${CASE_VERSION})
    include("${MODULE}")
    message("release date: ${KWIRP_RELEASE_DATE}")
    return()
endif()

# name | project version | version of the changelog's latest entry | its signature's date | what the build
# says ("-" for an entry or a date that is not there)
set(cases
    "current|0.1.0|0.1.0|Wed, 16 Dec 2026 12:00:00 +0000|release date: 2026-12-16"
    "one-digit day|1.0.0|1.0.0|Mon, 1 Feb 2027 09:30:00 -0300|release date: 2027-02-01"
    "version bumped, no entry|0.2.0|0.1.0|Wed, 16 Dec 2026 12:00:00 +0000|\
but the latest entry of .* is for 0.1.0: add an entry for 0.2.0 at its top"
    "no entry at the top|0.1.0|-|Wed, 16 Dec 2026 12:00:00 +0000|\
does not begin with an entry such as \"kwirp \\(0.1.0\\)"
    "entry without a date|0.1.0|0.1.0|-|has no signature line with a date"
    "month misspelt|0.1.0|0.1.0|Wed, 16 Dez 2026 12:00:00 +0000|dated in an unknown month, Dez")
file(MAKE_DIRECTORY "${SCRATCH}")
set(changelog "${SCRATCH}/changelog")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 version)
    list(GET fields 2 entry)
    list(GET fields 3 date)
    list(GET fields 4 expected)
    set(text "  * Changes.\n\n -- KWIRP developers <kwirp@kwirp.example>")
    if(NOT entry STREQUAL "-")
        string(PREPEND text "kwirp (${entry}) unstable; urgency=medium\n\n")
    endif()
    if(NOT date STREQUAL "-")
        string(APPEND text "  ${date}")
    endif()
    file(WRITE "${changelog}" "${text}\n")
    execute_process(COMMAND "${CMAKE_COMMAND}" -DCASE_VERSION=${version} -DKWIRP_CHANGELOG=${changelog}
                            -DMODULE=${MODULE} -P "${CMAKE_CURRENT_LIST_FILE}"
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX REPLACE "[ \n]+" " " output "${output}")
    if(NOT output MATCHES "${expected}")
        message(SEND_ERROR "${name}: expected \"${expected}\", the build said: ${output}")
    endif()
endforeach()
