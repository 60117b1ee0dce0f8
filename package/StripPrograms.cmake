# Run by cpack on the staged files before it packs them: strips the programs as Debian strips its own
# (dh_strip), of their symbols and of the compiler's .comment and .note sections too.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER staged INCLUDE REGEX "/usr/(bin|games)/[^/]+$")
if(NOT staged)
    message(FATAL_ERROR "No programs staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS staged)
    execute_process(COMMAND "${CPACK_KWIRP_STRIP}" --remove-section=.comment --remove-section=.note
                            "${program}"
                    RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Stripping ${program} failed")
    endif()
endforeach()
