# kwirp_embed_files(<file.cpp> FILES <Name>=<file>... [SHOWN_NAMES <Name>=<text>...] COMMENT <text>):
# writes files into a C++ source at build time, byte for byte, as kwirp::<Name>Text and kwirp::<Name>Size,
# and, for a name given in SHOWN_NAMES, kwirp::<Name>Source, the name the file goes by in what a program
# reports. The same file, run with -P, writes the source: -DOUTPUT=<file.cpp> -DNAMES=<Name,...>,
# -DFILE_<Name>=<file> for each name and -DSHOWN_<Name>=<text> where given.
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set(KWIRP_EMBED_FILES_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

    function(kwirp_embed_files output)
        cmake_parse_arguments(PARSE_ARGV 1 ARG "" "COMMENT" "FILES;SHOWN_NAMES")
        set(names "")
        set(definitions "")
        set(files "")
        foreach(entry IN LISTS ARG_FILES)
            if(NOT entry MATCHES "^([A-Za-z][A-Za-z0-9]*)=(.+)$")
                message(FATAL_ERROR "kwirp_embed_files: \"${entry}\" is not <Name>=<file>")
            endif()
            list(APPEND names "${CMAKE_MATCH_1}")
            list(APPEND definitions "-DFILE_${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
            list(APPEND files "${CMAKE_MATCH_2}")
        endforeach()
        foreach(entry IN LISTS ARG_SHOWN_NAMES)
            if(NOT entry MATCHES "^([A-Za-z][A-Za-z0-9]*)=(.+)$" OR NOT CMAKE_MATCH_1 IN_LIST names)
                message(FATAL_ERROR "kwirp_embed_files: \"${entry}\" is not <Name>=<text> for one of ${names}")
            endif()
            list(APPEND definitions "-DSHOWN_${CMAKE_MATCH_1}=${CMAKE_MATCH_2}")
        endforeach()
        list(JOIN names "," names)
        add_custom_command(OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DNAMES=${names} ${definitions}
                    -P "${KWIRP_EMBED_FILES_SCRIPT}"
            DEPENDS ${files} "${KWIRP_EMBED_FILES_SCRIPT}"
            COMMENT "${ARG_COMMENT}"
            VERBATIM)
    endfunction()
    return()
endif()

set(body "")
string(REPLACE "," ";" NAMES "${NAMES}")
set(FILES "")
foreach(name IN LISTS NAMES)
    set(file "${FILE_${name}}")
    list(APPEND FILES "${file}")
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    # An array rather than a string literal, which compilers need not take beyond 64 KiB; one line per 16
    # bytes, and a final NUL so that an empty file still makes an array.
    string(REPEAT "[0-9a-f]" 32 line)
    string(REGEX REPLACE "(${line})" "\\1\n" hex "${hex}")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
    string(REPLACE "\n" "\n    " bytes "${bytes}")
    string(APPEND body "extern const char ${name}Text[];\nextern const std::size_t ${name}Size;\n"
                       "const char ${name}Text[] = {\n    ${bytes}'\\0'};\n"
                       "const std::size_t ${name}Size = ${size};\n")
    if(DEFINED SHOWN_${name})
        string(APPEND body "extern const char ${name}Source[];\nconst char ${name}Source[] = \"${SHOWN_${name}}\";\n")
    endif()
    string(APPEND body "\n")
endforeach()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT [=[
// Generated at build time from @FILES@; edit those files, not this one.
#include <cstddef>

namespace kwirp {

@body@
} // namespace kwirp
]=] @ONLY)
