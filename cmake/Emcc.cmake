# emcc is run as a command of its own rather than as the project's compiler (the host's g++ builds the same
# libraries for the programs and their tests), found by web/CMakeLists.txt as KWIRP_EMCC.

# kwirp_emcc_sources(<prefix> <library>...): what an emcc compile of our libraries takes. Sets, in the
# caller's scope, <prefix>_SOURCES (the libraries' .cpp files, generated ones too), <prefix>_HEADERS (their
# other files, for DEPENDS), and <prefix>_INCLUDES (an -I for each library's folder and its own include
# folders).
function(kwirp_emcc_sources prefix)
    set(sources "")
    set(headers "")
    set(includes "")
    foreach(library IN LISTS ARGN)
        get_target_property(files ${library} SOURCES)
        get_target_property(folder ${library} SOURCE_DIR)
        foreach(file IN LISTS files)
            cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY "${folder}")
            if(file MATCHES "\\.cpp$")
                list(APPEND sources "${file}")
            else()
                list(APPEND headers "${file}")
            endif()
        endforeach()
        list(APPEND includes "-I${folder}")
        # Its own include folders too, such as a folder of headers generated at build time.
        get_target_property(folders ${library} INCLUDE_DIRECTORIES)
        foreach(extra IN LISTS folders)
            if(extra AND NOT extra MATCHES "^\\$<" AND NOT "-I${extra}" IN_LIST includes)
                list(APPEND includes "-I${extra}")
            endif()
        endforeach()
    endforeach()
    set(${prefix}_SOURCES "${sources}" PARENT_SCOPE)
    set(${prefix}_HEADERS "${headers}" PARENT_SCOPE)
    set(${prefix}_INCLUDES "${includes}" PARENT_SCOPE)
endfunction()

# kwirp_emcc(<target> OUTPUT <script.js> [LIBRARIES <library>...] [SOURCES <file>...] [INCLUDES <folder>...]
#            [OPTIONS <option>...] [DEPENDS <file or target>...] COMMENT <text>)
# Compiles the libraries' own sources (as their targets list them, so that the browser runs the very code
# the programs link), then SOURCES, into one script, with the project's standard and warnings; OPTIONS are
# emcc's optimisation and its -s settings. The script's WebAssembly module is written beside it as
# <script>.wasm, unless OPTIONS inline it (-sSINGLE_FILE=1). <target>, built by default, makes them, after
# the libraries, whose generated sources it needs.
function(kwirp_emcc target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "OUTPUT;COMMENT" "LIBRARIES;SOURCES;INCLUDES;OPTIONS;DEPENDS")
    kwirp_emcc_sources(libraries ${ARG_LIBRARIES})
    set(outputs "${ARG_OUTPUT}")
    if(NOT "-sSINGLE_FILE=1" IN_LIST ARG_OPTIONS)
        cmake_path(REPLACE_EXTENSION ARG_OUTPUT LAST_ONLY .wasm OUTPUT_VARIABLE module)
        list(APPEND outputs "${module}")
    endif()
    list(TRANSFORM ARG_INCLUDES PREPEND "-I")
    add_custom_command(OUTPUT ${outputs}
        # Debian's emcc finds its optimiser's JavaScript modules through NODE_PATH.
        COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs
                ${KWIRP_EMCC} -std=c++20 -Wall -Wextra ${libraries_INCLUDES} ${ARG_INCLUDES}
                ${libraries_SOURCES} ${ARG_SOURCES} ${ARG_OPTIONS} -o "${ARG_OUTPUT}"
        DEPENDS ${libraries_SOURCES} ${libraries_HEADERS} ${ARG_SOURCES} ${ARG_DEPENDS}
        COMMENT "${ARG_COMMENT}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${outputs})
    if(ARG_LIBRARIES)
        add_dependencies(${target} ${ARG_LIBRARIES})
    endif()
endfunction()
