# Installs into a scratch root under the prefix /usr, as the package does, and checks the languages' files:
# the catalogue where gettext looks for it, the manual pages in English and Brazilian Portuguese compressed
# as Debian requires (gzip -9n: no file name, no time stamp), and that an installed tool finds its catalogue
# beside itself. Run with -DBUILD_DIR=... -DSTAGE=... -DPAGES=man1/kwirp-play.1.gz|... (below a manual's
# folder) -DLOCPATH=<the folder holding the tests' pt_BR.UTF-8 locale>.
file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "cmake --install failed")
endif()
set(root "${STAGE}/usr")

if(NOT EXISTS "${root}/share/locale/pt_BR/LC_MESSAGES/kwirp.mo")
    message(FATAL_ERROR "the catalogue is not at /usr/share/locale/pt_BR/LC_MESSAGES/kwirp.mo")
endif()

string(REPLACE "|" ";" pages "${PAGES}")
foreach(manual man man/pt_BR)
    foreach(page IN LISTS pages)
        set(file "${root}/share/${manual}/${page}")
        if(NOT EXISTS "${file}")
            message(FATAL_ERROR "${page} is not in /usr/share/${manual}")
        endif()
        # The gzip header: magic 1f8b, method 08, flags (08 would be a file name), then four bytes of time.
        file(READ "${file}" header LIMIT 8 HEX)
        if(NOT header STREQUAL "1f8b080000000000")
            message(FATAL_ERROR "${file} is not compressed with gzip -n: its header is ${header}")
        endif()
    endforeach()
endforeach()

# A Brazilian system's language: LANG=pt_BR.UTF-8, a generated locale.
if(NOT EXISTS "${LOCPATH}/pt_BR.UTF-8/LC_MESSAGES")
    message(FATAL_ERROR "the pt_BR.UTF-8 locale is missing from ${LOCPATH}: ctest's portuguese_locale test "
                        "makes it")
endif()
set(ENV{LANG} pt_BR.UTF-8)
set(ENV{LOCPATH} "${LOCPATH}")
unset(ENV{LANGUAGE})
unset(ENV{LC_ALL})
unset(ENV{LC_MESSAGES})
execute_process(COMMAND "${root}/bin/kwirp-check" --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
if(failed OR NOT help MATCHES "^Uso: kwirp-check ")
    message(FATAL_ERROR "the installed kwirp-check does not speak Portuguese under LANG=pt_BR.UTF-8, "
                        "although the locale is there: it does not find its catalogue:\n${help}")
endif()
