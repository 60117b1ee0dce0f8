# Fails when a C++ file of the tree is not laid out as clang-format lays it out with the project's
# .clang-format. The layout is pinned to one major version of clang-format, since others lay some lines out
# otherwise; where that version is missing, the check says so and is skipped.
# Run with -DSOURCE_DIR=<project> -DVERSION=<major version>.
find_program(formatter NAMES clang-format-${VERSION} clang-format)
if(NOT formatter)
    message("Skipped: clang-format is not installed (Debian's clang-format package, version ${VERSION}).")
    return()
endif()
execute_process(COMMAND "${formatter}" --version OUTPUT_VARIABLE version_text OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT version_text MATCHES "version ${VERSION}\\.")
    message("Skipped: the layout is pinned to clang-format ${VERSION}, and ${formatter} is \"${version_text}\".")
    return()
endif()

set(folders app authoring bench console core fuzz l10n tests tools web)
set(files "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
    list(FILTER found EXCLUDE REGEX "/node_modules/")
    list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND "${formatter}" --dry-run --Werror --style=file ${files}
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result ERROR_VARIABLE differences)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "These files are not laid out as clang-format ${VERSION} lays them out; run "
                        "clang-format -i on them:\n${differences}")
endif()
list(LENGTH files count)
message("${count} files laid out as clang-format ${VERSION} lays them out.")
