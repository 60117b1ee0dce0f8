# The layer check (cmake/CheckLayers.cmake) on build steps: the real tree passes, and in a tree of two layers,
# low and high, each way a build step of low can reach up into high is refused, naming the file and line,
# while a step of high that reaches down, and a mere mention of high, pass.
# Run with -DCHECK=<CheckLayers.cmake> -DSOURCE_DIR=<project> -DSCRATCH=<folder>.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${SCRATCH}")

execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DSTAMP=${SCRATCH}/tree.stamp -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The tree fails its own layer check:\n${errors}")
endif()

set(failures "")
# layer_case(<name> <layer whose CMakeLists.txt gets the lines> <expected: "passes" or a line of the error>
#            <line>...): the lines go after the layer's own first line, so the first of them is line 2. A list
# cannot carry a semicolon or an open bracket as such: <semicolon> and <bracket> stand for them.
function(layer_case name layer expected)
    set(tree "${SCRATCH}/${name}")
    file(REMOVE_RECURSE "${tree}")
    file(WRITE "${tree}/rules.cmake" "set(KWIRP_LAYERS low high)\n"
                                     "set(KWIRP_LAYER_USES_low low)\n"
                                     "set(KWIRP_LAYER_USES_high low high)\n"
                                     "set(KWIRP_LAYER_READS_low high/shared.txt)\n")
    file(WRITE "${tree}/low/CMakeLists.txt" "add_library(low_library STATIC low.cpp)\n")
    file(WRITE "${tree}/high/CMakeLists.txt" "add_executable(high_tool tool.cpp)\n")
    list(JOIN ARGN "\n" lines)
    string(REPLACE "<semicolon>" ";" lines "${lines}")
    string(REPLACE "<bracket>" "[" lines "${lines}")
    file(APPEND "${tree}/${layer}/CMakeLists.txt" "${lines}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -DRULES=${tree}/rules.cmake
                            -DSTAMP=${tree}/stamp -P ${CHECK}
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    string(REGEX REPLACE "\n *" " " errors "${errors}")
    if(expected STREQUAL "passes")
        if(NOT result EQUAL 0)
            string(APPEND failures "${name}: refused, though it should pass: ${errors}\n")
        endif()
    elseif(result EQUAL 0)
        string(APPEND failures "${name}: passed, though it should be refused with \"${expected}\"\n")
    elseif(NOT errors MATCHES "${expected}")
        string(APPEND failures "${name}: refused, but not with \"${expected}\": ${errors}\n")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(reaches_up "which is not below it")
layer_case(source_path low "low/CMakeLists.txt:2: low reaches high/form.ui, in high, ${reaches_up}"
           "set(form \"\${PROJECT_SOURCE_DIR}/high/form.ui\")")
layer_case(build_path low "low/CMakeLists.txt:3: low reaches high/engine.js, in high, ${reaches_up}"
           "add_custom_command(OUTPUT out.cpp"
           "    DEPENDS \"\${PROJECT_BINARY_DIR}/high/engine.js\")")
layer_case(parent_of_own_folder low "low/CMakeLists.txt:2: low reaches high/Embed.cmake, in high, ${reaches_up}"
           "include(\"\${CMAKE_CURRENT_SOURCE_DIR}/../high/Embed.cmake\")")
layer_case(plain_parent low "low/CMakeLists.txt:2: low reaches high, in high, ${reaches_up}"
           "add_subdirectory(../high high)")
layer_case(target_run low "low/CMakeLists.txt:4: low uses the target high_tool, in high, ${reaches_up}"
           "# Writes the lists<semicolon> nothing on this line counts, high_tool and ../high included."
           "add_custom_command(OUTPUT lists.cpp"
           "    COMMAND high_tool lists.cpp"
           "    VERBATIM)")
layer_case(target_depended_on low "low/CMakeLists.txt:3: low uses the target high_tool, in high, ${reaches_up}"
           "add_custom_target(lists ALL"
           "    DEPENDS lists.cpp high_tool)")
layer_case(target_file low "low/CMakeLists.txt:2: low uses the target high_tool, in high, ${reaches_up}"
           "add_custom_command(OUTPUT x COMMAND $<TARGET_FILE:high_tool> x)")
layer_case(target_linked low "low/CMakeLists.txt:2: low uses the target high_tool, in high, ${reaches_up}"
           "target_link_libraries(low_library PRIVATE high_tool)")
layer_case(target_waited_for low "low/CMakeLists.txt:2: low uses the target high_tool, in high, ${reaches_up}"
           "add_dependencies(low_library high_tool)")
layer_case(target_compiled low "low/CMakeLists.txt:3: low uses the target high_tool, in high, ${reaches_up}"
           "kwirp_emcc(low_engine OUTPUT engine.js"
           "    LIBRARIES low_library high_tool)")
# A line with a semicolon or an open bracket still counts as one line.
layer_case(line_numbers low "low/CMakeLists.txt:4: low reaches high/form.ui, in high, ${reaches_up}"
           "set(list \"a<semicolon>b\")"
           "string(REGEX MATCH \"<bracket>a-z\" x y)"
           "set(form \"\${PROJECT_SOURCE_DIR}/high/form.ui\")")
layer_case(down high passes
           "target_link_libraries(high_tool PRIVATE low_library)"
           "add_custom_command(OUTPUT x COMMAND high_tool \"\${PROJECT_SOURCE_DIR}/low/words.txt\""
           "    DEPENDS low_library \"\${CMAKE_CURRENT_SOURCE_DIR}/../low/words.txt\")")
layer_case(mentions low passes
           "# high_tool, in ../high, writes the lists."
           "message(STATUS \"Without high_tool (high/) the lists are not written\")"
           "set(name high_tool)")
layer_case(data_allowed low passes
           "set(shared \"\${PROJECT_SOURCE_DIR}/high/shared.txt\")")

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
