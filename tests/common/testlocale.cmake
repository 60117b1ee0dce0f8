# Makes the pt_BR.UTF-8 locale that the tests in Portuguese run under, in a folder of the build's own
# (LOCPATH), so that they need no locale generated on the machine: localedef builds it from the sources of
# Debian's locales package. Under LANG=C.UTF-8 alone, Debian 13's C library ignores LANGUAGE, so a language
# of messages needs a real locale. Run with -DLOCPATH=<folder>.
set(locale "${LOCPATH}/pt_BR.UTF-8")
if(EXISTS "${locale}/LC_MESSAGES" AND EXISTS "${locale}/LC_CTYPE")
    return()
endif()
if(NOT EXISTS /usr/share/i18n/locales/pt_BR OR NOT EXISTS /usr/share/i18n/charmaps/UTF-8.gz)
    message(FATAL_ERROR "The tests in Portuguese need the pt_BR.UTF-8 locale, and it cannot be made here: "
                        "/usr/share/i18n/locales/pt_BR or /usr/share/i18n/charmaps/UTF-8.gz is missing. "
                        "Install Debian's locales package (dev/install-deps.sh does).")
endif()
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
    message(FATAL_ERROR "The tests in Portuguese need the pt_BR.UTF-8 locale, and localedef (libc-bin), "
                        "which makes it, is not on the PATH.")
endif()
file(REMOVE_RECURSE "${locale}")
file(MAKE_DIRECTORY "${LOCPATH}")
execute_process(COMMAND "${LOCALEDEF}" -i pt_BR -f UTF-8 "${locale}"
                RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(failed OR NOT EXISTS "${locale}/LC_MESSAGES")
    file(REMOVE_RECURSE "${locale}")
    message(FATAL_ERROR "localedef could not make the pt_BR.UTF-8 locale in ${LOCPATH} "
                        "(status ${failed}):\n${said}")
endif()
message(STATUS "Made the pt_BR.UTF-8 locale in ${LOCPATH}")
