# The browser's backend compiled by emcc, run by node, against glibc's gettext(1) over the same catalogue:
# each of the browser's languages gets Portuguese or English as it should, in UTF-8.
# Run with -DNODE=<node> -DSCRIPT=<the compiled .js> -DLOCALE_DIR=<the build's catalogues>
# -DLOCPATH=<the tests' locales>.
# A blank stands for an empty list of languages, which an argument list would drop.
set(rows "pt-BR=pt" "pt=pt" "en-US=en" "fr-FR=pt" "de,en-GB,pt=en" " =pt")
set(arguments "")
set(expected "")
foreach(row IN LISTS rows)
    string(REPLACE "=" ";" row "${row}")
    list(GET row 0 languages)
    list(GET row 1 language)
    list(APPEND arguments "${languages}")
    if(language STREQUAL "en")
        set(said "show the version" "%s error" "%s errors" ",")
    else()
        set(gettext ${CMAKE_COMMAND} -E env --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES
            LANG=pt_BR.UTF-8 LOCPATH=${LOCPATH} TEXTDOMAINDIR=${LOCALE_DIR})
        set(said "")
        foreach(call "gettext;-d;kwirp;show the version" "ngettext;-d;kwirp;%s error;%s errors;1"
                     "ngettext;-d;kwirp;%s error;%s errors;0" "gettext;-d;kwirp;-c;thousands separator;,")
            execute_process(COMMAND ${gettext} ${call} OUTPUT_VARIABLE text RESULT_VARIABLE failed)
            if(failed)
                message(FATAL_ERROR "gettext(1) failed: ${call}")
            endif()
            list(APPEND said "${text}")
        endforeach()
    endif()
    foreach(text IN LISTS said)
        string(APPEND expected "${languages}: ${text}\n")
    endforeach()
endforeach()
execute_process(COMMAND "${NODE}" "${SCRIPT}" ${arguments}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE failed)
if(failed OR NOT output STREQUAL expected)
    message(FATAL_ERROR "node ${SCRIPT} (status ${failed}) said:\n${output}${errors}\nrather than:\n${expected}")
endif()
message("${output}")
